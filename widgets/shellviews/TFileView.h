#pragma once

// TFileView (unit ShView): the file list of one folder, in report style.
#include "platform/shell/ShellFolder.h"

#include <QFileSystemWatcher>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>

#include <array>
#include <memory>

class QListView;

namespace rowquill {

class ShellNamespace;
struct ShellServices;
class TFolderView;
class TContextMenuEx;
class TDropSourceEx;
class ShellNameDelegate;

// A row of the file list: owns its item, a one-item list relative to the shown folder.
class TFileItem : public QTreeWidgetItem {
public:
    explicit TFileItem(ITEMIDLIST* item) : Data(item) {}
    IdListPtr Data;
};

// The items of one folder of the shell namespace (folders and files) with name, size, type and
// date columns: sorted by column, filtered by extension, opened on double-click, renamed in
// place. Linked to a folder tree it shows the tree's folder and selects folders in it.
class TFileView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TFileView(QWidget* parent = nullptr);
    ~TFileView() override;

    enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

    void setNamespace(ShellNamespace* ns) { ns_ = ns; }
    void setServices(ShellServices* services) { services_ = services; }
    ShellNamespace& Namespace() const;
    ShellServices& Services() const;

    // --- properties ---
    bool FileExecute = true;
    const QStringList& Mask() const { return mask_; }
    void SetMask(const QStringList& mask) { mask_ = mask; }
    TContextMenuEx* ContextMenu() const;
    void SetContextMenu(TContextMenuEx* menu);
    TDropSourceEx* DropSource() const;
    void SetDropSource(TDropSourceEx* source);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // How the items are shown: vsReport the columns, vsIcon large icons with their names under
    // them, vsSmallIcon and vsList small icons in rows or in columns. The list keeps its items,
    // selection and current item across a switch.
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle style);
    // The view of the icon styles (over the columns while one of them is chosen); none before.
    QListView* IconView() const { return iconView_; }

    // Sort direction per column (+1 or -1), shared by every file list.
    static std::array<int, 4> SortDirections;

    std::shared_ptr<ShellFolder> Folder;
    IdListPtr FolderIdList;
    TViewStyle SavedViewStyle = TViewStyle::vsReport;
    QPointer<TFolderView> LinkedTree; // back link, set by the tree

    // Shows the folder of an absolute list (the desktop when it names no folder).
    void ShowFolder(const ITEMIDLIST* list);
    // Reads the shown folder again.
    void FillList();
    // Sorts by column `column` in its current direction.
    void SortByColumn(int column);
    // What a click on a column heading does: turn its direction round, then sort by it.
    void ColumnClick(int column);
    // Runs the double-click on the selected item.
    void ExecuteSelected();

    // The texts of the size and date columns.
    static QString SizeText(std::int64_t size);
    static QString DateText(const QDateTime& lastWrite);

    // Called once the form has set the list up: fills it when it already has a folder.
    void Loaded();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool shown(const QString& parsingName, std::uint32_t attrs) const;
    void labelEdited(const QModelIndex& index, const QString& text);
    // One packed list of the selected items, last selected row first, and their count.
    IdListPtr packSelected(int& count) const;
    void popupContextMenu(const QPoint& globalPos);
    void folderChanged();
    void applyViewStyle();

    ShellNamespace* ns_ = nullptr;
    ShellServices* services_ = nullptr;
    QStringList mask_;
    QPointer<TContextMenuEx> contextMenu_;
    QPointer<TDropSourceEx> dropSource_;
    bool readOnly_ = false;
    bool loaded_ = false;
    int sortColumn_ = 0;
    TViewStyle viewStyle_ = TViewStyle::vsReport;
    QListView* iconView_ = nullptr;
    ShellNameDelegate* delegate_ = nullptr;
    QFileSystemWatcher watcher_;
    QTimer refresh_;
};

} // namespace rowquill
