#pragma once

#include "platform/text/CellTexts.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace rowquill::tokentext {

// Case-insensitive matching of ASCII patterns in page bytes. Upper-casing changes only a to z and
// keeps every length, so a match here is exactly a match in the upper-cased line.

// Index of the first `c` in `s` at or after `from`, or npos. Most searches here run over a few
// bytes of a short line, where a plain loop beats a library call; long runs go to memchr.
inline std::size_t findByte(std::string_view s, char c, std::size_t from = 0) {
    const std::size_t n = s.size();
    if (from >= n)
        return std::string_view::npos;
    if (n - from > 48) {
        const void* at = std::memchr(s.data() + from, c, n - from);
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - s.data())
                  : std::string_view::npos;
    }
    for (std::size_t i = from; i < n; ++i)
        if (s[i] == c)
            return i;
    return std::string_view::npos;
}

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
    if (first >= 'A' && first <= 'Z') {
        // A pattern beginning with a letter (an attribute name) is met in either case.
        for (std::size_t at = from; at + pat.size() <= s.size(); ++at)
            if (upper(s[at]) == first && equalsUpper(s.substr(at, pat.size()), pat))
                return at;
        return std::string_view::npos;
    }
    while (from + pat.size() <= s.size()) {
        const std::size_t at = findByte(s, first, from);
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
    for (std::size_t i = from; i < s.size(); ++i)
        if (s[i] == '\n' || s[i] == '\r')
            return i;
    return std::string_view::npos;
}

// An address as the grid shows it: a tag over several lines keeps its line breaks in the page,
// but they are no part of the address. `scratch` holds the text when one had to be removed.
inline std::string_view shownAddress(std::string_view raw, std::string& scratch) {
    if (findBreak(raw) == std::string_view::npos)
        return raw;
    scratch.clear();
    for (char c : raw)
        if (c != '\r' && c != '\n')
            scratch.push_back(c);
    return scratch;
}

// The row and cell tags the reader walks by, matched against a token's cell in one step.
inline constexpr CellTexts::CaselessPattern kTrTag = CellTexts::caseless("<TR>");
inline constexpr CellTexts::CaselessPattern kTrEndTag = CellTexts::caseless("</TR>");
inline constexpr CellTexts::CaselessPattern kTdTag = CellTexts::caseless("<TD>");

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
