// TButton: a push button that publishes the events of a windowed control.
#include "platform/component/TButton.h"

namespace rowquill {

TButton::TButton(QObject* owner) : QPushButton(), TComponent(this, AsComponent(owner)) {
    Init();
}

TButton::TButton(TComponent* owner, QWidget* parent)
    : QPushButton(parent), TComponent(this, owner) {
    Init();
}

void TButton::Init() {
    connect(this, &QPushButton::clicked, this, [this] { OnClick(this); });
}

bool TButton::event(QEvent* e) {
    if (DispatchControlEvent(this, *this, e, false).consumed)
        return true;
    return QPushButton::event(e);
}

} // namespace rowquill
