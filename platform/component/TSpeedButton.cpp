// TSpeedButton: a flat button that takes no focus, with the events of a graphic control.
#include "platform/component/TSpeedButton.h"

namespace rowquill {

TSpeedButton::TSpeedButton(QObject* owner) : QToolButton(), TComponent(this, AsComponent(owner)) {
    Init();
}

TSpeedButton::TSpeedButton(TComponent* owner, QWidget* parent)
    : QToolButton(parent), TComponent(this, owner) {
    Init();
}

void TSpeedButton::Init() {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    connect(this, &QToolButton::clicked, this, [this] { OnClick(this); });
}

bool TSpeedButton::event(QEvent* e) {
    if (DispatchControlEvent(this, *this, e, false).consumed)
        return true;
    return QToolButton::event(e);
}

} // namespace rowquill
