// Undo and redo of the changes to the rows: the Edit menu's and tool bar's actions over the
// document's history, with hints that say which change they take back or make again.
#include "app/main.h"

#include "app/LinkGrid.h"
#include "linktable/LinkDocument.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

namespace rowquill {
namespace {

const char* const kUndoCaption = "元に戻す(&U)";
const char* const kRedoCaption = "やり直し(&R)";
const char* const kUndoHint = "元に戻す";
const char* const kRedoHint = "やり直し";
// "%1" is the change, named as below.
const char* const kUndoWhat = "%1を元に戻す";
const char* const kRedoWhat = "%1をやり直す";

const char* changeName(EditKind kind) {
    switch (kind) {
    case EditKind::CellEdit:
        return "セル編集";
    case EditKind::Insert:
        return "行挿入";
    case EditKind::Delete:
        return "行削除";
    case EditKind::TrailingRow:
    case EditKind::Append:
        return "行追加";
    case EditKind::Capture:
        return "URL 読込";
    case EditKind::Drop:
        return "リンクのドロップ";
    case EditKind::Replace:
        return "置換";
    case EditKind::NewAddress:
        return "アドレスの更新";
    case EditKind::MoveUp:
        return "上へ移動";
    case EditKind::MoveDown:
        return "下へ移動";
    case EditKind::Paste:
        return "貼り付け";
    case EditKind::Cut:
        return "切り取り";
    case EditKind::ClearCells:
        return "セルの削除";
    }
    return "";
}

void setHint(QAction* action, const QString& hint) {
    action->setStatusTip(hint);
    action->setToolTip(hint);
}

} // namespace

QString TfMain::UndoHint(bool redo) const {
    if (redo)
        return document_->canRedo() ? QString::fromUtf8(kRedoWhat).arg(
                                          QString::fromUtf8(changeName(document_->redoKind())))
                                    : QString::fromUtf8(kRedoHint);
    return document_->canUndo() ? QString::fromUtf8(kUndoWhat).arg(
                                      QString::fromUtf8(changeName(document_->undoKind())))
                                : QString::fromUtf8(kUndoHint);
}

void TfMain::CreateUndoActions() {
    QStyle* style = QApplication::style();
    undo1_ = new QAction(
        QIcon::fromTheme(QStringLiteral("edit-undo"), style->standardIcon(QStyle::SP_ArrowBack)),
        QString::fromUtf8(kUndoCaption), this);
    undo1_->setObjectName(QStringLiteral("Undo1"));
    undo1_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo1_ = new QAction(
        QIcon::fromTheme(QStringLiteral("edit-redo"), style->standardIcon(QStyle::SP_ArrowForward)),
        QString::fromUtf8(kRedoCaption), this);
    redo1_->setObjectName(QStringLiteral("Redo1"));
    redo1_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* a : {undo1_, redo1_}) {
        a->setEnabled(false);
        addAction(a);
    }
    setHint(undo1_, QString::fromUtf8(kUndoHint));
    setHint(redo1_, QString::fromUtf8(kRedoHint));
    connect(undo1_, &QAction::triggered, this, &TfMain::Undo1Execute);
    connect(redo1_, &QAction::triggered, this, &TfMain::Redo1Execute);
}

void TfMain::ShareUndoActions(QWidget* window) {
    window->addActions({undo1_, redo1_});
}

void TfMain::UpdateUndoActions() {
    if (!undo1_)
        return;
    const bool tablePage = pageControl1_ && pageControl1_->currentIndex() == 0;
    undo1_->setEnabled(tablePage && document_->canUndo());
    redo1_->setEnabled(tablePage && document_->canRedo());
    setHint(undo1_, UndoHint(false));
    setHint(redo1_, UndoHint(true));
}

void TfMain::Undo1Execute() {
    // A cell being typed is a change of its own: it is taken back first.
    CommitEdit();
    if (document_->undo())
        ShowChangedCell();
}

void TfMain::Redo1Execute() {
    CommitEdit();
    if (document_->redo())
        ShowChangedCell();
}

void TfMain::ShowChangedCell() {
    // The cursor goes to the first row the step changed, in the column it stood in; when no
    // row's texts changed, it stays where it was, within the rows there are now.
    const int row = document_->changedRow();
    if (!linkGrid_->isHidden() && row >= linkGrid_->FixedRows() && row < linkGrid_->RowCount())
        linkGrid_->FocusCell(std::clamp(linkGrid_->Col(), 0, linkGrid_->ColCount() - 1), row);
    FocusLinkGrid();
}

} // namespace rowquill
