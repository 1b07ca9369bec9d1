/*
 * Shows the rows that share an address in a dialog holding a two-level tree: one bold heading item
 * per group and one child item per row, with columns for row number, address and title. The
 * constructor copies every row into lines_ and its item into items_ in the same order, so a line
 * number indexes both, and each item stores its line under kLineRole. Activating an item emits
 * goToRow with that line, and ShowRowOf later rewrites a line's row number once the owner finds
 * where the row has moved.
 */
#include "app/DuplicateList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace rowquill {
namespace {

const char* const kTitle = "重複アドレス";
const char* const kClose = "閉じる";
const char* const kSummary = "同じアドレスの行が %1 組 (%2 行) あります。";
const char* const kNone = "同じアドレスの行はありません。";
const char* const kRowsInGroup = "%1 行";
const char* const kHeadings[] = {"行", "アドレス", "タイトル"};

enum Column { RowColumn, AddressColumn, TitleColumn };

// The line a list item stands for.
constexpr int kLineRole = Qt::UserRole;

} // namespace

TDuplicateList::TDuplicateList(const std::vector<DuplicateRowGroup>& groups, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DuplicateList"));
    setWindowTitle(QString::fromUtf8(kTitle));
    resize(560, 320);

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    QStringList headings;
    for (const char* h : kHeadings)
        headings << QString::fromUtf8(h);
    List->setHeaderLabels(headings);
    for (const DuplicateRowGroup& g : groups) {
        auto* heading = new QTreeWidgetItem(List);
        heading->setText(RowColumn, QString::fromUtf8(kRowsInGroup).arg(g.rows.size()));
        heading->setText(AddressColumn, g.address);
        QFont bold = heading->font(AddressColumn);
        bold.setBold(true);
        heading->setFont(AddressColumn, bold);
        // A heading stores the line its first row is about to get, so activating the heading goes
        // to that row. For a group with no rows, this is the next group's first line, or one past
        // the end when it is the last group.
        heading->setData(RowColumn, kLineRole, static_cast<int>(lines_.size()));
        for (const DuplicateRow& r : g.rows) {
            auto* item = new QTreeWidgetItem(heading);
            item->setText(RowColumn, QString::number(r.row));
            item->setTextAlignment(RowColumn, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(AddressColumn, r.address);
            item->setText(TitleColumn, r.title);
            // Stored before the push_back, so the value equals this row's index in both lines_ and
            // items_.
            item->setData(RowColumn, kLineRole, static_cast<int>(lines_.size()));
            lines_.push_back(r);
            items_.push_back(item);
        }
        heading->setExpanded(true);
    }
    List->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    const std::size_t groupCount = groups.size();
    // With no groups, a single placeholder item carries the none text with no flags, so it cannot
    // be selected or activated and has no line role.
    if (groupCount == 0) {
        auto* item = new QTreeWidgetItem(List);
        item->setText(AddressColumn, QString::fromUtf8(kNone));
        item->setFlags(Qt::NoItemFlags);
    } else if (QTreeWidgetItem* first = List->topLevelItem(0)->child(0)) {
        List->setCurrentItem(first);
    }
    // With two groups of 3 and 2 rows, the summary fills %1 with 2 and %2 with 5.
    Summary =
        new QLabel(groupCount == 0 ? QString::fromUtf8(kNone)
                                   : QString::fromUtf8(kSummary).arg(groupCount).arg(lines_.size()),
                   this);
    Summary->setObjectName(QStringLiteral("Summary"));

    CloseButton = new QPushButton(QString::fromUtf8(kClose), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Return belongs to the list (it goes to a row), so the list stays open for the next one.
    CloseButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(List, 1);
    layout->addLayout(buttons);

    // A double-click or Return on a line goes to its row; a heading stays open.
    List->setExpandsOnDoubleClick(false);
    connect(List, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        const QVariant line = item->data(RowColumn, kLineRole);
        // Items without the role, such as the placeholder, give an invalid QVariant and emit
        // nothing; a heading's line past the end of lines_ is dropped as well.
        if (line.isValid() && line.toInt() < static_cast<int>(lines_.size()))
            emit goToRow(line.toInt());
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

// Does nothing for a line outside items_, or when the shown text already matches, so repeated
// calls with the same row leave the item untouched. A negative row shows "-" and paints all three
// columns in the palette's disabled text colour; any other row restores the active text colour.
void TDuplicateList::ShowRowOf(int line, int row) {
    if (line < 0 || line >= static_cast<int>(items_.size()))
        return;
    QTreeWidgetItem* item = items_[static_cast<std::size_t>(line)];
    const QString shown = row < 0 ? QStringLiteral("-") : QString::number(row);
    if (item->text(RowColumn) == shown)
        return;
    item->setText(RowColumn, shown);
    const QPalette::ColorGroup group = row < 0 ? QPalette::Disabled : QPalette::Active;
    for (int col = RowColumn; col <= TitleColumn; ++col)
        item->setForeground(col, List->palette().brush(group, QPalette::Text));
}

} // namespace rowquill
