#include "linkcheck/PageLinks.h"

#include "linktable/LinkDocument.h"

#include <filesystem>

namespace rowquill {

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
