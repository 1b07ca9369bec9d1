#pragma once

#include <cstddef>
#include <string_view>

namespace rowquill::tokentext {

// Case-insensitive matching of ASCII patterns in page bytes. Every pattern begins with a byte
// below 0x40 ("<" or a double quote), which is never part of a double-byte character in the
// code pages of a page, so a match here is exactly a match in the upper-cased line.

inline char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// `s` equals the upper-case pattern `pat`, ignoring the case of a to z.
inline bool equalsUpper(std::string_view s, std::string_view pat) {
    if (s.size() != pat.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (upper(s[i]) != pat[i])
            return false;
    return true;
}

inline bool startsWithUpper(std::string_view s, std::string_view pat) {
    return s.size() >= pat.size() && equalsUpper(s.substr(0, pat.size()), pat);
}

inline bool endsWithUpper(std::string_view s, std::string_view pat) {
    return s.size() >= pat.size() && equalsUpper(s.substr(s.size() - pat.size()), pat);
}

// Index of the first occurrence of the upper-case pattern `pat` at or after `from`, or npos.
inline std::size_t findUpper(std::string_view s, std::string_view pat, std::size_t from = 0) {
    if (pat.empty())
        return from <= s.size() ? from : std::string_view::npos;
    const char first = pat[0];
    while (from + pat.size() <= s.size()) {
        const std::size_t at = s.find(first, from);
        if (at == std::string_view::npos || at + pat.size() > s.size())
            return std::string_view::npos;
        if (equalsUpper(s.substr(at, pat.size()), pat))
            return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

// Index of the first CR or LF at or after `from`, or npos.
inline std::size_t findBreak(std::string_view s, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c <= '\r' && (c == '\r' || c == '\n'))
            return i;
    }
    return std::string_view::npos;
}

inline bool isTag(std::string_view s) {
    return !s.empty() && s[0] == '<';
}

// Blanks and tabs only (or nothing): such a text run is layout, never a cell's text.
inline bool isBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

} // namespace rowquill::tokentext
