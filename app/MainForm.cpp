// Creation and closing of the main window, the enabling of actions, sizing and dropped files.
#include "app/main.h"

#include "app/LinkGrid.h"
#include "linktable/LinkDocument.h"
#include "platform/desktop/FileNames.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace rowquill {
namespace {

const char* const kCloseOverwrite = "上書きしてよいですか";
// Why a typed or pasted character was refused, shown in the status bar for a while.
const char* const kNoLessThan = "< は使えません";
const char* const kNotInAddress = "アドレスに %1 は使えません";
constexpr int kRefusalShownMs = 6000;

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
    StatusText = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusText, 1);
    ReadingText = new QLabel(StatusBar1);
    ReadingText->setObjectName(QStringLiteral("ReadingText"));
    StatusBar1->addPermanentWidget(ReadingText);
    CreateStatusIndicators();

    // The grid's stored form first: its headings go with it to the document it then shows.
    LinkGrid->LoadDesignedLayout();
    WireDocument();
    CreateClipboardActions(editMenu_);
    CreateFindBar(editMenu_);
    // Editing starts at the first row's address.
    LinkGrid->FocusCell(0, 1);
    LinkGrid->hide();
    LinkGrid->installEventFilter(this);
    LinkGrid->viewport()->installEventFilter(this);
    LinkGrid->OnBeep = [this](QObject*) { dialogs().beep(); };
    LinkGrid->OnRefuseChar = [this](QObject*, int, QChar refused) {
        StatusBar1->showMessage(refused == u'<' ? QString::fromUtf8(kNoLessThan)
                                                : QString::fromUtf8(kNotInAddress).arg(refused),
                                kRefusalShownMs);
    };
    LinkGrid->OnMouseMove = [this](QObject*, Qt::KeyboardModifiers, int, int) {
        LinkGridMouseMove();
    };
    FormCreate();
}

void TfMain::FormCreate() {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    ApplicationActivated();
            });
    FileName.clear();
    TempFile.clear();

    WindowSettings window;
    window.GridLineWidth = LinkGrid->GridLineWidth();
    LoadSettings(services_.iniPath, settings, window);
    ApplyWindowSettings(window);
    UpdateRecentMenu();

    WinDir = QStringLiteral("/usr");
    IEexecute->setEnabled(!settings.IE.empty());
    NSexecute->setEnabled(!settings.NS.empty());
    editer->setEnabled(!settings.editer.empty());
    setAcceptDrops(true);

    for (const QString& page : services_.pages) {
        FileName = LongFileName(QDir::cleanPath(QFileInfo(page).absoluteFilePath()));
        LoadDocument();
        UpdateActions();
    }
}

void TfMain::ApplyWindowSettings(const WindowSettings& window) {
    move(window.Left, window.Top);
    resize(window.Width, window.Height);
    LinkGrid->SetColWidths(0, window.Col0Width);
    LinkGrid->SetColWidths(1, window.Col1Width);
}

WindowSettings TfMain::CurrentWindowSettings() const {
    WindowSettings window;
    window.Left = pos().x();
    window.Top = pos().y();
    window.Width = width();
    window.Height = height();
    window.Col0Width = LinkGrid->ColWidths(0);
    window.Col1Width = LinkGrid->ColWidths(1);
    window.GridLineWidth = LinkGrid->GridLineWidth();
    return window;
}

bool TfMain::FormClose() {
    SaveSettings(services_.iniPath, settings, CurrentWindowSettings());
    CommitEdit();
    bool saved = true;
    const bool exists = QFileInfo::exists(FileName);
    if (Modified() && exists) {
        // Cancel, Escape or the box's close button keep the window open with its edits.
        const std::optional<bool> answer =
            dialogs().questionYesNoCancel(this, QString::fromUtf8(kCloseOverwrite));
        if (!answer)
            return false;
        if (*answer)
            saved = SaveOpenPage();
    } else if (!FileName.isEmpty() && !(exists && document_->changedOnDisk())) {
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
    if (!TempFile.isEmpty() && QFile::exists(TempFile))
        QFile::remove(TempFile);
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
    const bool tablePage = PageControl1->currentIndex() == 0;
    urlRead->setEnabled(tablePage && DocumentOpen());
    Duplicates1->setEnabled(tablePage && DocumentOpen());
    Insert2->setEnabled(tablePage);
    Delete2->setEnabled(tablePage);
    MoveUp1->setEnabled(tablePage);
    MoveDown1->setEnabled(tablePage);
    for (QAction* a : {back1, next1, stop1, home1})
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
    if (LinkGrid->isHidden() || LinkGrid->RowCount() <= LinkGrid->FixedRows())
        return;
    const int col = std::clamp(LinkGrid->Col(), 0, LinkGrid->ColCount() - 1);
    const int row = std::clamp(LinkGrid->Row(), LinkGrid->FixedRows(), LinkGrid->RowCount() - 1);
    LinkGrid->FocusCell(col, row);
    LinkGrid->setFocus(Qt::OtherFocusReason);
}

void TfMain::GoToLinkRow(int row) {
    if (row < 0) {
        dialogs().beep();
        return;
    }
    PageControl1->setCurrentIndex(0);
    CommitEdit();
    LinkGrid->FocusCell(0, row);
    activateWindow();
    LinkGrid->setFocus(Qt::OtherFocusReason);
}

void TfMain::FormResize() {
    const int line = LinkGrid->GridLineWidth();
    const int rest =
        LinkGrid->viewport()->width() - 4 * line - LinkGrid->ColWidths(0) - LinkGrid->ColWidths(1);
    LinkGrid->SetColWidths(2, rest > 0 ? rest : 0);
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
    if ((watched == LinkGrid && event->type() == QEvent::Show) ||
        (watched == LinkGrid->viewport() && event->type() == QEvent::Resize))
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TfMain::CommitEdit() {
    if (LinkGrid->EditorMode())
        LinkGrid->HideEditor();
}

void TfMain::SyncGridEncoding() {
    LinkGrid->FollowDocumentEncoding();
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
