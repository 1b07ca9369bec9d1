#pragma once

// TSpeedButton: a flat button that takes no focus, with the events of a graphic control.
#include "platform/component/TComponent.h"
#include "platform/component/TControlEvents.h"

#include <QToolButton>

namespace rowquill {

// A flat button that takes no focus, with the events of a graphic control.
class TSpeedButton : public QToolButton, public TComponent, public TControlEvents {
    Q_OBJECT
    Q_PROPERTY(rowquill::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(rowquill::TNotifyEvent OnDblClick MEMBER OnDblClick)
    Q_PROPERTY(rowquill::TMouseEvent OnMouseDown MEMBER OnMouseDown)
    Q_PROPERTY(rowquill::TMouseMoveEvent OnMouseMove MEMBER OnMouseMove)
    Q_PROPERTY(rowquill::TMouseEvent OnMouseUp MEMBER OnMouseUp)
public:
    // `owner` is a component (or none); the button gets a parent when it is placed.
    Q_INVOKABLE explicit TSpeedButton(QObject* owner = nullptr);
    TSpeedButton(TComponent* owner, QWidget* parent);

protected:
    bool event(QEvent* event) override;

private:
    void Init();
};

} // namespace rowquill
