// TInplaceEdit: the borderless editor a string grid places over its current cell, with the cell's
// mask and byte limit.
#include "platform/grid/TInplaceEdit.h"

#include "platform/grid/TStringGrid.h"

#include <QApplication>
#include <QKeyEvent>

namespace rowquill {

TInplaceEdit::TInplaceEdit(TStringGrid* grid) : QLineEdit(grid->viewport()), grid_(grid) {
    setFrame(false);
    hide();
    connect(this, &QLineEdit::textEdited, this, [this] { enforceByteLimit(); });
}

void TInplaceEdit::SetEditMask(const QString& vclMask) {
    editMask_ = vclMask;
    maskInfo_ = translateEditMask(vclMask);
    setInputMask(maskInfo_.inputMask);
}

void TInplaceEdit::SetMaxLength(int bytes) {
    // Checked in bytes on every edit (enforceByteLimit), never by QLineEdit's character limit,
    // which would cut a longer text already in the cell when it is loaded.
    maxLength_ = std::max(bytes, 0);
}

QString TInplaceEdit::EditText() const {
    if (maskInfo_.inputMask.isEmpty())
        return text();
    return maskedTextToCell(maskInfo_, displayText());
}

void TInplaceEdit::UpdateContents() {
    const int c = grid_->Col();
    const int r = grid_->Row();
    SetEditMask(grid_->GetEditMask(c, r));
    SetMaxLength(grid_->GetEditLimit());
    setText(grid_->GetEditText(c, r));
    accepted_ = text();
    selectAll();
}

void TInplaceEdit::BoundsChanged(const QRect& cellRect) {
    setGeometry(cellRect);
}

bool TInplaceEdit::fits(const QString& candidate) const {
    std::string bytes;
    if (grid_->AddsRefusedChars(grid_->Col(), accepted_, candidate) ||
        !grid_->encode(candidate, bytes))
        return false;
    if (maxLength_ <= 0 || static_cast<int>(bytes.size()) <= maxLength_)
        return true;
    // A text loaded longer than the limit may still be shortened.
    std::string before;
    grid_->encode(accepted_, before);
    return bytes.size() < before.size();
}

// Refuses an edit that the cell does not accept, that the code page cannot store or that passes
// the byte limit.
void TInplaceEdit::enforceByteLimit() {
    if (limiting_)
        return;
    const QString now = EditText();
    if (fits(now)) {
        accepted_ = text();
        return;
    }
    const bool refusedChars = grid_->AddsRefusedChars(grid_->Col(), accepted_, now);
    limiting_ = true;
    const int pos = cursorPosition();
    setText(accepted_);
    setCursorPosition(std::min<int>(pos, static_cast<int>(text().size())));
    limiting_ = false;
    if (refusedChars)
        grid_->RefuseChars(grid_->Col(), now);
    else
        grid_->Beep();
}

void TInplaceEdit::keyPressEvent(QKeyEvent* e) {
    const bool plain =
        !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    bool toGrid = false;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        toGrid = true;
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        toGrid = e->modifiers() & Qt::ControlModifier;
        break;
    case Qt::Key_Left:
        toGrid = plain && !hasSelectedText() && cursorPosition() == 0;
        break;
    case Qt::Key_Right:
        toGrid = plain && !hasSelectedText() && cursorPosition() == text().size();
        break;
    default:
        break;
    }
    if (toGrid) {
        grid_->keyPressEvent(e);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TInplaceEdit::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
}

void TInplaceEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    grid_->editorFocusLost();
}

bool TInplaceEdit::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && (grid_->Options() & goTabs)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            grid_->keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(e);
}

} // namespace rowquill
