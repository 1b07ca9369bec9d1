// TComboView (unit ShView): the folder combo, the path from the desktop to a folder and the
// desktop's top folders.
#include "widgets/shellviews/TComboView.h"

#include "platform/shell/ShellIconList.h"
#include "platform/shell/ShellNamespace.h"
#include "widgets/shellviews/TFolderView.h"

#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace rowquill {
namespace {

// Draws an entry of the drop-down list: its icon and name, indented by level.
class ComboEntryDelegate : public QStyledItemDelegate {
public:
    // Each entry is drawn from the TComboData that AddItem stored for its row, so the delegate
    // keeps the combo to look that data up.
    explicit ComboEntryDelegate(TComboView* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Rows that have no stored TComboData fall back to the default painting.
        auto* data = combo_->EntryData(index.row());
        if (!data) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->save();
        if (selected)
            painter->fillRect(option.rect, palette.highlight());
        const int h = option.rect.height();
        // In the list the indent grows 10 pixels per level: an entry of level 2 in a rectangle
        // starting at 0 puts its icon at x = 20.
        const int x = TComboView::EntryIndent(*data, true, option.rect.left());
        // The selected entry shows its folder's open icon, the others the normal one.
        const int image = combo_->Namespace().IconIndexOf(data->IdList.get(),
                                                          selected ? unsigned(SHGFI_OPENICON) : 0u);
        ShellIconList::instance().icon(image).paint(painter, QRect(x, option.rect.top(), h, h));
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        // The name starts 3 pixels right of the square icon, whose side is the row height, and
        // runs to the rectangle's right edge.
        painter->drawText(QRect(x + h + 3, option.rect.top(), option.rect.right() - x - h - 3, h),
                          Qt::AlignLeft | Qt::AlignVCenter, data->Text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Rows are at least 18 pixels tall, whatever the style suggests.
        size.setHeight(std::max(size.height(), 18));
        return size;
    }

private:
    TComboView* combo_;
};

} // namespace

TComboView::TComboView(QWidget* parent) : QComboBox(parent) {
    setMaxVisibleItems(8);
    resize(200, sizeHint().height());
    setIconSize(QSize(16, 16));
    // The delegate is parented to the combo, so Qt deletes it with the combo.
    setItemDelegate(new ComboEntryDelegate(this));
    // activated is emitted only for a user's choice, not for setCurrentIndex, so ShowIdList
    // following the tree does not send the folder back to it.
    connect(this, &QComboBox::activated, this, &TComboView::userChose);
}

TComboView::~TComboView() {
    // Unlinking here clears the tree's back pointer, so the tree is not left pointing at a
    // destroyed combo.
    SetFolderView(nullptr);
}

ShellNamespace& TComboView::Namespace() const {
    // With no namespace set, the standard one is used.
    return ns_ ? *ns_ : ShellNamespace::standard();
}

void TComboView::SetFolderView(TFolderView* view) {
    // Only a different, previous view loses its link; linking the same view again keeps it.
    if (folderView_ && folderView_ != view)
        folderView_->ComboView = nullptr;
    folderView_ = view;
    if (view)
        view->ComboView = this;
}

void TComboView::Loaded() {
    FillCombo();
    setCurrentIndex(0);
}

TComboData* TComboView::EntryData(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    // The row stores the address of its TComboData as an integer; BaseItems or PathItems own that
    // object, so rows and vectors must be cleared together or rows would point at freed data.
    return reinterpret_cast<TComboData*>(itemData(index, DataRole).value<quintptr>());
}

int TComboView::EntryIndent(const TComboData& data, bool inList, int left) {
    return inList ? left + data.Level * 10 : left + 1;
}

void TComboView::ClearItems() {
    clear();
    BaseItems.clear();
    PathItems.clear();
}

void TComboView::AddItem(int index, int level, const ITEMIDLIST* list) {
    auto data = std::make_unique<TComboData>();
    // The entry owns a clone, so the caller's list may be freed afterwards.
    data->IdList.reset(IdListClone(list));
    data->Level = level;
    // Index records the row the entry was inserted at; ShowIdList removes path entries by it.
    data->Index = index;
    // The name is the last item's in-folder name, asked of the folder that holds it.
    if (IdListCount(list) == 0) {
        // An empty list is the desktop itself, which gets a fixed name.
        data->Text = QStringLiteral("デスクトップ");
    } else {
        std::shared_ptr<ShellFolder> parent = Namespace().ParentFolderOf(list);
        // A list with no parent folder is named through the desktop folder.
        if (!parent)
            parent = Namespace().DesktopFolder();
        IdListPtr last(IdListLast(list));
        GetItemName(parent.get(), last.get(), SHGDN_INFOLDER, data->Text);
    }
    insertItem(index, data->Text);
    setItemData(index, QVariant::fromValue(reinterpret_cast<quintptr>(data.get())), DataRole);
    (AddingPath ? PathItems : BaseItems).push_back(std::move(data));
}

int TComboView::InsertPath(const ITEMIDLIST* list) {
    // Position 0 is the desktop entry, so each search starts at row 1; `start` moves past each
    // newly added entry so that deeper levels are searched only below it.
    int position = 1, start = 1;
    IdListPtr prefix(IdListAlloc(2));
    ShellFolder* desktop = Namespace().DesktopFolder().get();
    int level = 0;
    // At each level `prefix` is the list's first `level` items. An empty list skips the loop and
    // returns 0, the desktop row.
    for (const ITEMIDLIST* p = IdListCount(list) ? list : nullptr; p; p = IdListNext(p)) {
        ++level;
        IdListPtr item(IdListCopyFirst(p));
        prefix.reset(IdListConcat(prefix.get(), item.get()));
        bool found = false;
        // Only entries of the same level compare. An equal one is reused, and each smaller one
        // pushes the position past itself: with A and C at level 1, inserting B sets the position
        // after A, not after C, so B lands between them.
        for (int j = start; j < count(); ++j) {
            TComboData* data = EntryData(j);
            if (!data || data->Level != level)
                continue;
            const int order = CompareItems(desktop, data->IdList.get(), prefix.get());
            if (order == 0) {
                position = j + 1;
                found = true;
                break;
            }
            if (order < 0)
                position = j + 1;
        }
        if (!found) {
            AddItem(position, level, prefix.get());
            ++position;
            start = position;
        }
    }
    // The position is one past the entry found or added for the deepest level, so that entry's row
    // is one less.
    return position - 1;
}

void TComboView::FillCombo() {
    // While AddingPath is false new entries go to BaseItems, which ShowIdList never removes; it
    // turns true at the end, so later path entries go to PathItems.
    AddingPath = false;
    ClearItems();
    IdListPtr desktopList = Namespace().SpecialFolderLocation(CSIDL_DESKTOP);
    AddItem(0, 0, desktopList.get());
    std::shared_ptr<ShellFolder> desktop = Namespace().DesktopFolder();
    // The desktop's child folders go in at level 1 in the namespace's order.
    if (auto children = desktop->EnumObjects(SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN)) {
        for (const IdListPtr& child : *children) {
            IdListPtr list(IdListConcat(desktopList.get(), child.get()));
            InsertPath(list.get());
        }
    }
    // Each volume's list starts with the drives folder's list, so InsertPath finds or adds the
    // computer entry at level 1 and the volume below it at level 2.
    IdListPtr drives = Namespace().SpecialFolderLocation(CSIDL_DRIVES);
    if (std::shared_ptr<ShellFolder> computer = Namespace().BindToObject(drives.get())) {
        if (auto volumes = computer->EnumObjects(SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN)) {
            for (const IdListPtr& volume : *volumes) {
                IdListPtr list(IdListConcat(drives.get(), volume.get()));
                InsertPath(list.get());
            }
        }
    }
    AddingPath = true;
}

void TComboView::ShowIdList(const ITEMIDLIST* list) {
    // A null list leaves the combo as it is.
    if (!list)
        return;
    // Deleting the path entries newest first keeps each one's Index right.
    while (!PathItems.empty()) {
        removeItem(PathItems.back()->Index);
        PathItems.pop_back();
    }
    // An empty list is the desktop, which is always row 0.
    if (IdListCount(list) == 0)
        setCurrentIndex(0);
    else
        setCurrentIndex(InsertPath(list));
}

void TComboView::userChose(int index) {
    TComboData* data = EntryData(index);
    if (folderView_ && data) {
        // The tree is given a clone of the entry's list.
        IdListPtr list(IdListClone(data->IdList.get()));
        folderView_->SelectIdList(list.get());
    }
}

void TComboView::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only the frame and arrow: text and icon are cleared and drawn below with the
    // entry's own icon and name.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    TComboData* data = EntryData(currentIndex());
    if (!data)
        return;
    const QRect edit =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The icon is at most 16 pixels and centred: an edit field 20 pixels tall gives h = 16 and a
    // top 2 pixels down.
    const int h = std::min(edit.height(), 16);
    const int x = EntryIndent(*data, false, edit.left());
    const int top = edit.top() + (edit.height() - h) / 2;
    const int image = Namespace().IconIndexOf(data->IdList.get(), SHGFI_OPENICON);
    ShellIconList::instance().icon(image).paint(&painter, QRect(x, top, h, h));
    painter.setPen(palette().text().color());
    painter.drawText(QRect(x + h + 3, edit.top(), edit.right() - x - h - 3, edit.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, data->Text);
}

TFolderView* TComboView::FolderView() const {
    return folderView_;
}

} // namespace rowquill
