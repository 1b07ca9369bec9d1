/*
 * Tests TFolderView against the shared shell-view fixture: loading and the first level, folders
 * read only when first expanded, selecting paths and reading them back, in-place rename, folders
 * added or removed on disk, a linked file list, and the gating of the context menu and drag. SetUp
 * builds and loads a fresh tree before each test, so every test starts with the desktop node
 * current. The tests that select paths use folders such as a, a/b and a/b/c.
 */
#include "widgets/shellviews/TFolderView.h"

#include "tests/widgets/shellviews/ShellViewFixture.h"
#include "widgets/shellviews/DRPCOMEX.h"

namespace rowquill {
namespace {

class TFolderViewTest : public testing::ShellViewTest {
protected:
    void SetUp() override {
        ShellViewTest::SetUp();
        tree = makeTree();
        // Loaded selects and expands the root, which the first test checks; without it no level
        // would be read and currentItem would be empty.
        tree->Loaded();
    }
    // The "Fixture" volume's node, below コンピューター.
    QTreeWidgetItem* volumeNode() {
        QTreeWidgetItem* computer = tree->topLevelItem(0)->child(2);
        // The computer node's level is not read until it is expanded or filled, so child(0) would
        // be null without FillNode; the first test shows コンピューター is the root's third child, index
        // 2.
        tree->FillNode(computer);
        return computer->child(0);
    }
    std::unique_ptr<TFolderView> tree;
};

TEST_F(TFolderViewTest, AfterLoadingTheDesktopIsSelectedExpandedAndListsItsFolders) {
    QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(tree->currentItem(), root);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(childTexts(root), (QStringList{"ホーム", "Documents", "コンピューター"}));
    // The desktop root refuses in-place editing while its children allow it; RenameInPlace relies
    // on the latter.
    EXPECT_FALSE(root->flags() & Qt::ItemIsEditable) << "the root cannot be renamed";
    EXPECT_TRUE(root->child(0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(tree->GetSelectedPath(), fx.path("home/Desktop"));
}

TEST_F(TFolderViewTest, LevelsAreReadWhenFirstExpandedWithHiddenFoldersInTheShellsOrder) {
    QTreeWidgetItem* volume = volumeNode();
    EXPECT_EQ(volume->text(0), "Fixture");
    EXPECT_EQ(volume->childCount(), 0) << "not read before it is expanded";
    // The expand button is shown before the level is read, so a node can promise children it has
    // not loaded.
    EXPECT_TRUE(TFolderView::HasChildrenMark(volume));
    volume->setExpanded(true);
    QTreeWidgetItem* a = volume->child(0);
    ASSERT_TRUE(a);
    a->setExpanded(true);
    // Hidden folders are listed, and the expected order puts B2 before b10 and .hidden first.
    EXPECT_EQ(childTexts(a), (QStringList{".hidden", "b", "B2", "b10"}));

    // A folder without subfolders keeps its button until it is first expanded.
    QTreeWidgetItem* c =
        tree->FindChild(a->child(1), IdListPtr(IdListLast(parse("a/b/c").get())).get());
    ASSERT_TRUE(c);
    EXPECT_TRUE(TFolderView::HasChildrenMark(c));
    c->setExpanded(true);
    // Expanding c finds no subfolders, so its button goes.
    EXPECT_FALSE(TFolderView::HasChildrenMark(c));
    // An expanded node shows a different image when selected than when not.
    EXPECT_NE(c->data(0, TFolderView::ImageIndexRole), c->data(0, TFolderView::SelectedIndexRole));
}

TEST_F(TFolderViewTest, SelectPathThreeLevelsDownAndBackOutOfGetSelectedPath) {
    tree->SelectPath(fx.path("a/b/c"));
    QTreeWidgetItem* node = tree->currentItem();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->text(0), "c");
    // Every ancestor of the selected node must have been expanded on the way down.
    for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        EXPECT_TRUE(up->isExpanded()) << up->text(0).toStdString();
    EXPECT_EQ(tree->GetSelectedPath(), fx.path("a/b/c"));
    tree->SelectPath(fx.path("a/b/c/"));
    // A trailing delimiter selects the same folder, and the path read back has none.
    EXPECT_EQ(tree->GetSelectedPath(), fx.path("a/b/c")) << "no trailing delimiter";
    IdListPtr expected = parse("a/b/c");
    // NodeIdList rebuilds the full id list from the node up, so it must match a fresh parse of the
    // same path.
    IdListPtr got = tree->NodeIdList(node);
    EXPECT_TRUE(IdListEqual(got.get(), expected.get()));
}

TEST_F(TFolderViewTest, PathsThatCannotBeSelected) {
    tree->SelectPath(fx.path("a/b"));
    tree->SelectPath(fx.path("a/missing"));
    EXPECT_EQ(tree->GetSelectedPath(), fx.path("a/b"))
        << "a path that does not exist changes nothing";
    // A path that parses but is no folder of the tree leaves nothing selected.
    tree->SelectPath(fx.path("a/file.txt"));
    // The earlier selection is gone, and GetSelectedPath answers an empty string.
    EXPECT_EQ(tree->GetSelectedPath(), "");
}

TEST_F(TFolderViewTest, RenameInPlaceAcceptedAndRefused) {
    tree->SelectPath(fx.path("a/b"));
    QTreeWidgetItem* b = tree->currentItem();
    editLabel(tree.get(), b, "renamed");
    EXPECT_EQ(b->text(0), "renamed");
    // The rename moves the folder on disk, and its subfolder c moves with it.
    EXPECT_TRUE(QFileInfo(fx.path("a/renamed/c")).isDir());
    EXPECT_EQ(tree->GetSelectedPath(), fx.path("a/renamed"));

    // B2 already exists beside it, so this rename fails; the host receives exactly one message
    // naming the clash, and B2 is left untouched.
    editLabel(tree.get(), b, "B2");
    EXPECT_EQ(b->text(0), "renamed") << "a refused name puts the old one back";
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_TRUE(host.messages().front().contains("B2"));
    EXPECT_TRUE(QFileInfo(fx.path("a/B2")).isDir());
}

TEST_F(TFolderViewTest, AFolderRemovedOnDiskLeavesTheTreeAndTheSelectionMovesUp) {
    tree->SelectPath(fx.path("a/b/c"));
    QTreeWidgetItem* b = tree->currentItem()->parent();
    ASSERT_TRUE(QDir(fx.path("a/b/c")).removeRecursively());
    // The disk change reaches the tree asynchronously; QTRY polls for up to 5000 ms before
    // failing.
    QTRY_COMPARE_WITH_TIMEOUT(b->childCount(), 0, 5000);
    EXPECT_EQ(tree->currentItem(), b);
    QDir().mkdir(fx.path("a/b/new"));
    QTRY_COMPARE_WITH_TIMEOUT(childTexts(b), QStringList{"new"}, 5000);
}

TEST_F(TFolderViewTest, LinkedViewsFollowTheSelectionAndLinksClearWhenTheyGo) {
    auto list = std::make_unique<TFileView>();
    list->setNamespace(fx.ns.get());
    // Linking sets the list's LinkedTree back to this tree.
    tree->SetFileView(list.get());
    EXPECT_EQ(list->LinkedTree, tree.get());
    tree->SelectPath(fx.path("a"));
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    // The list shows files as well as folders, with the folders in the tree's order.
    EXPECT_EQ(names, (QStringList{".hidden", "b", "B2", "b10", "file.txt"}));
    list.reset();
    // Destroying the list clears the tree's link to it, so the tree is left holding no dangling
    // view.
    EXPECT_EQ(tree->FileView(), nullptr);
}

TEST_F(TFolderViewTest, RightClickAndDragNeedASelectedNodeOtherThanTheRoot) {
    TContextMenuEx menu;
    TDropSourceEx drag;
    int menus = 0, drags = 0;
    // Stubs count the calls in place of showing a real menu or running a real drag.
    menu.TrackPopupMenu = [&](QMenu&, const QPoint&) {
        ++menus;
        return 0;
    };
    drag.ExecDrag = [&](QDrag&) {
        ++drags;
        return Qt::IgnoreAction;
    };
    menu.setNamespace(fx.ns.get());
    tree->SetContextMenu(&menu);
    tree->SetDropSource(&drag);
    EXPECT_TRUE(tree->RightClickSelect);
    tree->resize(300, 400);
    // The widget must be sized and shown for visualItemRect to give usable click coordinates.
    tree->show();
    auto clickRoot = [&] {
        const QPoint at = tree->visualItemRect(tree->topLevelItem(0)).center();
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);
        pressAndDrag(tree.get(), at);
    };
    clickRoot();
    // A right-click or drag on the root raises neither the menu nor the drag.
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(drags, 0);

    QTreeWidgetItem* home = tree->topLevelItem(0)->child(0);
    const QPoint at = tree->visualItemRect(home).center();
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(menus, 1);
    pressAndDrag(tree.get(), at);
    // The same gestures on ホーム raise each exactly once.
    EXPECT_EQ(drags, 1);
}

TEST_F(TFolderViewTest, EveryDeletedNodeIsReported) {
    tree->SelectPath(fx.path("a/b"));
    int nodes = 0;
    // Counts every node, including the levels SelectPath expanded.
    QTreeWidgetItemIterator it(tree.get());
    for (; *it; ++it)
        ++nodes;
    int deleted = 0;
    tree->OnDeleting = [&](TFolderView*, QTreeWidgetItem*) { ++deleted; };
    // BuildRoot deletes every node and rebuilds the root, reporting each deletion through
    // OnDeleting.
    tree->BuildRoot();
    // Cleared so later deletions, such as at teardown, do not call a lambda whose captured locals
    // are gone.
    tree->OnDeleting = nullptr;
    EXPECT_EQ(deleted, nodes);
    // CurrentNode points at the new root, not at a deleted node.
    EXPECT_EQ(tree->CurrentNode, tree->topLevelItem(0));
}

} // namespace
} // namespace rowquill
