// The link-table choice dialog (unit TableChoice): one row per candidate table of a page, the user
// ticks the one that holds the links.
#include "linktable/dialogs/TableChoice.h"

#include "linktable/dialogs/TableChoiceGridStream.h"
#include "widgets/combogrid/ComboGridForm.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace rowquill {
namespace {

// The window title; the prompt and the captions below stay as the shown text, and the check column
// holds either kChosen or kNotChosen.
const char* const kCaption = "リンクテーブル選択";
const char* const kChosen = "Yes";
const char* const kNotChosen = "No";
const char* const kPrompt =
    "このページにはリンクの表が複数あります。リンクテーブルとして編集する表の"
    "左端の欄をクリックして選び、OK を押してください。";
// A candidate's row count and reading, in the column after its first row's texts.
const char* const kFacts = "%1 行・%2";
const char* const kHandWritten = "手書き";
const char* const kDesigned = "標準";
// The grid shows this many candidates without scrolling.
constexpr int kRowsShown = 4;
// Used both as the grid's row height and to size the grid: 4 rows × (24 + 1 for the line) + 4
// gives 104 pixels.
constexpr int kRowHeight = 24;
constexpr int kFactsWidth = 110;
// Columns of the table of tables that the dialog reads.
constexpr int kFirstCellColumn = 5;
constexpr int kSecondCellColumn = 6;

} // namespace

// After OK, this holds the index of the ticked grid row, which is the position in `candidates`,
// not the table's own row. Cancel leaves it at whatever it held before.
int TfTableChoice::ChosenTable = 0;

TfTableChoice::TfTableChoice(const StringTable& tableGrid, const std::vector<int>& candidates,
                             Encoding encoding, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fTableChoice"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Prompt = new QLabel(QString::fromUtf8(kPrompt), this);
    Prompt->setObjectName(QStringLiteral("Prompt"));
    Prompt->setWordWrap(true);
    ComboGrid1 = new TComboGrid(this);
    ComboGrid1->setObjectName(QStringLiteral("ComboGrid1"));
    // Sizes, the check column's kind and its first values come from the stored form.
    LoadComboGrid(*ComboGrid1, TableChoiceGridStream());
    ComboGrid1->setEncoding(encoding);
    ComboGrid1->SetColCount(4);
    ComboGrid1->SetFixedCols(0);
    ComboGrid1->SetFixedRows(0);
    ComboGrid1->SetDefaultRowHeight(kRowHeight);
    ComboGrid1->SetColWidths(0, 20);
    ComboGrid1->SetColWidths(1, 200);
    ComboGrid1->SetColWidths(2, 200);
    ComboGrid1->SetColWidths(3, kFactsWidth);
    ComboGrid1->SetScrollBars(ssVertical);
    ComboGrid1->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
    // FormCreate, ComboGrid1MouseDown and BitBtn1Click all loop over RowCount, so this count
    // bounds which rows can be ticked or read.
    ComboGrid1->SetRowCount(3);
    // Only cells of column 0 can be selected, so the focus never leaves the check column.
    ComboGrid1->OnSelectCell = [this](QObject*, int ACol, int ARow, bool& CanSelect) {
        CanSelect = ComboGrid1SelectCell(ACol, ARow);
    };
    ComboGrid1->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X,
                                     int Y) { ComboGrid1MouseDown(X, Y); };

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("キャンセル"), this);
    // The prompt above, four candidates in the grid with room for its lines and scroll bar,
    // the buttons at the bottom right.
    const int width = 20 + 200 + 200 + kFactsWidth + 6 +
                      ComboGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The wrapped prompt's height at this width pushes the grid and the buttons down.
    const int promptHeight = Prompt->heightForWidth(width - 16);
    Prompt->setGeometry(8, 8, width - 16, promptHeight);
    const int gridTop = 8 + promptHeight + 8;
    const int gridHeight = kRowsShown * (kRowHeight + 1) + 4;
    ComboGrid1->setGeometry(0, gridTop, width, gridHeight);
    const int buttonsTop = gridTop + gridHeight + 6;
    // The buttons are right-aligned. With a width of 552, Cancel sits at x 452 and OK at
    // 552−8−92−6−80 = 366.
    BitBtn2->setGeometry(width - 8 - 92, buttonsTop, 92, 26);
    BitBtn1->setGeometry(width - 8 - 92 - 6 - 80, buttonsTop, 80, 26);
    setFixedSize(width, buttonsTop + 26 + 8);
    connect(BitBtn1, &QPushButton::clicked, this, &TfTableChoice::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate(tableGrid, candidates);
    ComboGrid1->FocusCell(0, 0);
}

void TfTableChoice::FormCreate(const StringTable& tableGrid, const std::vector<int>& candidates) {
    // Row 0 starts ticked, so OK without a click picks the first candidate.
    for (int r = 0; r < ComboGrid1->RowCount(); ++r)
        ComboGrid1->SetCells(0, r, r == 0 ? kChosen : kNotChosen);
    int k = 0;
    for (const int t : candidates) {
        if (t >= 0 && t < tableGrid.rowCount()) {
            ComboGrid1->SetCells(1, k, tableGrid.view(kFirstCellColumn, t));
            ComboGrid1->SetCells(2, k, tableGrid.view(kSecondCellColumn, t));
        }
        // k advances even for an out-of-range index, so grid row k stays paired with
        // candidates[k], and that row's text cells are left as they were.
        ++k;
    }
}

void TfTableChoice::ShowCandidateFacts(const std::vector<int>& rowCounts,
                                       const std::vector<bool>& handWritten) {
    for (std::size_t k = 0; k < rowCounts.size() && static_cast<int>(k) < ComboGrid1->RowCount();
         ++k) {
        // A negative count leaves that row's facts cell as it was. A row with no handWritten entry
        // is shown as kDesigned.
        if (rowCounts[k] < 0)
            continue;
        const bool hand = k < handWritten.size() && handWritten[k];
        ComboGrid1->SetCellText(3, static_cast<int>(k),
                                QString::fromUtf8(kFacts)
                                    .arg(rowCounts[k])
                                    .arg(QString::fromUtf8(hand ? kHandWritten : kDesigned)));
    }
}

void TfTableChoice::ComboGrid1MouseDown(int X, int Y) {
    int col = -1;
    int row = -1;
    ComboGrid1->MouseToCell(X, Y, col, row);
    // Only a click in column 0 of a row moves the tick, keeping exactly one row at kChosen.
    if (col != 0 || row < 0)
        return;
    for (int r = 0; r < ComboGrid1->RowCount(); ++r)
        ComboGrid1->SetCells(0, r, r == row ? kChosen : kNotChosen);
}

bool TfTableChoice::ComboGrid1SelectCell(int ACol, int) const {
    return ACol == 0;
}

void TfTableChoice::BitBtn1Click() {
    // The rows are compared by text. If several hold kChosen, the last one wins; if none does,
    // ChosenTable keeps its previous value.
    for (int r = 0; r < ComboGrid1->RowCount(); ++r)
        if (ComboGrid1->Cells(0, r) == kChosen)
            ChosenTable = r;
    accept();
}

} // namespace rowquill
