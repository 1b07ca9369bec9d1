#pragma once

// ShellContextMenu: the namespace's context menu with its standard verbs (open, copy, paste, delete
// to the trash, rename, create link, properties, send to).
#include "platform/shell/ShellFolder.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QMenu;
class QWidget;

namespace rowquill {

class ShellNamespace;
struct ShellServices;

// Offsets of the standard commands from the menu's first command identifier.
enum : int {
    CMDOFS_OPEN = 0,
    CMDOFS_LINK = 16,
    CMDOFS_DELETE = 17,
    CMDOFS_RENAME = 18,
    CMDOFS_PROPERTIES = 19,
    CMDOFS_COPY = 25,
    CMDOFS_PASTE = 26,
};

// The context menu of some items of one folder: the standard verbs with their Japanese
// captions, each acting on the items for real (open, send to, copy, paste, create link, delete
// to the trash, rename, properties).
class ShellContextMenu {
public:
    ShellContextMenu(const ShellNamespace& ns, std::shared_ptr<ShellFolder> folder,
                     std::vector<IdListPtr> items, ShellServices& services);

    // Adds the verbs to `menu`, each action's data being `firstId` + its offset (identifiers
    // past `lastId` are left out). The "送る(&N)" submenu holds one disabled placeholder.
    bool QueryContextMenu(QMenu& menu, int firstId, int lastId);
    // Runs the command at `offset` with `owner` as the window of its questions; false when it
    // failed or is not one of the verbs.
    bool InvokeCommand(QWidget* owner, int offset);

    // The file-system paths of the items (empty texts for virtual ones).
    QStringList paths() const;

private:
    bool open();
    bool copy();
    bool paste(QWidget* owner);
    bool createLink();
    bool moveToTrash(QWidget* owner);
    bool rename(QWidget* owner);
    bool properties(QWidget* owner);
    std::uint32_t commonAttributes() const;
    // The folder a paste goes into: the one item when it is a folder (or a link to one).
    QString pasteTarget() const;

    const ShellNamespace& ns_;
    std::shared_ptr<ShellFolder> folder_;
    std::vector<IdListPtr> items_;
    ShellServices& services_;
};

// Copies `source` (a file or a whole folder) into the folder `targetFolder`, choosing a free
// name "name (2)", "name (3)"... when the name is taken. False when anything failed.
bool CopyIntoFolder(const QString& source, const QString& targetFolder);

} // namespace rowquill
