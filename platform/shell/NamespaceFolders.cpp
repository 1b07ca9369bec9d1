// The folders of the shell namespace: the desktop root, "Computer" with the mounted volumes, and
// file-system folders.
#include "platform/shell/NamespaceFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringView>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rowquill {

// The first data byte is the item's kind and the rest is its payload. An item without data gives a
// default ItemParts.
ItemParts SplitItem(const ITEMIDLIST* item) {
    const std::string_view data = IdListItemData(item);
    if (data.empty())
        return {};
    return {data[0], QByteArray(data.data() + 1, static_cast<qsizetype>(data.size() - 1))};
}

// The inverse of SplitItem: the kind byte, then the payload, wrapped as a one-item list.
IdListPtr MakeItem(char kind, const QByteArray& payload) {
    std::string data(1, kind);
    data.append(payload.constData(), static_cast<std::size_t>(payload.size()));
    return IdListPtr(IdListMake(data));
}

// Compares names in natural order. "file9" against "file10" reaches the digit runs "9" and "10";
// the first is shorter, so the result is -1. "007" against "7" compares its digits equal once the
// zeros are skipped, and the final a.compare(b) then decides.
int CompareNames(const QString& a, const QString& b) {
    // Digit runs compare by their value, everything else without regard to case, the same in
    // every locale.
    qsizetype i = 0, j = 0;
    const qsizetype na = a.size(), nb = b.size();
    while (i < na && j < nb) {
        const QChar ca = a[i], cb = b[j];
        // Only ASCII digits start a numeric run. Other Unicode digits fall through to the
        // case-folded comparison.
        if (ca.isDigit() && cb.isDigit() && ca.unicode() < 128 && cb.unicode() < 128) {
            qsizetype ei = i, ej = j;
            while (ei < na && a[ei].unicode() >= '0' && a[ei].unicode() <= '9')
                ++ei;
            while (ej < nb && b[ej].unicode() >= '0' && b[ej].unicode() <= '9')
                ++ej;
            qsizetype si = i, sj = j;
            // Stops one short of the run's end, so "000" keeps a single "0".
            while (si + 1 < ei && a[si] == QLatin1Char('0'))
                ++si;
            while (sj + 1 < ej && b[sj] == QLatin1Char('0'))
                ++sj;
            // After leading zeros are removed, a run with fewer digits is the smaller number.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            // With equal lengths, comparing the characters gives the same order as comparing the
            // numbers.
            const int r = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj));
            if (r != 0)
                return r;
            i = ei;
            j = ej;
            continue;
        }
        const char32_t fa = ca.toCaseFolded().unicode(), fb = cb.toCaseFolded().unicode();
        if (fa != fb)
            return fa < fb ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter name sorts first.
    if (i < na || j < nb)
        return i < na ? 1 : -1;
    // Names equal but for case or leading zeros are still different items.
    return a.compare(b);
}

namespace {

std::string_view firstItemBytes(const ITEMIDLIST* list) {
    // Reads the first item's bytes, size field included, in place without copying. Used only to
    // check whether two first items are identical.
    const std::size_t size = static_cast<std::size_t>(list[0]) | (list[1] << 8);
    return {reinterpret_cast<const char*>(list), size};
}

int sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Avoids a double slash when the folder is the root "/".
QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QByteArray joinPathBytes(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

// --- shared behaviour -----------------------------------------------------------------------

template <class F> auto NamespaceFolder::onLast(const ITEMIDLIST* item, F f) {
    // A list of zero or one items is handled by this folder itself, with own set to true.
    // Otherwise the parent part is bound relative to this folder, and f gets that folder and a
    // one-item list of the last item. Both temporaries are freed on return, so f must not keep the
    // pointer. Binding can fail, so each f checks for a null folder.
    if (IdListCount(item) <= 1)
        return f(static_cast<ShellFolder*>(this), item, true);
    IdListPtr parent(IdListParent(item));
    IdListPtr last(IdListLast(item));
    std::shared_ptr<ShellFolder> folder = BindToObject(parent.get());
    return f(folder.get(), static_cast<const ITEMIDLIST*>(last.get()), false);
}

std::shared_ptr<ShellFolder> NamespaceFolder::BindToObject(const ITEMIDLIST* relative) {
    // An empty list yields nullptr rather than this folder.
    if (!relative || IdListCount(relative) == 0)
        return nullptr;
    IdListPtr first(IdListCopyFirst(relative));
    // Binds item by item through nested folders: for [A][B][C], bindChild(A) is asked to bind
    // [B][C], and so on.
    std::shared_ptr<ShellFolder> child = bindChild(first.get());
    const ITEMIDLIST* rest = IdListNext(relative);
    if (!child || !rest)
        return child;
    return child->BindToObject(rest);
}

int NamespaceFolder::CompareIDs(const ITEMIDLIST* a, const ITEMIDLIST* b) {
    const int ca = IdListCount(a), cb = IdListCount(b);
    // A list with no items sorts before any other. The result is not normalised: counts of 0 and 3
    // give -3.
    if (ca == 0 || cb == 0)
        return ca - cb;
    IdListPtr fa(IdListCopyFirst(a)), fb(IdListCopyFirst(b));
    // Identical first items skip compareChildren, so it only ever sees differing items.
    if (firstItemBytes(a) != firstItemBytes(b)) {
        const int r = compareChildren(fa.get(), fb.get());
        if (r != 0)
            return r;
    }
    const ITEMIDLIST* ra = IdListNext(a);
    const ITEMIDLIST* rb = IdListNext(b);
    // With tied first items, the shorter list sorts first.
    if (!ra || !rb)
        return (ra ? 1 : 0) - (rb ? 1 : 0);
    std::shared_ptr<ShellFolder> child = bindChild(fa.get());
    // The remaining items are compared inside the folder bound from a's first item. A child that
    // cannot be bound gives -1.
    return child ? child->CompareIDs(ra, rb) : -1;
}

std::uint32_t NamespaceFolder::GetAttributesOf(const ITEMIDLIST* item, std::uint32_t mask) {
    return onLast(
        item, [&](ShellFolder* folder, const ITEMIDLIST* last, bool own) -> std::uint32_t {
            if (!folder)
                return 0;
            // childAttributes may return bits outside the mask, so the result is masked again
            // here.
            return own ? childAttributes(last, mask) & mask : folder->GetAttributesOf(last, mask);
        });
}

std::optional<QString> NamespaceFolder::GetDisplayNameOf(const ITEMIDLIST* item, unsigned flags) {
    // An empty list names this folder itself, which has only a parsing name.
    if (IdListCount(item) == 0) {
        if (flags & SHGDN_FORPARSING)
            return ownParsingName();
        return std::nullopt;
    }
    return onLast(
        item, [&](ShellFolder* folder, const ITEMIDLIST* last, bool own) -> std::optional<QString> {
            if (!folder)
                return std::nullopt;
            return own ? childName(last, flags) : folder->GetDisplayNameOf(last, flags);
        });
}

std::optional<ShellFindData> NamespaceFolder::FindData(const ITEMIDLIST* item) {
    return onLast(
        item,
        [&](ShellFolder* folder, const ITEMIDLIST* last, bool own) -> std::optional<ShellFindData> {
            // An empty list has no find data.
            if (!folder || IdListCount(last) == 0)
                return std::nullopt;
            return own ? childFindData(last) : folder->FindData(last);
        });
}

QString NamespaceFolder::PathOf(const ITEMIDLIST* item) {
    if (IdListCount(item) == 0)
        return ownPath();
    return onLast(item, [&](ShellFolder* folder, const ITEMIDLIST* last, bool own) -> QString {
        if (!folder)
            return {};
        return own ? childPath(last) : folder->PathOf(last);
    });
}

// --- desktop --------------------------------------------------------------------------------

std::optional<std::vector<IdListPtr>> DesktopShellFolder::EnumObjects(unsigned flags) {
    std::vector<IdListPtr> items;
    // Without SHCONTF_FOLDERS the result is an empty list, which is distinct from nullopt. The
    // order is home, then existing user folders, then Computer, matching rank.
    if (!(flags & SHCONTF_FOLDERS))
        return items;
    const ShellLocations& loc = ns_.locations();
    // Home carries no payload; its path is read from the locations each time it is used.
    if (!loc.home.isEmpty() && QFileInfo(loc.home).isDir())
        items.push_back(MakeItem(ShellNamespace::KindHome, {}));
    for (const QString& folder : loc.userFolders)
        if (QFileInfo(folder).isDir())
            items.push_back(MakeItem(ShellNamespace::KindUserFolder, QFile::encodeName(folder)));
    // Computer is always listed.
    items.push_back(MakeItem(ShellNamespace::KindComputer, {}));
    return items;
}

IdListPtr DesktopShellFolder::SetNameOf(const ITEMIDLIST*, const QString&, QString* error) {
    // No desktop item can be renamed. The error text is set and no new item is returned.
    if (error)
        *error = QStringLiteral("この項目の名前は変更できません。");
    return nullptr;
}

// Gives sort positions: home is 0 and user folders take 1 plus their index in the locations. A
// user folder no longer listed goes after all listed ones, then Computer at 0x10000, then anything
// else at 0x20000. With two user folders the ranks are 0, 1, 2, a stale folder 3, and Computer
// 65536.
int DesktopShellFolder::rank(const ITEMIDLIST* child) const {
    const ItemParts parts = SplitItem(child);
    switch (parts.kind) {
    case ShellNamespace::KindHome:
        return 0;
    case ShellNamespace::KindUserFolder: {
        const auto& folders = ns_.locations().userFolders;
        const QString path = QFile::decodeName(parts.payload);
        for (std::size_t i = 0; i < folders.size(); ++i)
            if (folders[i] == path)
                return 1 + static_cast<int>(i);
        return 1 + static_cast<int>(folders.size());
    }
    case ShellNamespace::KindComputer:
        return 0x10000;
    default:
        return 0x20000;
    }
}

std::shared_ptr<ShellFolder> DesktopShellFolder::bindChild(const ITEMIDLIST* child) {
    const ItemParts parts = SplitItem(child);
    // Home and user folders become file-system folders, but only while their path is still a
    // directory.
    if (parts.kind == ShellNamespace::KindComputer)
        return std::make_shared<ComputerShellFolder>(ns_);
    const QString path = childPath(child);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return nullptr;
    return std::make_shared<FileSystemShellFolder>(ns_, path);
}

int DesktopShellFolder::compareChildren(const ITEMIDLIST* a, const ITEMIDLIST* b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    // Items of equal rank are ordered by their raw data bytes, kind byte first, normalised to -1,
    // 0 or 1.
    return sign(std::string_view(IdListItemData(a)).compare(IdListItemData(b)));
}

// The mask is ignored here because GetAttributesOf applies it.
std::uint32_t DesktopShellFolder::childAttributes(const ITEMIDLIST* child, std::uint32_t) {
    const ItemParts parts = SplitItem(child);
    std::uint32_t attrs =
        SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASPROPSHEET;
    if (parts.kind != ShellNamespace::KindComputer)
        attrs |= SFGAO_FILESYSTEM | SFGAO_DROPTARGET | SFGAO_CANCOPY | SFGAO_CANLINK;
    return attrs;
}

std::optional<QString> DesktopShellFolder::childName(const ITEMIDLIST* child, unsigned flags) {
    const ItemParts parts = SplitItem(child);
    if (flags & SHGDN_FORPARSING) {
        if (parts.kind == ShellNamespace::KindComputer)
            return QStringLiteral("computer:///");
        const QString path = childPath(child);
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }
    switch (parts.kind) {
    case ShellNamespace::KindHome:
        return QStringLiteral("ホーム");
    case ShellNamespace::KindUserFolder:
        // A user folder shows the last component of its path.
        return QFileInfo(QFile::decodeName(parts.payload)).fileName();
    case ShellNamespace::KindComputer:
        return QStringLiteral("コンピューター");
    default:
        return std::nullopt;
    }
}

QString DesktopShellFolder::childPath(const ITEMIDLIST* child) {
    const ItemParts parts = SplitItem(child);
    if (parts.kind == ShellNamespace::KindHome)
        return ns_.locations().home;
    if (parts.kind == ShellNamespace::KindUserFolder)
        return QFile::decodeName(parts.payload);
    // Computer and unknown kinds have no file-system path.
    return {};
}

QString DesktopShellFolder::ownParsingName() {
    return ns_.locations().desktop;
}

// --- computer -------------------------------------------------------------------------------

std::optional<std::vector<IdListPtr>> ComputerShellFolder::EnumObjects(unsigned flags) {
    std::vector<IdListPtr> items;
    // Each volume becomes an item whose payload is its root path in the local 8-bit encoding.
    if (!(flags & SHCONTF_FOLDERS))
        return items;
    for (const ShellLocations::Volume& volume : ns_.locations().volumes)
        items.push_back(MakeItem(ShellNamespace::KindVolume, QFile::encodeName(volume.root)));
    return items;
}

IdListPtr ComputerShellFolder::SetNameOf(const ITEMIDLIST*, const QString&, QString* error) {
    // Volumes cannot be renamed. The error text is set and no new item is returned.
    if (error)
        *error = QStringLiteral("この項目の名前は変更できません。");
    return nullptr;
}

// Gives a volume's position in the locations' list. A volume no longer listed goes after all
// listed ones.
int ComputerShellFolder::rank(const ITEMIDLIST* child) const {
    const QString root = QFile::decodeName(SplitItem(child).payload);
    const auto& volumes = ns_.locations().volumes;
    for (std::size_t i = 0; i < volumes.size(); ++i)
        if (volumes[i].root == root)
            return static_cast<int>(i);
    return static_cast<int>(volumes.size());
}

std::shared_ptr<ShellFolder> ComputerShellFolder::bindChild(const ITEMIDLIST* child) {
    const ItemParts parts = SplitItem(child);
    if (parts.kind != ShellNamespace::KindVolume)
        return nullptr;
    // Binds a volume as a file-system folder at its root, without checking the disk.
    return std::make_shared<FileSystemShellFolder>(ns_, QFile::decodeName(parts.payload));
}

int ComputerShellFolder::compareChildren(const ITEMIDLIST* a, const ITEMIDLIST* b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    // Items of equal rank are ordered by their raw data bytes, normalised to -1, 0 or 1.
    return sign(std::string_view(IdListItemData(a)).compare(IdListItemData(b)));
}

std::uint32_t ComputerShellFolder::childAttributes(const ITEMIDLIST*, std::uint32_t) {
    return SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR | SFGAO_FILESYSTEM |
           SFGAO_DROPTARGET | SFGAO_HASPROPSHEET | SFGAO_CANLINK;
}

std::optional<QString> ComputerShellFolder::childName(const ITEMIDLIST* child, unsigned flags) {
    const ItemParts parts = SplitItem(child);
    if (parts.kind != ShellNamespace::KindVolume)
        return std::nullopt;
    const QString root = QFile::decodeName(parts.payload);
    if (flags & SHGDN_FORPARSING)
        return root;
    // Prefers the volume's listed name. Otherwise it uses the root's last component, and for "/"
    // that component is empty, so the root itself is shown.
    for (const ShellLocations::Volume& volume : ns_.locations().volumes)
        if (volume.root == root && !volume.name.isEmpty())
            return volume.name;
    const QString name = QFileInfo(root).fileName();
    return name.isEmpty() ? root : name;
}

QString ComputerShellFolder::childPath(const ITEMIDLIST* child) {
    const ItemParts parts = SplitItem(child);
    return parts.kind == ShellNamespace::KindVolume ? QFile::decodeName(parts.payload) : QString();
}

QString ComputerShellFolder::ownParsingName() {
    return QStringLiteral("computer:///");
}

// --- file system ----------------------------------------------------------------------------

FileSystemShellFolder::FileSystemShellFolder(const ShellNamespace& ns, QString path)
    : NamespaceFolder(ns), path_(std::move(path)), pathBytes_(QFile::encodeName(path_)) {}

std::optional<std::vector<IdListPtr>> FileSystemShellFolder::EnumObjects(unsigned flags) {
    DIR* dir = ::opendir(pathBytes_.constData());
    // nullopt means the folder could not be read, which is distinct from an empty folder.
    if (!dir)
        return std::nullopt;
    std::vector<IdListPtr> items;
    const bool hidden = flags & SHCONTF_INCLUDEHIDDEN;
    std::string data;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Skips "." and "..". Other dot names are hidden entries, listed only with
        // SHCONTF_INCLUDEHIDDEN.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (name[0] == '.' && !hidden)
            continue;
        bool isDir = entry->d_type == DT_DIR;
        // Some file systems report no type, and symbolic links report DT_LNK. stat follows the
        // link, so a link to a directory lists as a folder. A link that stat cannot resolve lists
        // as a non-folder.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            const QByteArray full = joinPathBytes(pathBytes_, name);
            isDir = ::stat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDir ? !(flags & SHCONTF_FOLDERS) : !(flags & SHCONTF_NONFOLDERS))
            continue;
        // The kind byte is followed by the raw name bytes, so names invalid in the locale encoding
        // are kept exactly.
        data.assign(1, isDir ? ShellNamespace::KindDirectory : ShellNamespace::KindFile);
        data.append(name);
        items.emplace_back(IdListMake(data));
    }
    ::closedir(dir);
    return items;
}

// On success this returns a new one-item list with the new name and the same kind. The old item no
// longer names the file.
IdListPtr FileSystemShellFolder::SetNameOf(const ITEMIDLIST* item, const QString& name,
                                           QString* error) {
    const ItemParts parts = SplitItem(item);
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return IdListPtr();
    };
    if (parts.kind != ShellNamespace::KindDirectory && parts.kind != ShellNamespace::KindFile)
        return fail(QStringLiteral("この項目の名前は変更できません。"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return fail(QStringLiteral("名前を入力してください。"));
    // These names would reach outside this folder or name the folder itself or its parent.
    if (trimmed.contains(QLatin1Char('/')) || trimmed == QLatin1String(".") ||
        trimmed == QLatin1String(".."))
        return fail(QStringLiteral("ファイル名に次の文字は使えません: /"));
    const QByteArray from = joinPathBytes(pathBytes_, parts.payload);
    const QByteArray newName = QFile::encodeName(trimmed);
    const QByteArray to = joinPathBytes(pathBytes_, newName);
    // An unchanged name, after trimming and encoding, returns a fresh item without touching the
    // disk.
    if (newName == parts.payload)
        return MakeItem(parts.kind, newName);
    // lstat also finds a dangling symbolic link of that name.
    struct stat st;
    // rename(2) would silently replace an existing file or empty folder of that name.
    if (::lstat(to.constData(), &st) == 0)
        return fail(
            QStringLiteral("「%1」という名前は既に使われています。別の名前を指定してください。")
                .arg(trimmed));
    if (::rename(from.constData(), to.constData()) != 0)
        return fail(QStringLiteral("名前を変更できません: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return MakeItem(parts.kind, newName);
}

std::shared_ptr<ShellFolder> FileSystemShellFolder::bindChild(const ITEMIDLIST* child) {
    const ItemParts parts = SplitItem(child);
    // Only directory items bind. stat follows links and is checked at bind time, so a directory
    // that has vanished gives nullptr.
    if (parts.kind != ShellNamespace::KindDirectory)
        return nullptr;
    const QByteArray full = joinPathBytes(pathBytes_, parts.payload);
    struct stat st;
    if (::stat(full.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    return std::make_shared<FileSystemShellFolder>(ns_, QFile::decodeName(full));
}

int FileSystemShellFolder::CompareIDs(const ITEMIDLIST* a, const ITEMIDLIST* b) {
    // Sorting a large folder compares one-item lists: read them in place.
    if (a && b && IdListCount(a) == 1 && IdListCount(b) == 1) {
        const std::string_view da = IdListItemData(a), db = IdListItemData(b);
        if (da.empty() || db.empty())
            return NamespaceFolder::CompareIDs(a, b);
        const bool dirA = da[0] == ShellNamespace::KindDirectory;
        const bool dirB = db[0] == ShellNamespace::KindDirectory;
        if (dirA != dirB)
            return dirA ? -1 : 1;
        const std::string_view na = da.substr(1), nb = db.substr(1);
        if (na == nb)
            return 0;
        const int r = CompareNames(QString::fromUtf8(na.data(), static_cast<qsizetype>(na.size())),
                                   QString::fromUtf8(nb.data(), static_cast<qsizetype>(nb.size())));
        return r != 0 ? r : sign(na.compare(nb));
    }
    return NamespaceFolder::CompareIDs(a, b);
}

int FileSystemShellFolder::compareChildren(const ITEMIDLIST* a, const ITEMIDLIST* b) {
    const ItemParts pa = SplitItem(a), pb = SplitItem(b);
    const bool da = pa.kind == ShellNamespace::KindDirectory;
    const bool db = pb.kind == ShellNamespace::KindDirectory;
    // The same order as the fast path in CompareIDs: directories first, then CompareNames, then
    // raw bytes.
    if (da != db)
        return da ? -1 : 1;
    if (pa.payload == pb.payload)
        return 0;
    const int r = CompareNames(QFile::decodeName(pa.payload), QFile::decodeName(pb.payload));
    return r != 0 ? r : sign(pa.payload.compare(pb.payload));
}

std::uint32_t FileSystemShellFolder::childAttributes(const ITEMIDLIST* child, std::uint32_t mask) {
    const ItemParts parts = SplitItem(child);
    if (parts.kind != ShellNamespace::KindDirectory && parts.kind != ShellNamespace::KindFile)
        return 0;
    // Only what is asked for is looked up on disk: filling a large folder asks for one bit.
    std::uint32_t attrs = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANLINK | SFGAO_HASPROPSHEET;
    if (parts.kind == ShellNamespace::KindDirectory)
        attrs |= SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR | SFGAO_DROPTARGET;
    if (parts.payload.startsWith('.'))
        attrs |= SFGAO_HIDDEN;
    const QByteArray full = joinPathBytes(pathBytes_, parts.payload);
    if (mask & SFGAO_LINK) {
        struct stat lst;
        if (::lstat(full.constData(), &lst) == 0 && S_ISLNK(lst.st_mode))
            attrs |= SFGAO_LINK;
    }
    if ((mask & SFGAO_READONLY) && ::access(full.constData(), W_OK) != 0)
        attrs |= SFGAO_READONLY;
    // Moving, renaming and deleting depend on write access to the containing folder, not to the
    // item.
    if ((mask & (SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE)) &&
        ::access(pathBytes_.constData(), W_OK) == 0)
        attrs |= SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
    return attrs & mask;
}

std::optional<QString> FileSystemShellFolder::childName(const ITEMIDLIST* child, unsigned flags) {
    const ItemParts parts = SplitItem(child);
    if (parts.kind != ShellNamespace::KindDirectory && parts.kind != ShellNamespace::KindFile)
        return std::nullopt;
    if (flags & SHGDN_FORPARSING)
        return childPath(child);
    return QFile::decodeName(parts.payload);
}

std::optional<ShellFindData> FileSystemShellFolder::childFindData(const ITEMIDLIST* child) {
    const QByteArray full = joinPathBytes(pathBytes_, SplitItem(child).payload);
    struct stat st;
    // stat follows links. For a link that cannot be resolved, lstat describes the link itself.
    if (::stat(full.constData(), &st) != 0 && ::lstat(full.constData(), &st) != 0)
        return std::nullopt;
    ShellFindData data;
    // Directories report size 0.
    data.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
    // Converts to milliseconds: tv_sec 10 with tv_nsec 250000000 gives 10250.
    data.lastWrite = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(st.st_mtim.tv_sec) * 1000 +
                                                    st.st_mtim.tv_nsec / 1000000);
    return data;
}

QString FileSystemShellFolder::childPath(const ITEMIDLIST* child) {
    return joinPath(path_, QFile::decodeName(SplitItem(child).payload));
}

} // namespace rowquill
