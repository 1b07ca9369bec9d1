// The life of the open page: loading, showing, saving, saving under a name, dropped files and
// the reload question when the file was changed by another program. The document does the work;
// these handlers ask the user, call it and show what came of it.
#include "app/main.h"

#include "app/DocumentMessages.h"
#include "app/FindBar.h"
#include "app/LinkGrid.h"
#include "app/PreviewCopy.h"
#include "linktable/LinkDocument.h"
#include "linktable/dialogs/TableChoice.h"
#include "platform/desktop/FileNames.h"
#include "settings/RecentPages.h"
#include "settings/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

#include <utility>

namespace rowquill {
namespace {

const char* const kNoLinkTable = "このhtmlファイルは、リンクテーブルがありません。";
const char* const kLoadCancelled = "htmlファイルの読込を中止しました。";
const char* const kNothingToSave = "開いているファイルが無いので、保存はできません。";
// Asked before a changed page is closed, by opening another or by quitting; "%1" is its name.
const char* const kSaveChanged = "「%1」の変更を保存しますか？";
const char* const kSaveUnnamed = "新しいページはまだ保存されていません。名前をつけて保存しますか？";
const char* const kOverwrite = "上書きしてよいですか？";
const char* const kReload = "ファイルが更新されていますが、読み込み直しますか？";
const char* const kFileLabel = "【htmlファイル名】";
const char* const kNoNameYet = "新規ページ（まだ名前がありません）";
// How the rows were found, after the file's name in the status bar.
const char* const kHandReadingNote = "手書きの表として読みました";
const char* const kNoLinkRowsNote = "リンク行が見つかりません";
const char* const kDialogFilter = "HTMLファイル (*.html *.htm)";
const char* const kOpenTitle = "リンクファイルを開く";
const char* const kSaveTitle = "名前をつけて保存";

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Follows the rows the link grid views: any change to them repaints the grid, once per turn of
// the event loop, and at once when a document operation ends.
class TfMain::GridViewer : public StringTableObserver {
public:
    explicit GridViewer(TLinkGrid* grid) : grid_(grid) {}
    void rowsInserted(int, int) override { schedule(); }
    void rowsRemoved(int, int) override { schedule(); }
    void tableChanged() override { schedule(); }
    // Repaints now when something changed since the last repaint.
    void flush() {
        if (!pending_)
            return;
        pending_ = false;
        grid_->refresh();
    }

private:
    void schedule() {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, grid_, [this] { flush(); });
    }
    TLinkGrid* grid_;
    bool pending_ = false;
};

const char* const TfMain::kNewPageName = "新規link.html";

std::string TfMain::PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void TfMain::WireDocument() {
    gridViewer_ = std::make_unique<GridViewer>(linkGrid_);
    AdoptDocument(std::make_unique<LinkDocument>());
}

void TfMain::AdoptDocument(std::unique_ptr<LinkDocument> document) {
    // The document replaced stays until the grid has taken its headings and views the new one.
    std::unique_ptr<LinkDocument> previous = std::exchange(document_, std::move(document));
    if (previous) {
        previous->rows().removeObserver(gridViewer_.get());
        previous->onUndoChanged = nullptr;
    }
    // The grid shows the document's rows and hands each edit it commits to the document.
    linkGrid_->ViewDocument(document_.get());
    if (findBar_)
        findBar_->SetDocument(document_.get());
    document_->rows().addObserver(gridViewer_.get());
    document_->onRowsChanged = [this] {
        viewer()->flush();
        UpdateStatusIndicators();
        if (findBar_)
            findBar_->DocumentChanged();
        FollowLinkCheckList();
        FollowDuplicateList();
    };
    document_->onModifiedChanged = [this](bool) { UpdateStatusIndicators(); };
    document_->onUndoChanged = [this] { UpdateUndoActions(); };
    document_->onMessage = [this](const std::string& text) {
        dialogs().information(this, QString::fromStdString(text));
    };
    document_->onQuestion = [this](const std::string& text) {
        return dialogs().questionYesNo(this, QString::fromStdString(text));
    };
    LinkDocument* adopted = document_.get();
    document_->onChooseTable = [this, adopted](const std::vector<int>& candidates) {
        return ChooseTable(*adopted, candidates);
    };
}

TfMain::~TfMain() {
    // The actions this callback updates go with the window.
    document_->onUndoChanged = nullptr;
    document_->rows().removeObserver(gridViewer_.get());
    linkGrid_->ViewDocument(nullptr);
}

bool TfMain::Modified() const {
    return document_->modified();
}

long long TfMain::FileStamp() const {
    const rowquill::FileStamp& stamp = document_->stamp();
    return stamp.exists ? stamp.modifiedNs / 1000000000 : -1;
}

TfMain::GridViewer* TfMain::viewer() const {
    return static_cast<GridViewer*>(gridViewer_.get());
}

const LinkTableEngine& TfMain::Engine() const {
    return document_->engine();
}

int TfMain::TableIndex() const {
    return document_->tableIndex();
}

void TfMain::SetStatusText(const QString& text) {
    statusText_->setText(text);
}
QString TfMain::StatusTextValue() const {
    return statusText_->text();
}

void TfMain::ShowFailure(const DocumentResult& result) {
    dialogs().information(this, DocumentFailureMessage(result));
}

void TfMain::ClearGrids() {
    document_->close();
}

void TfMain::ClearDocument() {
    EndLinkCheck();
    CloseDuplicateList();
    SetStatusText(QString());
    readingText_->clear();
    document_->close();
    linkGrid_->hide();
    if (!tempFile_.isEmpty() && QFile::exists(tempFile_))
        QFile::remove(tempFile_);
    tempFile_.clear();
    browser_->Navigate(QString());
    UpdateStatusIndicators();
}

bool TfMain::PageUnnamed() const {
    return DocumentOpen() && fileName_ == u8(kNewPageName);
}

void TfMain::ShowDocument() {
    const bool unnamed = fileName_ == u8(kNewPageName);
    SetStatusText(u8(kFileLabel) + (unnamed ? u8(kNoNameYet) : fileName_));
    if (fileName_.isEmpty()) {
        tempFile_.clear();
        linkGrid_->hide();
    } else {
        linkGrid_->show();
        FormResize();
        // The window keeps its copy while it shows pages; another window's is never used.
        if (tempFile_.isEmpty())
            tempFile_ = QFile::decodeName(QByteArray::fromStdString(ClaimPreviewCopyFor()));
        WritePreviewCopy();
    }
    browser_->Navigate(tempFile_);
    urlRead_->setEnabled(!linkGrid_->isHidden());
    UpdateStatusIndicators();
}

std::function<bool(const QString&)> TfMain::PreviewCopies() const {
    // The window's own copy, and any other window's by its mark.
    return [own = tempFile_](const QString& path) {
        return (!own.isEmpty() && path == own) || IsPreviewCopy(PathBytes(path));
    };
}

std::string TfMain::ClaimPreviewCopyFor() {
    std::string copy = ClaimPreviewCopy(PreviewCopyPath(settings_.IniDir, std::string()));
    // A folder the copy cannot go into: the user's configuration folder takes it.
    if (copy.empty())
        copy = ClaimPreviewCopy(UserConfigFolder());
    return copy.empty() ? PreviewCopyPath(settings_.IniDir, "@temp@.html") : copy;
}

void TfMain::WritePreviewCopy() {
    if (!document_->isOpen())
        return;
    const std::string copy = PathBytes(tempFile_);
    // The copy lies in another folder than the page: its relative addresses are taken from the
    // page's own place. An unnamed page has none yet.
    const std::string base =
        PageUnnamed() ? std::string() : QUrl::fromLocalFile(fileName_).toEncoded().toStdString();
    AtomicWriteOptions options;
    options.durable = false; // written anew whenever it is shown
    // The page's permission bits, never more; the copy was made private.
    struct stat st {};
    if (!base.empty() && ::stat(document_->path().c_str(), &st) == 0)
        options.mode = static_cast<unsigned>(st.st_mode & 0777);
    const FileResult w = writeFileAtomically(
        copy,
        [&](const ByteSink& out) {
            BaseAddressSink withBase(out, base);
            document_->saveTo([&](std::string_view piece) { withBase(piece); });
            withBase.finish();
        },
        options);
    if (!w.ok()) {
        DocumentResult r;
        r.error = DocumentError::CannotWrite;
        r.path = copy;
        r.systemError = w.systemError;
        ShowFailure(r);
        return;
    }
    MarkPreviewCopy(copy);
}

void TfMain::LoadDocument() {
    // The page is read beside the one shown, so that cancelling the choice of its link table
    // leaves the shown page (and its edits and history) as it was.
    auto incoming = std::make_unique<LinkDocument>();
    LinkDocument* reading = incoming.get();
    incoming->onChooseTable = [this, reading](const std::vector<int>& candidates) {
        return ChooseTable(*reading, candidates);
    };
    const DocumentResult r = incoming->open(PathBytes(fileName_));
    if (r.error == DocumentError::Cancelled) {
        dialogs().information(this, u8(kLoadCancelled));
        fileName_ = document_->isOpen()
                        ? QFile::decodeName(QByteArray::fromStdString(document_->path()))
                        : QString();
        return;
    }
    ClearDocument();
    AdoptDocument(std::move(incoming));
    if (!r.ok()) {
        if (r.error == DocumentError::NoLinkTable)
            dialogs().information(this, u8(kNoLinkTable));
        else
            ShowFailure(r);
        fileName_.clear();
        ShowDocument();
        return;
    }
    SyncGridEncoding();
    ShowDocument();
    RememberRecentPage(fileName_);
    if (document_->engine().HandReading())
        readingText_->setText(u8(kHandReadingNote));
    else if (document_->candidates().empty() && document_->rowCount() == 0)
        readingText_->setText(u8(kNoLinkRowsNote));
}

bool TfMain::SaveOpenPage() {
    // A new page has no file of the user's yet: only the save dialog gives it one.
    if (PageUnnamed())
        return SaveAsNameExecute();
    CommitEdit();
    const DocumentResult r = document_->save();
    if (!r.ok()) {
        ShowFailure(r);
        return false;
    }
    ShowSaved();
    return true;
}

bool TfMain::OfferSave() {
    CommitEdit();
    // A new page is asked about even unchanged: it is nowhere but in memory.
    const bool unnamed = PageUnnamed();
    if (!DocumentOpen() || (!Modified() && !unnamed))
        return true;
    // Cancel (or Escape, or the close box) keeps the page and its edits: the caller stops.
    const std::optional<bool> save =
        dialogs().questionYesNoCancel(this, unnamed ? u8(kSaveUnnamed) : SaveQuestion());
    if (!save)
        return false;
    if (!*save)
        return true;
    return SaveOpenPage();
}

QString TfMain::OpenFolder() const {
    // The folder of the page opened last, which is where the next one most likely is.
    const RecentPages recent = LoadRecentPages(services_.iniPath);
    for (const std::string& page : recent.Paths()) {
        const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(page)));
        if (info.dir().exists())
            return info.absolutePath();
    }
    return QFile::decodeName(QByteArray::fromStdString(settings_.IniDir));
}

QString TfMain::SaveQuestion() const {
    return u8(kSaveChanged).arg(QFileInfo(fileName_).fileName());
}

void TfMain::FileOpenExecute() {
    if (!OfferSave())
        return;
    FileDialogRequest request;
    request.title = u8(kOpenTitle);
    request.filter = u8(kDialogFilter);
    request.initialFolder = OpenFolder();
    request.defaultExtension = QStringLiteral("html");
    request.hidden = PreviewCopies();
    const std::optional<QString> path = dialogs().openFile(this, request);
    if (!path)
        return;
    fileName_ = *path;
    LoadDocument();
    UpdateActions();
}

void TfMain::FileSaveExecute() {
    if (DocumentOpen())
        SaveOpenPage();
}

bool TfMain::SaveAsNameExecute() {
    if (fileName_.isEmpty()) {
        dialogs().information(this, u8(kNothingToSave));
        return false;
    }
    CommitEdit();
    const QFileInfo current(fileName_);
    FileDialogRequest request;
    request.title = u8(kSaveTitle);
    request.filter = u8(kDialogFilter);
    request.initialFolder = fileName_ == u8(kNewPageName)
                                ? QFile::decodeName(QByteArray::fromStdString(settings_.IniDir))
                                : current.path();
    request.proposedName = current.fileName();
    request.defaultExtension = QStringLiteral("html");
    request.hidden = PreviewCopies();
    const std::optional<QString> path = dialogs().saveFile(this, request);
    if (!path)
        return false;
    if (QFileInfo::exists(*path) && !dialogs().questionYesNo(this, u8(kOverwrite)))
        return false;
    const DocumentResult r = document_->saveAs(PathBytes(*path));
    if (!r.ok()) {
        ShowFailure(r);
        return false;
    }
    fileName_ = *path;
    ShowDocument();
    ShowSaved();
    RememberRecentPage(fileName_);
    return true;
}

void TfMain::DropFiles(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    if (!OfferSave())
        return;
    fileName_ = paths.constFirst();
    LoadDocument();
    UpdateActions();
}

bool TfMain::ApplicationActivated() {
    if (askingReload_ || fileName_.isEmpty() || PageUnnamed() || !document_->changedOnDisk())
        return false;
    // The question box itself may change the application's state; ask once at a time.
    askingReload_ = true;
    const bool reload = dialogs().questionYesNo(this, u8(kReload));
    askingReload_ = false;
    if (reload) {
        LoadDocument();
        UpdateActions();
    }
    return true;
}

int TfMain::ChooseTable(const LinkDocument& document, const std::vector<int>& candidates) {
    TfTableChoice choice(document.tables(), candidates, document.encoding(), this);
    choice.ComboGrid1->SetRowCount(static_cast<int>(candidates.size()));
    std::vector<int> rowCounts;
    std::vector<bool> handWritten;
    for (int t : candidates) {
        rowCounts.push_back(document.engine().CandidateRowCount(t));
        handWritten.push_back(document.engine().ReadingOf(t) == "hand");
    }
    choice.ShowCandidateFacts(rowCounts, handWritten);
    if (dialogs().execDialog(choice) != QDialog::Accepted)
        return -1;
    const int chosen = TfTableChoice::ChosenTable;
    return chosen >= 0 && chosen < static_cast<int>(candidates.size()) ? chosen : 0;
}

} // namespace rowquill
