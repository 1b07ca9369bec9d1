// Undo and redo of the document's changes: every step taken back gives back the page's bytes as
// they were before it, and every step made again the bytes after it.
#include "linktable/UndoStack.h"

#include "linktable/LinkDocument.h"
#include "tests/support/RealPages.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;
using namespace rowquill;

namespace {

// Binary mode keeps "\r\n" as written, so the bytes compared against the page constants and saved
// files are exact.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Pages of the three kinds a document reads: the writer's own layout, rows laid out by hand in
// a table the design's reading takes (kept byte for byte unless edited), and a hand-written
// table (cells with attributes, no "</TR>").
const char* const kWriterLayout =
    "<HTML><BODY>\r\n<TABLE>\r\n"
    "<TR>\r\n<TD>\r\n<A HREF=\"http://a.example/\" TITLE=\"A\">A</A>\r\n</TD>\r\n"
    "<TD>\r\nfirst\r\n</TD>\r\n</TR>\r\n"
    "<TR>\r\n<TD>\r\n<A HREF=\"http://b.example/\" TITLE=\"B\">B</A>\r\n</TD>\r\n"
    "<TD>\r\nsecond\r\n</TD>\r\n</TR>\r\n"
    "</TABLE>\r\n<P>after</P>\r\n</BODY></HTML>";
// Covers a cell wrapped in <B>, an image in a cell, lowercase tags with spaces between cells, and
// a last row whose cells have no "</TD>".
const char* const kOwnLayout =
    "<html><body>\n<TABLE border=1>\n"
    "<TR><TD><A HREF=\"http://a/\" TARGET=\"_blank\">a</A></TD><TD>d</TD></TR>\n"
    "<TR><TD><B><A HREF=\"http://b/\">b</A></B></TD><TD><IMG SRC=\"x.gif\"> new!</TD></TR>\n"
    "<tr> <td><a href=\"http://c/\">c</a></td> <td>text <i>then</i> more</td> </tr>\n"
    "<TR><TD><A HREF=\"rel.html\">r</A><TD>e</TR>\n"
    "</TABLE>\n</body></html>\n";
// The first row holds <th> header cells, and link cells carry attributes and nested markup inside
// the anchor.
const char* const kHandWritten =
    "<html><body>\n<table class=links>\n"
    "  <tr><th>Site</th><th>Note</th></tr>\n"
    "  <tr><td class=a><a href=\"http://a/\" target=_blank><b>Alpha</b></a></td>"
    "<td><font size=2>first</font></td>\n"
    "  <tr><td class=a><a href=http://b/>B<i>eta</i></a></td><td>second</td>\n"
    "  <tr><td class=a><a href=http://c/>Gamma</a></td><td>third</td>\n"
    "</table>\n</body></html>\n";

using Step = std::function<void(LinkDocument&)>;

// A session of every kind of change, each step guarded by the rows the page has.
std::vector<Step> everyKindOfChange() {
    // Indexes the last row of rows(), which the step uses in place of a fixed number so it lands
    // on whatever row ends the table on each page.
    const auto trailing = [](LinkDocument& d) { return d.rows().rowCount() - 1; };
    // Indices are clamped with std::min so each step stays in range on a short page; with one row,
    // insertRow(std::min(2, 2)) inserts at 2 and deleteRow(std::min(3, 1)) removes row 1.
    return {
        [](LinkDocument& d) { d.setCell(1, 1, "edited title"); },
        [](LinkDocument& d) { d.insertRow(std::min(2, d.rowCount() + 1)); },
        [](LinkDocument& d) { d.setCell(0, std::min(2, d.rowCount()), "http://new.example/"); },
        [](LinkDocument& d) { d.setCell(2, 1, "typed <description>"); },
        [trailing](LinkDocument& d) { d.setCell(1, trailing(d), "typed into the trailing row"); },
        [](LinkDocument& d) { d.deleteRow(std::min(3, d.rowCount())); },
        [](LinkDocument& d) { d.appendRow("http://captured.example/", "Captured", ""); },
        [](LinkDocument& d) {
            // The begin/end pair turns the loop's setCell calls into a single undo step, which is
            // what the "one step per change" check expects.
            d.beginChange(EditKind::Replace);
            for (int r = 1; r <= d.rowCount(); ++r)
                d.setCell(2, r, "replaced");
            d.endChange();
        },
        [](LinkDocument& d) { d.setRow(1, "http://set.example/", "Set", "row"); },
        [](LinkDocument& d) { d.setCell(1, 1, "Set"); }, // the cell's own text: no step
        [](LinkDocument& d) { d.deleteRow(1); },
    };
}

// Runs `steps` on the open document, then undoes and redoes them all, checking the page's bytes
// at every state (each text() stores the rows into the page as a save does).
void checkUndoAndRedo(LinkDocument& d, const std::string& name) {
    SCOPED_TRACE(name);
    // states[0] is the page as opened, and states[k] holds the bytes after the k-th step that made
    // a change, so states[k] lines up with undo index k.
    std::vector<std::string> states{d.text()};
    int made = 0;
    for (const Step& step : everyKindOfChange()) {
        const int before = d.undoStack().index();
        step(d);
        // A step that leaves the index where it was (such as the setCell that writes a cell's own
        // text) adds no state, so the count of states stays equal to the count of steps.
        if (d.undoStack().index() == before)
            continue;
        ASSERT_EQ(d.undoStack().index(), before + 1) << "one step per change";
        ++made;
        states.push_back(d.text());
    }
    // Eleven steps are listed and one of them should make no step, so at least eight must take
    // effect on every page.
    ASSERT_GE(made, 8);
    EXPECT_TRUE(d.modified());
    // Walks back from the newest step; with made = 10 the first undo must give states[9] and the
    // last must give states[0].
    for (int i = made; i > 0; --i) {
        ASSERT_TRUE(d.undo());
        EXPECT_EQ(d.text(), states[static_cast<std::size_t>(i - 1)]) << "undone to " << i - 1;
    }
    EXPECT_FALSE(d.canUndo());
    // After the last undo the index is back where the document was opened, so it counts as
    // unmodified again.
    EXPECT_FALSE(d.modified()) << "back at the page as read";
    // Redo walks forward again, and the i-th redo must reproduce states[i] exactly.
    for (int i = 1; i <= made; ++i) {
        ASSERT_TRUE(d.redo());
        EXPECT_EQ(d.text(), states[static_cast<std::size_t>(i)]) << "redone to " << i;
    }
    EXPECT_FALSE(d.canRedo());
    EXPECT_TRUE(d.modified());
    // And back once more, over states the redo made.
    while (d.undo()) {
    }
    // Undoing steps that redo re-made must end at the opening bytes once more.
    EXPECT_EQ(d.text(), states.front());
}

TEST(DocumentUndo, EveryChangeUndoesAndRedoesToTheExactBytes) {
    const struct {
        const char* name;
        const char* page;
    } pages[] = {{"writer's layout", kWriterLayout},
                 {"own layout", kOwnLayout},
                 {"hand-written", kHandWritten}};
    for (const auto& p : pages) {
        LinkDocument d;
        ASSERT_TRUE(d.openText(p.page, "page.html", {}).ok()) << p.name;
        // Checks that opening and reading back alone changes no byte, so any later mismatch comes
        // from the changes or their undo.
        ASSERT_EQ(d.text(), p.page) << p.name;
        checkUndoAndRedo(d, p.name);
        EXPECT_EQ(d.text(), p.page) << p.name;
    }
}

TEST(DocumentUndo, RealPagesComeBackByteForByte) {
    // Pages that fail to open are passed over, but at least one real page must go through the
    // whole check.
    const std::vector<fs::path> files = rowquill::testing::realPageFiles();
    if (files.empty())
        GTEST_SKIP() << "no real pages beside the checkout";
    int checked = 0;
    for (const fs::path& file : files) {
        const std::string bytes = readFile(file);
        LinkDocument d;
        if (!d.openText(bytes, file.filename().string(), {}).ok())
            continue;
        checkUndoAndRedo(d, file.filename().string());
        EXPECT_EQ(d.text(), bytes) << file.filename();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

class DocumentUndoOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own directory, named after the test, and remove_all clears anything a
        // previous run left there.
        dir = fs::temp_directory_path() /
              ("rowquill-undo-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        page = (dir / "page.html").string();
        // Written in binary so the file holds exactly the bytes of kOwnLayout.
        std::ofstream(page, std::ios::binary) << kOwnLayout;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string page;
};

TEST_F(DocumentUndoOnDisk, TheSavedStateIsTheCleanOneAndUndoingEverythingSavesTheFileAsRead) {
    LinkDocument d;
    ASSERT_TRUE(d.open(page).ok());
    d.setCell(1, 1, "A");
    d.insertRow(1);
    // The save marks the current undo index as the clean one, so modified() is false right after
    // it.
    ASSERT_TRUE(d.save().ok());
    const std::string edited = readFile(page);
    EXPECT_FALSE(d.modified());

    // One undo moves off the saved index, so the document is modified; one redo returns to it, so
    // it is not.
    EXPECT_TRUE(d.undo());
    EXPECT_TRUE(d.modified()) << "one step before the save";
    EXPECT_TRUE(d.redo());
    EXPECT_FALSE(d.modified()) << "back at the save";

    // With every step undone the document is at the page as read, but the file now holds the saved
    // edit, so it counts as modified until it is saved again.
    while (d.undo()) {
    }
    EXPECT_TRUE(d.modified()) << "the page as read is no longer the file";
    ASSERT_TRUE(d.save().ok());
    EXPECT_EQ(readFile(page), kOwnLayout);
    // Redoing everything and saving must write exactly the bytes of the first save.
    while (d.redo()) {
    }
    ASSERT_TRUE(d.save().ok());
    EXPECT_EQ(readFile(page), edited);
}

TEST_F(DocumentUndoOnDisk, UndoingEveryEditBeforeASaveWritesNothing) {
    LinkDocument d;
    ASSERT_TRUE(d.open(page).ok());
    // The permissions are captured so the test can show that a save of an unmodified document
    // reports unchanged and leaves the file's bytes and mode as they were.
    const auto mode = fs::status(page).permissions();
    d.setCell(2, 2, "changed");
    d.deleteRow(1);
    ASSERT_TRUE(d.undo());
    ASSERT_TRUE(d.undo());
    EXPECT_FALSE(d.modified());
    const DocumentResult r = d.save();
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.unchanged);
    EXPECT_EQ(readFile(page), kOwnLayout);
    EXPECT_EQ(fs::status(page).permissions(), mode);
}

TEST_F(DocumentUndoOnDisk, OpeningANewPageAndClosingEmptyTheHistory) {
    // Three ways of starting afresh: reopening, a new page, and closing. Each one must empty both
    // undo and redo.
    const std::function<void(LinkDocument&)> fresh[] = {
        [this](LinkDocument& d) { ASSERT_TRUE(d.open(page).ok()); },
        [this](LinkDocument& d) { d.newPage("t", "h", false, (dir / "new.html").string()); },
        [](LinkDocument& d) { d.close(); },
    };
    for (const auto& start : fresh) {
        LinkDocument d;
        int told = 0;
        // Counts undo-state notifications; the counter is reset just before start(d), so only
        // notifications caused by the fresh start are counted.
        d.onUndoChanged = [&told] { ++told; };
        ASSERT_TRUE(d.open(page).ok());
        d.setCell(1, 1, "x");
        ASSERT_TRUE(d.undo());
        ASSERT_TRUE(d.canRedo());
        // This new change after the undo discards the redo step, so one undo step is left when
        // start(d) runs.
        d.setCell(1, 2, "y");
        told = 0;
        start(d);
        EXPECT_FALSE(d.canUndo());
        EXPECT_FALSE(d.canRedo());
        EXPECT_FALSE(d.modified());
        EXPECT_GT(told, 0);
        EXPECT_FALSE(d.undo());
    }
}

TEST(DocumentUndo, ANewChangeAfterUndoDropsTheStepsUndoneAndGroupsMakeOneStep) {
    LinkDocument d;
    ASSERT_TRUE(d.openText(kWriterLayout, "page.html", {}).ok());
    d.setCell(1, 1, "one");
    d.setCell(1, 2, "two");
    ASSERT_TRUE(d.undo());
    // The undone setCell is waiting as a redo step, and the insert that follows discards it; the
    // count is 2, the "one" edit plus the insert.
    EXPECT_EQ(d.redoKind(), EditKind::CellEdit);
    d.insertRow(1);
    EXPECT_FALSE(d.canRedo());
    EXPECT_EQ(d.undoKind(), EditKind::Insert);
    EXPECT_EQ(d.undoStack().count(), 2);

    d.beginChange(EditKind::Capture);
    // Nested pairs: the inner endChange at 244 closes only the Replace group, and the step stays
    // open until the outer endChange, so undo is refused in between.
    d.beginChange(EditKind::Replace);
    d.setRow(1, "http://c/", "C", "");
    d.appendRow("http://d/", "D", "");
    d.endChange();
    EXPECT_FALSE(d.undo()) << "no undo inside a step being made";
    d.endChange();
    EXPECT_EQ(d.undoStack().count(), 3);
    EXPECT_EQ(d.undoKind(), EditKind::Capture) << "the outermost pair names the step";
    // A single undo removes both the setRow and the appendRow. Row 1 is then the empty row from
    // insertRow(1), and the count is 3: the page's two rows plus the inserted one.
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(d.rows().cell(0, 1), "");
    EXPECT_EQ(d.rowCount(), 3);

    d.beginChange(EditKind::Replace);
    // Writes the cell's own text inside a group. The count stays 3 even after the undo at 249, so
    // count() also includes steps that can be redone.
    d.setCell(1, 1, d.rows().cell(1, 1));
    d.endChange();
    EXPECT_EQ(d.undoStack().count(), 3) << "a group that changed nothing is no step";
}

// A document that keeps no history (one command, one save) makes every change as one that does,
// byte for byte, and counts as modified from its first change until it is saved.
TEST(DocumentUndo, WithoutAHistoryChangesMakeTheSameBytesAndNoSteps) {
    const char* const pages[] = {kWriterLayout, kOwnLayout, kHandWritten};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        LinkDocument kept, plain;
        // History is turned off before opening, so the plain document records no step from the
        // start.
        plain.setKeepsHistory(false);
        ASSERT_TRUE(kept.openText(page, "page.html", {}).ok());
        ASSERT_TRUE(plain.openText(page, "page.html", {}).ok());
        for (const Step& step : everyKindOfChange()) {
            step(kept);
            step(plain);
            // After each step the bytes must match the document that keeps history, so turning
            // history off changes only the record of changes, not the changes made.
            ASSERT_EQ(plain.text(), kept.text());
            EXPECT_EQ(plain.modified(), kept.modified());
        }
        EXPECT_TRUE(plain.modified());
        EXPECT_FALSE(plain.canUndo());
        EXPECT_FALSE(plain.undo());
        EXPECT_EQ(plain.undoStack().count(), 0);
    }
}

TEST_F(DocumentUndoOnDisk, AHistoryStartedOnAModifiedPageNeverCallsItUnmodified) {
    LinkDocument d;
    d.setKeepsHistory(false);
    ASSERT_TRUE(d.open(page).ok());
    d.setCell(1, 1, "edited");
    ASSERT_TRUE(d.modified());
    // History begins after an unsaved edit; undoing the only recorded step still leaves that first
    // edit off the disk, so the document stays modified.
    d.setKeepsHistory(true);
    d.setCell(1, 2, "more");
    ASSERT_TRUE(d.undo());
    EXPECT_TRUE(d.modified()) << "the first edit is still not on disk";
    ASSERT_TRUE(d.save().ok());
    EXPECT_FALSE(d.modified());
    // Turning history off after a save must not mark the document modified, and a second save
    // leaves it unmodified.
    d.setKeepsHistory(false);
    ASSERT_TRUE(d.save().ok());
    EXPECT_FALSE(d.modified());
}

TEST(DocumentUndo, TheHistoryKeepsToItsByteLimitDroppingTheOldestSteps) {
    LinkDocument d;
    ASSERT_TRUE(d.openText(kWriterLayout, "page.html", {}).ok());
    // A one-byte limit is smaller than any step, yet the newest step is kept; after v0..v4 only
    // the v4 step remains, and undoing it gives v3.
    d.setUndoByteLimit(1);
    for (int i = 0; i < 5; ++i)
        d.setCell(1, 1, "v" + std::to_string(i));
    EXPECT_EQ(d.undoStack().count(), 1) << "the newest step always stays";
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(d.rows().cell(1, 1), "v3");
    EXPECT_TRUE(d.modified()) << "the page as read is out of reach";
    EXPECT_FALSE(d.canUndo());

    // 64 << 20 is 64 MiB, enough for all twenty small steps to be kept.
    d.setUndoByteLimit(std::size_t{64} << 20);
    for (int i = 0; i < 20; ++i)
        d.setCell(1, 2, "w" + std::to_string(i));
    EXPECT_EQ(d.undoStack().count(), 20);
    EXPECT_GT(d.undoStack().bytes(), 0u);
}

} // namespace
