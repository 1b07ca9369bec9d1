#pragma once

// The link-table choice dialog (unit TableChoice): one row per candidate table of a page, the user
// ticks the one that holds the links.
#include "platform/text/CodePage.h"
#include "platform/text/StringTable.h"
#include "widgets/combogrid/CmbGrid.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace rowquill {

// The choice of the link table when a page holds two or more candidate tables: one row per
// candidate, shown by the texts of its first row's two cells, with a mark in column 0 for the
// row the user chooses.
class TfTableChoice : public QDialog {
    Q_OBJECT
public:
    // `tableGrid` is the engine's table of tables; the tables `candidates` names are listed in
    // that order, so that the row chosen is the position in `candidates` of the table to open.
    // Cell texts are in `encoding`.
    TfTableChoice(const StringTable& tableGrid, const std::vector<int>& candidates,
                  Encoding encoding, QWidget* parent = nullptr);

    // The row chosen when the dialog was last confirmed with OK.
    static int ChosenTable;

    TComboGrid* ComboGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    // Above the grid: what to choose, in a sentence.
    QLabel* Prompt;

    // What tells the candidates apart besides their first row: for row k of the grid, how many
    // rows the table holds and how it is read (`handWritten`), shown in a column of their own.
    void ShowCandidateFacts(const std::vector<int>& rowCounts,
                            const std::vector<bool>& handWritten);

    // Marks the row of a press in column 0 as the chosen one; presses elsewhere change nothing.
    void ComboGrid1MouseDown(int X, int Y);
    // Only cells of column 0 may be selected.
    bool ComboGrid1SelectCell(int ACol, int ARow) const;
    // Takes the marked row as ChosenTable and closes with the OK result.
    void BitBtn1Click();

private:
    void FormCreate(const StringTable& tableGrid, const std::vector<int>& candidates);
};

} // namespace rowquill
