#pragma once

// TComboView (unit ShView): the folder combo, the path from the desktop to a folder and the
// desktop's top folders.
#include "platform/shell/ShellFolder.h"

#include <QComboBox>
#include <QPointer>

#include <memory>
#include <vector>

namespace rowquill {

class ShellNamespace;
class TFolderView;

// What a combo entry carries: its folder's absolute list, its depth below the desktop and the
// position it was inserted at.
struct TComboData {
    IdListPtr IdList;
    int Level = 0;
    int Index = 0;
    QString Text; // the last item's in-folder name
};

// A drop-down of the desktop, its children and the volumes under "コンピューター", with the
// current folder's path put in among them in the namespace's order and each entry indented by
// its level. Linked to a folder tree it follows the tree's folder and selects the chosen one.
class TComboView : public QComboBox {
    Q_OBJECT
public:
    explicit TComboView(QWidget* parent = nullptr);
    ~TComboView() override;

    static constexpr int DataRole = Qt::UserRole + 1;

    void setNamespace(ShellNamespace* ns) { ns_ = ns; }
    ShellNamespace& Namespace() const;

    TFolderView* FolderView() const;
    void SetFolderView(TFolderView* view);

    std::vector<std::unique_ptr<TComboData>> BaseItems;
    std::vector<std::unique_ptr<TComboData>> PathItems;
    bool AddingPath = false;

    // Called once the form has set the combo up: fills it and shows the desktop.
    void Loaded();

    void FillCombo();
    // Puts in the missing entries of the list's levels; the position of the deepest one.
    int InsertPath(const ITEMIDLIST* list);
    void AddItem(int index, int level, const ITEMIDLIST* list);
    void ClearItems();
    // Makes the folder of an absolute list the current entry.
    void ShowIdList(const ITEMIDLIST* list);

    // The entry at `index`, or nullptr.
    TComboData* EntryData(int index) const;
    // Where an entry's picture starts: its level times 10 in the drop-down list, one pixel in
    // from the left in the closed box.
    static int EntryIndent(const TComboData& data, bool inList, int left);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void userChose(int index);

    ShellNamespace* ns_ = nullptr;
    QPointer<TFolderView> folderView_;
};

} // namespace rowquill
