#pragma once

// TFolderView (unit ShView): the folder tree from the desktop down.
#include "platform/shell/ShellFolder.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QPointer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace rowquill {

class ShellNamespace;
struct ShellServices;
class TFileView;
class TComboView;
class TContextMenuEx;
class TDropSourceEx;
class ShellNameDelegate;

// A node of the folder tree: owns its item, a one-item list relative to its parent's folder
// (the root holds the desktop's empty list).
class TFolderNode : public QTreeWidgetItem {
public:
    TFolderNode(class TFolderView* owner, ITEMIDLIST* item);
    ~TFolderNode() override;
    IdListPtr Data;
    bool Filled = false; // its children were read at least once

private:
    class TFolderView* owner_;
};

// A tree of the shell namespace: the desktop at its root and folders below it (hidden ones
// included) in the namespace's order, each level read when its node is first expanded. It
// selects a folder by path, answers the selected folder's path, renames folders in place, and
// drives a linked file list, folder combo, context menu and drag source.
class TFolderView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TFolderView(QWidget* parent = nullptr);
    ~TFolderView() override;

    // Roles holding a node's closed and open icon indices in ShellIconList.
    static constexpr int ImageIndexRole = Qt::UserRole + 1;
    static constexpr int SelectedIndexRole = Qt::UserRole + 2;

    // The namespace and services to use; the user's own when not set. Set before Loaded.
    void setNamespace(ShellNamespace* ns) { ns_ = ns; }
    void setServices(ShellServices* services) { services_ = services; }
    ShellNamespace& Namespace() const;
    ShellServices& Services() const;

    // --- properties ---
    TFileView* FileView() const;
    void SetFileView(TFileView* view);
    TContextMenuEx* ContextMenu() const;
    void SetContextMenu(TContextMenuEx* menu);
    TDropSourceEx* DropSource() const;
    void SetDropSource(TDropSourceEx* source);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool RightClickSelect = false;
    // Fired for every node deleted, after its item was freed.
    std::function<void(TFolderView*, QTreeWidgetItem*)> OnDeleting;

    QPointer<TComboView> ComboView; // back link, set by the combo
    bool Updating = false;
    QTreeWidgetItem* CurrentNode = nullptr;
    QTreeWidgetItem* PreviousNode = nullptr;

    // Called once the form has set the tree up: builds it from the desktop.
    void Loaded();

    // --- operations ---
    void SelectPath(const QString& path);
    QString GetSelectedPath() const;
    void BuildRoot();
    void SelectChild(const ITEMIDLIST* item);
    void SelectIdList(const ITEMIDLIST* list);
    void RenameChild(const ITEMIDLIST* oldItem, const ITEMIDLIST* newItem);
    QTreeWidgetItem* FindChild(QTreeWidgetItem* node, const ITEMIDLIST* item);
    QTreeWidgetItem* FindIdList(const ITEMIDLIST* list);
    IdListPtr NodeIdList(QTreeWidgetItem* node) const;
    void FillNode(QTreeWidgetItem* node);
    void NotifyViews(QTreeWidgetItem* node);
    void SetNodeIcons(QTreeWidgetItem* node);
    void NodeDeleted(QTreeWidgetItem* node);

    // The folder of a node, and the folder that holds its item.
    std::shared_ptr<ShellFolder> NodeFolder(QTreeWidgetItem* node) const;
    std::shared_ptr<ShellFolder> ParentFolder(QTreeWidgetItem* node) const;
    // Whether a node is marked as having children (its expand button).
    static bool HasChildrenMark(const QTreeWidgetItem* node);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void nodeExpanded(QTreeWidgetItem* node);
    void selectionChanged(QTreeWidgetItem* current);
    void labelEdited(const QModelIndex& index, const QString& text);
    void select(QTreeWidgetItem* node);
    void setIcons(QTreeWidgetItem* node, int image, int selected);
    void popupContextMenu(const QPoint& globalPos);
    // Watching filled folders so their nodes follow changes on disk.
    void watch(QTreeWidgetItem* node);
    void folderChanged(const QString& path);
    void refreshNode(TFolderNode* node);
    static TFolderNode* asNode(QTreeWidgetItem* node) { return static_cast<TFolderNode*>(node); }

    ShellNamespace* ns_ = nullptr;
    ShellServices* services_ = nullptr;
    QPointer<TFileView> fileView_;
    QPointer<TContextMenuEx> contextMenu_;
    QPointer<TDropSourceEx> dropSource_;
    bool readOnly_ = false;
    ShellNameDelegate* delegate_ = nullptr;
    QFileSystemWatcher watcher_;
    QHash<QString, TFolderNode*> watched_;
};

} // namespace rowquill
