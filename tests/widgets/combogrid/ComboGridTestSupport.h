#pragma once

#include "tests/QtTestApplication.h"
#include "widgets/combogrid/CmbGrid.h"
#include "widgets/combogrid/ComboInplaceEdit.h"
#include "widgets/combogrid/InplaceListBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rowquill::testing {

// Reaches the combo grid's protected decisions.
class TestComboGrid : public TComboGrid {
public:
    using TComboGrid::CanEditShow;
    using TComboGrid::GetEditLimit;
    using TComboGrid::GetEditMask;
    using TComboGrid::TComboGrid;
};

struct Click {
    int col, row;
    std::string cellText; // the cell's text when the event came
    QString editorText;   // the editor's text then, when it exists
    friend bool operator==(const Click& a, const Click& b) {
        return a.col == b.col && a.row == b.row;
    }
};

// A shown window with a combo grid (4 columns of 80 pixels, 6 rows of 24, one fixed row, no
// fixed column, editing on) beside a line edit that can take the focus away. Column 0 is a
// check column ("yes" checked, "no" unchecked), 1 a button column captioned "Go", 2 a drop-down
// column with three choices, 3 a text column.
class ComboGridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rowquill::testing::ensureApplication();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        grid = new TestComboGrid;
        other = new QLineEdit;
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->SetScrollBars(ssNone);
        grid->SetColCount(4);
        grid->SetRowCount(6);
        grid->SetFixedCols(0);
        grid->SetFixedRows(1);
        grid->SetDefaultColWidth(80);
        grid->SetDefaultRowHeight(24);
        grid->SetOptions(grid->Options() | goEditing);

        TCellKind& check = grid->ColumnKind(0);
        check.CellType = ckCheck;
        check.ItemList = {{"yes", 0}, {"no", 1}};
        TCellKind& button = grid->ColumnKind(1);
        button.CellType = ckButton;
        button.ItemList = {{"Go", 0}};
        TCellKind& drop = grid->ColumnKind(2);
        drop.CellType = ckDropDown;
        drop.ItemList = {{"apple", 0}, {"banana", 0}, {"cherry", 0}};
        for (int r = 1; r < 6; ++r)
            grid->SetCells(0, r, "no");

        grid->OnGridBtnClick = [this](QObject*, int c, int r) {
            Click click{c, r, grid->Cells(c, r), {}};
            if (grid->ComboEditor())
                click.editorText = grid->ComboEditor()->text();
            clicks.push_back(click);
        };
        window->resize(340, 220);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        QCoreApplication::processEvents();
    }

    void TearDown() override {
        window.reset();
        QCoreApplication::processEvents();
    }

    QPoint cellCenter(int c, int r) const { return grid->CellRect(c, r).center(); }
    QWidget* vp() const { return grid->viewport(); }

    void makeCurrent(int c, int r) {
        grid->FocusCell(c, r);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    TestComboGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    std::vector<Click> clicks;
};

} // namespace rowquill::testing
