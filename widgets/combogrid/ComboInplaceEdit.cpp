// TComboInplaceEdit: the combo grid's in-place editor, which knows its column's kind and shows a
// drop-down button.
#include "widgets/combogrid/ComboInplaceEdit.h"

#include "platform/grid/PaintHelpers.h"
#include "widgets/combogrid/CmbGrid.h"
#include "widgets/combogrid/InplaceListBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace rowquill {

TComboInplaceEdit::TComboInplaceEdit(TComboGrid* grid) : TInplaceEdit(grid), comboGrid_(grid) {
    // Tracking lets mouseMoveEvent switch the cursor over the drop-down button with no mouse
    // button held.
    setMouseTracking(true);
}

TComboInplaceEdit::~TComboInplaceEdit() = default;

void TComboInplaceEdit::SetCellKind(const TCellKind* kind) {
    if (!kind) {
        // Only the type changes here; the other fields keep whatever the previous kind set.
        cellKind_.CellType = ckText;
    } else {
        cellKind_.Assign(*kind);
        if (IsDropDown()) {
            if (!list_) {
                // Created once as a child of the editor and reused for every later drop-down kind.
                list_ = new TInplaceListBox(this);
                list_->setFocusPolicy(Qt::ClickFocus);
                connect(list_, &TInplaceListBox::Click, this, &TComboInplaceEdit::ListClick);
            }
            // Cleared and refilled each time, since the same list serves every drop-down column.
            list_->clear();
            list_->resize(cellKind_.ListWidth, TInplaceListBox::kDefaultHeight);
            for (const TCellItem& item : cellKind_.ItemList)
                list_->addItem(comboGrid_->decode(item.Text));
        }
    }
    // A list left open by a drop-down kind is closed when the new kind has none.
    if (!IsDropDown() && list_ && list_->isVisible())
        list_->hide();
    SetEditRect();
    update();
}

bool TComboInplaceEdit::OverButton(int x) const {
    // Strictly greater: with width 100 and a 16-pixel button, x 84 is still text and 85..99 are
    // the button.
    return x > width() - DropButtonWidth();
}

void TComboInplaceEdit::DropDown() {
    if (!list_)
        return;
    if (!list_->isVisible()) {
        if (list_->count() > 0) {
            // Row 0 and the scroll to the top come first so the view starts at the top; FindExact
            // then selects the matching choice or none (-1), silently, so no click is raised.
            list_->SelectSilently(0);
            list_->scrollToTop();
            list_->SelectSilently(list_->FindExact(text()));
        }
        // The list is at least as wide as the editor and its right edge lines up with the
        // editor's: with ListWidth 150 and an editor 100 wide, the list starts at x -50.
        const int w = cellKind_.ListWidth >= width() ? cellKind_.ListWidth : width();
        list_->resize(w, TInplaceListBox::kDefaultHeight);
        // The editor's height lets PopupAt put the list above the editor when it does not fit
        // below.
        list_->PopupAt(mapToGlobal(QPoint(width() - w, height())), height());
        list_->setFocus(Qt::PopupFocusReason);
        selectAll();
    } else {
        list_->hide();
    }
    update();
}

void TComboInplaceEdit::ListClick() {
    comboGrid_->RaiseGridBtnClick(comboGrid_->Col(), comboGrid_->Row());
}

void TComboInplaceEdit::SetEditRect() {
    // Only a drop-down editor has a button to keep the text clear of; a text editor keeps its
    // whole width.
    QMargins m = textMargins();
    m.setRight(IsDropDown() ? DropButtonWidth() : 0);
    // Only a changed margin is applied.
    if (m != textMargins())
        setTextMargins(m);
}

void TComboInplaceEdit::SelectToEdit() {
    if (!list_)
        return;
    const QListWidgetItem* item = list_->currentItem();
    // Nothing is copied when there is no current item or it is not selected, as after
    // SelectSilently(-1).
    if (item && item->isSelected())
        setText(item->text());
}

void TComboInplaceEdit::DrawDropButton(QPainter& p, int width, int height, bool down,
                                       const QPalette& palette) {
    const int bw = DropButtonWidth();
    const SystemColors colors = SystemColors::fromPalette(palette);
    DrawButtonFace(p, QRect(width - bw, 0, bw, height - 1), down, colors);
    const int cx = width - bw / 2;
    const int cy = height / 2;
    // Four one-pixel rows 7, 5, 3 and 1 wide, each starting a pixel further right, form a downward
    // arrow centred on (cx, cy).
    for (int j = 0; j < 4; ++j)
        p.fillRect(QRect(cx - 4 + j, cy - 2 + j, 7 - 2 * j, 1), colors.BtnText);
    if (down)
        DrawFocusRectXor(p, QRect(width - bw, 0, bw, height));
}

void TComboInplaceEdit::BoundsChanged(const QRect& cellRect) {
    TInplaceEdit::BoundsChanged(cellRect);
    SetEditRect();
}

void TComboInplaceEdit::paintEvent(QPaintEvent* e) {
    TInplaceEdit::paintEvent(e);
    // The base editor paints first, so the button is drawn over the right-hand text margin kept
    // clear by SetEditRect.
    if (!IsDropDown())
        return;
    QPainter p(this);
    DrawDropButton(p, width(), height(), buttonDown_, palette());
}

void TComboInplaceEdit::focusInEvent(QFocusEvent* e) {
    TInplaceEdit::focusInEvent(e);
    if (IsDropDown())
        SetEditRect();
}

void TComboInplaceEdit::focusOutEvent(QFocusEvent* e) {
    // The focus moving into our own list is part of dropping down: the edit goes on.
    if (list_ && QApplication::activePopupWidget() == list_) {
        // Only QLineEdit's handling runs, skipping TInplaceEdit's own focus-out work while the
        // list holds the focus.
        QLineEdit::focusOutEvent(e);
        return;
    }
    if (IsDropDown() && list_)
        list_->hide();
    TInplaceEdit::focusOutEvent(e);
}

void TComboInplaceEdit::mousePressEvent(QMouseEvent* e) {
    downX_ = -1;
    const int x = e->position().toPoint().x();
    // A press on the button is taken here and not passed on, so the caret and selection stay as
    // they are; downX_ marks it for the move and release that follow.
    if (IsDropDown() && OverButton(x)) {
        buttonDown_ = true;
        downX_ = x;
        update();
        e->accept();
        return;
    }
    TInplaceEdit::mousePressEvent(e);
}

void TComboInplaceEdit::mouseMoveEvent(QMouseEvent* e) {
    if (IsDropDown() && OverButton(e->position().toPoint().x()))
        setCursor(Qt::ArrowCursor);
    else
        setCursor(Qt::IBeamCursor);
    // While the button is held, moves are not passed on, so dragging does not select text.
    if (downX_ < 0)
        TInplaceEdit::mouseMoveEvent(e);
}

void TComboInplaceEdit::mouseReleaseEvent(QMouseEvent* e) {
    const bool pressedButton = downX_ >= 0;
    if (!pressedButton)
        TInplaceEdit::mouseReleaseEvent(e);
    // The click: a left release inside the editor after a press on the button.
    if (IsDropDown() && pressedButton && e->button() == Qt::LeftButton &&
        rect().contains(e->position().toPoint()))
        DropDown();
    // The button state is cleared on every release, including one outside the editor that opens
    // nothing.
    if (IsDropDown()) {
        buttonDown_ = false;
        update();
    }
    downX_ = -1;
}

void TComboInplaceEdit::keyPressEvent(QKeyEvent* e) {
    if (IsDropDown() && list_) {
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            // Passed to the list even while it is hidden: the choices step through the editor.
            QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat());
            QCoreApplication::sendEvent(list_, &copy);
            e->accept();
            return;
        }
        // Escape is consumed whether the list is open or not, so it never reaches TInplaceEdit's
        // key handling.
        if (e->key() == Qt::Key_Escape) {
            list_->hide();
            e->accept();
            return;
        }
    }
    TInplaceEdit::keyPressEvent(e);
}

void TComboInplaceEdit::keyReleaseEvent(QKeyEvent* e) {
    // Releases go to the list too; the list's key release puts its selected choice into the
    // editor's text, so each Up or Down step updates the text.
    if (IsDropDown() && list_ && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat());
        QCoreApplication::sendEvent(list_, &copy);
        e->accept();
        return;
    }
    TInplaceEdit::keyReleaseEvent(e);
}

} // namespace rowquill
