#include "widgets/arrays/StdArr.h"

namespace rowquill {

TArEdit::TArEdit(QObject* owner) : TArSub1(owner, &TRetEdit::staticMetaObject) {}

} // namespace rowquill
