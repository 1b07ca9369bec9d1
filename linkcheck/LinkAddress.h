#pragma once

#include <string>
#include <string_view>

namespace rowquill {

// What a link's address asks to be checked: a web address, a local file, the page itself, or
// nothing (another scheme, or a relative address with no folder to resolve it against).
struct LinkTarget {
    enum class Kind { Web, File, SamePage, Unchecked, NoFolder };
    Kind kind = Kind::Unchecked;
    // Web: the URL as sent, without its fragment, with spaces, control characters, non-ASCII
    // bytes and the characters a URL never holds raw percent-encoded (the host is left as
    // written, for the library's international-name support).
    std::string url;
    // Web: the fragment with its "#", or empty; kept for a moved address.
    std::string fragment;
    // File: the path to look at, percent-decoded.
    std::string path;
    // Unchecked: the scheme, lower-case ("mailto"); empty for a file address on another host.
    std::string scheme;
};

// Classifies an address (UTF-8, as the page holds it after conversion). `pageFolder` is the
// folder of the page, without a trailing "/"; empty when the page has no file yet, and then
// relative addresses are not checked. Leading and trailing blanks are ignored, as browsers do.
LinkTarget classifyAddress(std::string_view address, const std::string& pageFolder);

// Percent-encodes what a URL never holds raw: bytes below 0x21, 0x7F and above, and
// " < > \ ^ ` { | }. A "%" stays as it is, so encoded text is not encoded twice.
std::string encodeUrlText(std::string_view text);

} // namespace rowquill
