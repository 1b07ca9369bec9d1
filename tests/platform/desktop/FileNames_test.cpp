/*
 * Tests LongFileName and FileAge against a real folder tree in a temporary directory. SetUp takes
 * the canonical form of the temporary path, because canonicalPath resolves symbolic links and the
 * results are compared against that root. It then creates Links/Sub Folder holding a one-byte
 * MyPage.html, and each test adds its own files. LongFileName should give every existing component
 * its stored spelling and leave missing ones as given. FileAge should give a file's modification
 * time, and -1 for anything that is not a file.
 */
#include "platform/desktop/FileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using rowquill::FileAge;
using rowquill::LongFileName;

namespace {

class FileNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).canonicalPath();
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("Links/Sub Folder")));
        touch(root + QStringLiteral("/Links/Sub Folder/MyPage.html"));
    }
    // An ASSERT inside this helper returns only from touch, so a failed open stops the write but
    // lets the calling test go on.
    static void touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QTemporaryDir dir;
    QString root;
};

TEST_F(FileNamesTest, LongFileNameFindsTheStoredSpellingOfEachComponent) {
    struct Case {
        QString given;
        QString expected;
    } cases[] = {
        {QStringLiteral("/Links/Sub Folder/MyPage.html"),
         QStringLiteral("/Links/Sub Folder/MyPage.html")},
        {QStringLiteral("/links/sub folder/mypage.HTML"),
         QStringLiteral("/Links/Sub Folder/MyPage.html")},
        {QStringLiteral("/LINKS/Sub Folder/missing.html"),
         QStringLiteral("/Links/Sub Folder/missing.html")},
        {QStringLiteral("/nowhere/MyPage.html"), QStringLiteral("/nowhere/MyPage.html")},
        {QStringLiteral("/links/"), QStringLiteral("/Links")},
    };
    // Traced cases: in missing.html only the existing folders are respelled, in /nowhere nothing
    // exists so the path is returned as given, and the trailing slash of /links/ is dropped. The
    // streamed input names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(LongFileName(root + c.given), root + c.expected) << c.given.toStdString();
}

// Links now holds mypage.html and MYPAGE.html, and the folder part of the query is still respelled
// to Links.
TEST_F(FileNamesTest, LongFileNamePrefersAnExactMatchOverAnotherCase) {
    touch(root + QStringLiteral("/Links/mypage.html"));
    touch(root + QStringLiteral("/Links/MYPAGE.html"));
    EXPECT_EQ(LongFileName(root + QStringLiteral("/links/mypage.html")),
              root + QStringLiteral("/Links/mypage.html"));
    // The root alone has no component to respell and comes back unchanged.
    EXPECT_EQ(LongFileName(QStringLiteral("/")), QStringLiteral("/"));
}

// A missing path, a folder and an empty string all give -1; only a real file gets a positive age.
TEST_F(FileNamesTest, FileAgeIsMinusOneForMissingFilesAndFoldersAndChangesOnRewrite) {
    const QString page = root + QStringLiteral("/Links/Sub Folder/MyPage.html");
    EXPECT_EQ(FileAge(root + QStringLiteral("/none.html")), -1);
    EXPECT_EQ(FileAge(root + QStringLiteral("/Links")), -1);
    EXPECT_EQ(FileAge(QString()), -1);
    const long long before = FileAge(page);
    EXPECT_GT(before, 0);
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("changed");
    f.close();
    // Set an explicit, different modification time so the test does not depend on clock speed.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000),
                              QFileDevice::FileModificationTime));
    f.close();
    EXPECT_NE(FileAge(page), before);
    // The time was set to 1000000000 seconds, so FileAge must count nanoseconds: 1e9 × 1e9 = 1e18,
    // which still fits in a long long.
    EXPECT_EQ(FileAge(page), 1000000000LL * 1000000000LL);
}

} // namespace
