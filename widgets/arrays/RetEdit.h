#pragma once

// TRetEdit (unit RetEdit): an edit in which Return moves the focus to the next control.
#include "platform/component/TEdit.h"

namespace rowquill {

// An edit in which Return moves the focus to the next control in tab order (when ReturnNext
// is on); the Return character is then dropped.
class TRetEdit : public TEdit {
    Q_OBJECT
    Q_PROPERTY(bool ReturnNext MEMBER ReturnNext)
public:
    Q_INVOKABLE explicit TRetEdit(QObject* owner = nullptr);
    TRetEdit(TComponent* owner, QWidget* parent);

    bool ReturnNext = true;
    // Stored with the form only when off (on is the default).
    bool isReturnNextStored() const { return !ReturnNext; }

protected:
    bool event(QEvent* event) override;
};

} // namespace rowquill
