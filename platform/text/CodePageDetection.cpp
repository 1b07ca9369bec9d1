// Finding a page's code page: its byte-order mark, its <meta> declaration, whether its bytes are
// UTF-8, and otherwise uchardet's judgement among the code pages Rowquill converts.
#include "platform/text/CodePage.h"

#include <uchardet.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace rowquill {
namespace {

std::string asciiLower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// The names browsers read as Big5 and as windows-1252 (which they also take for every name of
// Latin-1 and ASCII).
constexpr std::string_view kBig5Names[] = {"big5-hkscs", "big5", "cn-big5", "csbig5", "x-x-big5"};
constexpr std::string_view kWindows1252Names[] = {
    "windows-1252",   "x-cp1252",       "cp1252",      "iso-8859-1", "iso8859-1",
    "iso_8859-1",     "iso88591",       "iso-ir-100",  "latin1",     "l1",
    "cp819",          "ibm819",         "csisolatin1", "us-ascii",   "ascii",
    "ansi_x3.4-1968", "iso_8859-1:1987"};

// The encoding a charset's (lower-case) value names, read up to where the value ends.
Encoding encodingNamed(std::string_view value) {
    std::size_t end = 0;
    while (end < value.size() && value[end] != '"' && value[end] != '\'' && value[end] != ';' &&
           value[end] != ' ' && value[end] != '\t' && value[end] != '/' && value[end] != '>')
        ++end;
    const std::string_view name = value.substr(0, end);
    if (name.starts_with("utf-8") || name.starts_with("utf8"))
        return Encoding::Utf8;
    if (name.starts_with("euc-jp") || name.starts_with("x-euc-jp") || name.starts_with("eucjp"))
        return Encoding::EucJp;
    for (const std::string_view n : kBig5Names)
        if (name == n)
            return Encoding::Big5;
    for (const std::string_view n : kWindows1252Names)
        if (name == n)
            return Encoding::Windows1252;
    return Encoding::ShiftJis;
}

// The code page a charset in a <meta ...> tag names (the value that follows "="); none when the
// page's head declares none. A name Rowquill does not know declares Shift-JIS, its default.
std::optional<Encoding> charsetFromMeta(std::string_view page) {
    // Only the head matters; a charset declared deep in a large body is not a declaration.
    const std::string lower = asciiLower(page.substr(0, 64 * 1024));
    std::size_t pos = 0;
    while ((pos = lower.find("<meta", pos)) != std::string::npos) {
        const std::size_t end = lower.find('>', pos);
        const std::string_view tag = std::string_view(lower).substr(
            pos, end == std::string::npos ? std::string::npos : end - pos);
        const std::size_t cs = tag.find("charset");
        if (cs != std::string_view::npos) {
            std::size_t v = cs + 7;
            while (v < tag.size() && (tag[v] == ' ' || tag[v] == '=' || tag[v] == '"' ||
                                      tag[v] == '\'' || tag[v] == '\t'))
                ++v;
            return encodingNamed(tag.substr(v));
        }
        pos += 5;
    }
    return std::nullopt;
}

enum class Utf8Bytes { Invalid, Ascii, NonAscii };

// Whether the bytes are valid UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF), and whether they hold anything beyond ASCII.
Utf8Bytes utf8Bytes(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    bool nonAscii = false;
    while (i < n) {
        // Most of a page is markup: ASCII goes thirty-two bytes at a time.
        if (i + 32 <= n) {
            std::uint64_t block[4];
            std::memcpy(block, p + i, 32);
            if (((block[0] | block[1] | block[2] | block[3]) & 0x8080808080808080ull) == 0) {
                i += 32;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        nonAscii = true;
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return Utf8Bytes::Invalid;
        }
        if (i + len > n || p[i + 1] < lo || p[i + 1] > hi)
            return Utf8Bytes::Invalid;
        for (std::size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return Utf8Bytes::Invalid;
        i += len;
    }
    return nonAscii ? Utf8Bytes::NonAscii : Utf8Bytes::Ascii;
}

// Every byte beyond ASCII reads as Shift-JIS (code page 932): a half-width katakana, or a lead
// byte with its trail byte.
bool readsAsShiftJis(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = p[i];
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            continue;
        if (!isShiftJisLeadByte(c) && !(c >= 0xF0 && c <= 0xFC))
            return false;
        if (i + 1 >= s.size())
            return false;
        const unsigned char t = p[++i];
        if (t < 0x40 || t == 0x7F || t > 0xFC)
            return false;
    }
    return true;
}

// uchardet's judgement of an undeclared page that is not UTF-8, among the code pages Rowquill
// converts; Shift-JIS when it cannot tell or names another one.
Encoding judgedEncoding(std::string_view page) {
    // The first megabyte tells as well as the whole of a large page.
    const std::string_view sample = page.substr(0, std::size_t{1} << 20);
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
        uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0)
        return Encoding::ShiftJis;
    uchardet_data_end(detector.get());
    const std::string name = asciiLower(uchardet_get_charset(detector.get()));
    if (name == "shift_jis" || name == "cp932")
        return Encoding::ShiftJis;
    if (name == "euc-jp")
        return Encoding::EucJp;
    if (name == "big5")
        return Encoding::Big5;
    // Browsers read Latin-1 as windows-1252, and the Latin-9 guess uchardet makes for some
    // western texts differs from it in eight rare characters only.
    // A few Japanese words in Shift-JIS often look Latin to it; text that reads as Shift-JIS
    // keeps the default (Latin text rarely does: an accented letter before a blank or a
    // punctuation mark is no Shift-JIS).
    if (name == "windows-1252" || name == "iso-8859-1" || name == "iso-8859-15")
        return readsAsShiftJis(sample) ? Encoding::ShiftJis : Encoding::Windows1252;
    return Encoding::ShiftJis;
}

} // namespace

Encoding detectEncoding(std::string_view page) {
    if (page.starts_with("\xEF\xBB\xBF"))
        return Encoding::Utf8;
    const std::optional<Encoding> declared = charsetFromMeta(page);
    if (declared == Encoding::Utf8)
        return Encoding::Utf8;
    // Text in Shift-JIS, EUC-JP, Big5 or windows-1252 that holds anything beyond ASCII is
    // practically never valid UTF-8 as well: such bytes are UTF-8 whatever the page declares.
    const Utf8Bytes utf8 = utf8Bytes(page);
    if (utf8 == Utf8Bytes::NonAscii)
        return Encoding::Utf8;
    if (declared)
        return *declared;
    if (utf8 == Utf8Bytes::Ascii)
        return Encoding::ShiftJis;
    return judgedEncoding(page);
}

} // namespace rowquill
