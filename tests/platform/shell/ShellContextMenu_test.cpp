/*
 * Tests ShellContextMenu over items of the fixture tree, with ShellServices replaced by lambdas
 * that record URL opens and trash moves, and a ScriptedDialogHost that gives scripted yes/no
 * answers and collects message texts. Each test builds a handler with menuOf and sometimes fills a
 * QMenu through QueryContextMenu. It then runs commands by offset through InvokeCommand and checks
 * the files on disk, the clipboard and the recorded calls.
 */
#include "platform/shell/ShellContextMenu.h"

#include "platform/shell/ShellDataObject.h"
#include "platform/shell/ShellServices.h"
#include "tests/QtTestApplication.h"
#include "tests/platform/shell/ShellFixture.h"
#include "tests/support/ScriptedDialogHost.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <gtest/gtest.h>

namespace rowquill {
namespace {

class ShellContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A Qt application must exist before the clipboard is touched. The clipboard is cleared so
        // that a copy from an earlier test cannot feed a paste here.
        testing::ensureApplication();
        services.dialogs = &host;
        services.openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        services.moveToTrash = [this](const QString& path) {
            trashed << path;
            return QFile::remove(path);
        };
        QGuiApplication::clipboard()->clear();
    }

    // A menu over the children `names` of folder `folderRel`.
    std::unique_ptr<ShellContextMenu> menuOf(const QString& folderRel, const QStringList& names) {
        // The folder is parsed to an absolute list and bound. Each child is cut down to its last
        // item, a single item relative to that folder. IdListLast copies that item before the
        // temporary parsed list is freed at the end of the statement.
        IdListPtr list = fx.ns->ParseDisplayName(fx.path(folderRel));
        auto folder = fx.ns->BindToObject(list.get());
        std::vector<IdListPtr> items;
        for (const QString& name : names)
            items.emplace_back(
                IdListLast(fx.ns->ParseDisplayName(fx.path(folderRel + "/" + name)).get()));
        return std::make_unique<ShellContextMenu>(*fx.ns, folder, std::move(items), services);
    }

    testing::ShellFixture fx;
    ScriptedDialogHost host;
    ShellServices services;
    QList<QUrl> opened;
    QStringList trashed;
};

TEST_F(ShellContextMenuTest, VerbsCarryTheirCommandOffsetsAndAcceleratorCaptions) {
    auto handler = menuOf("a", {"file.txt"});
    QMenu menu;
    // Command ids are handed out from 1 up to 0x7FFF. Each action keeps its id in data(), so the
    // numbers below count from that first id of 1.
    ASSERT_TRUE(handler->QueryContextMenu(menu, 1, 0x7FFF));
    QMap<QString, int> ids;
    QMenu* sendTo = nullptr;
    for (QAction* action : menu.actions()) {
        // The one action with a submenu is Send To. Separators are skipped, and every other action
        // is keyed by its caption, including the accelerator marker.
        if (action->menu())
            sendTo = action->menu();
        else if (!action->isSeparator())
            ids[action->text()] = action->data().toInt();
    }
    EXPECT_EQ(ids["開く(&O)"], 1);
    EXPECT_EQ(ids["ショートカットの作成(&S)"], 17);
    EXPECT_EQ(ids["削除(&D)"], 18);
    EXPECT_EQ(ids["名前の変更(&M)"], 19);
    EXPECT_EQ(ids["プロパティ(&R)"], 20);
    EXPECT_EQ(ids["コピー(&C)"], 26);
    EXPECT_EQ(ids["貼り付け(&P)"], 27);
    ASSERT_TRUE(sendTo);
    EXPECT_EQ(sendTo->title(), "送る(&N)");
    // The fixture's sendto folder is empty, so the submenu holds only a placeholder action.
    EXPECT_EQ(sendTo->actions().size(), 1) << "one placeholder";
}

TEST_F(ShellContextMenuTest, CopyThenPasteIntoAFolderCopiesTheFilesUnderFreeNames) {
    // Copying two items puts their local paths on the clipboard in the given order. It also adds a
    // gnome-copied-files entry that starts with "copy\n".
    ASSERT_TRUE(menuOf("a", {"file.txt", "b"})->InvokeCommand(nullptr, CMDOFS_COPY));
    const QStringList onClipboard = LocalFilesOf(QGuiApplication::clipboard()->mimeData());
    EXPECT_EQ(onClipboard, (QStringList{fx.path("a/file.txt"), fx.path("a/b")}));
    EXPECT_TRUE(QGuiApplication::clipboard()
                    ->mimeData()
                    ->data("x-special/gnome-copied-files")
                    .startsWith("copy\n"));

    auto target = menuOf("home", {"Documents"});
    QMenu menu;
    target->QueryContextMenu(menu, 1, 0x7FFF);
    ASSERT_TRUE(target->InvokeCommand(nullptr, CMDOFS_PASTE));
    EXPECT_TRUE(QFileInfo(fx.path("home/Documents/file.txt")).isFile());
    EXPECT_TRUE(QFileInfo(fx.path("home/Documents/b/c")).isDir()) << "folders are copied whole";
    // Pasting the same clipboard again finds the names taken. " (2)" goes before the extension for
    // the file and at the end for the folder.
    ASSERT_TRUE(target->InvokeCommand(nullptr, CMDOFS_PASTE));
    EXPECT_TRUE(QFileInfo(fx.path("home/Documents/file (2).txt")).isFile());
    EXPECT_TRUE(QFileInfo(fx.path("home/Documents/b (2)")).isDir());

    // A file is no paste target; a folder is never copied into itself.
    EXPECT_FALSE(menuOf("a", {"file.txt"})->InvokeCommand(nullptr, CMDOFS_PASTE));
    // With a and a/b, one inside the other, the copy is refused.
    EXPECT_FALSE(CopyIntoFolder(fx.path("a"), fx.path("a/b")));
}

TEST_F(ShellContextMenuTest, DeleteAsksAndMovesToTheTrashOnlyOnYes) {
    // After a No the command still returns true, but nothing reaches the trash. After a Yes the
    // path is recorded, and the last message is the confirmation question.
    host.answerYesNo(false);
    EXPECT_TRUE(menuOf("a", {"file.txt"})->InvokeCommand(nullptr, CMDOFS_DELETE));
    EXPECT_TRUE(trashed.isEmpty());
    host.answerYesNo(true);
    EXPECT_TRUE(menuOf("a", {"file.txt"})->InvokeCommand(nullptr, CMDOFS_DELETE));
    EXPECT_EQ(trashed, QStringList{fx.path("a/file.txt")});
    EXPECT_EQ(host.messages().back(), "「file.txt」をごみ箱に移動しますか?");
}

// Without a trash the file stays where it is and the user is told why.
TEST_F(ShellContextMenuTest, DeleteWithoutATrashRefusesAndSaysWhy) {
    // The desktop's trash, where the data folder lies below a file: no trash can be made.
    const QString savedData = qEnvironmentVariable("XDG_DATA_HOME");
    const bool hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // The data home is set below a regular file, so no trash folder can be made under it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(fx.path("a/file.txt") + QStringLiteral("/data")));
    const QString previous = QDir::currentPath();
    // Moving the working folder to a/b means that any trash made relative to it would show up as
    // a/b/files, which is checked below.
    ASSERT_TRUE(QDir::setCurrent(fx.path("a/b")));
    // The standard trash is used here instead of the recording lambda.
    services.moveToTrash = ShellServices::standard().moveToTrash;
    host.answerYesNo(true);
    EXPECT_TRUE(menuOf("a", {"file.txt"})->InvokeCommand(nullptr, CMDOFS_DELETE));
    // The working folder and XDG_DATA_HOME are restored before the checks, so later tests see them
    // as they were.
    QDir::setCurrent(previous);
    if (hadData)
        qputenv("XDG_DATA_HOME", QFile::encodeName(savedData));
    else
        qunsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(QFile::exists(fx.path("a/file.txt")));
    EXPECT_FALSE(QFileInfo::exists(fx.path("a/b/files"))) << "nothing went to the working folder";
    // The two messages are the confirmation question followed by the failure text.
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages().back(),
              "「file.txt」をごみ箱に移動できませんでした。ごみ箱のフォルダーを"
              "作れないか、ごみ箱へ移せない場所にあります。");
}

TEST_F(ShellContextMenuTest, OpenLinkAndUnknownCommand) {
    EXPECT_TRUE(menuOf("a", {"file.txt"})->InvokeCommand(nullptr, CMDOFS_OPEN));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(fx.path("a/file.txt"))});
    EXPECT_TRUE(menuOf("a", {"b"})->InvokeCommand(nullptr, CMDOFS_LINK));
    // The link command makes a symlink named with " へのリンク" next to the item, pointing at the
    // item's path.
    EXPECT_EQ(QFileInfo(fx.path("a/b へのリンク")).symLinkTarget(), fx.path("a/b"));
    // No verb has offset 5, so InvokeCommand returns false.
    EXPECT_FALSE(menuOf("a", {"b"})->InvokeCommand(nullptr, 5));
}

} // namespace
} // namespace rowquill
