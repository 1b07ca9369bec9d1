/*
 * Tests ShellNamespace built from the fixture's locations: what the desktop holds, enumeration
 * filters and order, parse-name round trips, attributes, rename and file data. Paths become
 * absolute id lists through ParseDisplayName and folders come from BindToObject. Children are
 * listed with EnumObjects under SHCONTF flags and named through GetItemName with an SHGDN kind.
 */
#include "platform/shell/ShellNamespace.h"

#include "tests/QtTestApplication.h"
#include "tests/platform/shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace rowquill {
namespace {

class ShellNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }

    // The in-folder names of a folder's children, in the folder's order.
    QStringList childNames(const QString& path, unsigned flags) {
        // EXPECT is used rather than ASSERT because gtest's ASSERT only works in functions
        // returning void, and this helper returns the names.
        IdListPtr list = fx.ns->ParseDisplayName(path);
        auto folder = fx.ns->BindToObject(list.get());
        EXPECT_TRUE(folder);
        auto items = folder->EnumObjects(flags);
        EXPECT_TRUE(items);
        // The order EnumObjects returns is not relied on. Sorting with CompareItems gives the
        // order the folder itself defines.
        std::sort(items->begin(), items->end(), [&](const IdListPtr& a, const IdListPtr& b) {
            return CompareItems(folder.get(), a.get(), b.get()) < 0;
        });
        QStringList names;
        for (const IdListPtr& item : *items) {
            QString name;
            EXPECT_TRUE(GetItemName(folder.get(), item.get(), SHGDN_INFOLDER, name));
            names << name;
        }
        return names;
    }

    testing::ShellFixture fx;
};

TEST_F(ShellNamespaceTest, DesktopHoldsHomeUserFoldersThenComputerWithTheVolumes) {
    auto desktop = fx.ns->DesktopFolder();
    auto items = desktop->EnumObjects(SHCONTF_FOLDERS);
    ASSERT_TRUE(items);
    QStringList names, paths;
    for (const IdListPtr& item : *items) {
        QString name, path;
        GetItemName(desktop.get(), item.get(), SHGDN_INFOLDER, name);
        GetItemName(desktop.get(), item.get(), SHGDN_FORPARSING, path);
        names << name;
        paths << path;
    }
    EXPECT_EQ(names, (QStringList{"ホーム", "Documents", "コンピューター"}));
    EXPECT_EQ(paths, (QStringList{fx.path("home"), fx.path("home/Documents"), "computer:///"}));

    IdListPtr computer = fx.ns->SpecialFolderLocation(CSIDL_DRIVES);
    auto computerFolder = fx.ns->BindToObject(computer.get());
    auto volumes = computerFolder->EnumObjects(SHCONTF_FOLDERS);
    // The fixture has exactly one volume, its root, and its normal name is the label "Fixture".
    ASSERT_EQ(volumes->size(), 1u);
    QString volumeName;
    GetItemName(computerFolder.get(), volumes->front().get(), SHGDN_NORMAL, volumeName);
    EXPECT_EQ(volumeName, "Fixture");
}

TEST_F(ShellNamespaceTest, EnumerationKindsHiddenAndShellOrder) {
    // "B2" comes before "b10", so case is ignored and digit runs compare by value: 2 sorts before
    // 10. ".hidden" appears only with SHCONTF_INCLUDEHIDDEN, and it then sorts first.
    EXPECT_EQ(childNames(fx.path("a"), SHCONTF_FOLDERS), (QStringList{"b", "B2", "b10"}));
    EXPECT_EQ(childNames(fx.path("a"), SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN),
              (QStringList{".hidden", "b", "B2", "b10"}));
    // Folders come before files.
    EXPECT_EQ(childNames(fx.path("a"), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
              (QStringList{"b", "B2", "b10", "file.txt"}));
    EXPECT_EQ(childNames(fx.path("a"), SHCONTF_NONFOLDERS), (QStringList{"file.txt"}));
}

TEST_F(ShellNamespaceTest, ParsingAPathAndAskingItsParsingNameGivesItBack) {
    // The parsing name comes back as the cleaned path, so "a/b/c/" returns without its trailing
    // slash.
    for (const QString& rel : {QString("a/b/c"), QString("a/file.txt"), QString("a/b/c/")}) {
        IdListPtr list = fx.ns->ParseDisplayName(fx.path(rel));
        ASSERT_TRUE(list) << rel.toStdString();
        QString back;
        EXPECT_TRUE(GetItemName(fx.ns->DesktopFolder().get(), list.get(), SHGDN_FORPARSING, back));
        EXPECT_EQ(back, QDir::cleanPath(fx.path(rel)));
    }
    IdListPtr list = fx.ns->ParseDisplayName(fx.path("a/b/c"));
    EXPECT_EQ(IdListCount(list.get()), 5); // Computer, volume, a, b, c
    EXPECT_TRUE(fx.ns->BindToObject(list.get()));
    IdListPtr file = fx.ns->ParseDisplayName(fx.path("a/file.txt"));
    // Binding works for a folder list but gives nothing for a file.
    EXPECT_FALSE(fx.ns->BindToObject(file.get())) << "a file is no folder";

    // Missing, relative and out-of-volume paths all parse to null.
    EXPECT_FALSE(fx.ns->ParseDisplayName(fx.path("a/missing")));
    EXPECT_FALSE(fx.ns->ParseDisplayName("relative/path"));
    EXPECT_FALSE(fx.ns->ParseDisplayName("/proc")) << "outside every volume";
}

TEST_F(ShellNamespaceTest, AttributesOfFoldersFilesAndHiddenItems) {
    // Every attribute bit is asked for. The bits in set must all come back on and the bits in
    // clear must all come back off.
    auto check = [&](const QString& rel, std::uint32_t set, std::uint32_t clear) {
        IdListPtr list = fx.ns->ParseDisplayName(fx.path(rel));
        const std::uint32_t attrs = fx.ns->DesktopFolder()->GetAttributesOf(list.get(), 0xFFFFFFFF);
        EXPECT_EQ(attrs & set, set) << rel.toStdString();
        EXPECT_EQ(attrs & clear, 0u) << rel.toStdString();
    };
    check("a/b", SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_CANRENAME, SFGAO_HIDDEN | SFGAO_LINK);
    check("a/.hidden", SFGAO_FOLDER | SFGAO_HIDDEN, 0);
    check("a/file.txt", SFGAO_CANCOPY | SFGAO_CANDELETE | SFGAO_FILESYSTEM, SFGAO_FOLDER);
    // A symlink to a folder reports both SFGAO_LINK and SFGAO_FOLDER.
    QFile::link(fx.path("a/b"), fx.path("a/link"));
    check("a/link", SFGAO_LINK | SFGAO_FOLDER, 0);
}

TEST_F(ShellNamespaceTest, RenameAcceptedAndRefused) {
    IdListPtr parent = fx.ns->ParseDisplayName(fx.path("a"));
    auto folder = fx.ns->BindToObject(parent.get());
    IdListPtr b(IdListLast(fx.ns->ParseDisplayName(fx.path("a/b")).get()));

    // The cases run in order against a/b. An empty name, a slash, and the names of the existing B2
    // folder and file.txt are each refused with error text. Only the last case, "renamed",
    // succeeds.
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {
        {"", false}, {"x/y", false}, {"B2", false}, {"file.txt", false}, {"renamed", true}};
    for (const Case& c : cases) {
        QString error;
        IdListPtr renamed = folder->SetNameOf(b.get(), QString::fromUtf8(c.name), &error);
        EXPECT_EQ(bool(renamed), c.accepted) << c.name;
        EXPECT_EQ(error.isEmpty(), c.accepted) << c.name;
        if (renamed) {
            QString name;
            GetItemName(folder.get(), renamed.get(), SHGDN_NORMAL, name);
            EXPECT_EQ(name, "renamed");
            // The renamed folder keeps its contents, so c is now found below the new name.
            EXPECT_TRUE(QFileInfo(fx.path("a/renamed/c")).isDir());
        }
    }
    EXPECT_TRUE(QFileInfo(fx.path("a/B2")).isDir()) << "a refused rename replaced nothing";
    EXPECT_TRUE(QFileInfo(fx.path("a/file.txt")).isFile());
}

TEST_F(ShellNamespaceTest, FindDataAndTypeOfAFile) {
    IdListPtr list = fx.ns->ParseDisplayName(fx.path("a/file.txt"));
    auto data = fx.ns->DesktopFolder()->FindData(list.get());
    ASSERT_TRUE(data);
    // The size of 5 is the length of "hello", the text the fixture wrote.
    EXPECT_EQ(data->size, 5);
    EXPECT_EQ(data->lastWrite, QFileInfo(fx.path("a/file.txt")).lastModified());
    IdListPtr folder = fx.ns->ParseDisplayName(fx.path("a/b"));
    EXPECT_EQ(fx.ns->TypeNameOf(folder.get()), "ファイル フォルダー");
    EXPECT_FALSE(fx.ns->TypeNameOf(list.get()).isEmpty());
    // A folder's open icon index differs from its closed one.
    EXPECT_NE(fx.ns->IconIndexOf(folder.get(), 0),
              fx.ns->IconIndexOf(folder.get(), SHGFI_OPENICON));
}

} // namespace
} // namespace rowquill
