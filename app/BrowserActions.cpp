// Handing the page to other programs (the HTML editor, the two browsers) and capturing the page
// a running browser shows into a link row; links dropped on the link grid go in the same way.
#include "app/main.h"

#include "app/LinkGrid.h"
#include "browser/DdeClientConv.h"
#include "browser/GetBrowser.h"
#include "browser/func.h"
#include "linktable/LinkDocument.h"
#include "platform/desktop/DdeServiceBackend.h"
#include "platform/desktop/DefaultApplications.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/UrlOpener.h"
#include "platform/desktop/X11WindowSystem.h"
#include "platform/text/CodePage.h"

#include <QAction>
#include <QChildEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include <optional>
#include <utility>

namespace rowquill {
namespace {

const char* const kNoFileToStart = "開いているファイルが無いので、起動できません。";
const char* const kBadNetscapeVer =
    "設定の NetscapeVer (%1) が正しくありません。1～3 のいずれかを指定してください。";
const char* const kCannotHold =
    "取り込んだアドレスまたはタイトルに、このページの文字コードで表せない文字があるため、"
    "行に書き込めません。";
// Why a program set in the settings cannot be started: "%1" names it, "%2" is its path.
const char* const kProgramMissing =
    "%1を起動できません。\n「%2」がありません。初期設定でプログラムを指定し直してください。";
const char* const kProgramNotExecutable =
    "%1を起動できません。\n「%2」は実行できるファイルではありません。";
const char* const kProgramFailed = "%1を起動できません。\n「%2」を実行できませんでした。";
const char* const kEditorName = "Htmlエディタ";
const char* const kBrowserName = "ブラウザ";
const char* const kInternetExplorerService = "Iexplore";
const char* const kOpenUrlTopic = "WWW_OpenURL";

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// A link a drag carries: its address and, where the drag has one, its title.
struct DroppedLink {
    std::string address;
    std::string title;
};

// "address\ntitle" as browsers put it on a link drag.
DroppedLink splitUrlAndTitle(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    DroppedLink link;
    link.address = lines.value(0).trimmed().toStdString();
    link.title = lines.value(1).trimmed().toStdString();
    return link;
}

// The link in a drag from a browser, or nothing when the drag carries local files only (those
// open as pages) or no address at all.
std::optional<DroppedLink> linkInDrag(const QMimeData* data) {
    if (!data)
        return std::nullopt;
    DroppedLink link;
    if (data->hasFormat(QStringLiteral("text/x-moz-url"))) {
        const QByteArray raw = data->data(QStringLiteral("text/x-moz-url"));
        link = splitUrlAndTitle(
            QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2));
    } else if (data->hasFormat(QStringLiteral("_NETSCAPE_URL"))) {
        link = splitUrlAndTitle(QString::fromUtf8(data->data(QStringLiteral("_NETSCAPE_URL"))));
    } else if (data->hasUrls()) {
        for (const QUrl& url : data->urls())
            if (!url.isLocalFile() && url.isValid()) {
                link.address = url.toString(QUrl::FullyEncoded).toStdString();
                break;
            }
    } else if (data->hasText()) {
        const QUrl url(data->text().trimmed(), QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty())
            link.address = url.toString(QUrl::FullyEncoded).toStdString();
    }
    if (link.address.empty())
        return std::nullopt;
    return link;
}

// Why `program` could not be started, for the message. A bare name is looked up on the search
// path as the launcher does.
const char* whyNotStarted(const std::string& program) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(program));
    const QString found =
        path.contains(QLatin1Char('/')) ? path : QStandardPaths::findExecutable(path);
    const QFileInfo info(found);
    if (found.isEmpty() || !info.exists())
        return kProgramMissing;
    if (!info.isFile() || !info.isExecutable())
        return kProgramNotExecutable;
    return kProgramFailed;
}

QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
    return paths;
}

// Takes drops on the link grid: a link becomes a link row, files open as a page as they do
// anywhere on the window.
class LinkDropFilter : public QObject {
public:
    LinkDropFilter(TfMain* window, QObject* parent) : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const bool link = window_->DocumentOpen() && linkInDrag(drag->mimeData());
            if (link || !localFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            return false;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<DroppedLink> link = linkInDrag(drop->mimeData());
            if (link && window_->DocumentOpen()) {
                drop->acceptProposedAction();
                window_->DropLink(link->address, link->title);
                return true;
            }
            const QStringList files = localFiles(drop->mimeData());
            if (files.isEmpty())
                return false;
            drop->acceptProposedAction();
            window_->DropFiles(files);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    TfMain* window_;
};

// Takes files dropped on the preview pane, whose browser would otherwise take or refuse them:
// they open as a page, as anywhere on the window. Follows the widgets the browser makes later.
class PageDropFilter : public QObject {
public:
    PageDropFilter(TfMain* window, QWidget* pane) : QObject(pane), window_(window) { follow(pane); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                follow(child);
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (localFiles(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = localFiles(drop->mimeData());
            if (files.isEmpty())
                return false;
            drop->acceptProposedAction();
            window_->DropFiles(files);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    void follow(QWidget* widget) {
        widget->installEventFilter(this);
        widget->setAcceptDrops(true);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    TfMain* window_;
};

} // namespace

// The real outside services and the DDE conversation, made when first needed.
struct TfMain::BrowserParts {
    QtProcessLauncher processes;
    DesktopUrlOpener opener;
    GioDefaultApplications defaults;
    std::unique_ptr<X11WindowSystem> windows;
    std::unique_ptr<ProgramDdeBackend> dde;
    BrowserServices services;
    std::unique_ptr<TDdeClientConv> conversation;
};

const BrowserServices& TfMain::Browsers() {
    if (!browserParts_) {
        browserParts_ = std::make_shared<BrowserParts>();
        BrowserParts& p = *browserParts_;
        BrowserServices& s = p.services;
        s = services_.browsers;
        if (!s.processes)
            s.processes = &p.processes;
        if (!s.opener)
            s.opener = &p.opener;
        if (!s.defaultApps)
            s.defaultApps = &p.defaults;
        if (!s.windows || !s.dde) {
            p.windows = std::make_unique<X11WindowSystem>();
            if (!s.windows)
                s.windows = p.windows.get();
        }
        if (!s.dde) {
            p.dde = std::make_unique<ProgramDdeBackend>(*s.processes, s.windows);
            s.dde = p.dde.get();
        }
        p.conversation = std::make_unique<TDdeClientConv>(s.dde);
    }
    return browserParts_->services;
}

TDdeClientConv& TfMain::DdeClientConv1() {
    Browsers();
    return *browserParts_->conversation;
}

void TfMain::ConnectBrowserActions() {
    connect(editer_, &QAction::triggered, this, &TfMain::editerExecute);
    connect(ieExecute_, &QAction::triggered, this, &TfMain::IEexecuteExecute);
    connect(nsExecute_, &QAction::triggered, this, &TfMain::NSexecuteExecute);
    connect(urlRead_, &QAction::triggered, this, &TfMain::urlReadExecute);
}

void TfMain::InstallLinkDrops() {
    linkGrid_->viewport()->setAcceptDrops(true);
    linkGrid_->viewport()->installEventFilter(new LinkDropFilter(this, linkGrid_));
    new PageDropFilter(this, browser_->widget());
}

void TfMain::editerExecute() {
    if (!DocumentOpen()) {
        dialogs().beep();
        dialogs().information(this, u8(kNoFileToStart));
        return;
    }
    if (!SaveBeforeLaunch())
        return;
    if (!ExecWithFile(*Browsers().processes, settings_.editer, PathBytes(fileName_)))
        ShowStartFailure(settings_.editer, kEditorName);
}

void TfMain::ShowStartFailure(const std::string& program, const char* name) {
    dialogs().information(
        this, u8(whyNotStarted(program))
                  .arg(u8(name), QFile::decodeName(QByteArray::fromStdString(program))));
}

void TfMain::IEexecuteExecute() {
    // A browser still coming up, or a page not yet seen to arrive, is left to finish.
    if (DdeClientConv1().Busy())
        return;
    if (!SaveBeforeLaunch())
        return;
    const std::string command = "\"" + PathBytes(fileName_) + "\"";
    TDdeClientConv& conv = DdeClientConv1();
    // The program is the one set, file name and all (only a Windows service name drops the
    // extension); one not running is started on the page.
    conv.SetServiceApplication(settings_.IE);
    conv.SetServiceDocument(PathBytes(fileName_));
    conv.SetLink(kInternetExplorerService, kOpenUrlTopic);
    if (conv.OpenLink())
        conv.ExecuteMacro(command, false);
    else if (conv.StartFailed())
        ShowStartFailure(settings_.IE, kBrowserName);
    conv.CloseLink();
}

void TfMain::NSexecuteExecute() {
    if (DdeClientConv1().Busy())
        return;
    if (!SaveBeforeLaunch())
        return;
    const std::string command = "\"" + PathBytes(fileName_) + "\"";
    TDdeClientConv& conv = DdeClientConv1();
    conv.SetServiceApplication(settings_.NS);
    conv.SetServiceDocument(PathBytes(fileName_));
    const char* service = NetscapeService(settings_.NetscapeVer);
    if (!service) {
        dialogs().information(this, u8(kBadNetscapeVer).arg(settings_.NetscapeVer));
        return;
    }
    conv.SetLink(service, kOpenUrlTopic);
    if (conv.OpenLink())
        conv.ExecuteMacro(command, false);
    else if (!ExecWithFile(*Browsers().processes, settings_.NS, PathBytes(fileName_)))
        ShowStartFailure(settings_.NS, kBrowserName);
    conv.CloseLink();
}

bool TfMain::SaveBeforeLaunch() {
    // The other program needs the page on disk: a new page goes through the save dialog first.
    return PageUnnamed() ? SaveAsNameExecute() : OfferSave();
}

void TfMain::urlReadExecute() {
    if (!DocumentOpen() || document_->tableIndex() < 0)
        return;
    CommitEdit();
    TGetBrowser finder(*Browsers().windows, [this](const std::string& text) {
        dialogs().information(this, QString::fromStdString(text));
    });
    if (!finder.GetBrowserInfo())
        return;
    PlaceLinkRow(finder.PageUrl, finder.PageTitle, EditKind::Capture);
}

bool TfMain::DropLink(const std::string& address, const std::string& title) {
    if (!DocumentOpen() || document_->tableIndex() < 0)
        return false;
    CommitEdit();
    return PlaceLinkRow(address, title, EditKind::Drop);
}

bool TfMain::PlaceLinkRow(const std::string& address, const std::string& title, EditKind kind) {
    // Texts from another program go in only when the page's code page holds every character.
    std::string url;
    std::string name;
    if (!fromUtf8(address, document_->encoding(), url) ||
        !fromUtf8(title, document_->encoding(), name)) {
        dialogs().information(this, u8(kCannotHold));
        return false;
    }
    // An empty link row under the cursor is filled; otherwise the link is appended.
    const StringTable& grid = document_->rows();
    const int current = linkGrid_->Row();
    document_->beginChange(kind);
    if (current >= 1 && current <= document_->rowCount() && grid.cell(0, current).empty())
        document_->setRow(current, url, name, grid.cell(2, current));
    else
        document_->appendRow(url, name, {});
    document_->endChange();
    return true;
}

} // namespace rowquill
