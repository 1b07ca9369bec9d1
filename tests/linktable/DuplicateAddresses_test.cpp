#include "linktable/DuplicateAddresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rowquill {
namespace {

TEST(AddressKeyTest, IgnoresTheSchemesAndHostsCaseAndATrailingSlashOnly) {
    struct Case {
        const char* address;
        const char* key;
    };
    const Case cases[] = {
        {"http://a.example/", "http://a.example"},
        {"HTTP://A.Example", "http://a.example"},
        {"  https://WWW.Example.JP/Dir/  ", "https://www.example.jp/Dir"},
        {"http://a.example/Path/File.HTML", "http://a.example/Path/File.HTML"},
        {"http://A.example:8080/x", "http://a.example:8080/x"},
        {"http://A.example?Q=1", "http://a.example?Q=1"},
        {"http://A.example#Top", "http://a.example#Top"},
        {"ftp://User:PassWord@FTP.Example/pub/", "ftp://User:PassWord@ftp.example/pub"},
        {"MAILTO:Someone@Example.JP", "mailto:Someone@Example.JP"},
        {"Local/Page.html", "Local/Page.html"},
        {"C:\\Pages\\Links.html", "C:\\Pages\\Links.html"},
        // Only one slash goes: a page and its folder's index can differ.
        {"http://a.example/dir//", "http://a.example/dir/"},
        {"http://例え.JP/日本語/", "http://例え.jp/日本語"},
        {"   ", ""},
        {"/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(AddressKey(c.address), c.key);
    }
}

TEST(FindDuplicateAddressesTest, GroupsRowsSharingAnAddressInRowOrder) {
    using Rows = std::vector<int>;
    struct Case {
        const char* name;
        std::vector<std::string> addresses;
        std::vector<Rows> groups;
    };
    const Case cases[] = {
        {"none", {"http://a/", "http://b/", "http://c/"}, {}},
        {"empty list", {}, {}},
        {"one pair", {"http://a/", "http://b/", "HTTP://A"}, {{1, 3}}},
        {"groups in the order of their first row",
         {"http://b/", "http://a/", "http://a", "http://b", "http://c/", "http://B/"},
         {{1, 4, 6}, {2, 3}}},
        {"empty and blank addresses never match", {"", "  ", "", "http://a/"}, {}},
        {"the path's case counts", {"http://a/X", "http://a/x"}, {}},
        {"same text twice", {"x.html", "x.html"}, {{1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DuplicateGroup> found = FindDuplicateAddresses(c.addresses, 1);
        std::vector<Rows> rows;
        for (const DuplicateGroup& g : found)
            rows.push_back(g.rows);
        EXPECT_EQ(rows, c.groups);
    }
    const std::vector<DuplicateGroup> found =
        FindDuplicateAddresses({"HTTP://A.example/", "http://a.example"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].key, "http://a.example");
    EXPECT_EQ(found[0].rows, (std::vector<int>{0, 1}));
}

} // namespace
} // namespace rowquill
