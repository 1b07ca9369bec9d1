// ShellContextMenu: the namespace's context menu with its standard verbs (open, copy, paste, delete
// to the trash, rename, create link, properties, send to).
#include "platform/shell/ShellContextMenu.h"

#include "platform/desktop/DialogHost.h"
#include "platform/shell/ShellDataObject.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ShellServices.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace rowquill {
namespace {

struct Verb {
    int offset;
    const char* caption;
};

// Counts a dangling symbolic link as taken too: QFileInfo::exists follows links, so a link whose
// target is gone would otherwise look free and get overwritten.
bool taken(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// `name` in `folder`, or "name (2).ext", "name (3).ext"... when taken. A folder's name keeps
// its dots whole.
QString freeName(const QString& folder, const QString& name, bool whole) {
    // `whole` is true for folders and link names, so "my.dir" becomes "my.dir (2)" rather than "my
    // (2).dir".
    const QDir dir(folder);
    if (!taken(dir.filePath(name)))
        return dir.filePath(name);
    // dot > 0 keeps a leading-dot name whole, so ".profile" becomes ".profile (2)"; "report.txt"
    // splits into "report" and ".txt" and becomes "report (2).txt".
    const int dot = whole ? -1 : name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    // Counts up from 2 with no upper bound and returns the first candidate that is not taken.
    for (int n = 2;; ++n) {
        const QString candidate =
            dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        if (!taken(candidate))
            return candidate;
    }
}

// Copies recursively: a symbolic link is recreated pointing at the same target rather than
// followed, a file is copied, and a folder is created and then filled entry by entry.
bool copyTree(const QString& from, const QString& to) {
    const QFileInfo info(from);
    if (info.isSymLink())
        return QFile::link(info.symLinkTarget(), to);
    if (!info.isDir())
        return QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    QDir dir(from);
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        ok = copyTree(entry.filePath(), QDir(to).filePath(entry.fileName())) && ok;
    return ok;
}

QString sizeText(qint64 bytes) {
    // Groups the digits by the Japanese locale, e.g. 1234567 gives "1,234,567 バイト".
    return QStringLiteral("%1 バイト").arg(QLocale(QLocale::Japanese).toString(bytes));
}

} // namespace

bool CopyIntoFolder(const QString& source, const QString& targetFolder) {
    const QFileInfo info(source);
    if (!info.exists() && !info.isSymLink())
        return false;
    // Both sides are cleaned so that trailing slashes or "." parts cannot slip past the self-copy
    // check below.
    const QString target = QDir::cleanPath(targetFolder);
    // A folder copied into itself or one of its own folders would never end.
    if (info.isDir() && !info.isSymLink()) {
        const QString src = QDir::cleanPath(info.absoluteFilePath());
        // The added '/' keeps a sibling such as "/a/bc" from matching the source "/a/b", while
        // "/a/b" itself and "/a/b/c" are refused.
        if (target == src || target.startsWith(src + QLatin1Char('/')))
            return false;
    }
    return copyTree(source, freeName(target, info.fileName(), info.isDir()));
}

ShellContextMenu::ShellContextMenu(const ShellNamespace& ns, std::shared_ptr<ShellFolder> folder,
                                   std::vector<IdListPtr> items, ShellServices& services)
    : ns_(ns), folder_(std::move(folder)), items_(std::move(items)), services_(services) {}

// One entry per item, in the order of `items_`; an item without a file-system path gives an empty
// string, which callers test with contains(QString()).
QStringList ShellContextMenu::paths() const {
    QStringList list;
    for (const IdListPtr& item : items_)
        list.push_back(folder_->PathOf(item.get()));
    return list;
}

std::uint32_t ShellContextMenu::commonAttributes() const {
    std::uint32_t attrs = 0xFFFFFFFFu;
    for (const IdListPtr& item : items_)
        attrs &= folder_->GetAttributesOf(item.get(), 0xFFFFFFFFu);
    // An empty selection would otherwise leave every bit set and enable every verb, so it answers
    // 0.
    return items_.empty() ? 0 : attrs;
}

QString ShellContextMenu::pasteTarget() const {
    if (items_.size() != 1)
        return {};
    const QString path = folder_->PathOf(items_.front().get());
    // QFileInfo::isDir follows links, so a link to a folder is also a paste target.
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

bool ShellContextMenu::QueryContextMenu(QMenu& menu, int firstId, int lastId) {
    const std::uint32_t attrs = commonAttributes();
    const QStringList itemPaths = paths();
    // The path-based verbs are enabled only when there is at least one item and every item has a
    // real path.
    const bool allPaths = !itemPaths.isEmpty() && !itemPaths.contains(QString());
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const bool canPaste =
        !pasteTarget().isEmpty() && clipboard && !LocalFilesOf(clipboard->mimeData()).isEmpty();

    auto add = [&](QMenu& into, int offset, const char* caption, bool enabled) {
        // Offsets are fixed, so a narrow range drops the high ones: with firstId 100 and lastId
        // 120, copy (125) and paste (126) are left out while open through properties stay.
        if (firstId + offset > lastId)
            return static_cast<QAction*>(nullptr);
        QAction* action = into.addAction(QString::fromUtf8(caption));
        action->setData(firstId + offset);
        action->setEnabled(enabled);
        return action;
    };
    if (QAction* open = add(menu, CMDOFS_OPEN, "開く(&O)", allPaths)) {
        QFont bold = open->font();
        bold.setBold(true);
        open->setFont(bold);
    }
    menu.addSeparator();
    // The submenu gets no identifier and is not checked against `lastId`; only its enabled state
    // follows the copy rule.
    QMenu* sendTo = menu.addMenu(QStringLiteral("送る(&N)"));
    sendTo->addAction(QStringLiteral("(なし)"))->setEnabled(false);
    sendTo->menuAction()->setEnabled(allPaths && (attrs & SFGAO_CANCOPY));
    menu.addSeparator();
    add(menu, CMDOFS_COPY, "コピー(&C)", allPaths && (attrs & SFGAO_CANCOPY));
    add(menu, CMDOFS_PASTE, "貼り付け(&P)", canPaste);
    menu.addSeparator();
    add(menu, CMDOFS_LINK, "ショートカットの作成(&S)", allPaths && (attrs & SFGAO_CANLINK));
    add(menu, CMDOFS_DELETE, "削除(&D)", allPaths && (attrs & SFGAO_CANDELETE));
    add(menu, CMDOFS_RENAME, "名前の変更(&M)", items_.size() == 1 && (attrs & SFGAO_CANRENAME));
    menu.addSeparator();
    add(menu, CMDOFS_PROPERTIES, "プロパティ(&R)", attrs & SFGAO_HASPROPSHEET);
    return true;
}

// Takes the offset, not the action's identifier, so the caller must subtract `firstId` from the
// action's data first.
bool ShellContextMenu::InvokeCommand(QWidget* owner, int offset) {
    switch (offset) {
    case CMDOFS_OPEN:
        return open();
    case CMDOFS_COPY:
        return copy();
    case CMDOFS_PASTE:
        return paste(owner);
    case CMDOFS_LINK:
        return createLink();
    case CMDOFS_DELETE:
        return moveToTrash(owner);
    case CMDOFS_RENAME:
        return rename(owner);
    case CMDOFS_PROPERTIES:
        return properties(owner);
    default:
        return false;
    }
}

bool ShellContextMenu::open() {
    bool ok = !items_.empty();
    for (const QString& path : paths())
        ok = !path.isEmpty() && services_.openUrl && services_.openUrl(QUrl::fromLocalFile(path)) &&
             ok;
    return ok;
}

bool ShellContextMenu::copy() {
    QMimeData* data = MakeShellDataObject(paths());
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The data is deleted here only when it cannot be handed over; once setMimeData runs, the
    // clipboard owns it.
    if (!data || !clipboard) {
        delete data;
        return false;
    }
    clipboard->setMimeData(data);
    return true;
}

bool ShellContextMenu::paste(QWidget*) {
    const QString target = pasteTarget();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (target.isEmpty() || !clipboard)
        return false;
    const QStringList sources = LocalFilesOf(clipboard->mimeData());
    if (sources.isEmpty())
        return false;
    bool ok = true;
    // Copies every source even after one fails, each under a free name in the target folder.
    for (const QString& source : sources)
        ok = CopyIntoFolder(source, target) && ok;
    return ok;
}

bool ShellContextMenu::createLink() {
    bool ok = !items_.empty();
    for (const QString& path : paths()) {
        const QFileInfo info(path);
        if (path.isEmpty()) {
            ok = false;
            continue;
        }
        const QString name = info.fileName() + QStringLiteral(" へのリンク");
        // The link goes next to the item, in its own folder, and its name is kept whole so the
        // appended suffix stays after any extension.
        ok = QFile::link(path, freeName(info.absolutePath(), name, true)) && ok;
    }
    return ok;
}

bool ShellContextMenu::moveToTrash(QWidget* owner) {
    const QStringList list = paths();
    // Refuses the whole selection if any item has no path, rather than moving some of it.
    if (list.isEmpty() || list.contains(QString()) || !services_.moveToTrash)
        return false;
    const QString question =
        list.size() == 1
            ? QStringLiteral("「%1」をごみ箱に移動しますか?")
                  .arg(QFileInfo(list.front()).fileName())
            : QStringLiteral("これらの %1 個の項目をごみ箱に移動しますか?").arg(list.size());
    // Without a dialog host there is no question and the items are moved straight away.
    if (services_.dialogs && !services_.dialogs->questionYesNo(owner, question))
        return true; // the user kept the items: nothing failed
    for (const QString& path : list)
        if (!services_.moveToTrash(path)) {
            // The reason goes to the user here; the items not yet moved stay where they are.
            if (services_.dialogs)
                services_.dialogs->information(
                    owner,
                    QStringLiteral("「%1」をごみ箱に移動できませんでした。ごみ箱のフォルダーを"
                                   "作れないか、ごみ箱へ移せない場所にあります。")
                        .arg(QFileInfo(path).fileName()));
            // When a dialog host exists the failure has already been shown to the user, so it
            // answers true; without one it answers false.
            return services_.dialogs != nullptr;
        }
    return true;
}

bool ShellContextMenu::rename(QWidget* owner) {
    auto* view = qobject_cast<QAbstractItemView*>(owner);
    if (items_.size() != 1 || !view || !view->currentIndex().isValid())
        return false;
    // Starts in-place editing of the view's current index, whatever it is; the view's editor does
    // the renaming.
    view->edit(view->currentIndex());
    return true;
}

bool ShellContextMenu::properties(QWidget* owner) {
    if (items_.empty() || !services_.dialogs)
        return false;
    QDialog dialog(owner);
    dialog.setMinimumWidth(320);
    QString name;
    if (items_.size() == 1)
        GetItemName(folder_.get(), items_.front().get(), SHGDN_NORMAL, name);
    else
        name = QStringLiteral("%1 個の項目").arg(items_.size());
    dialog.setWindowTitle(QStringLiteral("%1のプロパティ").arg(name));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("名前:"), new QLabel(name));
    const QStringList list = paths();
    qint64 total = 0;
    bool anySize = false;
    // Sizes are summed only over the items whose folder gives find data; if none does, the size
    // row is left out.
    for (const IdListPtr& item : items_) {
        if (auto data = folder_->FindData(item.get())) {
            total += data->size;
            anySize = true;
        }
    }
    if (items_.size() == 1) {
        // With an empty path (a virtual item) there is neither a location row nor an attributes
        // row.
        const QString location = QFileInfo(list.front()).absolutePath();
        if (!list.front().isEmpty())
            form->addRow(QStringLiteral("場所:"), new QLabel(location));
        if (auto data = folder_->FindData(items_.front().get()))
            form->addRow(QStringLiteral("更新日時:"), new QLabel(data->lastWrite.toString(
                                                          QStringLiteral("yyyy/MM/dd hh:mm:ss"))));
        const QFileInfo info(list.front());
        if (!list.front().isEmpty())
            form->addRow(QStringLiteral("属性:"),
                         new QLabel(info.isWritable() ? QStringLiteral("読み書き可能")
                                                      : QStringLiteral("読み取り専用")));
    }
    if (anySize)
        form->addRow(QStringLiteral("サイズ:"), new QLabel(sizeText(total)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    // The layout is created with the dialog as its parent, and the form and buttons added to it
    // belong to the dialog, so all of it goes when `dialog` leaves scope.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    services_.dialogs->execDialog(dialog);
    return true;
}

} // namespace rowquill
