// TArEdit (unit StdArr): a control array of edits whose new members are TRetEdit.
#include "widgets/arrays/StdArr.h"

namespace rowquill {

TArEdit::TArEdit(QObject* owner) : TArSub1(owner, &TRetEdit::staticMetaObject) {}

} // namespace rowquill
