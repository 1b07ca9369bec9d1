// A combo grid with a column of each kind: number-formatted text, a drop-down, buttons, check
// boxes and aligned plain text. Clicks are reported in the status line below the grid.
//
//   combogrid-example [--grab FILE.png] [--drop-down]
// --grab writes a picture of the window and quits; --drop-down opens the list first.

#include "widgets/combogrid/CmbGrid.h"
#include "widgets/combogrid/ComboInplaceEdit.h"
#include "widgets/combogrid/InplaceListBox.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using namespace rowquill;

namespace {

void setUpKinds(TComboGrid& grid) {
    // Kinds are set for columns 1 to 6; column 0 holds the row numbers and is made fixed by
    // SetFixedCols(1).
    TCellKind& amount = grid.ColumnKind(1);
    amount.ItemList = {{"", 0}, {"#,##0.00;(#,##0.00);\"-\"", 0}};
    amount.SetCellAlign(caRight | caVCenter);
    amount.SetTitleAlign(caCenter | caVCenter);

    TCellKind& fruit = grid.ColumnKind(2);
    fruit.CellType = ckDropDown;
    fruit.ItemList = {{"apple", 0}, {"banana", 0}, {"cherry", 0}, {"grape", 0}, {"melon", 0}};
    fruit.ListWidth = 140;
    fruit.SetTitleAlign(caCenter | caVCenter);

    TCellKind& action = grid.ColumnKind(3);
    action.CellType = ckButton;
    action.ItemList = {{"Open", 0}};
    action.SetTitleAlign(caCenter | caVCenter);

    TCellKind& own = grid.ColumnKind(4);
    own.CellType = ckButton;
    // Unlike column 3, whose one item is the text "Open", this column's item is kUseCellData, and
    // fillCells fills its cells with labels.
    own.ItemList = {{std::string(kUseCellData), 0}};
    own.SetTitleAlign(caCenter | caVCenter);

    TCellKind& done = grid.ColumnKind(5);
    done.CellType = ckCheck;
    done.ItemList = {{"yes", 0}, {"no", 1}};
    done.SetTitleAlign(caCenter | caVCenter);

    TCellKind& note = grid.ColumnKind(6);
    note.SetCellAlign(caCenter | caBottom);
    note.SetTitleAlign(caRight | caTop);
    note.EditLimit = 10;
}

void fillCells(TComboGrid& grid) {
    const char* titles[] = {"#", "Amount", "Fruit", "Action", "Label", "Done", "Note"};
    // Row 0 gets the seven titles, one for each column that SetColCount(7) makes.
    for (int c = 0; c < 7; ++c)
        grid.SetCells(c, 0, titles[c]);
    // Each array has eight entries, read at r - 1 for rows 1 to 8. Several entries do not plainly
    // fit their column, such as "not a number", "kiwi", "maybe" and mixed case.
    const char* amounts[] = {"1234.5", "-20", "0", "not a number", "", "0.125", "1e6", "7"};
    const char* fruits[] = {"apple", "cherry", "", "Banana", "kiwi", "melon", "grape", "apple"};
    const char* labels[] = {"Run", "Stop", "Pause", "Skip", "Again", "Back", "Next", "End"};
    const char* checks[] = {"yes", "no", "YES", "maybe", "no", "", "yes", "No"};
    for (int r = 1; r <= 8; ++r) {
        grid.SetCells(0, r, std::to_string(r));
        grid.SetCells(1, r, amounts[r - 1]);
        grid.SetCells(2, r, fruits[r - 1]);
        grid.SetCells(4, r, labels[r - 1]);
        grid.SetCells(5, r, checks[r - 1]);
        // Column 3 gets no text; column 6 shows "centre" on odd rows and "low" on even ones.
        grid.SetCells(6, r, r % 2 ? "centre" : "low");
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString grabPath;
    bool dropDown = false;
    const QStringList args = app.arguments();
    // Any other argument is ignored, and so is a --grab given as the last argument.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--grab" && i + 1 < args.size())
            grabPath = args[++i];
        else if (args[i] == "--drop-down")
            dropDown = true;
    }

    QWidget window;
    window.setWindowTitle("Combo grid");
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new TComboGrid;
    auto* status = new QLabel("Click a button or a check box, or choose a fruit.");
    layout->addWidget(grid);
    layout->addWidget(status);

    grid->setEncoding(Encoding::Utf8);
    grid->SetColCount(7);
    // Nine rows: the title row plus the eight data rows.
    grid->SetRowCount(9);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(26);
    grid->SetOptions(grid->Options() | goEditing | goColSizing);
    grid->SetColWidths(0, 28);
    grid->SetColWidths(1, 110);
    grid->SetColWidths(2, 100);
    grid->SetColWidths(5, 60);
    grid->SetColWidths(6, 90);
    setUpKinds(*grid);
    fillCells(*grid);
    // Shows the clicked cell's column, row and text in the status line.
    grid->OnGridBtnClick = [grid, status](QObject*, int c, int r) {
        status->setText(QString("OnGridBtnClick: column %1, row %2, cell \"%3\"")
                            .arg(c)
                            .arg(r)
                            .arg(grid->CellText(c, r)));
    };

    window.resize(640, 330);
    window.show();

    if (dropDown) {
        // Column 2, row 2 is the Fruit cell holding "cherry"; ComboEditor can return null, hence
        // the check before DropDown.
        grid->FocusCell(2, 2);
        grid->ShowEditor();
        if (TComboInplaceEdit* editor = grid->ComboEditor())
            editor->DropDown();
    }
    if (!grabPath.isEmpty()) {
        // The 300 ms delay lets the window be shown and any list dropped down before the picture
        // is taken; the captured references stay valid because main is still waiting in app.exec.
        QTimer::singleShot(300, [&] {
            // The window and any open list, composed as they lie on the screen.
            QImage shot = window.grab().toImage();
            TComboInplaceEdit* editor = grid->ComboEditor();
            if (editor && editor->List() && editor->List()->isVisible()) {
                QWidget* list = editor->List();
                const QPoint at = window.mapFromGlobal(list->mapToGlobal(QPoint(0, 0)));
                // The union covers both the window and the list. With a 640 x 330 window and a 140
                // x 100 list at (-10, 300), it spans (-10, 0) to (629, 399), which is 650 x 400,
                // and the window is then drawn at (10, 0).
                QRect all = shot.rect() | QRect(at, list->size());
                QImage canvas(all.size(), QImage::Format_ARGB32);
                // Any area covered by neither the window nor the list shows dark grey.
                canvas.fill(Qt::darkGray);
                QPainter p(&canvas);
                p.drawImage(-all.topLeft(), shot);
                p.drawImage(at - all.topLeft(), list->grab().toImage());
                p.end();
                shot = canvas;
            }
            shot.save(grabPath);
            app.quit();
        });
    }
    return app.exec();
}
