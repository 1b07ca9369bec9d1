// TArSpeedButton (unit ExtArr): a control array of speed buttons.
#include "widgets/arrays/ExtArr.h"

namespace rowquill {

TArSpeedButton::TArSpeedButton(QObject* owner) : TArCntrl(owner, &TSpeedButton::staticMetaObject) {}

} // namespace rowquill
