// TRetEdit (unit RetEdit): an edit in which Return moves the focus to the next control.
#include "widgets/arrays/RetEdit.h"

#include <QKeyEvent>

namespace rowquill {

TRetEdit::TRetEdit(QObject* owner) : TEdit(owner) {}

TRetEdit::TRetEdit(TComponent* owner, QWidget* parent) : TEdit(owner, parent) {}

bool TRetEdit::event(QEvent* e) {
    if (ReturnNext && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The key still goes down; only the character is replaced by the focus move.
            Word down{13};
            OnKeyDown(this, down, ShiftStateOf(key->modifiers()));
            if (down.value != 0)
                focusNextChild(); // on no form: nowhere to go, the Return is dropped all the same
            return true;
        }
    }
    return TEdit::event(e);
}

} // namespace rowquill
