/*
 * Tests classifyAddress against a table of addresses, all resolved against the page folder /pages,
 * and encodeUrlText on its own. Each row names the address, the kind it must become and the one
 * field that kind fills. Web addresses are trimmed and percent-encoded with the fragment split
 * off. Relative file paths resolve against the folder, with query and fragment dropped. An empty
 * folder turns relative addresses into NoFolder.
 */
#include "linkcheck/LinkAddress.h"

#include <gtest/gtest.h>

using namespace rowquill;
using Kind = LinkTarget::Kind;

namespace {

// expected is compared with url, path or scheme depending on kind; SamePage rows leave it empty
// and nothing is compared.
struct AddressCase {
    const char* address;
    Kind kind;
    const char* expected; // the URL (web), the path (file) or the scheme (unchecked)
    // Left empty for every row but the one web address that carries a '#'.
    const char* fragment = "";
};

// For example the padded HTTPS row is trimmed, keeps the case of its scheme and host, and has its
// space and quotes encoded as %20 and %22. The backslash row becomes /pages/sub/page.html with
// ?x=1#top dropped. The last three rows are Unchecked with an empty scheme: a file URL naming a
// host other than localhost, a drive-letter path and a scheme-relative address.
const AddressCase kCases[] = {
    {"http://example.com/", Kind::Web, "http://example.com/"},
    {"  HTTPS://Example.com/a b?q=\"x\" ", Kind::Web, "HTTPS://Example.com/a%20b?q=%22x%22"},
    {"http://example.com/page#part", Kind::Web, "http://example.com/page", "#part"},
    {"http://example.com/%E6%97%A5", Kind::Web, "http://example.com/%E6%97%A5"},
    {"http://例え.jp/日本", Kind::Web, "http://例え.jp/%E6%97%A5%E6%9C%AC"},
    {"http://example.com", Kind::Web, "http://example.com"},
    {"sub/page.html", Kind::File, "/pages/sub/page.html"},
    {"sub\\page.html?x=1#top", Kind::File, "/pages/sub/page.html"},
    {"a%20b.html", Kind::File, "/pages/a b.html"},
    {"/etc/hosts", Kind::File, "/etc/hosts"},
    {"file:///tmp/x.html#frag", Kind::File, "/tmp/x.html"},
    {"FILE://localhost/tmp/x.html", Kind::File, "/tmp/x.html"},
    {"file:rel.html", Kind::File, "/pages/rel.html"},
    {"#top", Kind::SamePage, ""},
    {"?q", Kind::SamePage, ""},
    {"mailto:someone@example.com", Kind::Unchecked, "mailto"},
    {"FTP://ftp.example.com/", Kind::Unchecked, "ftp"},
    {"javascript:void(0)", Kind::Unchecked, "javascript"},
    {"file://server/share/x.html", Kind::Unchecked, ""},
    {"C:\\pages\\x.html", Kind::Unchecked, ""},
    {"//example.com/x", Kind::Unchecked, ""},
};

} // namespace

TEST(LinkAddress, ClassifiesEachKindOfAddress) {
    for (const AddressCase& c : kCases) {
        SCOPED_TRACE(c.address);
        const LinkTarget t = classifyAddress(c.address, "/pages");
        ASSERT_EQ(t.kind, c.kind);
        switch (c.kind) {
        case Kind::Web:
            EXPECT_EQ(t.url, c.expected);
            EXPECT_EQ(t.fragment, c.fragment);
            break;
        case Kind::File:
            EXPECT_EQ(t.path, c.expected);
            break;
        case Kind::Unchecked:
            EXPECT_EQ(t.scheme, c.expected);
            break;
        // SamePage has no field to compare, so only the kind is checked.
        default:
            break;
        }
    }
}

TEST(LinkAddress, RelativeAddressesOfAPageWithoutAFolderAreNotChecked) {
    EXPECT_EQ(classifyAddress("sub/page.html", "").kind, Kind::NoFolder);
    EXPECT_EQ(classifyAddress("file:rel.html", "").kind, Kind::NoFolder);
    // Absolute paths and web addresses need no folder.
    EXPECT_EQ(classifyAddress("/etc/hosts", "").kind, Kind::File);
    EXPECT_EQ(classifyAddress("http://example.com/", "").kind, Kind::Web);
}

// The already encoded %41 stays as it is, the control bytes 0x01 and 0x7F become %01 and %7F in
// upper-case hex, and the apostrophe and ?&;~ pass through unchanged.
TEST(LinkAddress, EncodesOnlyWhatAUrlNeverHoldsRaw) {
    EXPECT_EQ(encodeUrlText("/a b/%41\x01\x7f<>\\^`{|}\"'"),
              "/a%20b/%41%01%7F%3C%3E%5C%5E%60%7B%7C%7D%22'");
    EXPECT_EQ(encodeUrlText("/ok?a=1&b=2;c~d"), "/ok?a=1&b=2;c~d");
}
