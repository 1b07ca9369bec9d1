// Creation and closing of the main window, the enabling of actions, sizing and dropped files.
#include "app/main.h"

#include "app/ActivationGate.h"
#include "app/LinkGrid.h"
#include "linktable/LinkDocument.h"
#include "platform/desktop/FileNames.h"
#include "platform/text/TIniFile.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace rowquill {
namespace {

// Why a typed or pasted character was refused, shown in the status bar for a while.
const char* const kNoLessThan = "< は使えません";
const char* const kNotInAddress = "アドレスに %1 は使えません";
const char* const kNotInCodePage = "このページの文字コードで表せない文字は入力できません";
constexpr int kRefusalShownMs = 6000;
// The window of a first start, and the shares of its width the address and title columns take.
constexpr int kFirstStartWidth = 960;
constexpr int kFirstStartHeight = 640;
constexpr int kFirstStartAddressPercent = 36;
constexpr int kFirstStartTitlePercent = 28;
// The least a stored size is taken as, and what the window manager's frame may add: its title
// bar and bottom edge, its left and right edges.
constexpr int kSmallestWidth = 320;
constexpr int kSmallestHeight = 240;
constexpr int kFrameAllowance = 40;
constexpr int kFrameSides = 16;

QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

TfMain::TfMain(const TfMainServices& services, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    setWindowTitle(QStringLiteral("Rowquill"));
    setObjectName(QStringLiteral("fMain"));
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreatePages();
    statusText_ = new QLabel(statusBar1_);
    statusBar1_->addWidget(statusText_, 1);
    readingText_ = new QLabel(statusBar1_);
    readingText_->setObjectName(QStringLiteral("ReadingText"));
    statusBar1_->addPermanentWidget(readingText_);
    CreateStatusIndicators();

    // The grid's stored form first: its headings go with it to the document it then shows.
    linkGrid_->LoadDesignedLayout();
    WireDocument();
    CreateClipboardActions(editMenu_);
    CreateFindBar(editMenu_);
    // Editing starts at the first row's address.
    linkGrid_->FocusCell(0, 1);
    linkGrid_->hide();
    linkGrid_->installEventFilter(this);
    linkGrid_->viewport()->installEventFilter(this);
    linkGrid_->OnBeep = [this](QObject*) { dialogs().beep(); };
    linkGrid_->OnRefuseChar = [this](QObject*, int, QChar refused) {
        statusBar1_->showMessage(refused == u'<' ? QString::fromUtf8(kNoLessThan)
                                 : !linkGrid_->HoldsChar(refused)
                                     ? QString::fromUtf8(kNotInCodePage)
                                     : QString::fromUtf8(kNotInAddress).arg(refused),
                                 kRefusalShownMs);
    };
    linkGrid_->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int, int) {
        LinkGridMouseMove();
    };
    FormCreate();
}

void TfMain::FormCreate() {
    new TActivationGate([this] { return ApplicationActivated(); }, this);
    fileName_.clear();
    tempFile_.clear();

    WindowSettings window;
    window.GridLineWidth = linkGrid_->GridLineWidth();
    LoadSettings(services_.iniPath, settings_, window);
    ApplyWindowSettings(window);
    UpdateRecentMenu();

    winDir_ = QStringLiteral("/usr");
    UpdateProgramActions();
    setAcceptDrops(true);

    for (const QString& page : services_.pages) {
        fileName_ = LongFileName(QDir::cleanPath(QFileInfo(page).absoluteFilePath()));
        LoadDocument();
        UpdateActions();
    }
}

void TfMain::ApplyWindowSettings(const WindowSettings& stored) {
    WindowSettings window = stored;
    const bool firstStart = !TIniFile(services_.iniPath).ValueExists("Window", "Width");
    if (firstStart) {
        // Room for an address, a title and a description side by side.
        window.Width = kFirstStartWidth;
        window.Height = kFirstStartHeight;
    }
    // A size stored on a larger screen, or under another scale factor, is cut to the screen it
    // opens on, and the window moved onto it, so that its title and status bar stay in reach.
    QScreen* screen = QGuiApplication::screenAt(QPoint(window.Left, window.Top));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect bounds(window.Left, window.Top, window.Width, window.Height);
    if (screen) {
        const QRect room =
            screen->availableGeometry().adjusted(0, 0, -kFrameSides, -kFrameAllowance);
        bounds.setWidth(std::min(std::max(bounds.width(), kSmallestWidth), room.width()));
        bounds.setHeight(std::min(std::max(bounds.height(), kSmallestHeight), room.height()));
        bounds.moveLeft(std::clamp(bounds.left(), room.left(), room.right() - bounds.width() + 1));
        bounds.moveTop(std::clamp(bounds.top(), room.top(), room.bottom() - bounds.height() + 1));
    }
    move(bounds.topLeft());
    resize(bounds.size());
    if (firstStart) {
        window.Col0Width = bounds.width() * kFirstStartAddressPercent / 100;
        window.Col1Width = bounds.width() * kFirstStartTitlePercent / 100;
    }
    linkGrid_->SetColWidths(0, window.Col0Width);
    linkGrid_->SetColWidths(1, window.Col1Width);
}

WindowSettings TfMain::CurrentWindowSettings() const {
    WindowSettings window;
    window.Left = pos().x();
    window.Top = pos().y();
    window.Width = width();
    window.Height = height();
    window.Col0Width = linkGrid_->ColWidths(0);
    window.Col1Width = linkGrid_->ColWidths(1);
    window.GridLineWidth = linkGrid_->GridLineWidth();
    return window;
}

bool TfMain::FormClose() {
    SaveSettings(services_.iniPath, settings_, CurrentWindowSettings());
    CommitEdit();
    bool saved = true;
    const bool exists = QFileInfo::exists(fileName_);
    if (PageUnnamed()) {
        // A new page is only in memory: it is saved under a chosen name or let go on purpose.
        if (!OfferSave())
            return false;
    } else if (Modified() && exists) {
        // Cancel, Escape or the box's close button keep the window open with its edits.
        const std::optional<bool> answer = dialogs().questionYesNoCancel(this, SaveQuestion());
        if (!answer)
            return false;
        if (*answer)
            saved = SaveOpenPage();
    } else if (!fileName_.isEmpty() && !(exists && document_->changedOnDisk())) {
        // An unchanged page whose file another program has rewritten meanwhile is left alone,
        // so closing never overwrites that change.
        saved = SaveOpenPage();
    }
    if (!saved && Modified() && !closeSaveFailed_) {
        // Keep the window, and the edits, so the page can be saved elsewhere; a second close
        // goes through.
        closeSaveFailed_ = true;
        return false;
    }
    if (!tempFile_.isEmpty() && QFile::exists(tempFile_))
        QFile::remove(tempFile_);
    return true;
}

void TfMain::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (!FormClose()) {
        event->ignore();
        return;
    }
    CancelLinkCheck();
    closing_ = true;
    event->accept();
}

void TfMain::quitExecute() {
    close();
}

void TfMain::UpdateActions() {
    const bool tablePage = pageControl1_->currentIndex() == 0;
    urlRead_->setEnabled(tablePage && DocumentOpen());
    duplicates1_->setEnabled(tablePage && DocumentOpen());
    // Row actions need rows: with no page open they are off.
    for (QAction* a : {insert2_, delete2_, moveUp1_, moveDown1_})
        a->setEnabled(tablePage && DocumentOpen());
    for (QAction* a : {back1_, next1_, stop1_, home1_})
        a->setEnabled(!tablePage);
    UpdateFindActions(tablePage);
    UpdateClipboardActions(tablePage);
    UpdateLinkCheckAction();
    UpdateUndoActions();
    // Every load, new page and return to the link table ends here: the keys go to the grid.
    if (tablePage)
        FocusLinkGrid();
}

void TfMain::FocusLinkGrid() {
    if (linkGrid_->isHidden() || linkGrid_->RowCount() <= linkGrid_->FixedRows())
        return;
    const int col = std::clamp(linkGrid_->Col(), 0, linkGrid_->ColCount() - 1);
    const int row = std::clamp(linkGrid_->Row(), linkGrid_->FixedRows(), linkGrid_->RowCount() - 1);
    linkGrid_->FocusCell(col, row);
    linkGrid_->setFocus(Qt::OtherFocusReason);
}

void TfMain::GoToLinkRow(int row) {
    if (row < 0) {
        dialogs().beep();
        return;
    }
    pageControl1_->setCurrentIndex(0);
    CommitEdit();
    linkGrid_->FocusCell(0, row);
    activateWindow();
    linkGrid_->setFocus(Qt::OtherFocusReason);
}

void TfMain::FormResize() {
    const int line = linkGrid_->GridLineWidth();
    const int rest = linkGrid_->viewport()->width() - 4 * line - linkGrid_->ColWidths(0) -
                     linkGrid_->ColWidths(1);
    linkGrid_->SetColWidths(2, rest > 0 ? rest : 0);
}

void TfMain::LinkGridMouseMove() {
    FormResize();
}

void TfMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
    // The grid takes its new size after the window's resize has run, and its viewport after the
    // grid (also when the scroll bar comes or goes); follow the viewport, which the last column
    // fills.
    if ((watched == linkGrid_ && event->type() == QEvent::Show) ||
        (watched == linkGrid_->viewport() && event->type() == QEvent::Resize))
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TfMain::CommitEdit() {
    if (linkGrid_->EditorMode())
        linkGrid_->HideEditor();
}

void TfMain::SyncGridEncoding() {
    linkGrid_->FollowDocumentEncoding();
}

void TfMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfMain::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    DropFiles(paths);
}

} // namespace rowquill
