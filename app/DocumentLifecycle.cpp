// The life of the open page: loading, showing, saving, saving under a name, dropped files and
// the reload question when the file was changed by another program.
#include "app/main.h"

#include "app/LinkGrid.h"
#include "linktable/LinkTableEngine.h"
#include "linktable/TableChoice.h"
#include "platform/FileNames.h"
#include "platform/text/AtomicWrite.h"
#include "platform/text/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace rowquill {
namespace {

const char* const kNoLinkTable = "このhtmlファイルは、リンクテーブルがありません。";
const char* const kLoadCancelled = "htmlファイルの読込を中止しました。";
const char* const kNothingToSave = "開いているファイルが無いので、保存はできません。";
const char* const kSaveChanged = "編集中のファイルを上書き保存しますか？";
const char* const kOverwrite = "上書きしてよいですか？";
const char* const kReload = "ファイルが更新されていますが、読み込み直しますか？";
const char* const kFileLabel = "【htmlファイル名】";
const char* const kDialogFilter = "HTMLファイル (*.html *.htm)";
const char* const kOpenTitle = "リンクファイルを開く";
const char* const kSaveTitle = "名前をつけて保存";
const char* const kPreviewName = "@temp@.html";

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

const char* const TfMain::kNewPageName = "新規link.html";

std::string TfMain::PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void TfMain::SetStatusText(const QString& text) {
    StatusText->setText(text);
}
QString TfMain::StatusTextValue() const {
    return StatusText->text();
}

void TfMain::ClearGrids() {
    engine_->ClearGrids();
    LinkGrid->refresh();
}

void TfMain::ClearDocument() {
    SetStatusText(QString());
    engine_->CloseDocument();
    LinkGrid->refresh();
    LinkGrid->hide();
    if (!TempFile.isEmpty() && QFile::exists(TempFile))
        QFile::remove(TempFile);
    TempFile.clear();
    browser_->Navigate(QString());
}

bool TfMain::ReadDocumentText() {
    std::string bytes;
    std::string error;
    if (!readWholeFile(PathBytes(FileName), bytes, error)) {
        dialogs().information(this, QString::fromLocal8Bit(error.c_str()));
        return false;
    }
    // Taking the text also empties the grids and finds the tables; every caller that reads the
    // file is starting a load.
    engine_->Load(std::move(bytes));
    LinkGrid->refresh();
    SyncGridEncoding();
    return true;
}

bool TfMain::ShowDocument(bool readText) {
    FileStamp = FileAge(FileName);
    SetStatusText(u8(kFileLabel) + FileName);
    if (FileName.isEmpty()) {
        TempFile.clear();
        LinkGrid->hide();
    } else {
        LinkGrid->show();
        FormResize();
        TempFile = QFile::decodeName(QByteArray::fromStdString(settings.IniDir)) + u8(kPreviewName);
        if (readText && !ReadDocumentText()) {
            // The page cannot be read: nothing is shown.
            TempFile.clear();
            FileName.clear();
            ShowDocument();
            return false;
        }
        std::string error;
        if (!writeFileAtomically(PathBytes(TempFile), engine_->document.toBytes(), error))
            dialogs().information(this, QString::fromLocal8Bit(error.c_str()));
    }
    browser_->Navigate(TempFile);
    urlRead->setEnabled(!LinkGrid->isHidden());
    return true;
}

void TfMain::LoadDocument() {
    ClearGrids();
    ClearDocument();
    if (!ShowDocument())
        return;
    if (!engine_->FindTables()) {
        dialogs().information(this, u8(kNoLinkTable));
        FileName.clear();
        ClearDocument();
        ShowDocument();
        return;
    }
    if (!engine_->ChooseLinkTable()) {
        dialogs().information(this, u8(kLoadCancelled));
        FileName.clear();
        ClearGrids();
        ClearDocument();
        ShowDocument();
        return;
    }
    LinkGrid->refresh();
}

bool TfMain::SaveTo(const QString& path) {
    std::string error;
    if (engine_->SaveDocument(PathBytes(path), error))
        return true;
    dialogs().information(this, QString::fromLocal8Bit(error.c_str()));
    return false;
}

bool TfMain::SaveOpenPage() {
    CommitEdit();
    engine_->FindTables();
    if (!SaveTo(FileName))
        return false;
    FileStamp = FileAge(FileName);
    Modified = false;
    return true;
}

bool TfMain::OfferSave() {
    CommitEdit();
    if (!DocumentOpen() || !Modified)
        return true;
    if (!dialogs().questionYesNo(this, u8(kSaveChanged)))
        return true;
    return SaveOpenPage();
}

void TfMain::FileOpenExecute() {
    if (!OfferSave())
        return;
    FileDialogRequest request;
    request.title = u8(kOpenTitle);
    request.filter = u8(kDialogFilter);
    request.initialFolder = QFile::decodeName(QByteArray::fromStdString(settings.IniDir));
    request.defaultExtension = QStringLiteral("html");
    const std::optional<QString> path = dialogs().openFile(this, request);
    if (!path)
        return;
    FileName = *path;
    LoadDocument();
    Modified = false;
    UpdateActions();
}

void TfMain::FileSaveExecute() {
    if (DocumentOpen())
        SaveOpenPage();
}

bool TfMain::SaveAsNameExecute() {
    if (FileName.isEmpty()) {
        dialogs().information(this, u8(kNothingToSave));
        return false;
    }
    CommitEdit();
    const QFileInfo current(FileName);
    FileDialogRequest request;
    request.title = u8(kSaveTitle);
    request.filter = u8(kDialogFilter);
    request.initialFolder = FileName == u8(kNewPageName)
                                ? QFile::decodeName(QByteArray::fromStdString(settings.IniDir))
                                : current.path();
    request.proposedName = current.fileName();
    request.defaultExtension = QStringLiteral("html");
    const std::optional<QString> path = dialogs().saveFile(this, request);
    if (!path)
        return false;
    if (QFileInfo::exists(*path) && !dialogs().questionYesNo(this, u8(kOverwrite)))
        return false;
    engine_->FindTables();
    if (!SaveTo(*path))
        return false;
    FileName = *path;
    // The text in memory is what was just written, so it is not read back from the file.
    ShowDocument(false);
    Modified = false;
    return true;
}

void TfMain::DropFiles(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    if (!OfferSave())
        return;
    FileName = paths.constFirst();
    LoadDocument();
    UpdateActions();
    Modified = false;
}

void TfMain::ApplicationActivated() {
    if (askingReload_ || FileName.isEmpty() || FileAge(FileName) == FileStamp)
        return;
    // The question box itself may change the application's state; ask once at a time.
    askingReload_ = true;
    const bool reload = dialogs().questionYesNo(this, u8(kReload));
    askingReload_ = false;
    if (!reload)
        return;
    LoadDocument();
    UpdateActions();
    Modified = false;
}

int TfMain::ChooseTable(const std::vector<int>& candidates) {
    TfTableChoice choice(engine_->TableGrid, engine_->markLink(), engine_->encoding, this);
    choice.ComboGrid1->SetRowCount(static_cast<int>(candidates.size()));
    if (dialogs().execDialog(choice) != QDialog::Accepted)
        return -1;
    const int chosen = TfTableChoice::ChosenTable;
    return chosen >= 0 && chosen < static_cast<int>(candidates.size()) ? chosen : 0;
}

} // namespace rowquill
