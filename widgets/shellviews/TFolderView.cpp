// TFolderView (unit ShView): the folder tree from the desktop down.
#include "widgets/shellviews/TFolderView.h"

#include "platform/desktop/DialogHost.h"
#include "platform/shell/ShellIconList.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ShellServices.h"
#include "widgets/shellviews/ShellNameDelegate.h"
#include "widgets/shellviews/TComboView.h"
#include "widgets/shellviews/TContextMenuEx.h"
#include "widgets/shellviews/TDropSourceEx.h"
#include "widgets/shellviews/TFileView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

namespace rowquill {

// The node takes ownership of `item`, its one-item list relative to the parent node's folder;
// owner_ is the tree told when the node is deleted.
TFolderNode::TFolderNode(TFolderView* owner, ITEMIDLIST* item) : Data(item), owner_(owner) {}

// Before the item goes, the owning tree drops its watches and its CurrentNode/PreviousNode
// pointers to it, so neither is left pointing at a freed node.
TFolderNode::~TFolderNode() {
    if (owner_)
        owner_->NodeDeleted(this);
}

// Renames typed in the delegate's editor reach labelEdited, expanding a node fills it on first
// use, a change of current item tells the linked views, and a change on disk in a watched
// directory refreshes that directory's node.
TFolderView::TFolderView(QWidget* parent) : QTreeWidget(parent) {
    resize(200, 200);
    setHeaderHidden(true);
    setColumnCount(1);
    setSortingEnabled(false);
    setRootIsDecorated(false); // ShowRoot False
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    delegate_ = new ShellNameDelegate(this);
    delegate_->onEdited = [this](const QModelIndex& index, const QString& text) {
        labelEdited(index, text);
    };
    setItemDelegate(delegate_);
    // Sets the edit triggers, so F2 or a click on the already selected node starts a rename.
    SetReadOnly(false);
    connect(this, &QTreeWidget::itemExpanded, this, &TFolderView::nodeExpanded);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { selectionChanged(current); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &TFolderView::folderChanged);
}

TFolderView::~TFolderView() {
    // Nodes are deleted while the tree is whole, so each deletion reaches NodeDeleted.
    Updating = true;
    // With Updating set, the current-item changes that clear() causes stop in selectionChanged, so
    // no view is sent a folder while the tree is being destroyed.
    clear();
}

// Falls back to the standard namespace when none was set, so the tree works without setNamespace.
ShellNamespace& TFolderView::Namespace() const {
    return ns_ ? *ns_ : ShellNamespace::standard();
}

ShellServices& TFolderView::Services() const {
    return services_ ? *services_ : ShellServices::standard();
}

// Keeps the link two-way. A previously linked file view loses its back link, and the new one
// points back at this tree; passing null only unlinks.
void TFolderView::SetFileView(TFileView* view) {
    if (fileView_ && fileView_ != view)
        fileView_->LinkedTree = nullptr;
    fileView_ = view;
    if (view)
        view->LinkedTree = this;
}

// A context menu makes a right press select the node under it. Clearing the menu leaves
// RightClickSelect as it was.
void TFolderView::SetContextMenu(TContextMenuEx* menu) {
    contextMenu_ = menu;
    if (menu)
        RightClickSelect = true;
}

void TFolderView::SetDropSource(TDropSourceEx* source) {
    dropSource_ = source;
    if (source)
        RightClickSelect = true;
    // Qt starts drags only while a drop source is set.
    setDragEnabled(source != nullptr);
}

void TFolderView::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    setEditTriggers(readOnly
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void TFolderView::Loaded() {
    if (contextMenu_)
        RightClickSelect = true;
    BuildRoot();
}

// A node counts as having children when it has child items or still shows the expand mark of a
// folder not yet read.
bool TFolderView::HasChildrenMark(const QTreeWidgetItem* node) {
    return node && (node->childCount() > 0 ||
                    node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

// Walks from the node up to the root, then joins each node's one-item list from the root down. For
// example, grandchild B under child A under desktop D gives chain [B, A, D], joined as D+A+B.
IdListPtr TFolderView::NodeIdList(QTreeWidgetItem* node) const {
    if (!node)
        return nullptr;
    std::vector<const ITEMIDLIST*> chain;
    for (QTreeWidgetItem* n = node; n; n = n->parent())
        chain.push_back(asNode(n)->Data.get());
    IdListPtr list(IdListAlloc(2));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        list.reset(IdListConcatFree(list.release(), IdListClone(*it)));
    return list;
}

// The root, which has no parent, is the desktop folder itself. Other nodes bind their absolute
// list through the namespace, and callers check the result for null.
std::shared_ptr<ShellFolder> TFolderView::NodeFolder(QTreeWidgetItem* node) const {
    if (!node)
        return nullptr;
    if (!node->parent())
        return Namespace().DesktopFolder();
    IdListPtr list = NodeIdList(node);
    return Namespace().BindToObject(list.get());
}

// Returns the folder a node's own item is relative to. It is null for the root, which is why
// rename, drag and the context menu all skip the root.
std::shared_ptr<ShellFolder> TFolderView::ParentFolder(QTreeWidgetItem* node) const {
    if (!node || !node->parent())
        return nullptr;
    return NodeFolder(node->parent());
}

// Both system icon indices are kept on the item under custom roles, beside an icon built from the
// pair; `selected` is the open-folder index.
void TFolderView::setIcons(QTreeWidgetItem* node, int image, int selected) {
    node->setData(0, ImageIndexRole, image);
    node->setData(0, SelectedIndexRole, selected);
    node->setIcon(0, ShellIconList::instance().pairIcon(image, selected));
}

// Both indices come from the node's absolute list: the small icon and the small open icon.
void TFolderView::SetNodeIcons(QTreeWidgetItem* node) {
    if (!node)
        return;
    IdListPtr list = NodeIdList(node);
    const int image =
        GetSysIconIndex(Namespace(), list.get(), SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    const int selected = GetSysIconIndex(Namespace(), list.get(),
                                         SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);
    setIcons(node, image, selected);
}

// Replaces the whole tree with one desktop root, selects it, reads its subfolders and tells the
// views once. Nothing happens during another update.
void TFolderView::BuildRoot() {
    if (Updating)
        return;
    IdListPtr desktop = Namespace().SpecialFolderLocation(CSIDL_DESKTOP);
    QString name;
    if (!desktop ||
        !GetItemName(Namespace().DesktopFolder().get(), desktop.get(), SHGDN_INFOLDER, name)) {
        // The desktop has no in-folder name of its own in our namespace: it is the desktop.
        if (!desktop)
            return;
        name = QStringLiteral("デスクトップ");
    }
    // The tree is cleared under Updating so that no deletion notifies the views. The two node
    // pointers are reset because their items are gone.
    setUpdatesEnabled(false);
    Updating = true;
    clear();
    CurrentNode = PreviousNode = nullptr;
    Updating = false;
    // The root takes ownership of the desktop list, which becomes the first part of every
    // NodeIdList.
    auto* root = new TFolderNode(this, desktop.release());
    root->setText(0, name);
    root->setFlags(root->flags() & ~Qt::ItemIsEditable); // the root cannot be renamed
    // The mark lets the root expand before it has been read.
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    addTopLevelItem(root);
    SetNodeIcons(root);
    Updating = true; // selecting the root notifies the views once, below
    setCurrentItem(root);
    CurrentNode = root;
    Updating = false;
    // FillNode runs with Updating false, or it would do nothing. It marks the root Filled, so the
    // expansion that follows does not read it again.
    FillNode(root);
    root->setExpanded(true);
    setUpdatesEnabled(true);
    // This is the one notification the comment above announces, sent for the root.
    NotifyViews(currentItem());
}

// Enumerates subfolders, including hidden ones, sorts them with the folder's own compare, builds
// named and iconed children, adds them in one call and starts watching the folder. It is a no-op
// while Updating, so calls made during another fill or rebuild do nothing.
void TFolderView::FillNode(QTreeWidgetItem* item) {
    auto* node = asNode(item);
    if (Updating || !node || !node->Data)
        return;
    std::shared_ptr<ShellFolder> folder = NodeFolder(node);
    auto items =
        folder ? folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN) : std::nullopt;
    if (!items) {
        // Unreadable now; the node keeps its mark so a later expansion tries again.
        Updating = true;
        // Puts the current item back on CurrentNode, under Updating so no view is told.
        setCurrentItem(CurrentNode);
        Updating = false;
        return;
    }
    // The wait cursor and disabled painting last for the whole fill and are both restored at the
    // end of this path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    Updating = true;
    std::sort(items->begin(), items->end(), [&](const IdListPtr& a, const IdListPtr& b) {
        return CompareItems(folder.get(), a.get(), b.get()) < 0;
    });
    IdListPtr parentList = NodeIdList(node);
    QList<QTreeWidgetItem*> children;
    children.reserve(static_cast<qsizetype>(items->size()));
    for (IdListPtr& item : *items) {
        QString text;
        GetItemName(folder.get(), item.get(), SHGDN_INFOLDER, text);
        // Only children reported as having subfolders get an expand mark.
        const bool hasSub = folder->GetAttributesOf(item.get(), SFGAO_HASSUBFOLDER) != 0;
        // The absolute list serves only the icon lookups; the relative item is released into the
        // node.
        IdListPtr absolute(IdListConcat(parentList.get(), item.get()));
        auto* child = new TFolderNode(this, item.release());
        child->setText(0, text);
        child->setFlags(child->flags() | Qt::ItemIsEditable);
        child->setChildIndicatorPolicy(hasSub ? QTreeWidgetItem::ShowIndicator
                                              : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        setIcons(child,
                 GetSysIconIndex(Namespace(), absolute.get(), SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
                 GetSysIconIndex(Namespace(), absolute.get(),
                                 SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON));
        children.push_back(child);
    }
    node->addChildren(children);
    node->Filled = true;
    // An empty folder loses its mark so it no longer looks expandable, and Filled stops
    // nodeExpanded from reading it again.
    if (children.isEmpty())
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    watch(node);
    Updating = false;
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Reads a node only the first time it expands while still childless and marked.
void TFolderView::nodeExpanded(QTreeWidgetItem* node) {
    if (node && !asNode(node)->Filled && node->childCount() == 0 && HasChildrenMark(node))
        FillNode(node);
}

// Changes made under Updating are ignored; every other change shifts CurrentNode into PreviousNode
// and tells the views.
void TFolderView::selectionChanged(QTreeWidgetItem* current) {
    if (Updating)
        return;
    PreviousNode = CurrentNode;
    CurrentNode = current;
    NotifyViews(current);
}

// The file view and the combo view receive the same absolute list of the node.
void TFolderView::NotifyViews(QTreeWidgetItem* node) {
    if (!node || Updating)
        return;
    IdListPtr list = NodeIdList(node);
    if (fileView_)
        fileView_->ShowFolder(list.get());
    if (ComboView)
        ComboView->ShowIdList(list.get());
}

// Reads the node if it is still unread, expands it, then searches its children linearly for one
// whose item CompareItems calls equal to `item`. While Updating, FillNode does nothing, so only
// existing children are searched.
QTreeWidgetItem* TFolderView::FindChild(QTreeWidgetItem* node, const ITEMIDLIST* item) {
    if (!node || !asNode(node)->Data || !item)
        return nullptr;
    std::shared_ptr<ShellFolder> folder = NodeFolder(node);
    if (!asNode(node)->Filled && node->childCount() == 0)
        FillNode(node);
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        if (CompareItems(folder.get(), asNode(child)->Data.get(), item) == 0)
            return child;
    }
    return nullptr;
}

// Descends from the root one item at a time and yields null at the first item with no matching
// child. An empty list yields the root. For example, A/B finds child A of the root, then child B
// of A, and returns B.
QTreeWidgetItem* TFolderView::FindIdList(const ITEMIDLIST* list) {
    QTreeWidgetItem* node = topLevelItem(0);
    if (!node || !list)
        return nullptr;
    node->setExpanded(true);
    for (const ITEMIDLIST* p = IdListCount(list) ? list : nullptr; p && node; p = IdListNext(p)) {
        IdListPtr item(IdListCopyFirst(p));
        node = FindChild(node, item.get());
    }
    return node;
}

// setCurrentItem reaches selectionChanged and so the views. A null node instead clears the
// selection and moves CurrentNode into PreviousNode.
void TFolderView::select(QTreeWidgetItem* node) {
    setCurrentItem(node);
    if (!node) {
        // Nothing found: nothing stays selected.
        clearSelection();
        setCurrentItem(nullptr);
        if (CurrentNode) {
            PreviousNode = CurrentNode;
            CurrentNode = nullptr;
        }
    } else {
        scrollToItem(node);
    }
}

void TFolderView::SelectPath(const QString& path) {
    // The path is cut to 260 characters before parsing. When it does not parse, the selection
    // stays as it is.
    IdListPtr list = Namespace().ParseDisplayName(path.left(260));
    if (!list)
        return;
    select(FindIdList(list.get()));
}

// Returns an empty string when nothing is selected; otherwise the for-parsing name of the node's
// absolute list, taken from the desktop.
QString TFolderView::GetSelectedPath() const {
    QTreeWidgetItem* node = currentItem();
    if (!node || !node->isSelected())
        return {};
    IdListPtr list = NodeIdList(node);
    QString path;
    GetItemName(Namespace().DesktopFolder().get(), list.get(), SHGDN_FORPARSING, path);
    return path;
}

// Searches only below the current node.
void TFolderView::SelectChild(const ITEMIDLIST* item) {
    setUpdatesEnabled(false);
    select(FindChild(currentItem(), item));
    setUpdatesEnabled(true);
}

void TFolderView::SelectIdList(const ITEMIDLIST* list) {
    // Painting stays off while FindIdList expands each node along the path.
    setUpdatesEnabled(false);
    select(FindIdList(list));
    setUpdatesEnabled(true);
}

// Only the current, non-root node can be renamed, through its parent folder. On success the
// returned item replaces Data, the node is renamed and watched again, and the views are told. On
// failure the node's existing name is shown again and the error is reported.
void TFolderView::labelEdited(const QModelIndex& index, const QString& text) {
    QTreeWidgetItem* node = itemFromIndex(index);
    if (!node || node != currentItem() || !asNode(node)->Data || !node->parent())
        return;
    std::shared_ptr<ShellFolder> folder = ParentFolder(node);
    if (!folder)
        return;
    QString error;
    IdListPtr renamed = folder->SetNameOf(asNode(node)->Data.get(), text.left(260), &error);
    QString name;
    if (renamed) {
        asNode(node)->Data = std::move(renamed);
        GetItemName(folder.get(), asNode(node)->Data.get(), SHGDN_NORMAL, name);
        node->setText(0, name);
        // The old path is gone from the watched folders; the new one is watched when filled.
        if (asNode(node)->Filled)
            watch(node);
        if (ComboView) {
            IdListPtr list = NodeIdList(node);
            ComboView->ShowIdList(list.get());
        }
        if (fileView_)
            NotifyViews(node);
        return;
    }
    // Data is unchanged here, so the text reverts to the item's current name.
    GetItemName(folder.get(), asNode(node)->Data.get(), SHGDN_NORMAL, name);
    node->setText(0, name);
    if (DialogHost* dialogs = Services().dialogs)
        dialogs->information(this, error);
}

// Follows a rename made elsewhere of a child of the current node. The child gets the new name and
// the first item of `newItem`; if no such child is found, nothing changes.
void TFolderView::RenameChild(const ITEMIDLIST* oldItem, const ITEMIDLIST* newItem) {
    QTreeWidgetItem* selected = currentItem();
    QTreeWidgetItem* child = FindChild(selected, oldItem);
    if (!child)
        return;
    std::shared_ptr<ShellFolder> folder = NodeFolder(selected);
    QString name;
    GetItemName(folder.get(), newItem, SHGDN_NORMAL, name);
    child->setText(0, name);
    asNode(child)->Data.reset(IdListCopyFirst(newItem));
    if (ComboView) {
        IdListPtr list = NodeIdList(selected);
        ComboView->ShowIdList(list.get());
    }
}

// Drops every watch held for the node and clears any pointer to it, then frees its Data before
// OnDeleting runs, so the hook sees the node without its item.
void TFolderView::NodeDeleted(QTreeWidgetItem* item) {
    auto* node = asNode(item);
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (it.value() == node) {
            watcher_.removePath(it.key());
            // erase() returns the next iterator, so the loop does not advance past an erased
            // entry.
            it = watched_.erase(it);
        } else {
            ++it;
        }
    }
    if (CurrentNode == item)
        CurrentNode = nullptr;
    if (PreviousNode == item)
        PreviousNode = nullptr;
    node->Data.reset();
    if (OnDeleting)
        OnDeleting(this, item);
}

// --- mouse and keyboard ---------------------------------------------------------------------

void TFolderView::mousePressEvent(QMouseEvent* event) {
    // With RightClickSelect off, a right press never reaches the base class, so neither selection
    // nor current item moves.
    if (event->button() == Qt::RightButton && !RightClickSelect) {
        event->accept(); // the right button leaves the selection where it is
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TFolderView::startDrag(Qt::DropActions) {
    // Qt decided a drag begins; the drag source runs it with the selected node's item.
    QTreeWidgetItem* node = currentItem();
    // Only a selected, non-root node is dragged, as one item relative to its parent folder.
    if (dropSource_ && node && node->isSelected() && node->parent())
        dropSource_->StartDrag(this, ParentFolder(node), 1, asNode(node)->Data.get());
}

void TFolderView::mouseReleaseEvent(QMouseEvent* event) {
    // The base class handles the release first, so a selection made by the right press is already
    // in place when the menu opens at the cursor.
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        popupContextMenu(event->globalPosition().toPoint());
}

void TFolderView::contextMenuEvent(QContextMenuEvent* event) {
    // The mouse's menu comes with the button's release; the keyboard's comes here.
    if (event->reason() == QContextMenuEvent::Keyboard && currentItem())
        popupContextMenu(viewport()->mapToGlobal(visualItemRect(currentItem()).center()));
    // The event is accepted in every case, so it is not passed on to the parent widget.
    event->accept();
}

void TFolderView::popupContextMenu(const QPoint& globalPos) {
    QTreeWidgetItem* node = currentItem();
    // Applies the same rule as dragging: a menu only for the selected non-root node, with its
    // parent folder and one item.
    if (!contextMenu_ || !node || !node->isSelected() || !node->parent())
        return;
    contextMenu_->Popup(this, ParentFolder(node), asNode(node)->Data.get(), 1, globalPos);
}

// --- following the disk ---------------------------------------------------------------------

void TFolderView::watch(QTreeWidgetItem* item) {
    // Keeps at most one path per node. Earlier watches go first, since a rename can change the
    // path.
    auto* node = asNode(item);
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (it.value() == node) {
            watcher_.removePath(it.key());
            it = watched_.erase(it);
        } else {
            ++it;
        }
    }
    std::shared_ptr<ShellFolder> folder = NodeFolder(node);
    const QString path = folder ? folder->PathOf(nullptr) : QString();
    // A folder with no file-system path is not watched. A path another node already watches stays
    // with that node.
    if (path.isEmpty() || watched_.contains(path))
        return;
    if (watcher_.addPath(path))
        watched_.insert(path, node);
}

// Only paths in watched_ map to a node, and a change is ignored while Updating.
void TFolderView::folderChanged(const QString& path) {
    TFolderNode* node = watched_.value(path);
    if (node && !Updating)
        refreshNode(node);
}

// Brings the children in line with a fresh enumeration. Vanished children are removed from the end
// so indices stay valid, and new ones are inserted at sorted positions. For example, children [A,
// C] against disk [A, B, D] remove C, insert B after A, and then insert D at the end.
void TFolderView::refreshNode(TFolderNode* node) {
    std::shared_ptr<ShellFolder> folder = NodeFolder(node);
    auto items =
        folder ? folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN) : std::nullopt;
    if (!items)
        return; // the folder itself went; its parent's change removes its node
    // Children gone from disk go; a selection inside them moves up to this node.
    for (int i = node->childCount() - 1; i >= 0; --i) {
        auto* child = asNode(node->child(i));
        const bool present = std::any_of(items->begin(), items->end(), [&](const IdListPtr& it) {
            return IdListEqual(it.get(), child->Data.get());
        });
        if (present)
            continue;
        // If the current item is the removed child or lies below it, the selection moves to this
        // node, which notifies the views.
        for (QTreeWidgetItem* n = currentItem(); n; n = n->parent())
            if (n == child) {
                setCurrentItem(node);
                break;
            }
        // Deleting the taken child runs the TFolderNode destructor, which calls NodeDeleted.
        delete node->takeChild(i);
    }
    // New children join in the folder's order.
    IdListPtr parentList = NodeIdList(node);
    for (IdListPtr& item : *items) {
        bool known = false;
        for (int i = 0; i < node->childCount() && !known; ++i)
            known = IdListEqual(asNode(node->child(i))->Data.get(), item.get());
        if (known)
            continue;
        // Insertion goes before the first child not less than the new item. This relies on
        // children being kept in CompareItems order.
        int at = 0;
        while (at < node->childCount() &&
               CompareItems(folder.get(), asNode(node->child(at))->Data.get(), item.get()) < 0)
            ++at;
        QString text;
        GetItemName(folder.get(), item.get(), SHGDN_INFOLDER, text);
        IdListPtr absolute(IdListConcat(parentList.get(), item.get()));
        auto* child = new TFolderNode(this, item.release());
        child->setText(0, text);
        child->setFlags(child->flags() | Qt::ItemIsEditable);
        // A new child always gets a mark; its first expansion finds out whether it has subfolders.
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        node->insertChild(at, child);
        SetNodeIcons(child);
    }
    // A folder that has become empty loses its expand mark.
    if (node->childCount() == 0)
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

TFileView* TFolderView::FileView() const {
    return fileView_;
}

TContextMenuEx* TFolderView::ContextMenu() const {
    return contextMenu_;
}

TDropSourceEx* TFolderView::DropSource() const {
    return dropSource_;
}

} // namespace rowquill
