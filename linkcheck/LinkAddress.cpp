/*
 * Sorts a link address into web, local file, same page, needing a folder, or unchecked. The
 * address is first trimmed and its scheme taken. http and https addresses are kept up to the end
 * of the host, and the rest, along with the fragment, is percent-encoded. file: addresses and
 * scheme-less references lose their query and fragment, have backslashes read as slashes, are
 * percent-decoded, and are joined to the page's folder when relative.
 */
#include "linkcheck/LinkAddress.h"

#include <algorithm>

namespace rowquill {
namespace {

// Lower-cases ASCII only, whatever the locale.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeChar(char c) {
    return isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The scheme before the first ":" (lower-case), or empty when the address is relative.
std::string schemeOf(std::string_view address) {
    // "mailto:x" gives "mailto". In "page.html?x=a:b" the text before the colon holds '?', so it
    // is read as relative.
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(address[0]))
        return {};
    const std::string_view candidate = address.substr(0, colon);
    if (!std::all_of(candidate.begin(), candidate.end(), isSchemeChar))
        return {};
    std::string scheme(candidate);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), lower);
    return scheme;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two bytes after '%'; a '%' with non-hex bytes after it, as in "%zz", is kept as
        // written.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The path part of a file reference: without query and fragment, "\" read as "/" (as browsers
// read file addresses), percent-decoded.
std::string filePath(std::string_view text) {
    // "a%20b.html?x#y" gives "a b.html".
    text = text.substr(0, text.find_first_of("?#"));
    std::string path(text);
    std::replace(path.begin(), path.end(), '\\', '/');
    return percentDecode(path);
}

std::string_view trimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

LinkTarget unchecked(std::string scheme) {
    LinkTarget t;
    t.kind = LinkTarget::Kind::Unchecked;
    t.scheme = std::move(scheme);
    return t;
}

LinkTarget localFile(std::string path, const std::string& pageFolder) {
    LinkTarget t;
    // An address that was only a query or a fragment, such as "#top", leaves an empty path and
    // points at the page itself.
    if (path.empty()) {
        t.kind = LinkTarget::Kind::SamePage;
        return t;
    }
    if (path.front() != '/') {
        if (pageFolder.empty()) {
            t.kind = LinkTarget::Kind::NoFolder;
            return t;
        }
        // With a folder of "/home/u", "img/a.png" becomes "/home/u/img/a.png".
        path = pageFolder + "/" + path;
    }
    t.kind = LinkTarget::Kind::File;
    t.path = std::move(path);
    return t;
}

LinkTarget webTarget(std::string_view address, std::size_t schemeLength) {
    LinkTarget t;
    t.kind = LinkTarget::Kind::Web;
    const std::size_t hash = address.find('#');
    if (hash != std::string_view::npos) {
        // The fragment is split off before the host is found, then encoded and kept apart from the
        // URL.
        t.fragment = "#" + encodeUrlText(address.substr(hash + 1));
        address = address.substr(0, hash);
    }
    // The host stays as written; only what follows the authority is encoded.
    std::size_t authorityEnd = address.size();
    if (address.substr(schemeLength + 1, 2) == "//")
        authorityEnd = std::min(address.size(), address.find_first_of("/?", schemeLength + 3));
    t.url =
        std::string(address.substr(0, authorityEnd)) + encodeUrlText(address.substr(authorityEnd));
    return t;
}

} // namespace

std::string encodeUrlText(std::string_view text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Space, control bytes, bytes of 0x7F and above (UTF-8 included) and the listed characters
        // are encoded. '%' stays as it is, so text that is already encoded is not encoded twice.
        const bool raw = c > 0x20 && c < 0x7F &&
                         std::string_view("\"<>\\^`{|}").find(ch) == std::string_view::npos;
        if (raw) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

LinkTarget classifyAddress(std::string_view address, const std::string& pageFolder) {
    address = trimBlanks(address);
    const std::string scheme = schemeOf(address);
    if (scheme == "http" || scheme == "https")
        return webTarget(address, scheme.size());
    if (scheme == "file") {
        // Skips the five bytes of "file:"; the scheme matched "file" exactly.
        std::string_view rest = address.substr(5);
        if (rest.starts_with("//")) {
            // file://host/path: only an empty host or localhost is this machine.
            const std::size_t slash = rest.find('/', 2);
            std::string host(
                rest.substr(2, slash == std::string_view::npos ? rest.npos : slash - 2));
            std::transform(host.begin(), host.end(), host.begin(), lower);
            if (!host.empty() && host != "localhost")
                return unchecked({});
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        }
        return localFile(filePath(rest), pageFolder);
    }
    // A one-letter "scheme" is a Windows drive ("C:\..."), which has no meaning here.
    if (!scheme.empty())
        return unchecked(scheme.size() == 1 ? std::string() : scheme);
    // A network-path reference ("//host/path") against a page on disk names a file share.
    if (address.starts_with("//") || address.starts_with("\\\\"))
        return unchecked({});
    return localFile(filePath(address), pageFolder);
}

} // namespace rowquill
