// Editing the link rows: inserting, deleting and moving a row, and starting a new page.
#include "app/main.h"

#include "app/LinkGrid.h"
#include "linktable/LinkDocument.h"
#include "linktable/dialogs/title.h"
#include "platform/desktop/FileNames.h"
#include "platform/text/CodePage.h"

#include <QCheckBox>
#include <QLineEdit>

namespace rowquill {
namespace {

// `text` in Shift-JIS; characters the code page cannot hold become "?".
std::string toShiftJis(const QString& text) {
    std::string out;
    if (fromUtf8(text.toStdString(), Encoding::ShiftJis, out))
        return out;
    out.clear();
    for (const QChar ch : text) {
        std::string one;
        out += fromUtf8(QString(ch).toStdString(), Encoding::ShiftJis, one) ? one : "?";
    }
    return out;
}

} // namespace

void TfMain::Insert2Execute() {
    CommitEdit();
    const int row = document_->insertRow(linkGrid_->Row());
    if (row >= 1 && row < linkGrid_->RowCount())
        linkGrid_->FocusCell(linkGrid_->Col(), row);
}

void TfMain::Delete2Execute() {
    CommitEdit();
    const int r = linkGrid_->Row();
    if (r >= linkGrid_->RowCount() - 1 || r < 1) {
        dialogs().beep();
        dialogs().information(this, QString::fromUtf8(LinkTableEngine::kCannotDeleteMessage));
        return;
    }
    document_->deleteRow(r);
}

void TfMain::MoveUp1Execute() {
    MoveCurrentRow(-1);
}

void TfMain::MoveDown1Execute() {
    MoveCurrentRow(1);
}

void TfMain::MoveCurrentRow(int delta) {
    CommitEdit();
    const int row = document_->moveRow(linkGrid_->Row(), delta);
    if (row < 0) {
        // The first row cannot go up, the last one (or the trailing row) not down.
        dialogs().beep();
        return;
    }
    linkGrid_->FocusCell(linkGrid_->Col(), row);
}

void TfMain::NewFileExecute() {
    CommitEdit();
    // Asked as opening another page or quitting asks it: only for unsaved edits.
    if (DocumentOpen() && Modified()) {
        switch (dialogs().questionYesNoAbort(this, SaveQuestion())) {
        case DialogAnswer::Yes:
            if (!SaveOpenPage())
                return;
            break;
        case DialogAnswer::No:
            break;
        case DialogAnswer::Abort:
            return;
        }
    }
    TfTitle title(this);
    if (dialogs().execDialog(title) != QDialog::Accepted)
        return;

    CommitEdit();
    // The page shown before goes: its notes, lists and preview copy with it.
    ClearDocument();
    fileName_ = QString::fromUtf8(kNewPageName);
    // The page has no file yet; it is saved only under a name the user chooses.
    document_->newPage(toShiftJis(title.Edit1->text()), toShiftJis(title.Edit2->text()),
                       title.center->isChecked(), PathBytes(fileName_));
    SyncGridEncoding();
    ShowDocument();
    UpdateActions();
    // Cancelled, the page stays open in memory, still without a name.
    SaveAsNameExecute();
}

} // namespace rowquill
