#include "MainWindowFixture.h"

#include "app/DuplicateList.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;

class DuplicateActionsTest : public MainWindowFixture {
protected:
    // Rows 1 and 4 share an address (the host's case and the trailing slash differ), as do rows
    // 3, 5 and 6; row 2's path differs in case only, which counts.
    static std::vector<Link> links() {
        return {{"http://a.example/", "Alpha", ""},       {"http://a.example/Path", "Path", ""},
                {"http://c.example/x", "Gamma", ""},      {"HTTP://A.Example", "Alpha again", ""},
                {"http://c.example/x/", "Gamma two", ""}, {"http://C.example/x", "Gamma three", ""},
                {"http://a.example/path", "path", ""}};
    }
    // Double-clicks a list line as the user does: a click, then the second press.
    static void doubleClick(QTreeWidget* list, QTreeWidgetItem* item) {
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static QStringList texts(QTreeWidgetItem* item) {
        QStringList t;
        for (int c = 0; c < item->treeWidget()->columnCount(); ++c)
            t << item->text(c);
        return t;
    }
};

TEST_F(DuplicateActionsTest, ListsRowsSharingAnAddressAndGoesToTheOneDoubleClicked) {
    const QString page = write(QStringLiteral("links.html"), linkPage(links()));
    create({page});
    ASSERT_TRUE(window->Duplicates1()->isEnabled());
    EXPECT_EQ(window->Duplicates1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    window->Duplicates1()->trigger();

    TDuplicateList* list = window->DuplicateList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isModal());
    EXPECT_EQ(list->windowTitle(), u8("重複アドレス"));
    EXPECT_EQ(list->Summary->text(), u8("同じアドレスの行が 2 組 (5 行) あります。"));
    QTreeWidget* tree = list->List;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* first = tree->topLevelItem(0);
    EXPECT_EQ(texts(first), (QStringList{u8("2 行"), QStringLiteral("http://a.example/"), ""}));
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_EQ(texts(first->child(1)),
              (QStringList{"4", QStringLiteral("HTTP://A.Example"), "Alpha again"}));
    QTreeWidgetItem* second = tree->topLevelItem(1);
    ASSERT_EQ(second->childCount(), 3);
    EXPECT_EQ(second->child(0)->text(0), QStringLiteral("3"));
    EXPECT_EQ(second->child(2)->text(0), QStringLiteral("6"));

    QSignalSpy asked(list, &TDuplicateList::goToRow);
    doubleClick(tree, second->child(1));
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(window->LinkGrid()->Row(), 5);
    EXPECT_EQ(window->LinkGrid()->Col(), 0);
    // Return on a line goes to its row as well, and the list stays open for the next one.
    list->activateWindow();
    tree->setFocus();
    tree->setCurrentItem(first->child(1));
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(window->LinkGrid()->Row(), 4);
    EXPECT_TRUE(list->isVisible());
    // A heading goes to its first row and stays open.
    doubleClick(tree, first);
    EXPECT_EQ(window->LinkGrid()->Row(), 1);
    EXPECT_TRUE(first->isExpanded());
    // The list only reads: the page is unchanged.
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(read(page), linkPage(links()));
}

// Rows inserted or deleted after the list was made move the listed rows: the line goes to where
// its row is now, and a row whose address is gone only beeps.
TEST_F(DuplicateActionsTest, ALineFindsItsRowAfterRowsMoved) {
    const QString page = write(QStringLiteral("links.html"), linkPage(links()));
    create({page});
    window->Duplicates1()->trigger();
    TDuplicateList* list = window->DuplicateList();
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* gamma = list->List->topLevelItem(1);

    window->LinkGrid()->FocusCell(0, 1);
    window->Insert2Execute();
    doubleClick(list->List, gamma->child(2));
    EXPECT_EQ(window->LinkGrid()->Row(), 7) << "row 6 moved down one";

    typeCell(0, 4, QStringLiteral("http://elsewhere.example/"));
    window->LinkGrid()->FocusCell(1, 2);
    host.clearRecords();
    doubleClick(list->List, gamma->child(0));
    EXPECT_EQ(host.count(Kind::Beep), 1);
    EXPECT_EQ(window->LinkGrid()->Row(), 2) << "the current cell stays";
}

TEST_F(DuplicateActionsTest, APageWithoutDuplicatesSaysSo) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    window->Duplicates1()->trigger();
    TDuplicateList* list = window->DuplicateList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Summary->text(), u8("同じアドレスの行はありません。"));
    EXPECT_TRUE(list->lines().empty());
}

// The list belongs to the page it was made for: it goes when another page opens, and there is
// nothing to list without a page.
TEST_F(DuplicateActionsTest, TheListClosesWithItsPage) {
    create();
    EXPECT_FALSE(window->Duplicates1()->isEnabled());
    const QString page = write(QStringLiteral("links.html"), linkPage(links()));
    open(page);
    ASSERT_TRUE(window->Duplicates1()->isEnabled());
    window->Duplicates1()->trigger();
    QPointer<TDuplicateList> list = window->DuplicateList();
    ASSERT_FALSE(list.isNull());
    // Triggered again, the list is made afresh rather than stacked.
    window->Duplicates1()->trigger();
    EXPECT_NE(window->DuplicateList(), list.data());
    EXPECT_TRUE(list.isNull() || !list->isVisible());
    list = window->DuplicateList();
    open(write(QStringLiteral("other.html"), linkPage(fiveLinks())));
    EXPECT_EQ(window->DuplicateList(), nullptr);
    EXPECT_TRUE(list.isNull() || !list->isVisible());
}

// Ctrl+Z and Ctrl+Y work with the list in front, and its lines follow the rows: a row deleted
// greys its line, the undo brings it back.
TEST_F(DuplicateActionsTest, UndoAndRedoWorkFromTheListWhichFollowsTheRows) {
    const QString page = write(QStringLiteral("links.html"), linkPage(links()));
    create({page});
    window->Duplicates1()->trigger();
    TDuplicateList* list = window->DuplicateList();
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* alpha = list->List->topLevelItem(0);
    ASSERT_EQ(texts(alpha->child(1))[0], QStringLiteral("4"));

    window->LinkGrid()->FocusCell(0, 1);
    window->Delete2()->trigger();
    EXPECT_EQ(texts(alpha->child(0))[0], QStringLiteral("-")) << "row 1 is gone";
    EXPECT_EQ(texts(alpha->child(1))[0], QStringLiteral("3")) << "row 4 moved up";

    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list));
    QTest::keyClick(list->List, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cell(0, 1), QStringLiteral("http://a.example/"));
    EXPECT_EQ(texts(alpha->child(0))[0], QStringLiteral("1"));
    EXPECT_EQ(texts(alpha->child(1))[0], QStringLiteral("4"));
    QTest::keyClick(list->List, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cell(0, 1), QStringLiteral("http://a.example/Path"));
    EXPECT_EQ(texts(alpha->child(0))[0], QStringLiteral("-"));
}

} // namespace
} // namespace rowquill::testing
