// The link check in the window: the actions (the rows, or every link of the page), the run on its
// own thread with its progress in the status bar, the results shown in the address cells and kept
// in the cache folder, and the result list with its commands (go to a row or a source line, give
// a moved row its new address, give a dead row an archived copy's).
#include "app/main.h"

#include "app/LinkCheckList.h"
#include "app/LinkCheckRun.h"
#include "app/LinkCheckTexts.h"
#include "app/LinkGrid.h"
#include "linkcheck/ArchiveLookup.h"
#include "linkcheck/LinkResultCache.h"
#include "linkcheck/PageLinks.h"
#include "linktable/LinkDocument.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolTip>

#include <array>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace rowquill {
namespace {

const char* const kCaption = "リンク切れチェック";
const char* const kHint = "リンク先があるかどうかを調べます。";
const char* const kAllCaption = "ページのすべてのリンクをチェック";
const char* const kAllHint = "表の行だけでなく、ページのすべてのリンクのリンク先を調べます。";
const char* const kFreshCaption = "前回の結果を使わない";
const char* const kFreshHint =
    "保存してある前回のチェック結果を使わず、すべてのアドレスを問い合わせます。";
const char* const kNoArchive = "このアドレスのアーカイブ版は見つかりませんでした。";
const char* const kArchiveFailed = "アーカイブの問い合わせ先から答えがありませんでした。\n%1";
const char* const kStop = "中止";
const char* const kNoLinks = "チェックするアドレスがありません。";
const char* const kSummary = "%1 件のリンクを確認しました。";
const char* const kStopped = "リンク切れチェックを中止しました（%2 件中 %1 件を確認済み）。";
const int kDefaultTimeoutSeconds = 10;

QIcon linkCheckIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Two chain links, the second broken off.
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 5, 8, 5), 2.5, 2.5);
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    p.drawLine(QPointF(10, 4), QPointF(15, 12));
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.drawArc(QRectF(7, 5, 8, 5), 90 * 16, -180 * 16);
    return QIcon(pm);
}

// Shows the result of a marked address cell as its tooltip.
class AddressToolTips : public QObject {
public:
    AddressToolTips(TLinkGrid* grid, std::function<QString(int row)> text, QObject* parent)
        : QObject(parent), grid_(grid), text_(std::move(text)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        const TGridCoord cell = grid_->MouseCoord(help->pos().x(), help->pos().y());
        const QString tip = cell.X == 0 ? text_(cell.Y) : QString();
        if (tip.isEmpty())
            return QObject::eventFilter(watched, event);
        QToolTip::showText(help->globalPos(), tip, grid_->viewport(),
                           grid_->CellRect(cell.X, cell.Y));
        return true;
    }

private:
    TLinkGrid* grid_;
    std::function<QString(int row)> text_;
};

} // namespace

struct TfMain::LinkCheckState {
    // The links the running or last check was given (the rows, or every anchor of the page), and
    // the results by address (as the page holds it): a row shows the result of the address it
    // holds now, so a row whose address was changed meanwhile shows none.
    std::vector<PageLink> links;
    bool allLinks = false;
    QString source; // the page's text when the check began, for the list's source lines
    std::unordered_map<std::string, LinkResult> results;
    std::unique_ptr<LinkResultCache> cache; // used by the run's thread until it ends
    std::unique_ptr<TLinkCheckRun> run;
    bool running = false;
    int done = 0;
    QPointer<TLinkCheckList> list;
    // An archive lookup under way: its thread, and what its answer is delivered through.
    std::thread lookup;
    std::unique_ptr<QObject> lookupReceiver = std::make_unique<QObject>();

    ~LinkCheckState() {
        // Answers still queued are dropped with their receiver; the lookup ends by its timeout.
        lookupReceiver.reset();
        if (lookup.joinable())
            lookup.join();
    }
};

void TfMain::LinkCheckStateDeleter::operator()(LinkCheckState* state) const {
    // The run's thread ends here, before the window's other parts go.
    delete state;
}

void TfMain::CreateLinkCheckAction() {
    linkCheckState_.reset(new LinkCheckState);
    linkCheck_ = new QAction(linkCheckIcon(), QString::fromUtf8(kCaption), this);
    linkCheck_->setObjectName(QStringLiteral("linkCheck"));
    linkCheck_->setStatusTip(QString::fromUtf8(kHint));
    linkCheck_->setToolTip(QString::fromUtf8(kHint));
    linkCheck_->setShortcut(QKeySequence(Qt::Key_F9));
    linkCheck_->setEnabled(false);
    addAction(linkCheck_);
    connect(linkCheck_, &QAction::triggered, this, &TfMain::linkCheckExecute);
    linkCheckAll_ = new QAction(QString::fromUtf8(kAllCaption), this);
    linkCheckAll_->setObjectName(QStringLiteral("linkCheckAll"));
    linkCheckAll_->setStatusTip(QString::fromUtf8(kAllHint));
    linkCheckAll_->setToolTip(QString::fromUtf8(kAllHint));
    linkCheckAll_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
    linkCheckAll_->setEnabled(false);
    addAction(linkCheckAll_);
    connect(linkCheckAll_, &QAction::triggered, this, &TfMain::linkCheckAllExecute);
    linkCheckFresh_ = new QAction(QString::fromUtf8(kFreshCaption), this);
    linkCheckFresh_->setObjectName(QStringLiteral("linkCheckFresh"));
    linkCheckFresh_->setStatusTip(QString::fromUtf8(kFreshHint));
    linkCheckFresh_->setToolTip(QString::fromUtf8(kFreshHint));
    linkCheckFresh_->setCheckable(true);
}

void TfMain::UpdateLinkCheckAction() {
    const bool can = pageControl1_ && pageControl1_->currentIndex() == 0 && DocumentOpen() &&
                     !LinkCheckRunning();
    linkCheck_->setEnabled(can);
    linkCheckAll_->setEnabled(can);
}

bool TfMain::LinkCheckRunning() const {
    return linkCheckState_ && linkCheckState_->running;
}

const LinkResult* TfMain::LinkCheckResultAt(int row) const {
    if (!linkCheckState_ || linkCheckState_->results.empty() || !document_->isOpen() || row < 1 ||
        row > document_->rowCount())
        return nullptr;
    const auto it = linkCheckState_->results.find(std::string(document_->rows().view(0, row)));
    return it == linkCheckState_->results.end() ? nullptr : &it->second;
}

QString TfMain::LinkCheckToolTipAt(int row) const {
    const LinkResult* r = LinkCheckResultAt(row);
    return r ? LinkCheckToolTip(*r) : QString();
}

TLinkCheckList* TfMain::LinkCheckList() const {
    return linkCheckState_ ? linkCheckState_->list.data() : nullptr;
}

void TfMain::linkCheckExecute() {
    StartLinkCheck(false);
}

void TfMain::linkCheckAllExecute() {
    StartLinkCheck(true);
}

void TfMain::StartLinkCheck(bool allLinks) {
    if (!DocumentOpen() || !document_->isOpen() || LinkCheckRunning())
        return;
    CommitEdit();
    LinkCheckState& s = *linkCheckState_;
    if (!linkCheckProgress_) {
        linkCheckProgress_ = new QProgressBar(statusBar1_);
        linkCheckProgress_->setObjectName(QStringLiteral("LinkCheckProgress"));
        linkCheckProgress_->setFormat(QStringLiteral("%v / %m"));
        linkCheckProgress_->setMaximumWidth(180);
        linkCheckStop_ = new QPushButton(QString::fromUtf8(kStop), statusBar1_);
        linkCheckStop_->setObjectName(QStringLiteral("LinkCheckStop"));
        statusBar1_->addPermanentWidget(linkCheckProgress_);
        statusBar1_->addPermanentWidget(linkCheckStop_);
        connect(linkCheckStop_, &QPushButton::clicked, this, [this] {
            // How far the check got, since its progress goes with it.
            const LinkCheckState& state = *linkCheckState_;
            const QString stopped =
                QString::fromUtf8(kStopped).arg(state.done).arg(state.links.size());
            CancelLinkCheck();
            statusBar1_->showMessage(stopped);
        });
        linkGrid_->AddressColor = [this](int row) {
            const LinkResult* r = LinkCheckResultAt(row);
            return r ? LinkStatusColor(r->status) : QColor();
        };
        linkGrid_->viewport()->installEventFilter(new AddressToolTips(
            linkGrid_, [this](int row) { return LinkCheckToolTipAt(row); }, this));
    }
    EndLinkCheck();
    // The page's text as it stands, typed cells included: the lines the list shows count in it.
    const std::string text = document_->text();
    const Encoding encoding = document_->encoding();
    std::vector<PageLink> rows = pageLinks(*document_);
    if (allLinks) {
        s.links = anchorLinks(text, encoding, rows);
    } else {
        locatePageLinks(rows, text, encoding);
        s.links = std::move(rows);
    }
    s.allLinks = allLinks;
    if (s.links.empty()) {
        dialogs().information(this, QString::fromUtf8(kNoLinks));
        return;
    }
    s.source = QString::fromStdString(toUtf8(text, encoding));
    LinkCheckOptions options;
    options.timeoutSeconds =
        settings_.CheckTimeout > 0 ? settings_.CheckTimeout : kDefaultTimeoutSeconds;
    options.pageFolder = pageFolder(*document_);
    // Results are kept for the hours the settings give; the option asks every address afresh and
    // keeps the new results.
    s.cache.reset();
    const std::string cachePath = LinkResultCache::defaultPath();
    if (settings_.CheckCacheHours > 0 && !cachePath.empty()) {
        const double age = linkCheckFresh_->isChecked() ? -1 : settings_.CheckCacheHours * 3600.0;
        s.cache = std::make_unique<LinkResultCache>(cachePath, age);
        options.cache = s.cache.get();
    }
    std::vector<std::string> addresses;
    addresses.reserve(s.links.size());
    for (const PageLink& link : s.links)
        addresses.push_back(link.address);

    s.running = true;
    s.done = 0;
    linkCheckProgress_->setRange(0, static_cast<int>(s.links.size()));
    linkCheckProgress_->setValue(0);
    linkCheckProgress_->show();
    linkCheckStop_->show();
    UpdateLinkCheckAction();
    s.run = std::make_unique<TLinkCheckRun>(
        options, std::move(addresses),
        [this](std::size_t i, const LinkResult& r) { LinkCheckResult(i, r); },
        [this](bool completed) { LinkCheckFinished(completed); });
}

void TfMain::LinkCheckResult(std::size_t index, const LinkResult& result) {
    LinkCheckState& s = *linkCheckState_;
    if (index >= s.links.size())
        return;
    s.results[s.links[index].pageAddress] = result;
    linkCheckProgress_->setValue(++s.done);
    linkGrid_->viewport()->update();
}

void TfMain::LinkCheckFinished(bool completed) {
    LinkCheckState& s = *linkCheckState_;
    // The run's thread has ended; the run itself goes with the next check (not here, inside a
    // call it delivered).
    s.running = false;
    linkCheckProgress_->hide();
    linkCheckStop_->hide();
    UpdateLinkCheckAction();
    if (s.cache) {
        // A cache that cannot be written costs the next check time, nothing more.
        std::string error;
        s.cache->save(error);
    }
    if (completed)
        ShowLinkCheckList();
}

void TfMain::CancelLinkCheck() {
    if (!linkCheckState_)
        return;
    LinkCheckState& s = *linkCheckState_;
    s.run.reset();
    if (s.running) {
        s.running = false;
        linkCheckProgress_->hide();
        linkCheckStop_->hide();
        UpdateLinkCheckAction();
    }
}

void TfMain::EndLinkCheck() {
    if (!linkCheckState_)
        return;
    CancelLinkCheck();
    LinkCheckState& s = *linkCheckState_;
    s.links.clear();
    s.results.clear();
    if (s.list) {
        s.list->close();
        s.list->deleteLater();
        s.list = nullptr;
    }
    linkGrid_->viewport()->update();
}

void TfMain::ShowLinkCheckList() {
    LinkCheckState& s = *linkCheckState_;
    std::vector<LinkCheckEntry> entries;
    std::array<int, 6> counts{};
    int checked = 0;
    const auto add = [&](int row, const PageLink* link, const std::string& pageAddress,
                         const LinkResult& r) {
        ++checked;
        ++counts[static_cast<std::size_t>(r.status)];
        if (r.status == LinkStatus::Ok || r.status == LinkStatus::Skipped)
            return;
        LinkCheckEntry e;
        e.row = row;
        e.line = link ? link->line : 0;
        e.column = link ? link->column : 0;
        e.pageAddress = pageAddress;
        e.address = QString::fromStdString(toUtf8(e.pageAddress, document_->encoding()));
        e.result = r;
        entries.push_back(std::move(e));
    };
    if (s.allLinks) {
        // Every anchor with its line; a row that holds its address is named.
        for (const PageLink& link : s.links) {
            const auto it = s.results.find(link.pageAddress);
            if (it != s.results.end())
                add(link.row, &link, link.pageAddress, it->second);
        }
    } else {
        // The rows as they stand now (rows moved or changed meanwhile show where they are).
        std::unordered_map<std::string_view, const PageLink*> linkOf;
        for (const PageLink& link : s.links)
            linkOf.emplace(link.pageAddress, &link);
        const StringTable& rows = document_->rows();
        for (int row = 1; row <= document_->rowCount(); ++row) {
            const LinkResult* r = LinkCheckResultAt(row);
            if (!r)
                continue;
            const std::string pageAddress(rows.view(0, row));
            const auto link = linkOf.find(pageAddress);
            add(row, link == linkOf.end() ? nullptr : link->second, pageAddress, *r);
        }
    }
    QString summary = QString::fromUtf8(kSummary).arg(checked);
    const LinkStatus order[] = {LinkStatus::Ok,   LinkStatus::Moved, LinkStatus::Redirected,
                                LinkStatus::Dead, LinkStatus::Error, LinkStatus::Skipped};
    QStringList parts;
    for (LinkStatus status : order)
        if (counts[static_cast<std::size_t>(status)] > 0)
            parts << QStringLiteral("%1 %2")
                         .arg(LinkStatusText(status))
                         .arg(counts[static_cast<std::size_t>(status)]);
    summary += QStringLiteral(" ") + parts.join(QStringLiteral("、"));

    s.list = new TLinkCheckList(std::move(entries), summary, this);
    s.list->setAttribute(Qt::WA_DeleteOnClose);
    s.list->SetSource(s.source);
    connect(s.list, &TLinkCheckList::goToRow, this, &TfMain::GoToLinkCheckRow);
    connect(s.list, &TLinkCheckList::moveRow, this, &TfMain::MoveLinkCheckRow);
    connect(s.list, &TLinkCheckList::archiveRow, this, &TfMain::ArchiveLinkCheckRow);
    ShareUndoActions(s.list);
    s.list->show();
}

int TfMain::LinkCheckRow(int line) const {
    const TLinkCheckList* list = LinkCheckList();
    if (!list || line < 0 || line >= static_cast<int>(list->entries().size()) ||
        !document_->isOpen())
        return -1;
    const LinkCheckEntry& e = list->entries()[static_cast<std::size_t>(line)];
    const StringTable& rows = document_->rows();
    // Rows inserted or deleted since move the row; the address finds it again.
    if (e.row <= document_->rowCount() && rows.view(0, e.row) == e.pageAddress)
        return e.row;
    for (int row = 1; row <= document_->rowCount(); ++row)
        if (rows.view(0, row) == e.pageAddress)
            return row;
    return -1;
}

void TfMain::FollowLinkCheckList() {
    TLinkCheckList* list = LinkCheckList();
    if (!list || !document_->isOpen())
        return;
    std::unordered_set<std::string_view> addresses;
    const StringTable& rows = document_->rows();
    for (int row = 1; row <= document_->rowCount(); ++row)
        addresses.insert(rows.view(0, row));
    // A moved line is done while its old address is gone and its new one is there: an undo
    // of the new address makes it a line to move again, a redo makes it done again.
    for (std::size_t line = 0; line < list->entries().size(); ++line) {
        const LinkCheckEntry& e = list->entries()[line];
        std::string next;
        if (e.result.status != LinkStatus::Moved ||
            !fromUtf8(e.result.finalAddress, document_->encoding(), next))
            continue;
        list->SetMoved(static_cast<int>(line),
                       !addresses.contains(e.pageAddress) && addresses.contains(next));
    }
}

void TfMain::GoToLinkCheckRow(int line) {
    TLinkCheckList* list = LinkCheckList();
    if (!list || line < 0 || line >= static_cast<int>(list->entries().size()))
        return;
    const int row = LinkCheckRow(line);
    if (row >= 1) {
        GoToLinkRow(row);
        return;
    }
    // A link in no row: its line in the page's source.
    const LinkCheckEntry& e = list->entries()[static_cast<std::size_t>(line)];
    if (e.line > 0)
        list->ShowSourceLine(e.line, e.column);
    else
        dialogs().beep();
}

void TfMain::MoveLinkCheckRow(int line) {
    const int row = LinkCheckRow(line);
    TLinkCheckList* list = LinkCheckList();
    if (row < 0 || !list) {
        dialogs().beep();
        return;
    }
    const LinkResult moved = list->entries()[static_cast<std::size_t>(line)].result;
    std::string address;
    if (moved.status != LinkStatus::Moved ||
        !fromUtf8(moved.finalAddress, document_->encoding(), address)) {
        dialogs().beep();
        return;
    }
    CommitEdit();
    // An edit like any other: the document takes it as one change to the row's address cell.
    document_->beginChange(EditKind::NewAddress);
    document_->setCell(0, row, address);
    document_->endChange();
    LinkResult ok = moved;
    ok.status = LinkStatus::Ok;
    ok.finalAddress.clear();
    ok.redirects = 0;
    linkCheckState_->results[address] = ok;
    list->MarkMoved(line);
    linkGrid_->viewport()->update();
}

void TfMain::ArchiveLinkCheckRow(int line) {
    LinkCheckState& s = *linkCheckState_;
    TLinkCheckList* list = LinkCheckList();
    if (!list || LinkCheckRow(line) < 0 || s.lookup.joinable()) {
        dialogs().beep();
        return;
    }
    const LinkCheckEntry& e = list->entries()[static_cast<std::size_t>(line)];
    ArchiveLookupOptions options;
    if (!settings_.ArchiveService.empty())
        options.service = settings_.ArchiveService;
    options.timeoutSeconds =
        settings_.CheckTimeout > 0 ? settings_.CheckTimeout : kDefaultTimeoutSeconds;
    const std::string address = e.address.trimmed().toStdString();
    list->ArchiveButton->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QObject* receiver = s.lookupReceiver.get();
    // The service is asked on a thread of its own, so that the window goes on meanwhile.
    s.lookup = std::thread([this, receiver, line, address, options] {
        const std::vector<ArchivedCopy> found = lookUpArchivedCopies({address}, options);
        QMetaObject::invokeMethod(
            receiver,
            [this, line, copy = found.at(0)] {
                ArchivedCopyFound(line, copy.address, copy.failure);
            },
            Qt::QueuedConnection);
    });
}

void TfMain::ArchivedCopyFound(int line, const std::string& copy, const std::string& failure) {
    LinkCheckState& s = *linkCheckState_;
    if (s.lookup.joinable())
        s.lookup.join();
    QApplication::restoreOverrideCursor();
    TLinkCheckList* list = LinkCheckList();
    const int row = LinkCheckRow(line);
    std::string address;
    if (!list || row < 0) {
        dialogs().beep();
        return;
    }
    if (copy.empty() || !fromUtf8(copy, document_->encoding(), address)) {
        list->ArchiveButton->setEnabled(true);
        dialogs().information(
            this, failure.empty()
                      ? QString::fromUtf8(kNoArchive)
                      : QString::fromUtf8(kArchiveFailed).arg(QString::fromStdString(failure)));
        return;
    }
    CommitEdit();
    // One edit of the row's address cell, taken back by one undo.
    document_->beginChange(EditKind::NewAddress);
    document_->setCell(0, row, address);
    document_->endChange();
    LinkResult archived;
    archived.status = LinkStatus::Ok;
    s.results[address] = archived;
    list->MarkArchived(line, QString::fromStdString(copy));
    linkGrid_->viewport()->update();
}

} // namespace rowquill
