// Editing the link rows: inserting and deleting a row, and starting a new page.
#include "app/main.h"

#include "app/LinkGrid.h"
#include "linktable/LinkTableEngine.h"
#include "linktable/PageTemplate.h"
#include "linktable/title.h"
#include "platform/FileNames.h"
#include "platform/text/CodePage.h"

#include <QCheckBox>
#include <QLineEdit>

namespace rowquill {
namespace {

const char* const kNewFileQuestion = "上書きしてよいですか";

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
    // Typed edits go into the tokens first, so the reread after the insertion keeps them.
    engine_->StoreShownRows();
    const int row = engine_->Insert2(LinkGrid->Row());
    LinkGrid->refresh();
    if (row >= 1 && row < LinkGrid->RowCount())
        LinkGrid->FocusCell(LinkGrid->Col(), row);
    Modified = true;
}

void TfMain::Delete2Execute() {
    CommitEdit();
    const int r = LinkGrid->Row();
    if (r >= LinkGrid->RowCount() - 1 || r < 1) {
        dialogs().beep();
        dialogs().information(this, QString::fromUtf8(LinkTableEngine::kCannotDeleteMessage));
        return;
    }
    engine_->StoreShownRows();
    engine_->Delete2(r);
    LinkGrid->refresh();
    Modified = true;
}

void TfMain::NewFileExecute() {
    if (DocumentOpen()) {
        switch (dialogs().questionYesNoAbort(this, QString::fromUtf8(kNewFileQuestion))) {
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

    const std::vector<std::string> lines =
        NewPageLines(toShiftJis(title.Edit1->text()), toShiftJis(title.Edit2->text()),
                     title.center->isChecked(), true);
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    CommitEdit();
    engine_->Load(std::move(bytes));
    SyncGridEncoding();
    FileName = QString::fromUtf8(kNewPageName);
    // No file of that name is expected yet; taking its stamp keeps the reload question quiet.
    FileStamp = FileAge(FileName);
    engine_->OpenTable(0);
    LinkGrid->refresh();
    SaveAsNameExecute();
    UpdateActions();
    Modified = false;
}

} // namespace rowquill
