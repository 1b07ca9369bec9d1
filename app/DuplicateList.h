#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace rowquill {

// One row of a group of rows sharing an address.
struct DuplicateRow {
    int row = 0;             // the grid row when the list was made
    std::string pageAddress; // its address as the page holds it
    QString address;         // the same, for showing
    QString title;
};

// Rows whose addresses lead to the same place, under the address they share.
struct DuplicateRowGroup {
    QString address;
    std::vector<DuplicateRow> rows;
};

// The list of rows sharing an address (not modal, so editing goes on): a heading line per
// address with a line per row under it. A double-click on a row's line asks to go to that row;
// on a heading, to its first row.
class TDuplicateList : public QDialog {
    Q_OBJECT
public:
    explicit TDuplicateList(const std::vector<DuplicateRowGroup>& groups,
                            QWidget* parent = nullptr);

    QLabel* Summary = nullptr;
    QTreeWidget* List = nullptr;
    QPushButton* CloseButton = nullptr;

    // Every listed row, group after group; a line number indexes this.
    const std::vector<DuplicateRow>& lines() const { return lines_; }
    // Shows where line `line`'s row is now; -1: no row holds its address any more (greyed).
    void ShowRowOf(int line, int row);

signals:
    void goToRow(int line);

private:
    std::vector<DuplicateRow> lines_;
    std::vector<QTreeWidgetItem*> items_; // the item of each line
};

} // namespace rowquill
