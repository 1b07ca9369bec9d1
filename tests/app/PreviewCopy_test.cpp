#include "app/PreviewCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <string>
#include <vector>

namespace rowquill {
namespace {

// The page given in pieces of `piece` bytes through the sink, as the document writes it.
std::string withBase(const std::string& page, const std::string& address, std::size_t piece) {
    std::string out;
    // The inner sink only collects bytes, so the result shows exactly what BaseAddressSink passed
    // on and where the tag went.
    const ByteSink collect = [&out](std::string_view bytes) { out.append(bytes); };
    BaseAddressSink sink(collect, address);
    // The last slice may be shorter than piece; substr clamps it to the bytes that are left.
    for (std::size_t at = 0; at < page.size(); at += piece)
        sink(std::string_view(page).substr(at, piece));
    // finish flushes bytes held back while looking for the head, which covers short and empty
    // pages.
    sink.finish();
    return out;
}

TEST(BaseAddressSink, PutsTheBaseWhereTheHeadBeginsAndLeavesAPagesOwnBase) {
    // The address's & is written as &amp; inside the attribute, while %22 stays as it is.
    const std::string tag = "<BASE HREF=\"file:///p/a&amp;b%22.html\">";
    struct Case {
        const char* name;
        std::string page;
        std::string expected;
    };
    // 100000 bytes of body put <head> beyond the bytes that are searched, so the tag goes at the
    // start.
    const std::string longBody(100000, 'x');
    const std::vector<Case> cases = {
        {"after the head tag", "<html>\r\n<Head lang=\"ja\">\r\n<title>t</title></head>",
         "<html>\r\n<Head lang=\"ja\">" + tag + "\r\n<title>t</title></head>"},
        {"a header is no head", "<html><header>h</header><body>",
         "<html>" + tag + "<header>h</header><body>"},
        {"after a doctype without html or head", "\xEF\xBB\xBF <!DOCTYPE html>\n<p>x",
         "\xEF\xBB\xBF <!DOCTYPE html>" + tag + "\n<p>x"},
        {"at the start of a bare fragment", "<table><tr><td>x", tag + "<table><tr><td>x"},
        {"after a byte order mark", "\xEF\xBB\xBFtext", "\xEF\xBB\xBF" + tag + "text"},
        {"a page's own base stays alone", "<HEAD><base href=\"http://x/\"></HEAD>",
         "<HEAD><base href=\"http://x/\"></HEAD>"},
        {"a head past the first bytes is not looked for", longBody + "<head>",
         tag + longBody + "<head>"},
        {"an empty page", "", tag},
    };
    for (const Case& c : cases)
        for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            EXPECT_EQ(withBase(c.page, "file:///p/a&b%22.html", piece), c.expected);
        }
    EXPECT_EQ(withBase("<head>x", "", 3), "<head>x") << "no address, no tag";
}

TEST(PreviewCopy, ANameIsTakenOnlyWhereNoFileHasItAndCopiesAreKnownByTheirMark) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string folder = QFile::encodeName(tmp.path()).toStdString() + "/";
    {
        // A user's own @temp@.html must be skipped and left unchanged.
        QFile users(tmp.path() + QStringLiteral("/@temp@.html"));
        ASSERT_TRUE(users.open(QIODevice::WriteOnly));
        users.write("mine");
    }
    const std::string first = ClaimPreviewCopy(folder);
    const std::string second = ClaimPreviewCopy(folder);
    // The unnumbered name is taken, so the first claim gets 2 and the next gets 3.
    EXPECT_EQ(first, folder + "@temp@2.html");
    EXPECT_EQ(second, folder + "@temp@3.html");
    EXPECT_TRUE(IsPreviewCopy(first));
    EXPECT_TRUE(IsPreviewCopy(second));
    EXPECT_FALSE(IsPreviewCopy(folder + "@temp@.html"));
    QFile users(tmp.path() + QStringLiteral("/@temp@.html"));
    ASSERT_TRUE(users.open(QIODevice::ReadOnly));
    EXPECT_EQ(users.readAll(), "mine");

    // A name given up is taken again.
    QFile::remove(QString::fromStdString(first));
    EXPECT_EQ(ClaimPreviewCopy(folder), first);
    // A copy left by a program that no longer runs is taken again; one whose program runs is not.
    ASSERT_EQ(::setxattr(second.c_str(), "user.rowquill.preview-copy", "2147483646", 10, 0), 0);
    EXPECT_EQ(ClaimPreviewCopy(folder), second);
    EXPECT_EQ(ClaimPreviewCopy(folder), folder + "@temp@4.html");
    // A folder that cannot take a file gives no name.
    EXPECT_EQ(ClaimPreviewCopy(folder + "missing/"), "");
}

} // namespace
} // namespace rowquill
