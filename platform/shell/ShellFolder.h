#pragma once

// ShellFolder: the interface of one folder of the shell namespace (its items, their names,
// attributes and paths).
#include "platform/shell/ItemIdList.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rowquill {

// What EnumObjects lists.
enum : unsigned {
    SHCONTF_FOLDERS = 0x20,
    SHCONTF_NONFOLDERS = 0x40,
    SHCONTF_INCLUDEHIDDEN = 0x80,
};

// Which name GetDisplayNameOf gives.
enum : unsigned {
    SHGDN_NORMAL = 0x0,        // the name shown anywhere
    SHGDN_INFOLDER = 0x1,      // the name shown inside its folder
    SHGDN_FORPARSING = 0x8000, // the full path (or a virtual folder's own parsing name)
};

// Item attributes (GetAttributesOf).
enum : std::uint32_t {
    SFGAO_CANCOPY = 0x1,
    SFGAO_CANMOVE = 0x2,
    SFGAO_CANLINK = 0x4,
    SFGAO_CANRENAME = 0x10,
    SFGAO_CANDELETE = 0x20,
    SFGAO_HASPROPSHEET = 0x40,
    SFGAO_DROPTARGET = 0x100,
    SFGAO_LINK = 0x10000,
    SFGAO_SHARE = 0x20000,
    SFGAO_READONLY = 0x40000,
    SFGAO_HIDDEN = 0x80000,
    SFGAO_FILESYSANCESTOR = 0x10000000,
    SFGAO_FOLDER = 0x20000000,
    SFGAO_FILESYSTEM = 0x40000000,
    SFGAO_HASSUBFOLDER = 0x80000000,
};

// The file data of a file-system item.
struct ShellFindData {
    std::int64_t size = 0;
    QDateTime lastWrite;
};

// One folder of the namespace. Items passed in and out are one-item lists relative to this
// folder (CompareIDs also takes longer relative lists); lists handed out belong to the caller.
class ShellFolder {
public:
    virtual ~ShellFolder() = default;

    // The children of the kinds `flags` asks for; nothing when the folder cannot be read.
    virtual std::optional<std::vector<IdListPtr>> EnumObjects(unsigned flags) = 0;
    // The folder named by a list relative to this one; nullptr when it is no folder or is gone.
    virtual std::shared_ptr<ShellFolder> BindToObject(const ITEMIDLIST* relative) = 0;
    // The folder's order: negative, zero (same item) or positive.
    virtual int CompareIDs(const ITEMIDLIST* a, const ITEMIDLIST* b) = 0;
    // The item's attributes among those of `mask`.
    virtual std::uint32_t GetAttributesOf(const ITEMIDLIST* item, std::uint32_t mask) = 0;
    // The item's name of the kind `flags` asks for; nothing when the item is not one of ours.
    virtual std::optional<QString> GetDisplayNameOf(const ITEMIDLIST* item, unsigned flags) = 0;
    // Renames the item; the new item, or nullptr with a message for the user in `error`.
    virtual IdListPtr SetNameOf(const ITEMIDLIST* item, const QString& name, QString* error) = 0;
    // The file data of a file-system item; nothing for other items.
    virtual std::optional<ShellFindData> FindData(const ITEMIDLIST* item) = 0;
    // The file-system path of the item (the folder itself for an empty list); empty for items
    // without one.
    virtual QString PathOf(const ITEMIDLIST* item) = 0;
};

} // namespace rowquill
