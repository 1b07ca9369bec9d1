// `rowquill --print-pdf`, run as a script would run it: the real executable in a process of its
// own, without a display.
#include "MainWindowFixture.h"

#include "tests/widgets/gridprn/GridPrinterTestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace rowquill::testing {
namespace {

// What one run of the executable leaves behind: the exit code stays -1 when the run never ended,
// becomes -2 when the process did not exit normally, and is otherwise the process's own code;
// `err` is all it wrote to standard error.
struct Outcome {
    int exitCode = -1;
    QString err;
};

class PrintPdfTest : public MainWindowFixture {
protected:
    // Runs the built executable with `--print-pdf` ahead of `args` and waits for it; stdout is
    // ignored, so only the exit code, stderr and the files it writes are checked.
    Outcome run(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM gone, the child inherits no display to
        // connect to, so the run must print without one.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // The child's runtime folder is the test's own folder rather than the session's.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ROWQUILL_EXECUTABLE),
                QStringList{QStringLiteral("--print-pdf")} + args);
        Outcome r;
        // 120000 ms is two minutes; on timeout the process is killed and reaped before the test
        // goes on, and the outcome keeps exit code -1.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "rowquill --print-pdf did not end";
            return r;
        }
        // A crash reports as -2, so it can never pass for the 0 or 1 the tests expect.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // A page with two link tables: the first page's own, then the other page's table cut out and
    // inserted just before </BODY>.
    static std::string twoTables() {
        std::string page =
            linkPage({{"http://one.example/", "One", "a"}, {"http://1.example/", "1", "b"}});
        const std::string other =
            linkPage({{"http://two.example/", "Two", "c"}, {"http://2.example/", "2", "d"}});
        // `to` lies 10 past the start of "</TABLE>": its 8 characters and the two that follow them
        // go with the cut.
        const std::size_t from = other.find("<TABLE"), to = other.find("</TABLE>") + 10;
        page.insert(page.find("</BODY>"), other.substr(from, to - from));
        return page;
    }
};

TEST_F(PrintPdfTest, ASmallPagePrintsOnOnePageAndStaysAsItWas) {
    const std::string bytes = linkPage(fiveLinks());
    const QString page = write(QStringLiteral("links.html"), bytes);
    // The time stamp is taken before the run, so a rewrite with identical bytes would still be
    // caught.
    const QDateTime stamp = QFileInfo(page).lastModified();
    const QString out = dir + QStringLiteral("links.pdf");
    const Outcome r = run({out, page});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(pdfPageCount(out), 1);
    const QStringList texts = pdfPageTexts(out);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(u8("アドレス")));
    // The footer: the page's title and "1 / 1".
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Links")));
    EXPECT_TRUE(QString(texts[0]).remove(QLatin1Char(' ')).contains(QStringLiteral("1/1")));
    for (const Link& l : fiveLinks())
        for (const std::string& s : {l.address, l.title, l.description})
            EXPECT_TRUE(texts[0].contains(QString::fromStdString(s))) << s;
    EXPECT_EQ(read(page), bytes);
    EXPECT_EQ(QFileInfo(page).lastModified(), stamp);
}

TEST_F(PrintPdfTest, ALongPageRepeatsTheHeadingOnEachPage) {
    std::vector<Link> links;
    for (int i = 1; i <= 150; ++i)
        links.push_back(
            {"http://h" + std::to_string(i) + ".example/", "T" + std::to_string(i) + "x", "d"});
    const QString page = write(QStringLiteral("long.html"), linkPage(links));
    const QString out = dir + QStringLiteral("long.pdf");
    ASSERT_EQ(run({out, page}).exitCode, 0);
    const QStringList texts = pdfPageTexts(out);
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(pdfPageCount(out), texts.size());
    // `next` advances only while the page holds "T<next>x"; the trailing x keeps "T1x" from
    // matching inside "T11x", so reaching 151 means every row came out once, in order, across the
    // pages.
    int next = 1;
    for (const QString& t : texts) {
        EXPECT_TRUE(t.contains(u8("アドレス")) && t.contains(u8("説")));
        while (t.contains(QStringLiteral("T%1x").arg(next)))
            ++next;
    }
    EXPECT_EQ(next, 151);
}

TEST_F(PrintPdfTest, SeveralLinkTablesNeedTable) {
    const QString page = write(QStringLiteral("two.html"), twoTables());
    const QString out = dir + QStringLiteral("two.pdf");
    // With two qualifying tables and no choice, the run must refuse with exit code 1 and write
    // nothing.
    const Outcome refused = run({out, page});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(
        QStringLiteral("tables qualify as the link table; choose one with --table N")))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    // `--table 1` picks the second table, the one with two.example, so the index counts from zero.
    const Outcome chosen = run({out, page, QStringLiteral("--table"), QStringLiteral("1")});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
    const QStringList texts = pdfPageTexts(out);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("http://two.example/")));
    EXPECT_FALSE(texts[0].contains(QStringLiteral("http://one.example/")));
}

TEST_F(PrintPdfTest, FailuresExitOneWithAMessageAndWriteNothing) {
    const std::string bytes = linkPage(fiveLinks());
    const QString page = write(QStringLiteral("links.html"), bytes);
    const QString noTable =
        write(QStringLiteral("plain.html"), "<HTML><BODY>no table</BODY></HTML>\r\n");
    const QString out = dir + QStringLiteral("out.pdf");
    struct Case {
        const char* what;
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {"no page", {out, dir + QStringLiteral("missing.html")}, QStringLiteral("missing.html")},
        {"no link table", {out, noTable}, u8("このhtmlファイルは、リンクテーブルがありません。")},
        {"unwritable output",
         {dir + QStringLiteral("no/such/folder/out.pdf"), page},
         QStringLiteral("no/such/folder/out.pdf")},
        {"output is the page", {page, page}, QStringLiteral("the output file is the page itself")},
        {"no table index",
         {out, page, QStringLiteral("--table"), QStringLiteral("x")},
         QStringLiteral("--table needs a table index")},
        {"table out of range",
         {out, page, QStringLiteral("--table"), QStringLiteral("7")},
         QStringLiteral("there is no table 7")},
        {"missing page argument",
         {out},
         QStringLiteral("usage: rowquill --print-pdf OUT.pdf PAGE")},
    };
    // The same `out` is checked after every case, also where the case names another output, so no
    // case may create it, and the page's bytes must stay as written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_EQ(read(page), bytes);
    }
}

} // namespace
} // namespace rowquill::testing
