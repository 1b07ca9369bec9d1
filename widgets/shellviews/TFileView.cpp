// TFileView (unit ShView): the file list of one folder, in report style.
#include "widgets/shellviews/TFileView.h"

#include "platform/desktop/DialogHost.h"
#include "platform/shell/ShellIconList.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ShellServices.h"
#include "widgets/shellviews/ShellNameDelegate.h"
#include "widgets/shellviews/TContextMenuEx.h"
#include "widgets/shellviews/TDropSourceEx.h"
#include "widgets/shellviews/TFolderView.h"

#include <QApplication>
#include <QCollator>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>

#include <algorithm>

namespace rowquill {

// Shared by every TFileView: 1 sorts a column ascending, −1 descending.
std::array<int, 4> TFileView::SortDirections = {1, 1, 1, 1};

namespace {

// Every row is created as a TFileItem by FillList, so the cast holds for rows of this list.
TFileItem* asItem(QTreeWidgetItem* item) {
    return static_cast<TFileItem*>(item);
}

struct Column {
    const char* caption;
    int width;
    Qt::Alignment alignment;
};
// The order gives the column numbers that FillList's setText and SortByColumn use, 0 to 3.
const Column kColumns[] = {
    {"名前", 120, Qt::AlignLeft},
    {"ｻｲｽﾞ", 60, Qt::AlignRight},
    {"ﾌｧｲﾙの種類", 120, Qt::AlignLeft},
    {"更新日時", 120, Qt::AlignLeft},
};

} // namespace

TFileView::TFileView(QWidget* parent) : QTreeWidget(parent) {
    resize(200, 200);
    setRootIsDecorated(false);
    // Qt's sorting stays off, so the row order is only what SortByColumn sets.
    setSortingEnabled(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(16, 16));
    setColumnCount(4);
    QStringList captions;
    for (const Column& column : kColumns)
        captions << QString::fromUtf8(column.caption);
    setHeaderLabels(captions);
    for (int i = 0; i < 4; ++i) {
        setColumnWidth(i, kColumns[i].width);
        headerItem()->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
    }
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    // A header click flips that column's direction and sorts by it.
    connect(header(), &QHeaderView::sectionClicked, this, &TFileView::ColumnClick);
    delegate_ = new ShellNameDelegate(this);
    // An ended edit renames the item through its folder instead of writing the model.
    delegate_->onEdited = [this](const QModelIndex& index, const QString& text) {
        labelEdited(index, text);
    };
    setItemDelegate(delegate_);
    SetReadOnly(false);
    refresh_.setSingleShot(true);
    // Each directory change restarts the 100 ms single shot, so a burst of changes gives one
    // refresh.
    refresh_.setInterval(100);
    connect(&refresh_, &QTimer::timeout, this, &TFileView::folderChanged);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { refresh_.start(); });
}

TFileView::~TFileView() = default;

ShellNamespace& TFileView::Namespace() const {
    return ns_ ? *ns_ : ShellNamespace::standard();
}

ShellServices& TFileView::Services() const {
    return services_ ? *services_ : ShellServices::standard();
}

void TFileView::SetContextMenu(TContextMenuEx* menu) {
    contextMenu_ = menu;
}

void TFileView::SetDropSource(TDropSourceEx* source) {
    dropSource_ = source;
    // Dragging is enabled only while a drop source is set.
    setDragEnabled(source != nullptr);
}

void TFileView::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    setEditTriggers(readOnly
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void TFileView::Loaded() {
    loaded_ = true;
    // Before Loaded, setting Folder does not fill the list; Loaded fills it once a folder is set.
    if (Folder)
        FillList();
}

QString TFileView::SizeText(std::int64_t size) {
    // Only the low 32 bits are used, and the kilobytes are (low >> 10) + 1: 0 bytes shows 1KB,
    // 1024 shows 2KB and 5000 shows 5KB.
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(size));
    return QString::asprintf("%8d%s", static_cast<int>((low >> 10) + 1), "KB");
}

QString TFileView::DateText(const QDateTime& lastWrite) {
    // Local time with a two-digit year, such as 24/03/05 14:07.
    return lastWrite.toLocalTime().toString(QStringLiteral("yy/MM/dd hh:mm"));
}

void TFileView::ShowFolder(const ITEMIDLIST* list) {
    if (!list)
        return;
    FolderIdList.reset(IdListClone(list));
    Folder = Namespace().BindToObject(list);
    // A list that cannot be bound shows the desktop instead.
    if (!Folder)
        Folder = Namespace().DesktopFolder();
    FillList();
}

bool TFileView::shown(const QString& parsingName, std::uint32_t attrs) const {
    // Folders always show. Otherwise the extension, dot included, is compared case-blind:
    // "a/b.TXT" gives ".TXT", which matches ".txt"; a name without a dot is hidden.
    if (mask_.isEmpty() || (attrs & SFGAO_FOLDER))
        return true;
    const QString name = parsingName.mid(parsingName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot).toUpper();
    return std::any_of(mask_.begin(), mask_.end(),
                       [&](const QString& m) { return m.toUpper() == extension; });
}

void TFileView::FillList() {
    if (!Folder)
        return;
    auto items = Folder->EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);
    if (!items) {
        // Back to the folder shown before; this list keeps its items.
        if (LinkedTree && LinkedTree->PreviousNode)
            LinkedTree->setCurrentItem(LinkedTree->PreviousNode);
        return;
    }
    // BeginFill
    SortDirections = {1, 1, 1, 1};
    sortColumn_ = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    clear();
    // The style is set to vsList while filling and restored below without calling applyViewStyle,
    // so the icon view is not rebuilt for the fill.
    SavedViewStyle = viewStyle_;
    viewStyle_ = TViewStyle::vsList;

    ShellIconList& icons = ShellIconList::instance();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(items->size()));
    for (IdListPtr& item : *items) {
        QString parsing;
        GetItemName(Folder.get(), item.get(), SHGDN_FORPARSING, parsing);
        const std::uint32_t attrs = Folder->GetAttributesOf(item.get(), SFGAO_FOLDER | SFGAO_LINK);
        // Filtered items are skipped before their caption, icon and type are fetched.
        if (!shown(parsing, attrs))
            continue;
        QString caption;
        GetItemName(Folder.get(), item.get(), SHGDN_INFOLDER, caption);
        // Icon and type are asked with the absolute list, built from the folder's list and the
        // item.
        IdListPtr absolute(IdListConcat(FolderIdList.get(), item.get()));
        const int image =
            GetSysIconIndex(Namespace(), absolute.get(), SHGFI_SYSICONINDEX | SHGFI_ICON);
        QString sizeText, dateText;
        // Items without find data get empty size and date texts.
        if (const auto data = Folder->FindData(item.get())) {
            dateText = DateText(data->lastWrite);
            sizeText = SizeText(data->size);
        }
        const QString typeText = Namespace().TypeNameOf(absolute.get());
        // The row takes ownership of the item's list.
        auto* row = new TFileItem(item.release());
        row->setText(0, caption);
        // Links are drawn with the link overlay version of their icon.
        row->setIcon(0, (attrs & SFGAO_LINK) ? icons.linkIcon(image) : icons.icon(image));
        // The icon index is kept in the row under the tree's role.
        row->setData(0, TFolderView::ImageIndexRole, image);
        row->setText(1, sizeText);
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(2, typeText);
        row->setText(3, dateText);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        rows.push_back(row);
    }
    addTopLevelItems(rows);
    // A fresh list is shown by name, ascending.
    SortByColumn(0);

    // EndFill
    viewStyle_ = SavedViewStyle;
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();

    // The watcher follows only the shown folder. A folder with no file path is not watched, so it
    // is never refreshed on changes.
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    const QString path = Folder->PathOf(nullptr);
    if (!path.isEmpty())
        watcher_.addPath(path);
}

void TFileView::SortByColumn(int column) {
    if (column < 0 || column > 3)
        return;
    sortColumn_ = column;
    const int direction = SortDirections[static_cast<std::size_t>(column)];
    // Rows are taken out, sorted and put back; the stable sort keeps equal rows in their current
    // order.
    QList<QTreeWidgetItem*> rows = invisibleRootItem()->takeChildren();
    ShellFolder* folder = Folder.get();
    if (column == 0) {
        std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            // Multiplying by −1 reverses the folder's compare for a descending sort.
            return CompareItems(folder, asItem(a)->Data.get(), asItem(b)->Data.get()) * direction <
                   0;
        });
    } else {
        // The texts compare as the user's locale orders them: case-blind, kana in their order.
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return collator.compare(a->text(column), b->text(column)) * direction < 0;
        });
    }
    addTopLevelItems(rows);
}

void TFileView::SetViewStyle(TViewStyle style) {
    // Choosing the current style again does nothing.
    if (style == viewStyle_)
        return;
    viewStyle_ = style;
    applyViewStyle();
}

void TFileView::applyViewStyle() {
    if (viewStyle_ == TViewStyle::vsReport) {
        // Report style hides the overlay and gives the focus back to the columns when the overlay
        // had it.
        if (iconView_) {
            const bool hadFocus = iconView_->hasFocus();
            iconView_->hide();
            setFocusProxy(nullptr);
            if (hadFocus)
                setFocus();
        }
        return;
    }
    if (!iconView_) {
        // A second view of the same items and selection, laid over the columns.
        iconView_ = new QListView(this);
        iconView_->setObjectName(QStringLiteral("IconView"));
        // The overlay shares the model and the selection model, so the items and the selection are
        // the same in both views.
        iconView_->setModel(model());
        iconView_->setSelectionModel(selectionModel());
        iconView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Renaming is possible only in report style; the overlay does not edit.
        iconView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        iconView_->setResizeMode(QListView::Adjust);
        iconView_->setMovement(QListView::Static);
        iconView_->setWrapping(true);
        connect(iconView_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
            setCurrentIndex(index);
            ExecuteSelected();
        });
    }
    const bool large = viewStyle_ == TViewStyle::vsIcon;
    // vsIcon uses icon mode with 32-pixel icons on an 80 × 64 grid; other non-report styles use
    // list mode, vsList flowing top to bottom and the rest left to right.
    iconView_->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    iconView_->setFlow(viewStyle_ == TViewStyle::vsList ? QListView::TopToBottom
                                                        : QListView::LeftToRight);
    iconView_->setIconSize(large ? QSize(32, 32) : iconSize());
    iconView_->setGridSize(large ? QSize(80, 64) : QSize());
    iconView_->setWordWrap(large);
    // The overlay covers the whole widget, and resizeEvent keeps it that way.
    iconView_->setGeometry(rect());
    const bool hadFocus = hasFocus();
    iconView_->show();
    iconView_->raise();
    // The overlay becomes the focus proxy, so focus given to the list goes to it.
    setFocusProxy(iconView_);
    if (hadFocus)
        iconView_->setFocus();
}

void TFileView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    if (iconView_)
        iconView_->setGeometry(rect());
}

void TFileView::ColumnClick(int column) {
    if (column < 0 || column > 3)
        return;
    // Flipping comes before sorting: after a fill every direction is 1, so the first click on a
    // column sorts it descending.
    SortDirections[static_cast<std::size_t>(column)] *= -1;
    SortByColumn(column);
}

void TFileView::ExecuteSelected() {
    auto* row = asItem(currentItem());
    // Only the current row runs, and only while it is selected.
    if (!row || !row->isSelected() || !row->Data || !Folder)
        return;
    const std::uint32_t attrs =
        Folder->GetAttributesOf(row->Data.get(), SFGAO_FOLDER | SFGAO_FILESYSANCESTOR);
    // Folders and items above file-system folders open in the linked tree; other items, or any
    // item when no tree is linked, are opened as files below.
    if (LinkedTree && attrs) {
        IdListPtr item(IdListClone(row->Data.get()));
        LinkedTree->SelectChild(item.get());
        return;
    }
    // Files open only when FileExecute is set, and only those with a file path.
    if (!FileExecute)
        return;
    const QString path = Folder->PathOf(row->Data.get());
    if (!path.isEmpty() && Services().openUrl)
        Services().openUrl(QUrl::fromLocalFile(path));
}

void TFileView::labelEdited(const QModelIndex& index, const QString& text) {
    auto* row = asItem(itemFromIndex(index));
    if (!row || !row->Data || !Folder)
        return;
    QString error;
    // The new name is cut to 260 characters.
    IdListPtr renamed = Folder->SetNameOf(row->Data.get(), text.left(260), &error);
    QString name;
    // A refused name puts the folder's current name back on the row and shows the folder's error.
    if (!renamed) {
        GetItemName(Folder.get(), row->Data.get(), SHGDN_NORMAL, name);
        row->setText(0, name);
        if (DialogHost* dialogs = Services().dialogs)
            dialogs->information(this, error);
        return;
    }
    const bool folder =
        renamed.get() &&
        (Folder->GetAttributesOf(renamed.get(), SFGAO_FOLDER | SFGAO_FILESYSANCESTOR));
    // A renamed folder is renamed in the linked tree as well, using its old and new lists.
    if (folder && LinkedTree)
        LinkedTree->RenameChild(row->Data.get(), renamed.get());
    // The row keeps the renamed list, so later commands use the new item.
    row->Data = std::move(renamed);
    GetItemName(Folder.get(), row->Data.get(), SHGDN_NORMAL, name);
    row->setText(0, name);
}

IdListPtr TFileView::packSelected(int& count) const {
    std::vector<const ITEMIDLIST*> items;
    // Rows are collected from last to first, so the packed list holds the selection bottom up.
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        auto* row = asItem(topLevelItem(i));
        if (row->isSelected() && row->Data)
            items.push_back(row->Data.get());
    }
    count = static_cast<int>(items.size());
    return IdListPtr(IdListPack(items));
}

void TFileView::popupContextMenu(const QPoint& globalPos) {
    // A menu needs a linked menu component, a folder and at least one selected row.
    if (!contextMenu_ || !Folder || QTreeWidget::selectedItems().isEmpty())
        return;
    int count = 0;
    IdListPtr items = packSelected(count);
    contextMenu_->Popup(this, Folder, items.get(), count, globalPos);
}

void TFileView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    // Only a left double click on a row opens it; a click on empty space does not.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        ExecuteSelected();
}

void TFileView::keyPressEvent(QKeyEvent* event) {
    // Enter is left to the editor while a label is edited, so it ends the edit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState) {
        ExecuteSelected();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TFileView::startDrag(Qt::DropActions) {
    // Qt decided a drag begins (the button moved far enough from an item); the drag source
    // runs it with the selected items.
    int count = 0;
    IdListPtr items = packSelected(count);
    // Nothing is dragged without a drop source, a folder or a selected row.
    if (dropSource_ && Folder && count > 0)
        dropSource_->StartDrag(this, Folder, count, items.get());
}

void TFileView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    // A mouse menu opens on the right button's release; contextMenuEvent handles only the
    // keyboard, so one click never gives two menus.
    if (event->button() == Qt::RightButton)
        popupContextMenu(event->globalPosition().toPoint());
}

void TFileView::contextMenuEvent(QContextMenuEvent* event) {
    // A keyboard menu opens at the centre of the current row. The event is always accepted, so no
    // other menu opens for it.
    if (event->reason() == QContextMenuEvent::Keyboard && currentItem())
        popupContextMenu(viewport()->mapToGlobal(visualItemRect(currentItem()).center()));
    event->accept();
}

void TFileView::folderChanged() {
    if (!Folder || !FolderIdList)
        return;
    // The shown folder went away: show the nearest folder above it that is still there.
    if (!Namespace().BindToObject(FolderIdList.get())) {
        IdListPtr up(IdListParent(FolderIdList.get()));
        while (IdListCount(up.get()) > 0 && !Namespace().BindToObject(up.get()))
            up.reset(IdListParent(up.get()));
        if (LinkedTree) {
            LinkedTree->SelectIdList(up.get());
            // When the tree then has a current item, the list is left as the tree set it;
            // otherwise the folder is shown here.
            if (LinkedTree->currentItem())
                return;
        }
        ShowFolder(up.get());
        return;
    }
    // Same folder again: keep the sort the user chose and the selected names.
    QStringList selected;
    for (QTreeWidgetItem* item : QTreeWidget::selectedItems())
        selected << item->text(0);
    const int column = sortColumn_;
    // FillList resets the shared directions, so they are saved and restored around it.
    const std::array<int, 4> directions = SortDirections;
    FillList();
    SortDirections = directions;
    SortByColumn(column);
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (selected.contains(topLevelItem(i)->text(0)))
            topLevelItem(i)->setSelected(true);
}

TContextMenuEx* TFileView::ContextMenu() const {
    return contextMenu_;
}

TDropSourceEx* TFileView::DropSource() const {
    return dropSource_;
}

} // namespace rowquill
