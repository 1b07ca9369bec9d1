// TInplaceListBox: the drop-down list of a combo grid's editor, a popup below the editor.
#include "widgets/combogrid/InplaceListBox.h"

#include "widgets/combogrid/ComboInplaceEdit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace rowquill {

TInplaceListBox::TInplaceListBox(TComboInplaceEdit* editor) : QListWidget(editor), editor_(editor) {
    // A top-level popup, so that it can reach beyond the grid and the form; a press outside it
    // closes it as another control taking the mouse does.
    setWindowFlags(Qt::Popup);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    resize(width(), kDefaultHeight);
    hide();
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!silent_)
            emit Click();
    });
}

void TInplaceListBox::SelectSilently(int row) {
    silent_ = true;
    if (row >= 0 && row < count()) {
        setCurrentRow(row);
    } else {
        setCurrentRow(-1);
        clearSelection();
    }
    silent_ = false;
}

int TInplaceListBox::FindExact(const QString& text) const {
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TInplaceListBox::PopupAt(const QPoint& globalPos, int editorHeight) {
    QRect geom(globalPos, size());
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = editor_->screen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        if (geom.right() > avail.right())
            geom.moveRight(avail.right());
        if (geom.left() < avail.left())
            geom.moveLeft(avail.left());
        if (geom.bottom() > avail.bottom()) {
            const int above = globalPos.y() - editorHeight - geom.height();
            geom.moveTop(above >= avail.top() ? above : avail.bottom() - geom.height() + 1);
        }
        if (geom.top() < avail.top())
            geom.moveTop(avail.top());
    }
    setGeometry(geom);
    show();
}

void TInplaceListBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        hide();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter takes the selected choice and returns to the editor.
        editor_->SelectToEdit();
        hide();
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

void TInplaceListBox::keyReleaseEvent(QKeyEvent* e) {
    QListWidget::keyReleaseEvent(e);
    editor_->SelectToEdit();
}

bool TInplaceListBox::event(QEvent* e) {
    // A press outside the popup closes it (the scroll area itself would pass it by). When it
    // lands on the editor's drop-down button it must not reach the button too, or the same click
    // would open the list again.
    if (e->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(e);
        if (!rect().contains(me->position().toPoint())) {
            const QPoint local = editor_->mapFromGlobal(me->globalPosition().toPoint());
            const bool onButton = editor_->rect().contains(local) && editor_->OverButton(local.x());
            setAttribute(Qt::WA_NoMouseReplay, onButton);
            hide();
            return true;
        }
    }
    return QListWidget::event(e);
}

void TInplaceListBox::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    if (!isVisible())
        return;
    editor_->SelectToEdit();
    hide();
}

void TInplaceListBox::hideEvent(QHideEvent* e) {
    QListWidget::hideEvent(e);
    editor_->update();
}

} // namespace rowquill
