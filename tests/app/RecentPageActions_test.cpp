#include "MainWindowFixture.h"

#include "platform/text/TIniFile.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;

class RecentPageActionsTest : public MainWindowFixture {
protected:
    QString page(const QString& name, const char* title = "Alpha") {
        return write(name, linkPage({{"http://a.example/", title, "first"}}));
    }
    // The paths of the file menu's shown recent entries, top down.
    QStringList listed() const {
        QStringList paths;
        QMenu* file = window->menuBar()->actions().first()->menu();
        for (QAction* a : file->actions())
            if (a->isVisible() && a->objectName().startsWith(QStringLiteral("Recent")))
                paths << a->data().toString();
        return paths;
    }
    QAction* entry(int index) const { return window->RecentActions().at(index); }
    void restart() {
        window.reset();
        create();
    }
};

// Pages opened every way come first in the list, each once, and the list outlives the window.
TEST_F(RecentPageActionsTest, PagesOpenedAreListedNewestFirstAndReadBackAfterARestart) {
    const QString a = page(QStringLiteral("a.html"));
    const QString b = page(QStringLiteral("b.html"));
    const QString c = page(QStringLiteral("sub/c & d.html"));
    create({a});
    EXPECT_EQ(listed(), (QStringList{a}));
    open(b);
    window->DropFiles({c});
    open(a);
    EXPECT_EQ(listed(), (QStringList{a, c, b}));
    EXPECT_EQ(entry(0)->text(), QStringLiteral("&1 ") + a);
    EXPECT_EQ(entry(1)->text(), QStringLiteral("&2 ") + dir + QStringLiteral("sub/c && d.html"))
        << "an ampersand in a name is shown, not taken as the entry's key";
    EXPECT_FALSE(entry(3)->isVisible());

    const TIniFile ini(iniPath);
    EXPECT_EQ(ini.ReadString("Recent", "File1", ""), QFile::encodeName(a).toStdString());
    EXPECT_EQ(ini.ReadString("Recent", "File3", ""), QFile::encodeName(b).toStdString());

    restart();
    host.clearRecords();
    EXPECT_FALSE(window->DocumentOpen());
    EXPECT_EQ(listed(), (QStringList{a, c, b}));
    entry(2)->trigger();
    EXPECT_EQ(window->FileName(), b);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Alpha"));
    EXPECT_EQ(listed(), (QStringList{b, a, c}));
    EXPECT_TRUE(host.records().empty()) << "an unchanged page is left without a question";
}

TEST_F(RecentPageActionsTest, OnlyTheLastEightAreKept) {
    QStringList pages;
    for (int i = 1; i <= 9; ++i)
        pages << page(QStringLiteral("p%1.html").arg(i));
    create(pages);
    QStringList expected;
    for (int i = 9; i >= 2; --i)
        expected << pages[i - 1];
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(entry(7)->text(), QStringLiteral("&8 ") + pages[1]);
}

// A page saved under a new name is one the user will come back to, as one opened.
TEST_F(RecentPageActionsTest, SavingUnderANewNameListsThatName) {
    const QString a = page(QStringLiteral("a.html"));
    create({a});
    const QString copy = dir + QStringLiteral("copy.html");
    host.answerSaveFile(copy);
    ASSERT_TRUE(window->SaveAsNameExecute());
    EXPECT_EQ(listed(), (QStringList{copy, a}));
}

// An entry opens as 開く does: the changed page's save question comes first, and its answer is
// kept to.
TEST_F(RecentPageActionsTest, AnEntryAsksToSaveTheChangedPageFirst) {
    const QString a = page(QStringLiteral("a.html"));
    const QString b = page(QStringLiteral("b.html"), "Beta");
    create({b, a});
    ASSERT_EQ(listed(), (QStringList{a, b}));
    typeCell(1, 1, QStringLiteral("Typed"));

    host.answerYesNoCancel(std::nullopt);
    entry(1)->trigger();
    EXPECT_EQ(host.messages(), (std::vector<QString>{u8("「a.html」の変更を保存しますか？")}));
    EXPECT_EQ(window->FileName(), a) << "cancelled: the changed page stays";
    EXPECT_EQ(cell(1, 1), QStringLiteral("Typed"));

    host.clearRecords();
    host.answerYesNoCancel(true);
    entry(1)->trigger();
    EXPECT_EQ(host.count(Kind::YesNoCancel), 1);
    EXPECT_EQ(window->FileName(), b);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Beta"));
    EXPECT_NE(read(a).find(">Typed</A>"), std::string::npos) << "saved before the other opened";
    EXPECT_EQ(host.unexpected, 0);
}

// A page deleted or moved since is taken off the list with a message naming it; the open page
// and its edits stay, and the rest of the list keeps its order, also after a restart.
TEST_F(RecentPageActionsTest, AMissingPageIsRemovedWithAMessage) {
    const QString a = page(QStringLiteral("a.html"));
    const QString gone = page(QStringLiteral("gone.html"));
    const QString c = page(QStringLiteral("c.html"));
    create({a, gone, c});
    ASSERT_EQ(listed(), (QStringList{c, gone, a}));
    typeCell(1, 1, QStringLiteral("Typed"));
    ASSERT_TRUE(QFile::remove(gone));

    entry(1)->trigger();
    ASSERT_EQ(host.count(Kind::Information), 1);
    EXPECT_EQ(host.records().size(), 1u) << "no save question for a page that cannot open";
    const QString text = host.records().back().text;
    EXPECT_TRUE(text.contains(u8("見つからない"))) << text.toStdString();
    EXPECT_TRUE(text.contains(gone)) << text.toStdString();
    EXPECT_EQ(listed(), (QStringList{c, a}));
    EXPECT_FALSE(entry(2)->isVisible());
    EXPECT_EQ(window->FileName(), c);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Typed"));
    EXPECT_TRUE(window->Modified());

    restart();
    EXPECT_EQ(listed(), (QStringList{c, a}));
}

// Two windows share the settings file: each lists what the other opened when its menu opens.
TEST_F(RecentPageActionsTest, TheMenuFollowsTheSettingsFile) {
    const QString a = page(QStringLiteral("a.html"));
    const QString b = page(QStringLiteral("b.html"));
    create({a});
    TfMainServices services;
    services.dialogs = &host;
    services.makeBrowser = &makeFakeBrowser;
    services.iniPath = iniPath;
    services.pages = {b};
    TfMain other(services);
    QMenu* file = window->menuBar()->actions().first()->menu();
    emit file->aboutToShow();
    EXPECT_EQ(listed(), (QStringList{b, a}));
}

} // namespace
} // namespace rowquill::testing
