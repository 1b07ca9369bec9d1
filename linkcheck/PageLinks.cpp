#include "linkcheck/PageLinks.h"

#include "linkcheck/PageAnchors.h"
#include "linktable/LinkDocument.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace rowquill {
namespace {

// The 1-based columns in characters of anchors. Anchors later on the same line go on from the
// last one counted, so that a page on one line with many links costs one pass, not one per link
// (an anchor starts at "<", which never stands inside a character of the page's code pages).
class ColumnCounter {
public:
    ColumnCounter(std::string_view page, Encoding encoding) : page_(page), encoding_(encoding) {}

    int columnOf(const PageAnchor& a) {
        const std::size_t lineStart = a.offset - static_cast<std::size_t>(a.column - 1);
        if (lineStart != lineStart_ || a.offset < at_) {
            lineStart_ = lineStart;
            at_ = lineStart;
            column_ = 1;
        }
        const std::string utf8 = toUtf8(page_.substr(at_, a.offset - at_), encoding_);
        column_ += static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
        at_ = a.offset;
        return column_;
    }

private:
    std::string_view page_;
    Encoding encoding_;
    std::size_t lineStart_ = std::string_view::npos;
    std::size_t at_ = 0;
    int column_ = 1;
};

} // namespace

void locatePageLinks(std::vector<PageLink>& rows, std::string_view page, Encoding encoding) {
    const std::vector<PageAnchor> anchors = pageAnchors(page);
    ColumnCounter columns(page, encoding);
    std::size_t next = 0;
    for (PageLink& link : rows) {
        const auto holds = [&](const PageAnchor& a) { return a.rawHref == link.pageAddress; };
        auto it =
            std::find_if(anchors.begin() + static_cast<std::ptrdiff_t>(next), anchors.end(), holds);
        if (it == anchors.end())
            it = std::find_if(anchors.begin(), anchors.end(), holds);
        if (it == anchors.end())
            continue;
        link.line = it->line;
        link.column = columns.columnOf(*it);
        next = static_cast<std::size_t>(it - anchors.begin()) + 1;
    }
}

std::vector<PageLink> anchorLinks(std::string_view page, Encoding encoding,
                                  const std::vector<PageLink>& rows) {
    std::unordered_map<std::string_view, int> rowOf;
    for (const PageLink& r : rows)
        rowOf.emplace(r.pageAddress, r.row);
    std::vector<PageLink> links;
    ColumnCounter columns(page, encoding);
    for (const PageAnchor& a : pageAnchors(page)) {
        PageLink link;
        const auto row = rowOf.find(a.rawHref);
        link.row = row == rowOf.end() ? 0 : row->second;
        link.address = toUtf8(a.href, encoding);
        link.pageAddress = a.rawHref;
        link.line = a.line;
        link.column = columns.columnOf(a);
        links.push_back(std::move(link));
    }
    return links;
}

std::vector<PageLink> pageLinks(const LinkDocument& document) {
    std::vector<PageLink> links;
    if (!document.isOpen())
        return links;
    const StringTable& rows = document.rows();
    for (int k = 1; k <= document.rowCount(); ++k) {
        const std::string_view cell = rows.view(0, k);
        if (cell.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        links.push_back({k, std::string(cell), toUtf8(cell, document.encoding())});
    }
    return links;
}

std::string pageFolder(const LinkDocument& document) {
    // A page never written has no folder of its own to resolve relative addresses against.
    if (document.path().empty() || !document.stamp().exists)
        return {};
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(document.path(), ec);
    return ec ? std::string() : path.lexically_normal().parent_path().string();
}

} // namespace rowquill
