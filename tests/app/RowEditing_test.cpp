/*
 * Drives the main window through row edits and new-page creation, then checks both the grid and
 * the bytes that were saved. Each test writes a page into the fixture's folder and opens a window
 * on it with create. It then acts through the window's Execute methods, real key presses or
 * scripted dialog answers on host. Finally it compares cells, the modified flag, host's dialog
 * records and the file read back. In the grid, column 0 holds the address, column 1 the title and
 * column 2 the description.
 */
#include "MainWindowFixture.h"

#include "linktable/dialogs/title.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;

class RowEditingTest : public MainWindowFixture {
protected:
    // Writes the five-link page as links.html and opens a window on it, giving seven rows: rows 1
    // to 5 hold the links and row 6 is the empty trailing row.
    void openFive() {
        page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
        create({page});
    }
    QString page;
};

TEST_F(RowEditingTest, InsertKeepsEditsTypedIntoOtherRows) {
    openFive();
    typeCell(1, 3, QStringLiteral("Typed title"));
    // Insert2Execute works on the focused row. With row 1 focused, the blank row goes above the
    // first link, so Alpha moves to row 2 and the title typed into row 3 moves to row 4.
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 1));
    window->Insert2Execute();
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(cell(0, 1), QString());
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(cell(1, 2), QStringLiteral("Alpha"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("Typed title")) << "the typed edit survives";
    EXPECT_TRUE(window->Modified());
    // An insert inside the list asks nothing, unlike an insert on the trailing row.
    EXPECT_TRUE(host.records().empty());
    window->FileSaveExecute();
    const std::string saved = read(page);
    EXPECT_NE(saved.find(">Typed title</A>"), std::string::npos);
    // The blank row is written with an empty address and title, and its anchor closes on the next
    // line.
    EXPECT_NE(saved.find("<A HREF=\"\" TITLE=\"\">\r\n</A>"), std::string::npos);
}

TEST_F(RowEditingTest, DeleteKeepsEditsTypedIntoOtherRows) {
    openFive();
    typeCell(2, 4, QStringLiteral("typed"));
    // Deleting row 1 drops the first link, and the description typed into row 4 moves up to row 3.
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 1));
    window->Delete2Execute();
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Beta"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("typed"));
    EXPECT_TRUE(window->Modified());
    window->FileSaveExecute();
    // The edit goes in at index 3 (row 4) before the first link is erased, so the indices still
    // match the rows as they were typed.
    std::vector<Link> expected = fiveLinks();
    expected[3].description = "typed";
    expected.erase(expected.begin());
    EXPECT_EQ(read(page), linkPage(expected));
}

TEST_F(RowEditingTest, DeleteOnTheTrailingRowBeepsAndRefuses) {
    openFive();
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 6));
    window->Delete2Execute();
    // Refused with a beep, then a message, and nothing else, so the row count and the modified
    // flag stay as they were.
    ASSERT_EQ(host.records().size(), 2u);
    EXPECT_EQ(host.records()[0].kind, Kind::Beep);
    EXPECT_EQ(host.records()[1].text, u8("この行の削除はできません。"));
    EXPECT_EQ(rows(), 7);
    EXPECT_FALSE(window->Modified());
}

TEST_F(RowEditingTest, InsertOnTheTrailingRowAsksWhereToAdd) {
    openFive();
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 6));
    // Answers Yes to the question of adding below the selected row.
    host.answerYesNo(true);
    window->Insert2Execute();
    EXPECT_EQ(host.messages(), (std::vector<QString>{u8("選択行より下に追加しますか？")}));
    EXPECT_TRUE(window->Modified());
    window->FileSaveExecute();
    // The blank row's template goes right after the last row.
    EXPECT_NE(read(page).find("<A HREF=\"\" TITLE=\"\">"), std::string::npos);
}

// Text typed into the trailing row makes it a link row, with a new empty trailing row below; the
// grid shows it at once and the save writes it.
TEST_F(RowEditingTest, TextTypedIntoTheTrailingRowBecomesALinkRow) {
    openFive();
    typeCell(0, 6, QStringLiteral("http://f.example/"));
    // Typing into row 6 turns it into a link and appends a new trailing row 7, in the document and
    // in the grid at once.
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(window->LinkGrid()->RowCount(), 8);
    EXPECT_EQ(cell(0, 6), QStringLiteral("http://f.example/"));
    EXPECT_EQ(cell(0, 7), QString());
    EXPECT_TRUE(window->Modified());
    typeCell(1, 6, QStringLiteral("Zeta"));
    EXPECT_EQ(rows(), 8) << "a cell of a link row adds nothing";
    // Typing into the new trailing row 7 adds row 8 in its turn, so the count grows to 9.
    typeCell(1, 7, QStringLiteral("Eta"));
    EXPECT_EQ(rows(), 9);
    typeCell(0, 7, QStringLiteral("http://g.example/"));
    window->FileSaveExecute();
    std::vector<Link> expected = fiveLinks();
    // Rows made by typing carry an empty description, since none was typed.
    expected.push_back({"http://f.example/", "Zeta", ""});
    expected.push_back({"http://g.example/", "Eta", ""});
    EXPECT_EQ(read(page), linkPage(expected));
    EXPECT_TRUE(host.records().empty());
}

// A row whose first cell lacks its "</TD>" has nine tokens, not the writer's ten: text typed
// into any of its cells is stored over the whole row at the save, and the other rows stay as
// they were.
TEST_F(RowEditingTest, TypingIntoARowWhoseFirstCellLacksItsEndTagIsSaved) {
    // The text typed into column 0, 1 or 2 in turn.
    const char* typed[] = {"http://typed.example/", "Typed", "typed text"};
    // Row 3 is a middle link and row 5 is the last one; each row and column gets a fresh window on
    // a freshly spoiled page.
    for (int row : {3, 5}) {
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << col);
            std::string bytes = linkPage(fiveLinks());
            // Grid rows start at 1 and links at index 0, so row 3 is fiveLinks()[2].
            const std::string title = fiveLinks()[static_cast<std::size_t>(row - 1)].title;
            const std::size_t at = bytes.find(">" + title + "</A>\r\n</TD>\r\n");
            ASSERT_NE(at, std::string::npos);
            // at points to the '>' before the title. Counting one byte for it, the title and the
            // six bytes of "</A>\r\n", the first cell's "</TD>\r\n" starts title.size() + 7
            // further on. For a five-letter title that is 12 bytes on, and those seven bytes are
            // removed.
            bytes.erase(at + title.size() + 7, 7);
            page = write(QStringLiteral("links.html"), bytes);
            create({page});
            // The row without its end tag is still read as a link row.
            ASSERT_EQ(rows(), 7);
            // Typed as the user types: the first key opens the editor, Return ends the edit.
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            TLinkGrid* g = window->LinkGrid();
            ASSERT_TRUE(g->FocusCell(col, row));
            g->setFocus();
            // One printable key opens the in-place editor. It is then cleared so that only the
            // typed text is in it.
            QTest::keyClicks(g, QStringLiteral("x"));
            ASSERT_NE(g->InplaceEditor(), nullptr);
            g->InplaceEditor()->clear();
            QTest::keyClicks(g->InplaceEditor(), QString::fromUtf8(typed[col]));
            QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
            EXPECT_EQ(cell(col, row), QString::fromUtf8(typed[col]));
            EXPECT_TRUE(window->Modified());
            window->FileSaveExecute();
            EXPECT_FALSE(window->Modified());
            std::vector<Link> expected = fiveLinks();
            // The expected page is the writer's normal output with only that field changed, so the
            // saved row is rewritten whole, its missing end tag included.
            Link& changed = expected[static_cast<std::size_t>(row - 1)];
            (col == 0   ? changed.address
             : col == 1 ? changed.title
                        : changed.description) = typed[col];
            EXPECT_EQ(read(page), linkPage(expected));
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            // Destroying the window ends this case; the next case creates a new one on a newly
            // written page.
            window.reset();
        }
    }
}

// Runs NewFileExecute, whose title dialog is played through a scripted answer on host.
class NewFileTest : public MainWindowFixture {
protected:
    // Plays the title dialog: fills it in and presses OK.
    void fillTitle(const QString& title, const QString& heading, bool centre) {
        host.answerDialog([=](QDialog& d) {
            // A reference dynamic_cast throws std::bad_cast if the dialog host runs is not the
            // title dialog.
            auto& t = dynamic_cast<TfTitle&>(d);
            // Edit1 takes the page title, Edit2 the heading, and the center box decides whether
            // the heading is centred.
            t.Edit1->setText(title);
            t.Edit2->setText(heading);
            t.center->setChecked(centre);
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(NewFileTest, NewPageWithoutADocumentAsksForTitleThenAName) {
    // No page is open, so no save question comes before the title dialog.
    create();
    fillTitle(u8("私のページ"), u8("リンク集"), true);
    const QString target = dir + QStringLiteral("new.html");
    host.answerSaveFile(target);
    window->NewFileExecute();
    ASSERT_EQ(host.count(Kind::YesNoAbort), 0);
    ASSERT_EQ(host.count(Kind::SaveFile), 1);
    // Record 0 is the title dialog and record 1 the save dialog, which proposes 新規link.html in the
    // fixture's folder.
    const FileDialogRequest& req = host.records()[1].request;
    EXPECT_EQ(req.initialFolder, dir);
    EXPECT_EQ(req.proposedName, u8("新規link.html"));
    EXPECT_EQ(window->FileName(), target);
    EXPECT_TRUE(window->DocumentOpen());
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(rows(), 2);
    // The page is written in Shift JIS, so it is converted to UTF-8 before the Japanese title and
    // heading are searched for.
    const std::string text = toUtf8(read(target), Encoding::ShiftJis);
    EXPECT_NE(text.find("<TITLE>私のページ</TITLE>\r\n"), std::string::npos);
    // The heading is wrapped in CENTER because the centre box was checked.
    EXPECT_NE(text.find("<CENTER><H1>リンク集</H1></CENTER>\r\n"), std::string::npos);

    // The new page takes rows like any page.
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 1));
    window->Insert2Execute();
    typeCell(0, 1, QStringLiteral("http://n.example/"));
    typeCell(1, 1, QStringLiteral("New"));
    window->FileSaveExecute();
    EXPECT_NE(read(target).find("<A HREF=\"http://n.example/\" TITLE=\"New\">New</A>"),
              std::string::npos);
}

TEST_F(NewFileTest, AbortAndCancelLeaveTheOpenPageAsItWas) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    typeCell(1, 1, QStringLiteral("Typed"));
    // Abort at the save question ends NewFileExecute before the title dialog.
    host.answerYesNoAbort(DialogAnswer::Abort);
    window->NewFileExecute();
    EXPECT_EQ(host.messages(), (std::vector<QString>{u8("「links.html」の変更を保存しますか？")}));
    EXPECT_EQ(host.count(Kind::Dialog), 0);

    // No skips the save and the title dialog is then rejected, so the changed page stays in the
    // window and the file keeps its old bytes.
    host.answerYesNoAbort(DialogAnswer::No);
    host.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    window->NewFileExecute();
    EXPECT_EQ(window->FileName(), page);
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(cell(1, 1), QStringLiteral("Typed"));
    EXPECT_EQ(read(page), linkPage(fiveLinks()));

    // Yes saves the typed title first; rejecting the title dialog afterwards does not undo that
    // save, so the page is no longer modified.
    host.answerYesNoAbort(DialogAnswer::Yes);
    host.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
    window->NewFileExecute();
    EXPECT_FALSE(window->Modified());
    std::vector<Link> expected = fiveLinks();
    expected[0].title = "Typed";
    EXPECT_EQ(read(page), linkPage(expected));
    EXPECT_EQ(host.unexpected, 0);
}

// A new page has no file until the user names one: every way to save it opens the save
// dialog, a cancelled dialog keeps it in memory and cancels what asked for it, and a file of
// the new page's name in the working folder is never written.
TEST_F(NewFileTest, AnUnnamedPageIsSavedOnlyUnderAChosenName) {
    // The working folder is moved to dir, so a write of the bare proposed name would land on
    // taken.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir));
    const std::string users = "<html>the user's own page</html>\n";
    // A user's file under the name proposed for new pages; it must stay unchanged throughout.
    const QString taken = write(u8("新規link.html"), users);
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    fillTitle(QStringLiteral("T"), QStringLiteral("H"), false);
    // Cancelling the save dialog leaves the new page in memory, unnamed.
    host.answerSaveFile(std::nullopt);
    window->NewFileExecute();
    EXPECT_EQ(host.count(Kind::SaveFile), 1);
    ASSERT_TRUE(window->DocumentOpen());
    EXPECT_TRUE(window->PageUnnamed());
    EXPECT_EQ(window->StatusTextValue(),
              u8("【htmlファイル名】新規ページ（まだ名前がありません）"));
    EXPECT_TRUE(window->ReadingText()->text().isEmpty());
    EXPECT_FALSE(window->LinkGrid()->isHidden());
    // The browser shows the unnamed page from the window's temporary file.
    EXPECT_EQ(browser().address, window->TempFile());
    typeCell(0, 1, QStringLiteral("http://n.example/"));

    const QString unnamedQuestion =
        u8("新しいページはまだ保存されていません。名前をつけて保存しますか？");
    // An action that would write the page, and the questions it must ask before the save dialog.
    struct Way {
        const char* name;
        std::function<void()> run;
        std::vector<QString> questions;
    };
    // Saving and the editor go straight to the save dialog; leaving the page by opening, quitting
    // or a drop first asks whether to save.
    const std::vector<Way> ways = {
        {"save", [&] { window->FileSave()->trigger(); }, {}},
        {"editor", [&] { window->editerExecute(); }, {}},
        {"open another page", [&] { window->FileOpenExecute(); }, {unnamedQuestion}},
        {"quit", [&] { EXPECT_FALSE(window->close()); }, {unnamedQuestion}},
        {"a dropped page", [&] { window->DropFiles({page}); }, {unnamedQuestion}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        host.clearRecords();
        // "Yes, save it", then the dialog cancelled.
        if (!way.questions.empty())
            host.answerYesNoCancel(true);
        // Each way meets one save dialog, which is cancelled.
        host.answerSaveFile(std::nullopt);
        way.run();
        EXPECT_EQ(host.messages(), way.questions);
        ASSERT_EQ(host.count(Kind::SaveFile), 1);
        EXPECT_EQ(host.records().back().request.proposedName, u8("新規link.html"));
        EXPECT_EQ(host.records().back().request.initialFolder, dir);
        EXPECT_EQ(host.count(Kind::OpenFile), 0);
        // After the cancelled save, the page is still unnamed with its typed address, and neither
        // file on disk was written.
        EXPECT_TRUE(window->PageUnnamed());
        EXPECT_EQ(cell(0, 1), QStringLiteral("http://n.example/"));
        EXPECT_EQ(read(taken), users);
        EXPECT_EQ(read(page), linkPage(fiveLinks()));
    }
    // No reload question for the file that bears the new page's name.
    host.clearRecords();
    // Changing taken from outside and reactivating would raise a reload question for an open file,
    // but the unnamed page has no file.
    touchOutside(taken, users);
    window->ApplicationActivated();
    EXPECT_TRUE(host.records().empty());

    // Named, it is a page like any other.
    const QString chosen = dir + QStringLiteral("chosen.html");
    // Once a name is chosen, the save writes there and the status bar shows that path.
    host.answerSaveFile(chosen);
    window->FileSave()->trigger();
    EXPECT_EQ(window->FileName(), chosen);
    EXPECT_FALSE(window->PageUnnamed());
    EXPECT_EQ(window->StatusTextValue(), u8("【htmlファイル名】") + chosen);
    EXPECT_NE(read(chosen).find("<A HREF=\"http://n.example/\""), std::string::npos);
    EXPECT_EQ(read(taken), users);
    // Puts the working folder back for later tests.
    QDir::setCurrent(previous);
}

TEST_F(NewFileTest, QuittingWithAnUnnamedPageAsksAndNoLetsItGo) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir));
    create();
    fillTitle(QStringLiteral("T"), QStringLiteral("H"), false);
    host.answerSaveFile(std::nullopt);
    window->NewFileExecute();
    host.answerYesNoCancel(std::nullopt);
    EXPECT_FALSE(window->close()) << "Cancel keeps the window";
    // No closes without saving, after the earlier Cancel kept the window.
    host.answerYesNoCancel(false);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(host.count(Kind::YesNoCancel), 2);
    EXPECT_EQ(host.count(Kind::SaveFile), 1);
    EXPECT_FALSE(QFile::exists(dir + u8("新規link.html")));
    // Only the settings file is in the folder, so nothing of the page was written.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("rowquill.ini")});
    QDir::setCurrent(previous);
}

// Alt+Up and Alt+Down move the current row with its bytes; the cursor goes with it.
TEST_F(RowEditingTest, AltUpAndAltDownMoveTheCurrentRowKeepingItsBytes) {
    // Three rows in different styles: upper case with an extra attribute, lower case with spaces
    // and bold, and one with end tags left out. A move must keep each row as written.
    const std::string rowLines[3] = {
        "<TR><TD><A HREF=\"http://a/\" TARGET=\"_blank\">Alpha</A></TD><TD>one</TD></TR>\n",
        "<tr> <td><b><a href=\"http://b/\">Beta</a></b></td> <td>two</td> </tr>\n",
        "<TR><TD><A HREF=\"http://c/\">Gamma</A><TD>three</TR>\n"};
    // Builds the page with the rows in the given order, so the page expected after each move is
    // built the same way.
    const auto pageOf = [&rowLines](std::initializer_list<int> order) {
        std::string s = "<html>\n<TABLE>\n";
        for (int i : order)
            s += rowLines[i];
        return s + "</TABLE>\n</html>\n";
    };
    page = write(QStringLiteral("links.html"), pageOf({0, 1, 2}));
    create({page});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TLinkGrid* g = window->LinkGrid();
    // Key clicks go to whichever widget has focus; the window is made active above so that the
    // grid has it.
    const auto press = [](int key) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    };

    // Starts on Alpha, at row 1, column 1.
    ASSERT_TRUE(g->FocusCell(1, 1));
    press(Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Beta"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("Alpha"));
    press(Qt::Key_Down);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(host.count(Kind::Beep), 0);
    // Row 3 is the last row, so a further move down beeps and leaves the rows as they are.
    press(Qt::Key_Down);
    EXPECT_EQ(host.count(Kind::Beep), 1) << "the last row goes no lower";
    EXPECT_EQ(window->Undo1()->toolTip(), u8("下へ移動を元に戻す"));
    window->FileSaveExecute();
    // After two moves down, Alpha is at the bottom, giving order 1, 2, 0.
    EXPECT_EQ(read(page), pageOf({1, 2, 0}));

    // Alt+Up from row 3 gives order 1, 0, 2.
    press(Qt::Key_Up);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(window->Undo1()->toolTip(), u8("上へ移動を元に戻す"));
    // Three undos take back the move up and both moves down, restoring the page as first written;
    // this is checked in the document without saving.
    window->Undo1()->trigger();
    window->Undo1()->trigger();
    window->Undo1()->trigger();
    EXPECT_EQ(window->Document().text(), pageOf({0, 1, 2}));
    ASSERT_TRUE(g->FocusCell(1, 1));
    press(Qt::Key_Up);
    // Back on row 1, Alt+Up beeps, which is the second beep of the test.
    EXPECT_EQ(host.count(Kind::Beep), 2) << "the first row goes no higher";
}

} // namespace
} // namespace rowquill::testing
