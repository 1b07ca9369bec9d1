#pragma once

// TArSpeedButton (unit ExtArr): a control array of speed buttons.
#include "platform/component/TSpeedButton.h"
#include "widgets/arrays/ArrCtrl.h"

namespace rowquill {

// A control array of speed buttons.
class TArSpeedButton : public TArCntrl {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TArSpeedButton(QObject* owner = nullptr);
    TSpeedButton* Members(int index) const {
        return qobject_cast<TSpeedButton*>(TArCntrl::Members(index));
    }
};

} // namespace rowquill
