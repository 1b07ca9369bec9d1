#pragma once

// TContextMenuEx (unit DRPCOMEX): pops up the context menu of some items of a folder and runs the
// command picked.
#include "platform/shell/ShellFolder.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace rowquill {

class ShellNamespace;
struct ShellServices;

// Pops up the context menu of some items of a folder, runs the command the user picks, and
// fills the menu's "送る(&N)" submenu from the namespace's send-to folder.
class TContextMenuEx : public QObject {
    Q_OBJECT
public:
    explicit TContextMenuEx(QObject* owner = nullptr);

    // Kept for the form; no operation reads it.
    QStringList CMFileName;

    // Identifiers of the send-to entries: 1525 + their index, at most 100 of them.
    static constexpr int kSendToFirst = 1525;
    static constexpr int kSendToCount = 100;
    // Kinds of InvokeItemCommand.
    enum Kind { CreateLink = 0, Delete = 1, Properties = 2, Copy = 3, Paste = 4 };

    // Shows the menu of the first `count` items of the packed list `items` (children of
    // `folder`) at the screen point and runs the chosen command. True only when a command ran
    // and the send-to submenu had been filled. Nothing happens for a missing window, folder or
    // list, a count outside 1..1024, or a list shorter than `count`.
    bool Popup(QWidget* wnd, const std::shared_ptr<ShellFolder>& folder, const ITEMIDLIST* items,
               int count, const QPoint& point);
    // Runs the standard command of `kind` on one item without a menu; false when the item
    // lacks what the command needs or the command failed.
    bool InvokeItemCommand(QWidget* wnd, const std::shared_ptr<ShellFolder>& folder,
                           const ITEMIDLIST* item, const QPoint& point, int kind);
    // The 1-based position of the first enabled, non-separator entry of `menu` whose caption,
    // in the Japanese code page, first holds `text` at byte `position` (1-based); -1 for none.
    static int FindMenuItem(QMenu* menu, const QString& text, int position);
    // Puts the send-to folder's items into the menu's "送る(&N)" submenu in place of its
    // placeholder; false when the menu has no such submenu.
    bool FillSendTo(QMenu* menu);
    // Pastes into the send-to item at `index`; false when there is none or it takes no paste.
    bool SendToTarget(QWidget* wnd, int index, const QPoint& point);

    // Shows the menu and answers the chosen entry's identifier (0 when cancelled). Tests play
    // the user's choice here.
    std::function<int(QMenu&, const QPoint&)> TrackPopupMenu;

    void setNamespace(ShellNamespace* ns) { ns_ = ns; }
    void setServices(ShellServices* services) { services_ = services; }
    ShellNamespace& Namespace() const;
    ShellServices& Services() const;

private:
    // The send-to folder and its items in their order (at most 100).
    std::shared_ptr<ShellFolder> sendToFolder(std::vector<IdListPtr>& items) const;
    void reportFailure(QWidget* wnd) const;

    ShellNamespace* ns_ = nullptr;
    ShellServices* services_ = nullptr;
};

} // namespace rowquill
