/*
 * Tests for TComboView, the combo that lists the desktop, its children and the volumes, and
 * inserts the levels of whatever folder is shown below them. Each test starts from a combo bound
 * to the fixture namespace and loaded, so the five base entries are always present. Entries are
 * checked as "text:level" pairs. The tests cover indents, the sibling order of inserted paths, and
 * the link to a folder tree in both directions, including the link being cleared when the combo is
 * destroyed.
 */
#include "widgets/shellviews/TComboView.h"

#include "tests/widgets/shellviews/ShellViewFixture.h"

namespace rowquill {
namespace {

class TComboViewTest : public testing::ShellViewTest {
protected:
    void SetUp() override {
        ShellViewTest::SetUp();
        combo = std::make_unique<TComboView>();
        combo->setNamespace(fx.ns.get());
        // Loaded fills the base entries; without it the combo has nothing to compare against.
        combo->Loaded();
    }
    // Each entry as "text:level".
    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << QString("%1:%2").arg(combo->EntryData(i)->Text).arg(combo->EntryData(i)->Level);
        return out;
    }
    std::unique_ptr<TComboView> combo;
};

// The volume "Fixture" sits one level under "コンピューター", so it is the only base entry at level 2.
TEST_F(TComboViewTest, BaseEntriesAreTheDesktopItsChildrenAndTheVolumes) {
    EXPECT_EQ(entries(), (QStringList{"デスクトップ:0", "ホーム:1", "Documents:1",
                                      "コンピューター:1", "Fixture:2"}));
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(TComboViewTest, ShowingADeepFolderInsertsItsLevelsIndentedAndAnotherRemovesThem) {
    IdListPtr deep = parse("a/b/c");
    combo->ShowIdList(deep.get());
    EXPECT_EQ(entries(), (QStringList{"デスクトップ:0", "ホーム:1", "Documents:1",
                                      "コンピューター:1", "Fixture:2", "a:3", "b:4", "c:5"}));
    EXPECT_EQ(combo->currentIndex(), 7);
    // With the flag set, the indent is ten per level, so levels 3, 4 and 5 give 30, 40 and 50;
    // with the flag clear and 4 passed, every level gives 5.
    const int indents[] = {30, 40, 50};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TComboView::EntryIndent(*combo->EntryData(5 + i), true, 0), indents[i]);
        EXPECT_EQ(TComboView::EntryIndent(*combo->EntryData(5 + i), false, 4), 5);
    }

    IdListPtr docs = parse("home/Documents");
    combo->ShowIdList(docs.get());
    EXPECT_EQ(entries(), (QStringList{"デスクトップ:0", "ホーム:1", "Documents:1",
                                      "コンピューター:1", "Fixture:2", "home:3", "Documents:4"}))
        << "a/b/c went; the path goes through the volume";
    EXPECT_EQ(combo->currentIndex(), 6);

    // This list stands for the desktop here, so showing it selects the root entry at index 0.
    IdListPtr desktop(IdListAlloc(2));
    combo->ShowIdList(desktop.get());
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(TComboViewTest, SiblingsGoInTheNamespacesOrder) {
    IdListPtr b10 = parse("a/b10");
    combo->ShowIdList(b10.get());
    // After a/b10 is shown, the entries are the five base ones, then a at 5 and b10 at 6, so b is
    // inserted at 6 and pushes b10 down to 7.
    IdListPtr b = parse("a/b");
    EXPECT_EQ(combo->InsertPath(b.get()), 6) << "b sorts before b10 under a";
    EXPECT_EQ(combo->EntryData(7)->Text, "b10");
}

TEST_F(TComboViewTest, ChoosingAnEntrySelectsItInTheLinkedTree) {
    auto tree = makeTree();
    tree->Loaded();
    // Linking is two-way: the tree learns its combo, and a selection in the tree updates the combo
    // text.
    combo->SetFolderView(tree.get());
    EXPECT_EQ(tree->ComboView, combo.get());
    tree->SelectPath(fx.path("a/b"));
    EXPECT_EQ(combo->currentText(), "b");
    emit combo->activated(4); // the user picks "Fixture"
    EXPECT_EQ(tree->GetSelectedPath(), fx.root);
    // Destroying the combo clears the tree's back pointer, so the tree never holds a combo that
    // has gone.
    combo.reset();
    EXPECT_EQ(tree->ComboView, nullptr);
}

} // namespace
} // namespace rowquill
