// TContextMenuEx (unit DRPCOMEX): pops up the context menu of some items of a folder and runs the
// command picked.
#include "widgets/shellviews/TContextMenuEx.h"

#include "platform/desktop/DialogHost.h"
#include "platform/shell/ShellContextMenu.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ShellServices.h"
#include "platform/text/CodePage.h"

#include <QMenu>

namespace rowquill {
namespace {

// Popup refuses larger counts.
constexpr int kMaxItems = 1024;
constexpr int kCopyId = 26; // first identifier 1 + the copy command's offset 25

// Offsets of the kinds of InvokeItemCommand, and the attribute each needs.
struct KindInfo {
    int offset;
    std::uint32_t needs;
};
// Indexed by Kind, so the order must match the enum from CreateLink to Paste. Paste needs no
// attribute, because InvokeItemCommand checks its menu entry instead.
constexpr KindInfo kKinds[] = {
    {CMDOFS_LINK, SFGAO_CANLINK},
    {CMDOFS_DELETE, SFGAO_CANDELETE},
    {CMDOFS_PROPERTIES, SFGAO_HASPROPSHEET},
    {CMDOFS_COPY, SFGAO_CANCOPY},
    {CMDOFS_PASTE, 0},
};

} // namespace

TContextMenuEx::TContextMenuEx(QObject* owner) : QObject(owner) {
    TrackPopupMenu = [](QMenu& menu, const QPoint& point) {
        QAction* chosen = menu.exec(point);
        // The chosen action's data holds its identifier; a dismissed menu gives 0.
        return chosen ? chosen->data().toInt() : 0;
    };
}

ShellNamespace& TContextMenuEx::Namespace() const {
    return ns_ ? *ns_ : ShellNamespace::standard();
}

ShellServices& TContextMenuEx::Services() const {
    return services_ ? *services_ : ShellServices::standard();
}

void TContextMenuEx::reportFailure(QWidget* wnd) const {
    // The failure is shown only when a dialog host is available.
    if (DialogHost* dialogs = Services().dialogs)
        dialogs->informationWithCaption(wnd,
                                        QStringLiteral(" TContextMenuEx component version 2.04"),
                                        QStringLiteral(" InvokeCommand failed! "));
}

bool TContextMenuEx::Popup(QWidget* wnd, const std::shared_ptr<ShellFolder>& folder,
                           const ITEMIDLIST* items, int count, const QPoint& point) {
    if (!wnd || !folder || !items || count < 1 || count > kMaxItems)
        return false;
    std::vector<IdListPtr> copies = IdListUnpack(items, count);
    if (copies.empty())
        return false;
    ShellContextMenu handler(Namespace(), folder, std::move(copies), Services());
    QMenu menu(wnd);
    // Identifiers start at 1, so 0 stays free to mean that nothing was chosen.
    if (!handler.QueryContextMenu(menu, 1, 0x7FFF))
        return false;
    int sendToIndex = -1;
    // The send-to submenu is filled before the menu is shown, so its targets can be chosen.
    const bool sendToMode = FillSendTo(&menu);
    int id = TrackPopupMenu ? TrackPopupMenu(menu, point) : 0;
    // A send-to identifier is not a handler command. It is turned into the copy command and its
    // index is kept: 1527 gives index 2 and identifier 26.
    if (sendToMode && id >= kSendToFirst && id < kSendToFirst + kSendToCount) {
        sendToIndex = id - kSendToFirst;
        id = kCopyId;
    }
    bool ran = false;
    if (id != 0) {
        // Identifiers start at 1, so subtracting 1 gives the handler's command offset: 26 becomes
        // 25, the copy command.
        ran = handler.InvokeCommand(wnd, id - 1);
        if (!ran)
            reportFailure(wnd);
    }
    // This runs whenever the submenu was filled, even when no target was chosen; index -1 then
    // makes SendToTarget return false at once.
    if (sendToMode)
        SendToTarget(wnd, sendToIndex, point);
    return ran && sendToMode;
}

bool TContextMenuEx::InvokeItemCommand(QWidget* wnd, const std::shared_ptr<ShellFolder>& folder,
                                       const ITEMIDLIST* item, const QPoint&, int kind) {
    if (!wnd || !folder || !item || kind < 0 || kind > Paste)
        return false;
    const std::uint32_t attrs = folder->GetAttributesOf(item, 0x800F0177u);
    // An item with no attributes and no file path is refused.
    if (attrs == 0 && folder->PathOf(item).isEmpty())
        return false;
    const KindInfo& info = kKinds[kind];
    // Each kind except Paste needs its attribute from kKinds on the item.
    if (kind != Paste && !(attrs & info.needs))
        return false;
    std::vector<IdListPtr> one;
    // The handler gets a copy of the item's first entry only.
    one.emplace_back(IdListCopyFirst(item));
    ShellContextMenu handler(Namespace(), folder, std::move(one), Services());
    QMenu menu(wnd);
    if (!handler.QueryContextMenu(menu, 1, 0x7FFF))
        return false;
    // Paste runs only where the item's own menu offers an enabled "貼り付け(&P)".
    if (kind == Paste && FindMenuItem(&menu, QStringLiteral("(&P)"), 9) < 0)
        return false;
    // The kind's fixed offset is run directly, with no menu shown.
    if (handler.InvokeCommand(wnd, info.offset))
        return true;
    reportFailure(wnd);
    return false;
}

// Captions are compared as Shift JIS bytes, so `position` counts bytes: each of the four
// characters before "(&N)" in "送る(&N)" takes two bytes, so it starts at byte 5, and "(&P)" in
// "貼り付け(&P)" at byte 9.
int TContextMenuEx::FindMenuItem(QMenu* menu, const QString& text, int position) {
    if (!menu)
        return -1;
    std::string needle;
    // Text that cannot be converted, or converts to nothing, matches no entry.
    if (!fromUtf8(text.toStdString(), Encoding::ShiftJis, needle) || needle.empty())
        return -1;
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->isSeparator() || !action->isEnabled())
            continue;
        std::string caption;
        if (!fromUtf8(action->text().toStdString(), Encoding::ShiftJis, caption))
            continue;
        // Only a caption's first 255 bytes are searched.
        caption.resize(std::min<std::size_t>(caption.size(), 255));
        const std::size_t at = caption.find(needle);
        // Only the first occurrence counts; the result is 1-based, so row 0 gives 1.
        if (at != std::string::npos && static_cast<int>(at) + 1 == position)
            return static_cast<int>(i) + 1;
    }
    return -1;
}

std::shared_ptr<ShellFolder> TContextMenuEx::sendToFolder(std::vector<IdListPtr>& items) const {
    // `items` is emptied first, so every failure leaves it empty.
    items.clear();
    IdListPtr list = Namespace().SpecialFolderLocation(CSIDL_SENDTO);
    if (!list)
        return nullptr;
    std::shared_ptr<ShellFolder> folder = Namespace().BindToObject(list.get());
    if (!folder)
        return nullptr;
    // The targets are links to folders, which the file system counts as folders: take both.
    auto found = folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS);
    if (!found)
        return folder;
    // Targets are sorted by the folder's own compare and capped at kSendToCount, so FillSendTo and
    // SendToTarget, each enumerating again, see the same indices.
    std::sort(found->begin(), found->end(), [&](const IdListPtr& a, const IdListPtr& b) {
        return CompareItems(folder.get(), a.get(), b.get()) < 0;
    });
    for (IdListPtr& item : *found) {
        if (static_cast<int>(items.size()) == kSendToCount)
            break;
        items.push_back(std::move(item));
    }
    return folder;
}

bool TContextMenuEx::FillSendTo(QMenu* menu) {
    const int position = FindMenuItem(menu, QStringLiteral("(&N)"), 5);
    if (position < 0)
        return false;
    // The position is 1-based, so the action is at index position − 1.
    QMenu* sub = menu->actions()[position - 1]->menu();
    if (!sub)
        return false;
    std::vector<IdListPtr> items;
    std::shared_ptr<ShellFolder> folder = sendToFolder(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        QString name;
        GetItemName(folder.get(), items[i].get(), SHGDN_NORMAL, name);
        QAction* action = sub->addAction(name);
        // Each target's identifier is kSendToFirst plus its sorted index, and Popup maps it back
        // by subtracting.
        action->setData(kSendToFirst + static_cast<int>(i));
    }
    if (!sub->actions().isEmpty()) {
        // The first action, which was there before the targets were added, is the placeholder;
        // with no targets the submenu ends up empty.
        QAction* placeholder = sub->actions().constFirst();
        sub->removeAction(placeholder);
        delete placeholder;
    }
    return true;
}

bool TContextMenuEx::SendToTarget(QWidget* wnd, int index, const QPoint& point) {
    std::vector<IdListPtr> items;
    std::shared_ptr<ShellFolder> folder = sendToFolder(items);
    // The folder is enumerated again here so that the index refers to the same sorted order.
    if (!folder || index < 0 || index >= static_cast<int>(items.size()))
        return false;
    return InvokeItemCommand(wnd, folder, items[static_cast<std::size_t>(index)].get(), point,
                             Paste);
}

} // namespace rowquill
