#include "linktable/LinkDocument.h"
#include "linktable/LinkTableEngine.h"

#include "platform/text/AtomicWrite.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace rowquill;

namespace {

// A page whose one link table holds two rows in the writer's layout, with text around it.
const char* const kPage = "<HTML><BODY>\n"
                          "<TABLE>\n"
                          "<TR>\n<TD>\n<A HREF=\"http://a.example/\" TITLE=\"A\">A</A>\n</TD>\n"
                          "<TD>\nfirst\n</TD>\n</TR>\n"
                          "<TR>\n<TD>\n<A HREF=\"http://b.example/\" TITLE=\"B\">B</A>\n</TD>\n"
                          "<TD>\nsecond\n</TD>\n</TR>\n"
                          "</TABLE>\n"
                          "<P>after</P>\n"
                          "</BODY></HTML>\n";

class LinkDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("rowquill-document-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        page = (dir / "page.html").string();
        write(page, kPage);
        doc.onRowsChanged = [this] { ++rowsChanged; };
        doc.onModifiedChanged = [this](bool m) { modifiedSeen.push_back(m); };
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    static void write(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static ino_t inodeOf(const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_ino;
    }
    static unsigned modeOf(const std::string& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }
    int fileCount() const {
        return static_cast<int>(
            std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir;
    std::string page;
    LinkDocument doc;
    int rowsChanged = 0;
    std::vector<bool> modifiedSeen;
};

TEST_F(LinkDocumentTest, OpensThePageAndShowsItsRows) {
    const DocumentResult r = doc.open(page);
    ASSERT_TRUE(r.ok()) << r.reason();
    EXPECT_TRUE(doc.isOpen());
    EXPECT_EQ(doc.path(), page);
    EXPECT_EQ(doc.tableIndex(), 0);
    ASSERT_EQ(doc.rowCount(), 2);
    EXPECT_EQ(doc.rows().cell(0, 1), "http://a.example/");
    EXPECT_EQ(doc.rows().cell(2, 2), "second");
    EXPECT_FALSE(doc.modified());
    EXPECT_GE(rowsChanged, 1);
    EXPECT_FALSE(doc.changedOnDisk());
}

// Every way an open can fail names the path and leaves no page open; a FIFO is refused at once
// rather than waited on.
// A page of two megabytes has its lines found on a second thread while its tables are looked
// for: it reads, edits and saves as the engine alone (which finds them when first needed) does,
// also when the document is opened again and closed while that thread may still run.
TEST_F(LinkDocumentTest, ALargePageReadsAndSavesAsTheEngineAloneDoes) {
    std::string large = "<HTML><BODY>\r\n<TABLE>\r\n";
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(i);
        large += "<TR>\r\n<TD>\r\n<A HREF=\"http://h.example/" + n + "\" TITLE=\"t" + n + "\">t" +
                 n + "</A>\r\n</TD>\r\n<TD>\r\nd" + n + "\r\n</TD>\r\n</TR>\r\n";
    }
    large += "</TABLE>\r\n</BODY></HTML>\r\n";
    ASSERT_GT(large.size(), 1u << 20);
    write(page, large);
    for (int round = 0; round < 3; ++round) {
        LinkDocument::OpenOptions options;
        options.cellsOnDemand = round == 1;
        ASSERT_TRUE(doc.open(page, options).ok());
        ASSERT_EQ(doc.rowCount(), 20000);
        doc.setCell(1, 12345, "changed");
        std::string saved;
        doc.saveTo([&](std::string_view piece) { saved.append(piece); });

        LinkTableEngine alone;
        ASSERT_TRUE(alone.Load(large));
        ASSERT_TRUE(alone.ChooseLinkTable());
        alone.TypeLinkCell(1, 12345, "changed");
        alone.FindTables();
        std::string expected;
        alone.SaveDocumentTo([&](std::string_view piece) { expected.append(piece); });
        EXPECT_EQ(saved, expected);
        EXPECT_NE(saved, large);
    }
    // Opened and closed at once: the thread is waited for.
    ASSERT_TRUE(doc.open(page).ok());
    doc.close();
    EXPECT_FALSE(doc.isOpen());
}

// An address typed into the trailing row stays when a further row is typed after it, whether
// it is absolute or not, in the grid and in the saved page.
TEST_F(LinkDocumentTest, AnAddressTypedIntoTheTrailingRowSurvivesTheNextRow) {
    for (const std::string address : {"http://c.example/", "rel.html", "../up/page.html"}) {
        SCOPED_TRACE(address);
        ASSERT_TRUE(doc.open(page).ok());
        ASSERT_TRUE(doc.setCell(0, doc.rows().rowCount() - 1, address));
        ASSERT_TRUE(doc.setCell(1, doc.rows().rowCount() - 1, "next"));
        ASSERT_EQ(doc.rowCount(), 4);
        EXPECT_EQ(doc.rows().cell(0, 3), address);
        EXPECT_EQ(doc.rows().cell(1, 4), "next");
        ASSERT_TRUE(doc.save().ok());
        EXPECT_NE(read(page).find("<A HREF=\"" + address + "\""), std::string::npos);
        write(page, kPage);
    }
}

TEST_F(LinkDocumentTest, OpenFailuresComeBackWithTheirKindAndReason) {
    const std::string fifo = (dir / "fifo.html").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string noTable = (dir / "plain.html").string();
    write(noTable, "<HTML><TABLE>\n<TR><TD>open</TD></TR>\n</HTML>\n");
    const std::string twoTables = (dir / "two.html").string();
    write(twoTables, std::string(kPage) + kPage);

    struct Case {
        std::string path;
        std::optional<int> table;
        bool cancelChoice;
        DocumentError error;
        int systemError;
    };
    const Case cases[] = {
        {(dir / "missing.html").string(), {}, false, DocumentError::CannotOpen, ENOENT},
        {fifo, {}, false, DocumentError::NotRegularFile, EINVAL},
        {dir.string(), {}, false, DocumentError::NotRegularFile, EISDIR},
        {"/dev/null", {}, false, DocumentError::NotRegularFile, EINVAL},
        {noTable, {}, false, DocumentError::NoLinkTable, 0},
        {page, 3, false, DocumentError::NoSuchTable, 0},
        {twoTables, {}, true, DocumentError::Cancelled, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (const bool lock : {false, true}) {
            doc.onChooseTable = [&](const std::vector<int>&) { return c.cancelChoice ? -1 : 0; };
            LinkDocument::OpenOptions options;
            options.table = c.table;
            options.lock = lock;
            const DocumentResult r = doc.open(c.path, options);
            EXPECT_EQ(r.error, c.error);
            EXPECT_EQ(r.systemError, c.systemError);
            EXPECT_EQ(r.path, c.path);
            EXPECT_FALSE(doc.isOpen());
            EXPECT_EQ(doc.rowCount(), 0);
        }
    }
}

// A save that would write the bytes the file holds writes nothing: the file keeps its inode (and
// so its hard links) and its time.
TEST_F(LinkDocumentTest, SaveOfUnchangedBytesWritesNothing) {
    const std::string twin = (dir / "twin.html").string();
    ASSERT_EQ(::link(page.c_str(), twin.c_str()), 0);
    const ino_t inode = inodeOf(page);
    const FileStamp before = stampOfPath(page);
    ASSERT_TRUE(doc.open(page).ok());
    for (int i = 0; i < 2; ++i) {
        const DocumentResult r = doc.save();
        ASSERT_TRUE(r.ok()) << r.reason();
        EXPECT_TRUE(r.unchanged);
    }
    EXPECT_EQ(inodeOf(page), inode);
    EXPECT_TRUE(stampOfPath(page) == before);
    EXPECT_EQ(read(twin), kPage);
    EXPECT_EQ(fileCount(), 2);
}

// A page with two names, saved with an edit while locked: both names show the new bytes, and the
// page is still the one file they lead to.
TEST_F(LinkDocumentTest, SaveOfAHardLinkedPageWritesEveryName) {
    const std::string twin = (dir / "twin.html").string();
    ASSERT_EQ(::link(page.c_str(), twin.c_str()), 0);
    const ino_t inode = inodeOf(page);
    LinkDocument::OpenOptions options;
    options.lock = true;
    ASSERT_TRUE(doc.open(page, options).ok());
    ASSERT_TRUE(doc.setCell(1, 1, "renamed"));
    const DocumentResult r = doc.save();
    ASSERT_TRUE(r.ok()) << r.reason();
    EXPECT_EQ(inodeOf(page), inode);
    EXPECT_NE(read(page), kPage);
    EXPECT_EQ(read(twin), read(page));
    EXPECT_EQ(fileCount(), 2);
    EXPECT_FALSE(doc.changedOnDisk());
    // The lost-update check holds for the other name's writer too.
    write(twin, kPage);
    ASSERT_TRUE(doc.setCell(1, 1, "again"));
    EXPECT_EQ(doc.save().error, DocumentError::ChangedOnDisk);
    EXPECT_EQ(read(page), kPage);
}

// A page opened without its rows (a save of the page as it stands) chooses and checks its table
// as ever, saves as unchanged, and refuses every change of the rows it did not read.
TEST_F(LinkDocumentTest, APageOpenedWithoutItsRowsSavesAsItStandsAndTakesNoEdit) {
    for (const std::optional<int> table : {std::optional<int>(), std::optional<int>(0)}) {
        LinkDocument::OpenOptions options;
        options.table = table;
        options.lock = true;
        options.rows = false;
        const DocumentResult r = doc.open(page, options);
        ASSERT_TRUE(r.ok()) << r.reason();
        EXPECT_EQ(doc.tableIndex(), 0);
        EXPECT_EQ(doc.rowCount(), 0);
        EXPECT_FALSE(doc.setCell(1, 1, "x"));
        EXPECT_EQ(doc.insertRow(1), -1);
        EXPECT_EQ(doc.appendRow("http://c.example/", "C", ""), -1);
        EXPECT_FALSE(doc.deleteRow(1));
        EXPECT_FALSE(doc.modified());
        const DocumentResult saved = doc.save();
        ASSERT_TRUE(saved.ok()) << saved.reason();
        EXPECT_TRUE(saved.unchanged);
        EXPECT_EQ(read(page), kPage);
    }
    // Opened again with its rows, the page takes edits as ever.
    ASSERT_TRUE(doc.open(page).ok());
    EXPECT_TRUE(doc.setCell(1, 1, "x"));
    EXPECT_EQ(doc.rowCount(), 2);
    // Without a link table the open fails as it does with rows.
    const std::string plain = (dir / "plain.html").string();
    write(plain, "<P>no table</P>\n");
    LinkDocument::OpenOptions options;
    options.rows = false;
    EXPECT_EQ(doc.open(plain, options).error, DocumentError::NoLinkTable);
}

// Edits go through the document: the file gets them on save, other lines stay byte for byte.
TEST_F(LinkDocumentTest, EditsAreSavedAndReadBack) {
    ASSERT_TRUE(doc.open(page).ok());
    doc.setCell(2, 1, "changed");
    EXPECT_TRUE(doc.modified());
    const int k = doc.appendRow("http://c.example/", "C", "third");
    EXPECT_EQ(k, 3);
    EXPECT_EQ(doc.rowCount(), 3);
    EXPECT_TRUE(doc.deleteRow(2));
    EXPECT_FALSE(doc.deleteRow(3)); // the trailing row
    const DocumentResult r = doc.save();
    ASSERT_TRUE(r.ok()) << r.reason();
    EXPECT_FALSE(r.unchanged);
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(modifiedSeen, (std::vector<bool>{true, false}));

    LinkDocument again;
    ASSERT_TRUE(again.open(page).ok());
    ASSERT_EQ(again.rowCount(), 2);
    EXPECT_EQ(again.rows().cell(2, 1), "changed");
    EXPECT_EQ(again.rows().cell(0, 2), "http://c.example/");
    EXPECT_EQ(again.rows().cell(1, 2), "C");
    const std::string bytes = read(page);
    EXPECT_EQ(bytes.substr(0, 21), "<HTML><BODY>\n<TABLE>\n");
    EXPECT_NE(bytes.find("</TABLE>\n<P>after</P>\n</BODY></HTML>\n"), std::string::npos);
    EXPECT_EQ(fileCount(), 1);
}

TEST_F(LinkDocumentTest, InsertedRowsAndTheTrailingRowBecomeLinkRows) {
    ASSERT_TRUE(doc.open(page).ok());
    const int before = rowsChanged;
    EXPECT_EQ(doc.insertRow(1), 1);
    EXPECT_EQ(doc.rowCount(), 3);
    EXPECT_EQ(doc.rows().cell(0, 2), "http://a.example/");
    EXPECT_GT(rowsChanged, before);

    // Text typed into the trailing row makes it a link row; no text leaves it the trailing row.
    const int trailing = doc.rows().rowCount() - 1;
    EXPECT_FALSE(doc.setCell(1, trailing, ""));
    EXPECT_TRUE(doc.setCell(0, trailing, "http://typed.example/"));
    EXPECT_TRUE(doc.setCell(1, trailing, "typed"));
    EXPECT_EQ(doc.rowCount(), 4);
    EXPECT_EQ(doc.rows().cell(1, trailing), "typed");
    EXPECT_EQ(doc.rows().cell(1, trailing + 1), "");
    ASSERT_TRUE(doc.save().ok());

    LinkDocument again;
    ASSERT_TRUE(again.open(page).ok());
    ASSERT_EQ(again.rowCount(), 4);
    EXPECT_EQ(again.rows().cell(0, 4), "http://typed.example/");
    EXPECT_EQ(again.rows().cell(1, 4), "typed");
}

// A file changed or replaced by another program since it was read is never overwritten; the
// edits stay and can go under another name.
TEST_F(LinkDocumentTest, SaveRefusesAFileChangedSinceItWasRead) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "rewritten in place");
        write(page, kPage);
        ASSERT_TRUE(doc.open(page).ok());
        doc.setCell(1, 1, "mine");
        const std::string theirs = std::string(kPage) + "<!-- theirs -->\n";
        if (replace) {
            std::string error;
            ASSERT_TRUE(writeFileAtomically(page, theirs, error)) << error;
        } else {
            write(page, theirs);
        }
        EXPECT_TRUE(doc.changedOnDisk());
        const DocumentResult r = doc.save();
        EXPECT_EQ(r.error, DocumentError::ChangedOnDisk);
        EXPECT_EQ(read(page), theirs);
        EXPECT_TRUE(doc.modified());
        EXPECT_EQ(fileCount(), 1);

        // A page whose file was removed meanwhile is written anew: nothing is lost by that.
        fs::remove(page);
        const DocumentResult again = doc.save();
        EXPECT_TRUE(again.ok()) << again.reason();
        EXPECT_NE(read(page).find("mine"), std::string::npos);
        write(page, theirs);

        const std::string other = (dir / "other.html").string();
        ASSERT_TRUE(doc.saveAs(other).ok());
        EXPECT_EQ(doc.path(), other);
        EXPECT_FALSE(doc.modified());
        EXPECT_NE(read(other).find("mine"), std::string::npos);
        fs::remove(other);
    }
}

// Permission bits that forbid writing are obeyed by whoever runs the program; a save keeps the
// page's mode, a new page takes the umask, and the preview copy never gets more than the page.
TEST_F(LinkDocumentTest, PermissionBitsAreKeptAndObeyed) {
    ASSERT_TRUE(doc.open(page).ok());
    doc.setCell(1, 1, "edited");
    fs::permissions(page, static_cast<fs::perms>(0444));
    EXPECT_EQ(doc.save().error, DocumentError::ReadOnly);
    EXPECT_EQ(read(page), kPage);

    fs::permissions(page, static_cast<fs::perms>(0640));
    ASSERT_TRUE(doc.save().ok());
    EXPECT_EQ(modeOf(page), 0640u);

    const std::string preview = (dir / "preview.html").string();
    ASSERT_TRUE(doc.writeCopy(preview).ok());
    EXPECT_EQ(modeOf(preview), 0640u);
    EXPECT_NE(read(preview).find("edited"), std::string::npos);

    const mode_t old = ::umask(027);
    LinkDocument fresh;
    const std::string created = (dir / "new.html").string();
    fresh.newPage("Title", "Heading", false, created);
    const DocumentResult r = fresh.saveNew(created);
    ::umask(old);
    ASSERT_TRUE(r.ok()) << r.reason();
    EXPECT_EQ(modeOf(created), 0640u);
}

// A new page never replaces a file that appeared under its name.
TEST_F(LinkDocumentTest, SaveNewNeverReplacesAFile) {
    doc.newPage("T", "H", true, page);
    EXPECT_TRUE(doc.isOpen());
    EXPECT_EQ(doc.rowCount(), 0);
    const DocumentResult r = doc.saveNew(page);
    EXPECT_EQ(r.error, DocumentError::Exists);
    EXPECT_EQ(read(page), kPage);
    EXPECT_EQ(fileCount(), 1);

    const std::string fresh = (dir / "fresh.html").string();
    ASSERT_TRUE(doc.saveNew(fresh).ok());
    LinkDocument again;
    ASSERT_TRUE(again.open(fresh).ok());
    EXPECT_EQ(again.rowCount(), 0);
}

TEST_F(LinkDocumentTest, OperationsWithoutAPageDoNothing) {
    EXPECT_EQ(doc.save().error, DocumentError::NothingOpen);
    EXPECT_EQ(doc.insertRow(1), -1);
    EXPECT_EQ(doc.appendRow("http://x/", "x", ""), -1);
    EXPECT_FALSE(doc.deleteRow(1));
    EXPECT_FALSE(doc.changedOnDisk());
    EXPECT_EQ(fileCount(), 1);
}

} // namespace
