// The reason after "理由:" in the window's messages for failed opens and saves.
#include "MainWindowFixture.h"

#include "app/DocumentMessages.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace rowquill::testing {
namespace {

using Kind = ScriptedDialogHost::Kind;

// Scans the message line by line and returns what follows the reason prefix on the first line that
// has it. mid(4) skips the prefix's four characters: the two kanji, the colon and the space. With
// no such line it returns an empty string, so a message that lacks a reason can never equal a
// non-empty expected text.
QString reasonLine(const QString& message) {
    for (const QString& line : message.split(QLatin1Char('\n')))
        if (line.startsWith(QString::fromUtf8("理由: ")))
            return line.mid(4);
    return QString();
}

// The common system errors read in Japanese; any other keeps the system's own text.
TEST(DocumentFailureMessage, GivesTheReasonInJapaneseForTheCommonSystemErrors) {
    // The expected reason follows the errno, not the document error. EACCES under CannotOpen and
    // EPERM under CannotWrite expect the same text, and so do ENOSPC and EDQUOT.
    struct Case {
        DocumentError error;
        int systemError;
        const char* reason; // null: the system's text
    };
    const Case cases[] = {
        {DocumentError::CannotOpen, ENOENT, "ファイルまたはフォルダーが見つかりません。"},
        {DocumentError::CannotOpen, EACCES, "アクセスが許可されていません。"},
        {DocumentError::CannotWrite, EPERM, "アクセスが許可されていません。"},
        {DocumentError::NotRegularFile, EISDIR, "フォルダーです。"},
        {DocumentError::NotRegularFile, EINVAL, "通常のファイルではありません。"},
        {DocumentError::CannotWrite, ENOSPC, "ディスクに空きがありません。"},
        {DocumentError::CannotWrite, EDQUOT, "ディスクに空きがありません。"},
        {DocumentError::CannotWrite, EROFS, "読み取り専用のファイルシステムです。"},
        {DocumentError::TooLarge, EFBIG, "ファイルが大きすぎます。"},
        {DocumentError::OutOfMemory, ENOMEM, "メモリが足りません。"},
        {DocumentError::CannotOpen, ELOOP, nullptr},
        {DocumentError::CannotWrite, EIO, nullptr},
    };
    for (const Case& c : cases) {
        // Tags any failing expectation with the errno, so the failing row of the table can be
        // identified.
        SCOPED_TRACE(c.systemError);
        DocumentResult r;
        r.error = c.error;
        r.path = "/tmp/links.html";
        r.systemError = c.systemError;
        // ELOOP and EIO have no text of their own. The message must therefore carry strerror's
        // text, converted with fromLocal8Bit so it matches the locale the process runs under.
        const QString expected = c.reason ? QString::fromUtf8(c.reason)
                                          : QString::fromLocal8Bit(std::strerror(c.systemError));
        EXPECT_EQ(reasonLine(DocumentFailureMessage(r)), expected);
    }
    // A NoLinkTable result with no errno set must produce a message with no reason part at all.
    // The test checks this by looking for the prefix word anywhere in the text.
    DocumentResult none;
    none.error = DocumentError::NoLinkTable;
    EXPECT_FALSE(DocumentFailureMessage(none).contains(QString::fromUtf8("理由")));
}

class DocumentMessagesTest : public MainWindowFixture {};

TEST_F(DocumentMessagesTest, TheWindowGivesTheReasonInJapanese) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    const QString fifo = dir + QStringLiteral("fifo.html");
    // The assertion stops the test if no FIFO can be made, since the first drop depends on it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The folder's name ends in .html, so only the kind of entry, not its extension, can be what
    // rejects it.
    QDir().mkpath(dir + QStringLiteral("folder.html"));
    create({page});

    // The save target lies inside a subdirectory that does not exist, so Save As fails and the
    // window shows exactly one information record.
    host.answerSaveFile(dir + QStringLiteral("missing/elsewhere.html"));
    EXPECT_FALSE(window->SaveAsNameExecute());
    ASSERT_EQ(host.count(Kind::Information), 1);
    EXPECT_EQ(reasonLine(host.records().back().text),
              u8("ファイルまたはフォルダーが見つかりません。"))
        << host.records().back().text.toStdString();

    // The expected texts are the ones the table above gives for NotRegularFile with EINVAL and
    // with EISDIR.
    const std::pair<QString, const char*> drops[] = {
        {fifo, "通常のファイルではありません。"},
        {dir + QStringLiteral("folder.html"), "フォルダーです。"},
    };
    for (const auto& [path, reason] : drops) {
        SCOPED_TRACE(path.toStdString());
        // Clearing first means the count of one refers to this drop alone.
        host.clearRecords();
        window->DropFiles({path});
        ASSERT_EQ(host.count(Kind::Information), 1);
        EXPECT_EQ(reasonLine(host.records().back().text), u8(reason))
            << host.records().back().text.toStdString();
    }
}

} // namespace
} // namespace rowquill::testing
