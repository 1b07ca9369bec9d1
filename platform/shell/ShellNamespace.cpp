// ShellNamespace: the namespace as a whole: special folders, binding a list to its folder, names,
// icons and attributes of items.
#include "platform/shell/ShellNamespace.h"

#include "platform/shell/NamespaceFolders.h"
#include "platform/shell/ShellIconList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <sys/stat.h>

namespace rowquill {
namespace {

// Every trailing slash is removed except a lone "/": "/mnt/usb//" becomes "/mnt/usb", and "//"
// becomes "/".
QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Every absolute path lies under "/"; any other root needs the separator, so "/mnt/usb2" is not
// under "/mnt/usb".
bool isUnder(const QString& path, const QString& root) {
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

const QString kComputerParsingName = QStringLiteral("computer:///");

// The MIME type of a file name, looked up once per ending ("html", "tar.gz"; the whole name
// when it has no dot): a large folder holds few kinds of names.
QMimeType mimeTypeOfName(const QByteArray& name) {
    static QMimeDatabase mimes;
    static QHash<QByteArray, QMimeType> byEnding;
    // The search starts at index 1 so a leading dot does not start an ending: ".bashrc" is keyed
    // by its whole name, while "a.tar.gz" is keyed by ".tar.gz".
    const qsizetype dot = name.indexOf('.', 1);
    const QByteArray ending = dot > 0 ? name.mid(dot) : name;
    auto found = byEnding.constFind(ending);
    if (found != byEnding.constEnd())
        return *found;
    // MatchExtension decides by the name alone, so no file contents are read.
    const QMimeType type =
        mimes.mimeTypeForFile(QFile::decodeName(name), QMimeDatabase::MatchExtension);
    byEnding.insert(ending, type);
    return type;
}

} // namespace

ShellLocations ShellLocations::standard() {
    ShellLocations loc;
    loc.desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    loc.home = QDir::homePath();
    for (auto type : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                      QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,
                      QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation}) {
        const QString path = withoutTrailingSlash(QStandardPaths::writableLocation(type));
        // Standard folders that are unset or that resolve to the home folder itself are skipped,
        // and each path is kept once, in the order of the list above.
        if (path.isEmpty() || path == loc.home)
            continue;
        if (std::find(loc.userFolders.begin(), loc.userFolders.end(), path) ==
            loc.userFolders.end())
            loc.userFolders.push_back(path);
    }
    // The root volume is always first, under a fixed name, so every absolute path has a volume
    // holding it.
    loc.volumes.push_back({QStringLiteral("/"), QStringLiteral("ファイルシステム")});
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        // Roots are normalized before comparing, so "/" is recognized and mounts listed twice
        // collapse into one entry.
        const QString root = withoutTrailingSlash(storage.rootPath());
        // Only volumes on a device; the kernel's own file systems are no user's places.
        if (root == QLatin1String("/") || !storage.isValid() || !storage.isReady() ||
            !storage.device().startsWith("/dev/") || root.startsWith(QLatin1String("/boot")))
            continue;
        const bool known = std::any_of(loc.volumes.begin(), loc.volumes.end(),
                                       [&](const Volume& v) { return v.root == root; });
        if (!known)
            loc.volumes.push_back({root, storage.name()});
    }
    // The send-to path is built whether or not it exists; SpecialFolderLocation checks that it is
    // a folder.
    loc.sendTo = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/rowquill/SendTo");
    return loc;
}

ShellNamespace::ShellNamespace(ShellLocations locations)
    : locations_(std::move(locations)), desktop_(std::make_shared<DesktopShellFolder>(*this)) {
    // Normalizing here covers locations passed in directly, not just those from standard();
    // isUnder and the root-length arithmetic in ParseDisplayName rely on it.
    for (ShellLocations::Volume& volume : locations_.volumes)
        volume.root = withoutTrailingSlash(volume.root);
    for (QString& folder : locations_.userFolders)
        folder = withoutTrailingSlash(folder);
}

ShellNamespace::~ShellNamespace() = default;

ShellNamespace& ShellNamespace::standard() {
    static ShellNamespace ns(ShellLocations::standard());
    return ns;
}

IdListPtr ShellNamespace::SpecialFolderLocation(int csidl) const {
    switch (csidl) {
    case CSIDL_DESKTOP:
        return IdListPtr(IdListAlloc(2));
    case CSIDL_DRIVES:
        return MakeItem(KindComputer, {});
    case CSIDL_SENDTO:
        // Send-to is returned only when its path is set and is an existing folder.
        if (locations_.sendTo.isEmpty() || !QFileInfo(locations_.sendTo).isDir())
            return nullptr;
        return ParseDisplayName(locations_.sendTo);
    default:
        return nullptr;
    }
}

IdListPtr ShellNamespace::ParseDisplayName(const QString& path) const {
    // Only the exact parsing name matches; any other non-absolute text is rejected below.
    if (path == kComputerParsingName)
        return MakeItem(KindComputer, {});
    if (!QDir::isAbsolutePath(path))
        return nullptr;
    const QString clean = withoutTrailingSlash(QDir::cleanPath(path));
    const QByteArray bytes = QFile::encodeName(clean);
    struct stat st;
    // lstat does not follow a final symbolic link, so a link whose target is gone still names an
    // item.
    if (::lstat(bytes.constData(), &st) != 0)
        return nullptr;
    // The longest matching root wins: "/mnt/usb/a" lies under both "/" and "/mnt/usb" and gets
    // "/mnt/usb".
    const ShellLocations::Volume* best = nullptr;
    for (const ShellLocations::Volume& volume : locations_.volumes)
        if (isUnder(clean, volume.root) && (!best || volume.root.size() > best->root.size()))
            best = &volume;
    // Only reachable when the locations hold no "/" volume.
    if (!best)
        return nullptr;
    std::vector<IdListPtr> items;
    items.push_back(MakeItem(KindComputer, {}));
    items.push_back(MakeItem(KindVolume, QFile::encodeName(best->root)));
    // For root "/mnt/usb" and "/mnt/usb/a/b" this takes mid(9), "a/b"; for root "/" it drops just
    // the leading slash.
    const QString rest = clean.mid(best->root == QLatin1String("/") ? 1 : best->root.size() + 1);
    QString walked = best->root;
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked =
            walked.endsWith(QLatin1Char('/')) ? walked + part : walked + QLatin1Char('/') + part;
        // QFileInfo::isDir follows links, so a link to a folder becomes a directory item that can
        // be bound to.
        const bool dir = QFileInfo(walked).isDir();
        items.push_back(MakeItem(dir ? KindDirectory : KindFile, QFile::encodeName(part)));
    }
    // IdListPack takes raw pointers; the owning list keeps each item alive until the packed list
    // is made.
    std::vector<const ITEMIDLIST*> raw;
    for (const IdListPtr& item : items)
        raw.push_back(item.get());
    return IdListPtr(IdListPack(raw));
}

std::shared_ptr<ShellFolder> ShellNamespace::BindToObject(const ITEMIDLIST* absolute) const {
    if (!absolute)
        return nullptr;
    // The empty list is the desktop itself; any other list is resolved downward from the desktop.
    if (IdListCount(absolute) == 0)
        return desktop_;
    return desktop_->BindToObject(absolute);
}

std::shared_ptr<ShellFolder> ShellNamespace::ParentFolderOf(const ITEMIDLIST* absolute) const {
    // An empty or one-item list has the desktop as its parent.
    if (IdListCount(absolute) <= 1)
        return desktop_;
    IdListPtr parent(IdListParent(absolute));
    return BindToObject(parent.get());
}

int ShellNamespace::IconIndexOf(const ITEMIDLIST* absolute, unsigned flags) const {
    using Provider = QAbstractFileIconProvider;
    ShellIconList& icons = ShellIconList::instance();
    // The open flag changes only directory icons; every other kind ignores it.
    const bool open = flags & SHGFI_OPENICON;
    if (IdListCount(absolute) == 0)
        return icons.indexOf(QStringLiteral("user-desktop"), Provider::Desktop);
    IdListPtr last(IdListLast(absolute));
    const ItemParts parts = SplitItem(last.get());
    switch (parts.kind) {
    case KindHome:
        return icons.indexOf(QStringLiteral("user-home"), Provider::Folder);
    case KindUserFolder: {
        static const std::pair<QStandardPaths::StandardLocation, const char*> named[] = {
            {QStandardPaths::DesktopLocation, "user-desktop"},
            {QStandardPaths::DocumentsLocation, "folder-documents"},
            {QStandardPaths::DownloadLocation, "folder-download"},
            {QStandardPaths::MusicLocation, "folder-music"},
            {QStandardPaths::PicturesLocation, "folder-pictures"},
            {QStandardPaths::MoviesLocation, "folder-videos"},
        };
        // A user folder gets a named icon only when its path still equals one of the current
        // standard locations; otherwise the plain folder icon.
        const QString path = QFile::decodeName(parts.payload);
        for (const auto& [type, name] : named)
            if (withoutTrailingSlash(QStandardPaths::writableLocation(type)) == path)
                return icons.indexOf(QLatin1String(name), Provider::Folder);
        return icons.indexOf(QStringLiteral("folder"), Provider::Folder);
    }
    case KindComputer:
        return icons.indexOf(QStringLiteral("computer"), Provider::Computer);
    case KindVolume:
        return icons.indexOf(QStringLiteral("drive-harddisk"), Provider::Drive);
    case KindDirectory: {
        // Computed once; this holds because ShellIconList never moves or drops an index.
        static const int closedFolder = icons.indexOf(QStringLiteral("folder"), Provider::Folder);
        static const int openFolder =
            icons.indexOf(QStringLiteral("folder-open"), Provider::Folder);
        return open ? openFolder : closedFolder;
    }
    // Files and any unknown kind land here; the result is cached per MIME name, so the theme is
    // probed once per type.
    default: {
        static QHash<QString, int> byMime;
        const QMimeType type = mimeTypeOfName(parts.payload);
        const auto found = byMime.constFind(type.name());
        if (found != byMime.constEnd())
            return *found;
        QString name = type.iconName();
        // The fallback chain is the type's own icon, then its generic icon, then "text-x-generic";
        // if even that is missing, indexOf falls back to the style's file icon.
        if (QIcon::fromTheme(name).isNull())
            name = type.genericIconName();
        if (QIcon::fromTheme(name).isNull())
            name = QStringLiteral("text-x-generic");
        const int index = icons.indexOf(name, Provider::File);
        byMime.insert(type.name(), index);
        return index;
    }
    }
}

QString ShellNamespace::TypeNameOf(const ITEMIDLIST* absolute) const {
    if (IdListCount(absolute) == 0)
        return QStringLiteral("システム フォルダー");
    IdListPtr last(IdListLast(absolute));
    const ItemParts parts = SplitItem(last.get());
    switch (parts.kind) {
    case KindComputer:
        return QStringLiteral("システム フォルダー");
    case KindVolume:
        return QStringLiteral("ローカル ディスク");
    case KindFile: {
        static QHash<QString, QString> comments;
        const QMimeType type = mimeTypeOfName(parts.payload);
        auto found = comments.find(type.name());
        if (found == comments.end())
            found = comments.insert(type.name(), type.comment().left(80));
        return *found;
    }
    default:
        // Home, user folders and directories all share the folder type text.
        return QStringLiteral("ファイル フォルダー");
    }
}

bool GetItemName(ShellFolder* folder, const ITEMIDLIST* item, unsigned flags, QString& text) {
    // The text is cleared first, so every false return leaves it empty.
    text.clear();
    if (!folder || !item)
        return false;
    const std::optional<QString> name = folder->GetDisplayNameOf(item, flags);
    if (!name)
        return false;
    text = *name;
    return true;
}

int GetSysIconIndex(const ShellNamespace& ns, const ITEMIDLIST* absolute, unsigned flags) {
    // SHGFI_PIDL is added for the caller, but IconIndexOf reads only SHGFI_OPENICON.
    return ns.IconIndexOf(absolute, flags | SHGFI_PIDL);
}

int CompareItems(ShellFolder* folder, const ITEMIDLIST* a, const ITEMIDLIST* b) {
    if (!folder)
        return -1;
    const int r = folder->CompareIDs(a, b);
    // Any negative or positive result is reduced to its sign, so -7 becomes -1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

} // namespace rowquill
