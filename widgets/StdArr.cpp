/*
 * Defines TArEdit, a TArSub1 array whose member class is TRetEdit.
 */
#include "widgets/StdArr.h"

namespace rowquill {

TArEdit::TArEdit(QObject* owner) : TArSub1(owner, &TRetEdit::staticMetaObject) {}

} // namespace rowquill
