#include "widgets/arrays/ExtArr.h"

namespace rowquill {

TArSpeedButton::TArSpeedButton(QObject* owner) : TArCntrl(owner, &TSpeedButton::staticMetaObject) {}

} // namespace rowquill
