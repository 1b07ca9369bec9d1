#pragma once

// TButton: a push button that publishes the events of a windowed control.
#include "platform/component/TComponent.h"
#include "platform/component/TControlEvents.h"

#include <QPushButton>

namespace rowquill {

// A push button with the events of a windowed control.
class TButton : public QPushButton, public TComponent, public TControlEvents {
    Q_OBJECT
    Q_PROPERTY(rowquill::TNotifyEvent OnClick MEMBER OnClick)
    Q_PROPERTY(rowquill::TNotifyEvent OnEnter MEMBER OnEnter)
    Q_PROPERTY(rowquill::TNotifyEvent OnExit MEMBER OnExit)
    Q_PROPERTY(rowquill::TKeyEvent OnKeyDown MEMBER OnKeyDown)
    Q_PROPERTY(rowquill::TKeyPressEvent OnKeyPress MEMBER OnKeyPress)
    Q_PROPERTY(rowquill::TKeyEvent OnKeyUp MEMBER OnKeyUp)
    Q_PROPERTY(rowquill::TMouseEvent OnMouseDown MEMBER OnMouseDown)
    Q_PROPERTY(rowquill::TMouseMoveEvent OnMouseMove MEMBER OnMouseMove)
    Q_PROPERTY(rowquill::TMouseEvent OnMouseUp MEMBER OnMouseUp)
    Q_PROPERTY(rowquill::TContextPopupEvent OnContextPopup MEMBER OnContextPopup)
public:
    Q_INVOKABLE explicit TButton(QObject* owner = nullptr);
    TButton(TComponent* owner, QWidget* parent);

protected:
    bool event(QEvent* event) override;

private:
    void Init();
};

} // namespace rowquill
