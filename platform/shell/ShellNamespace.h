#pragma once

// ShellNamespace: the namespace as a whole: special folders, binding a list to its folder, names,
// icons and attributes of items.
#include "platform/shell/ShellFolder.h"

#include <QString>

#include <memory>
#include <vector>

namespace rowquill {

// Special folders SpecialFolderLocation knows.
enum : int {
    CSIDL_DESKTOP = 0x0000,
    CSIDL_SENDTO = 0x0009,
    CSIDL_DRIVES = 0x0011,
};

// Flags of GetSysIconIndex and the type name lookup.
enum : unsigned {
    SHGFI_SMALLICON = 0x1,
    SHGFI_OPENICON = 0x2,
    SHGFI_PIDL = 0x8,
    SHGFI_SELECTED = 0x10000,
    SHGFI_ICON = 0x100,
    SHGFI_TYPENAME = 0x400,
    SHGFI_SYSICONINDEX = 0x4000,
};

// Where the namespace's places are on disk.
struct ShellLocations {
    struct Volume {
        QString root; // mount point, without trailing "/" except for "/" itself
        QString name; // shown name; empty shows the root's last part
    };
    QString desktop;                  // the desktop's parsing name
    QString home;                     // shown first on the desktop
    std::vector<QString> userFolders; // shown after the home folder, in this order
    std::vector<Volume> volumes;      // "Computer"'s children
    QString sendTo;                   // the send-to folder of the context menu

    // The user's own places: QStandardPaths folders, mounted volumes (QStorageInfo).
    static ShellLocations standard();
};

// The shell namespace: a desktop root holding the home folder, the user folders and
// "コンピューター" with the mounted volumes, then the file system below each of them.
class ShellNamespace {
public:
    explicit ShellNamespace(ShellLocations locations);
    ~ShellNamespace();
    ShellNamespace(const ShellNamespace&) = delete;
    ShellNamespace& operator=(const ShellNamespace&) = delete;

    // The process's namespace over the user's own places, made on first use.
    static ShellNamespace& standard();

    const ShellLocations& locations() const { return locations_; }
    std::shared_ptr<ShellFolder> DesktopFolder() const { return desktop_; }

    // The absolute list of a special folder; nullptr for one we do not know or that is missing.
    IdListPtr SpecialFolderLocation(int csidl) const;
    // The absolute list of an existing file-system path (through "コンピューター" and the volume
    // holding it) or of a virtual folder's parsing name; nullptr when it names nothing.
    IdListPtr ParseDisplayName(const QString& path) const;
    // The folder of an absolute list (the desktop for the empty list); nullptr when the list
    // names no folder.
    std::shared_ptr<ShellFolder> BindToObject(const ITEMIDLIST* absolute) const;
    // The folder that holds the last item of an absolute list (the desktop for one item).
    std::shared_ptr<ShellFolder> ParentFolderOf(const ITEMIDLIST* absolute) const;

    // Index in ShellIconList of the item's icon (SHGFI_OPENICON for the open one).
    int IconIndexOf(const ITEMIDLIST* absolute, unsigned flags) const;
    // The item's type text ("ファイル フォルダー", a MIME type's comment...).
    QString TypeNameOf(const ITEMIDLIST* absolute) const;

    // Item data kinds, the first byte of each item's data.
    enum ItemKind : char {
        KindHome = 'h',
        KindUserFolder = 'u',
        KindComputer = 'c',
        KindVolume = 'v',
        KindDirectory = 'd',
        KindFile = 'f',
    };

private:
    ShellLocations locations_;
    std::shared_ptr<ShellFolder> desktop_;
};

// The unit's free functions over any folder.

// The folder's display name of `item` with `flags`; false (and empty text) when it gives none.
bool GetItemName(ShellFolder* folder, const ITEMIDLIST* item, unsigned flags, QString& text);
// The icon index of an absolute list in the namespace's icon list.
int GetSysIconIndex(const ShellNamespace& ns, const ITEMIDLIST* absolute, unsigned flags);
// The folder's order of two items, reduced to -1, 0 or 1; -1 when there is no folder.
int CompareItems(ShellFolder* folder, const ITEMIDLIST* a, const ITEMIDLIST* b);

} // namespace rowquill
