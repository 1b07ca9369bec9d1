/*
 * Tests for TContextMenuEx, which builds a context menu for items of one folder, shows it through
 * a replaceable TrackPopupMenu and runs the command chosen. The fixture swaps in a popup stub that
 * records the Send To submenu as "text=id" and answers with `choice`, where 0 means cancel. Send
 * To targets come from the fixture's sendto folder: a link to home/Documents and a plain file. The
 * clipboard is cleared before each test, so later checks see only what the menu put there.
 */
#include "widgets/shellviews/TContextMenuEx.h"

#include "platform/shell/ShellDataObject.h"
#include "tests/widgets/shellviews/ShellViewFixture.h"

#include <QClipboard>
#include <QMenu>

namespace rowquill {
namespace {

class TContextMenuExTest : public testing::ShellViewTest {
protected:
    void SetUp() override {
        ShellViewTest::SetUp();
        ownerWidget = std::make_unique<QWidget>();
        owner = ownerWidget.get();
        menu.setNamespace(fx.ns.get());
        menu.setServices(&services);
        // The stub records only submenu actions, which means only Send To entries reach lastMenu.
        menu.TrackPopupMenu = [this](QMenu& shown, const QPoint&) {
            ++shownMenus;
            lastMenu.clear();
            for (QAction* action : shown.actions())
                if (action->menu())
                    for (QAction* sub : action->menu()->actions())
                        lastMenu << QString("%1=%2").arg(sub->text()).arg(sub->data().toInt());
            return choice;
        };
        QGuiApplication::clipboard()->clear();
        // These two entries become the first two Send To targets, Docs with id 1525 and note.txt
        // with id 1526.
        QFile::link(fx.path("home/Documents"), fx.path("sendto/Docs"));
        fx.write("sendto/note.txt", "");
        folder = fx.ns->BindToObject(parse("a").get());
    }
    bool popupOn(const QString& name, int count = 1) {
        // Popup takes an item relative to `folder`, so only the last id of the full path is
        // passed.
        IdListPtr item(IdListLast(parse("a/" + name).get()));
        return menu.Popup(owner, folder, item.get(), count, QPoint(10, 10));
    }
    TContextMenuEx menu;
    std::unique_ptr<QWidget> ownerWidget;
    QWidget* owner = nullptr;
    std::shared_ptr<ShellFolder> folder;
    int choice = 0;
    int shownMenus = 0;
    QStringList lastMenu;
};

// The position is a byte offset in the caption. Moving it by one in either direction misses the
// marker, and the leading "x" shifts "(&P)" one byte later. A disabled item is never matched, and
// a null menu gives -1.
TEST_F(TContextMenuExTest, FindMenuItemMatchesCaptionsByTheirJapaneseBytePosition) {
    QMenu m;
    m.addAction("開く(&O)");
    m.addSeparator();
    m.addMenu("送る(&N)");
    m.addAction("貼り付け(&P)")->setEnabled(false);
    m.addAction("x貼り付け(&P)");
    EXPECT_EQ(TContextMenuEx::FindMenuItem(&m, "(&N)", 5), 3);
    EXPECT_EQ(TContextMenuEx::FindMenuItem(&m, "(&N)", 4), -1);
    EXPECT_EQ(TContextMenuEx::FindMenuItem(&m, "(&P)", 9), -1) << "disabled, and one byte later";
    EXPECT_EQ(TContextMenuEx::FindMenuItem(&m, "(&P)", 10), 5);
    EXPECT_EQ(TContextMenuEx::FindMenuItem(nullptr, "(&P)", 9), -1);
}

// Counts of 0 and 1025 are refused, as is a count larger than the list holds. A null owner or
// folder is also refused. In each case no menu is shown.
TEST_F(TContextMenuExTest, BadArgumentsShowNothing) {
    IdListPtr item(IdListLast(parse("a/file.txt").get()));
    EXPECT_FALSE(menu.Popup(owner, folder, item.get(), 0, {}));
    EXPECT_FALSE(menu.Popup(owner, folder, item.get(), 1025, {}));
    EXPECT_FALSE(menu.Popup(owner, folder, item.get(), 2, {})) << "the list holds one item";
    EXPECT_FALSE(menu.Popup(nullptr, folder, item.get(), 1, {}));
    EXPECT_FALSE(menu.Popup(owner, nullptr, item.get(), 1, {}));
    EXPECT_EQ(shownMenus, 0);
}

TEST_F(TContextMenuExTest, SendToListsTheFolderAndPastesIntoTheChosenTarget) {
    choice = 0;
    EXPECT_FALSE(popupOn("file.txt")) << "cancelled";
    // Cancelling still builds the menu but copies nothing to the clipboard.
    EXPECT_EQ(lastMenu, (QStringList{"Docs=1525", "note.txt=1526"}));
    EXPECT_TRUE(LocalFilesOf(QGuiApplication::clipboard()->mimeData()).isEmpty());

    // Choosing the Docs id pastes the item through the link into home/Documents.
    choice = 1525;
    EXPECT_TRUE(popupOn("file.txt"));
    EXPECT_TRUE(QFileInfo(fx.path("home/Documents/file.txt")).isFile());

    // A target that takes no paste gets nothing, though the items went to the clipboard.
    choice = 1526;
    EXPECT_TRUE(popupOn("b"));
    EXPECT_EQ(LocalFilesOf(QGuiApplication::clipboard()->mimeData()), QStringList{fx.path("a/b")});
    EXPECT_FALSE(QFileInfo(fx.path("home/Documents/b")).exists());
}

// With 101 extra files there are 103 targets. Only 100 are shown, with ids 1525 to 1624: Docs,
// note.txt, then t000 to t097. The last three are dropped.
TEST_F(TContextMenuExTest, SendToShowsAtMostAHundredTargets) {
    for (int i = 0; i < 101; ++i)
        fx.write(QString("sendto/t%1").arg(i, 3, 10, QChar('0')), "");
    choice = 0;
    popupOn("file.txt");
    ASSERT_EQ(lastMenu.size(), 100);
    EXPECT_EQ(lastMenu.last(), "t097=1624");
}

TEST_F(TContextMenuExTest, AFailingCommandShowsTheMessageBox) {
    // The faked openUrl fails, so the open command fails and the scripted host receives exactly
    // one message box.
    openSucceeds = false;
    choice = 1; // open
    EXPECT_FALSE(popupOn("file.txt"));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages().front(), " InvokeCommand failed! ");
}

TEST_F(TContextMenuExTest, InvokeItemCommandChecksTheKindsAttribute) {
    IdListPtr file(IdListLast(parse("a/file.txt").get()));
    // Copy puts the item on the clipboard; the later paste into b depends on this step coming
    // first.
    EXPECT_TRUE(menu.InvokeItemCommand(owner, folder, file.get(), {}, TContextMenuEx::Copy));
    EXPECT_EQ(LocalFilesOf(QGuiApplication::clipboard()->mimeData()),
              QStringList{fx.path("a/file.txt")});
    // An id that is neither Copy nor Paste does nothing and returns false.
    EXPECT_FALSE(menu.InvokeItemCommand(owner, folder, file.get(), {}, 5));
    EXPECT_FALSE(menu.InvokeItemCommand(owner, folder, file.get(), {}, TContextMenuEx::Paste))
        << "a file has no enabled paste";
    IdListPtr b(IdListLast(parse("a/b").get()));
    EXPECT_TRUE(menu.InvokeItemCommand(owner, folder, b.get(), {}, TContextMenuEx::Paste));
    EXPECT_TRUE(QFileInfo(fx.path("a/b/file.txt")).isFile());
}

} // namespace
} // namespace rowquill
