// Composition of the main window: actions, menus, tool bar, pages and status bar.
#include "app/main.h"

#include "app/EmptyPageHint.h"
#include "app/LinkGrid.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace rowquill {
namespace {

// Small drawn icons for the actions the style has no picture for.
enum class Drawn { InsertRow, DeleteRow, Print, PageSetup, UrlRead, Editor, Browser1, Browser2 };

// Paints one 16 by 16 icon on a transparent pixmap with antialiasing. Coordinates ending in .5 put
// a one-pixel pen on the centre of a pixel, so outlines stay sharp instead of smearing across two
// pixels.
QIcon drawnIcon(Drawn what) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1));
    switch (what) {
    case Drawn::InsertRow:
    case Drawn::DeleteRow:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 2.5, 11, 11));
        p.drawLine(QPointF(0.5, 6.5), QPointF(11.5, 6.5));
        p.drawLine(QPointF(0.5, 10.5), QPointF(11.5, 10.5));
        p.setPen(QPen(what == Drawn::InsertRow ? QColor(0, 130, 0) : QColor(200, 0, 0), 2));
        p.drawLine(QPointF(10, 8), QPointF(16, 8));
        if (what == Drawn::InsertRow)
            p.drawLine(QPointF(13, 5), QPointF(13, 11));
        break;
    case Drawn::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case Drawn::PageSetup:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 5.5));
        p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
        p.drawLine(QPointF(5.5, 11.5), QPointF(8.5, 11.5));
        break;
    case Drawn::UrlRead:
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        break;
    case Drawn::Editor:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 10, 13));
        p.setPen(QPen(QColor(0, 0, 160), 2));
        p.drawLine(QPointF(8, 12), QPointF(15, 4));
        break;
    case Drawn::Browser1:
    // The braces give the font object its own scope inside the switch.
    case Drawn::Browser2: {
        p.setBrush(what == Drawn::Browser1 ? QColor(30, 110, 220) : QColor(0, 150, 120));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(Qt::white, 1.5));
        QFont f = p.font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter,
                   what == Drawn::Browser1 ? QStringLiteral("e") : QStringLiteral("N"));
        break;
    }
    }
    return QIcon(pm);
}

// Takes the icon from the application's style as it is when called. Each action therefore gets the
// picture of the style in use while CreateActions builds its table.
QIcon standard(QStyle::StandardPixmap sp) {
    return QApplication::style()->standardIcon(sp);
}

// A blank gap between tool buttons, narrower than a divider line.
void addToolGap(QToolBar* bar) {
    // A fixed eight-pixel blank widget, owned by the bar, so it is deleted with it.
    auto* gap = new QWidget(bar);
    gap->setFixedWidth(8);
    bar->addWidget(gap);
}

} // namespace

// Builds most of the window's actions from one table and stores each in its member. CreateMenus,
// CreateToolBar and CreatePreviewKeys all read these members, so this has to run before them, as
// the constructor orders it.
void TfMain::CreateActions() {
    struct Spec {
        // The address of the member that receives the new action; the loop writes through it.
        QAction** target;
        const char* name;
        const char* caption;
        const char* hint;
        QKeySequence shortcut;
        // The starting state only. UpdateActions later switches the row, address-reading and
        // browser actions according to the current page and whether a document is open.
        bool enabled;
        QIcon icon;
    };
    // The order of this table decides nothing on screen. The menus and the tool bar place each
    // action themselves.
    const Spec specs[] = {
        {&newFile_, "NewFile", "新規作成(&N)", "リンクテーブル新規作成",
         QKeySequence(Qt::CTRL | Qt::Key_N), true, standard(QStyle::SP_FileIcon)},
        {&fileOpen_, "FileOpen", "開く(&O)...", "リンクテーブルを開く",
         QKeySequence(Qt::CTRL | Qt::Key_O), true, standard(QStyle::SP_DialogOpenButton)},
        {&fileSave_, "FileSave", "上書き保存(&S)", "リンクテーブルを上書き保存",
         QKeySequence(Qt::CTRL | Qt::Key_S), true, standard(QStyle::SP_DialogSaveButton)},
        {&saveAsName_, "SaveAsName", "名前をつけて保存(&A)", "", QKeySequence(), true,
         standard(QStyle::SP_DriveFDIcon)},
        {&printer1_, "Printer1", "印刷", "リンクテーブルを印刷する",
         QKeySequence(Qt::CTRL | Qt::Key_P), true, drawnIcon(Drawn::Print)},
        {&pageSet1_, "PageSet1", "ページ設定", "ページ設定", QKeySequence(), true,
         drawnIcon(Drawn::PageSetup)},
        {&quit_, "quit", "終了(&X)", "終了", QKeySequence(Qt::CTRL | Qt::Key_Q), true,
         standard(QStyle::SP_DialogCloseButton)},
        {&insert2_, "Insert2", "行挿入", "行を挿入します。", QKeySequence(Qt::Key_Insert), false,
         drawnIcon(Drawn::InsertRow)},
        {&delete2_, "Delete2", "行削除", "行を削除します。",
         QKeySequence(Qt::CTRL | Qt::Key_Delete), false, drawnIcon(Drawn::DeleteRow)},
        {&moveUp1_, "MoveUp1", "上へ移動", "行を上へ移動します。",
         QKeySequence(Qt::ALT | Qt::Key_Up), false, standard(QStyle::SP_ArrowUp)},
        {&moveDown1_, "MoveDown1", "下へ移動", "行を下へ移動します。",
         QKeySequence(Qt::ALT | Qt::Key_Down), false, standard(QStyle::SP_ArrowDown)},
        {&duplicates1_, "Duplicates1", "重複アドレス(&D)", "同じアドレスの行を一覧にします",
         QKeySequence(Qt::CTRL | Qt::Key_D), false, standard(QStyle::SP_FileDialogContentsView)},
        {&urlRead_, "urlRead", "URL 読込", "リンクアドレスの取得", QKeySequence(Qt::Key_F8), false,
         drawnIcon(Drawn::UrlRead)},
        {&ieExecute_, "IEexecute", "InternetExplorer　起動", "IE起動",
         QKeySequence(Qt::CTRL | Qt::Key_I), false, drawnIcon(Drawn::Browser1)},
        {&nsExecute_, "NSexecute", "NetScape　起動", "NE起動",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), false, drawnIcon(Drawn::Browser2)},
        {&editer_, "editer", "Htmlエディタ起動", "Htmlエディタ起動",
         QKeySequence(Qt::CTRL | Qt::Key_E), false, drawnIcon(Drawn::Editor)},
        {&init_, "Init", "初期設定(&I)...", "", QKeySequence(), true,
         standard(QStyle::SP_FileDialogDetailedView)},
        {&back1_, "back1", "戻る", "一つ戻る", QKeySequence(), false,
         standard(QStyle::SP_ArrowBack)},
        {&next1_, "next1", "進む", "一つ進む", QKeySequence(), false,
         standard(QStyle::SP_ArrowForward)},
        {&stop1_, "stop1", "読込中止", "中止", QKeySequence(), false,
         standard(QStyle::SP_BrowserStop)},
        {&home1_, "home1", "ホーム", "作成中のリンク", QKeySequence(), false,
         standard(QStyle::SP_DirHomeIcon)},
        {&help_, "help", "目次(&C)", "", QKeySequence(Qt::Key_F1), true,
         standard(QStyle::SP_DialogHelpButton)},
        {&about_, "About", "バージョン情報(&A)", "", QKeySequence(), true,
         standard(QStyle::SP_MessageBoxInformation)},
    };
    // Every action is parented to the window, so it lives as long as the window does.
    for (const Spec& s : specs) {
        auto* a = new QAction(s.icon, QString::fromUtf8(s.caption), this);
        a->setObjectName(QLatin1String(s.name));
        // An empty hint gives an empty status tip.
        const QString hint = QString::fromUtf8(s.hint);
        a->setStatusTip(hint);
        // With no hint, the tool tip is the caption without its mnemonic ampersands. For example,
        // "名前をつけて保存(&A)" becomes "名前をつけて保存(A)". The ampersand is removed from the copy that text()
        // returns, so the caption itself keeps its mnemonic.
        a->setToolTip(hint.isEmpty() ? a->text().remove(QLatin1Char('&')) : hint);
        a->setShortcut(s.shortcut);
        a->setEnabled(s.enabled);
        // Adding the action to the window makes its shortcut work anywhere in the window, even for
        // actions that are in no menu or tool bar.
        addAction(a);
        *s.target = a;
    }

    // Only triggering is connected here. The enabled states set above decide whether each slot can
    // be reached from the user interface.
    connect(newFile_, &QAction::triggered, this, &TfMain::NewFileExecute);
    connect(fileOpen_, &QAction::triggered, this, &TfMain::FileOpenExecute);
    connect(fileSave_, &QAction::triggered, this, &TfMain::FileSaveExecute);
    connect(saveAsName_, &QAction::triggered, this, &TfMain::SaveAsNameExecute);
    connect(quit_, &QAction::triggered, this, &TfMain::quitExecute);
    connect(insert2_, &QAction::triggered, this, &TfMain::Insert2Execute);
    connect(delete2_, &QAction::triggered, this, &TfMain::Delete2Execute);
    connect(moveUp1_, &QAction::triggered, this, &TfMain::MoveUp1Execute);
    connect(moveDown1_, &QAction::triggered, this, &TfMain::MoveDown1Execute);
    connect(home1_, &QAction::triggered, this, &TfMain::home1Execute);
    connect(back1_, &QAction::triggered, this, &TfMain::back1Execute);
    connect(next1_, &QAction::triggered, this, &TfMain::next1Execute);
    connect(stop1_, &QAction::triggered, this, &TfMain::stop1Execute);
    connect(about_, &QAction::triggered, this, &TfMain::AboutExecute);
    connect(init_, &QAction::triggered, this, &TfMain::InitExecute);
    connect(help_, &QAction::triggered, this, &TfMain::helpExecute);
    connect(duplicates1_, &QAction::triggered, this, &TfMain::Duplicates1Execute);
    // These calls create the remaining actions that the menus and tool bar use, such as undo,
    // redo, preview and link check. They run after the table, so any of them may use the actions
    // already made.
    CreateUndoActions();
    CreatePrintActions();
    ConnectBrowserActions();
    CreateLinkCheckAction();
}

// Builds the menu bar from the action members, which must already exist.
void TfMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    file->addActions({newFile_, fileOpen_, fileSave_, saveAsName_});
    file->addSeparator();
    file->addActions({printer1_, preview1_, pageSet1_});
    file->addSeparator();
    file->addAction(quit_);
    // Gets the file menu and the quit action, after the quit action has been added.
    CreateRecentMenu(file, quit_);
    QMenu* edit = bar->addMenu(QStringLiteral("編集(&E)"));
    edit->addActions({undo1_, redo1_});
    edit->addSeparator();
    edit->addActions({insert2_, delete2_, moveUp1_, moveDown1_});
    // Kept so the constructor can add clipboard and find items to the edit menu once the grid is
    // wired.
    editMenu_ = edit;
    QMenu* ops = bar->addMenu(QStringLiteral("操作(&A)"));
    ops->addActions({urlRead_, linkCheck_, linkCheckAll_, linkCheckFresh_, duplicates1_});
    ops->addSeparator();
    ops->addActions({ieExecute_, nsExecute_});
    ops->addSeparator();
    ops->addAction(editer_);
    ops->addSeparator();
    ops->addAction(init_);
    QMenu* browse = bar->addMenu(QStringLiteral("ブラウザ(&W)"));
    browse->addActions({back1_, next1_, home1_, stop1_});
    // Adds the page-switch action below a separator. It also gives back, next, home and stop their
    // browser shortcuts, which overwrite the empty ones from the table.
    CreatePreviewKeys(browse);
    QMenu* helpMenu = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    helpMenu->addActions({help_, about_});
}

// A fixed tool bar whose 16 by 16 icon size matches the size the drawn icons are painted at.
void TfMain::CreateToolBar() {
    toolBar1_ = addToolBar(QStringLiteral("ToolBar1"));
    toolBar1_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar1_->setMovable(false);
    toolBar1_->setIconSize(QSize(16, 16));
    toolBar1_->addAction(quit_);
    toolBar1_->addSeparator();
    toolBar1_->addActions({newFile_, fileOpen_, fileSave_});
    toolBar1_->addSeparator();
    toolBar1_->addActions({urlRead_, linkCheck_});
    // Blank gaps separate related groups more lightly than the divider lines do.
    addToolGap(toolBar1_);
    toolBar1_->addActions({ieExecute_, nsExecute_});
    addToolGap(toolBar1_);
    toolBar1_->addAction(editer_);
    addToolGap(toolBar1_);
    toolBar1_->addActions({insert2_, delete2_, moveUp1_, moveDown1_});
    addToolGap(toolBar1_);
    toolBar1_->addActions({undo1_, redo1_});
    toolBar1_->addSeparator();
    toolBar1_->addActions({back1_, next1_, stop1_, home1_});
}

// Page 0 is the link table and page 1 the browser. UpdateActions and PageControl1Changing depend
// on that order.
void TfMain::CreatePages() {
    pageControl1_ = new QTabWidget(this);
    pageControl1_->setObjectName(QStringLiteral("PageControl1"));
    pageControl1_->setTabPosition(QTabWidget::South);
    pageControl1_->setDocumentMode(true);

    tabSheet1_ = new QWidget;
    tabSheet1_->setObjectName(QStringLiteral("TabSheet1"));
    auto* l1 = new QVBoxLayout(tabSheet1_);
    l1->setContentsMargins(0, 0, 0, 0);
    // The grid is created here. Every later constructor step that uses linkGrid_, including
    // CreateGridPrinter just below, depends on this call having run.
    linkGrid_ = new TLinkGrid(tabSheet1_);
    linkGrid_->setObjectName(QStringLiteral("LinkGrid"));
    l1->addWidget(linkGrid_);
    // The hint is given the grid and takes stretch 1 in the sheet's column.
    l1->addWidget(new TEmptyPageHint(linkGrid_, tabSheet1_), 1);
    CreateGridPrinter();

    tabSheet2_ = new QWidget;
    tabSheet2_->setObjectName(QStringLiteral("TabSheet2"));
    auto* l2 = new QVBoxLayout(tabSheet2_);
    l2->setContentsMargins(0, 0, 0, 0);
    // The browser comes from the services' factory and is parented to the second sheet. Only its
    // widget goes into the layout.
    browser_ = services_.makeBrowser(tabSheet2_);
    l2->addWidget(browser_->widget());

    pageControl1_->addTab(tabSheet1_, QStringLiteral("リンク　テーブル"));
    pageControl1_->addTab(tabSheet2_, QStringLiteral("簡易ブラウザ"));
    setCentralWidget(pageControl1_);
    // Connected after both tabs are added, so the first tab becoming current while tabs are added
    // runs none of this. When the signal arrives the index has already changed, so activePage_
    // still holds the page being left. For example, going from the table to the browser calls
    // PageControl1Changing(0), which writes and shows the preview copy. activePage_ then becomes
    // 1, and PageControl1Change turns the row actions off and the browser actions on.
    connect(pageControl1_, &QTabWidget::currentChanged, this, [this](int) {
        PageControl1Changing(activePage_);
        activePage_ = pageControl1_->currentIndex();
        PageControl1Change();
    });

    // statusBar() creates the bar on its first call. The constructor adds its labels right after
    // CreatePages, so the bar has to exist by then.
    statusBar1_ = statusBar();
    statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    InstallLinkDrops();
}

} // namespace rowquill
