#pragma once

#include "platform/grid/TStringGrid.h"
#include "tests/QtTestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

namespace rowquill::testing {

// Reaches the grid's protected hooks.
class TestGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    int editLimit = 0;
    int GetEditLimit() override { return editLimit; }
    // Each committed edit's cell and bytes, before the base stores them.
    std::function<void(int, int, std::string_view)> onStore;
    void StoreCell(int ACol, int ARow, std::string_view bytes) override {
        if (onStore)
            onStore(ACol, ARow, bytes);
        TStringGrid::StoreCell(ACol, ARow, bytes);
    }
};

// A shown window holding a grid (5 columns, 50 rows, one fixed row and column) and a second
// widget that can take the focus away from it.
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rowquill::testing::ensureApplication();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        grid = new TestGrid;
        other = new QLineEdit;
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->SetScrollBars(ssNone);
        grid->SetColCount(5);
        grid->SetRowCount(50);
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 50; ++r)
                grid->SetCells(c, r, std::to_string(c) + "," + std::to_string(r));
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override { window.reset(); }

    QWidget* vp() const { return grid->viewport(); }
    QPoint centre(int c, int r) const { return grid->CellRect(c, r).center(); }
    // Keys go where the application's focus is, as a user's keys do.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    }
    // Types characters one by one (any script) into the focused widget.
    void type(const QString& text) {
        for (QChar ch : text) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }

    std::unique_ptr<QWidget> window;
    TestGrid* grid = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace rowquill::testing
