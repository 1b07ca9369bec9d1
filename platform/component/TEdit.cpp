// TEdit: a one-line edit that publishes the events of a windowed control and OnChange.
#include "platform/component/TEdit.h"

#include <QKeyEvent>

namespace rowquill {

TEdit::TEdit(QObject* owner) : QLineEdit(), TComponent(this, AsComponent(owner)) {
    Init();
}

TEdit::TEdit(TComponent* owner, QWidget* parent) : QLineEdit(parent), TComponent(this, owner) {
    Init();
}

void TEdit::Init() {
    connect(this, &QLineEdit::textChanged, this, [this] { OnChange(this); });
}

bool TEdit::event(QEvent* e) {
    const DispatchResult result = DispatchControlEvent(this, *this, e, true);
    if (result.consumed)
        return true;
    if (!result.typed.isNull()) {
        // A handler replaced the typed character: the edit receives the new one.
        auto* key = static_cast<QKeyEvent*>(e);
        QKeyEvent replaced(key->type(), 0, key->modifiers(), QString(result.typed));
        return QLineEdit::event(&replaced);
    }
    return QLineEdit::event(e);
}

} // namespace rowquill
