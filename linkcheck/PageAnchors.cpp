/*
 * Finds a page's anchors in one forward scan for "<", without building a tree. Comments and the
 * bodies of script and style elements are jumped over. "<a" followed by white space opens an
 * anchor whose attributes hrefOf reads, and decodeReferences turns the href's ASCII character
 * references into characters. Lines are counted lazily, only up to the latest anchor, so the page
 * is counted at most once.
 */
#include "linkcheck/PageAnchors.h"

#include <algorithm>
#include <cstdint>

namespace rowquill {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// `word` must be lower-case, since only the page's bytes are lowered; `at` must not exceed
// s.size().
bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view word) {
    if (s.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(s[at + i]) != word[i])
            return false;
    return true;
}

// The position after the first case-blind match of `word` from `at`; npos when none.
std::size_t findNoCase(std::string_view s, std::size_t at, std::string_view word) {
    for (std::size_t i = at; i + word.size() <= s.size(); ++i)
        if (startsWithNoCase(s, i, word))
            return i + word.size();
    return std::string_view::npos;
}

// Character references to ASCII characters decoded (&amp; &lt; &gt; &quot; &apos; &#N; &#xN;);
// any other reference stays as written, since its character depends on the page's code page.
std::string decodeReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // A reference is taken only when its ";" lies at most ten bytes after the "&"; otherwise
        // the "&" is copied and the scan goes on with the next byte.
        const std::size_t semi = text.find(';', i);
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        const std::string_view name = text.substr(i + 1, semi - i - 1);
        int code = -1;
        if (name == "amp")
            code = '&';
        else if (name == "lt")
            code = '<';
        else if (name == "gt")
            code = '>';
        else if (name == "quot")
            code = '"';
        else if (name == "apos")
            code = '\'';
        else if (name.size() > 1 && name[0] == '#') {
            // "&#x41;" reads "41" in base 16 to 65 and gives "A"; "&#233;" gives 233, not below
            // 0x80, so it stays as written, as does "&#;" with no digits.
            const bool hex = lower(name[1]) == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            int value = 0;
            bool valid = !digits.empty();
            for (char c : digits) {
                const int d = c >= '0' && c <= '9'                        ? c - '0'
                              : hex && lower(c) >= 'a' && lower(c) <= 'f' ? lower(c) - 'a' + 10
                                                                          : -1;
                valid = valid && d >= 0 && value < 0x110000;
                value = value * (hex ? 16 : 10) + std::max(d, 0);
            }
            if (valid && value > 0 && value < 0x80)
                code = value;
        }
        if (code < 0) {
            out += '&';
            continue;
        }
        out += static_cast<char>(code);
        // The loop's ++i then moves past the ";".
        i = semi;
    }
    return out;
}

// Reads the attributes of a tag from `at` (just after its name) to its ">"; returns the href
// value's raw text (empty when none) and sets `end` past the ">" (or the page's end).
std::string hrefOf(std::string_view s, std::size_t at, std::size_t& end) {
    std::string href;
    bool found = false;
    std::size_t i = at;
    while (i < s.size() && s[i] != '>') {
        if (isSpace(s[i]) || s[i] == '/') {
            ++i;
            continue;
        }
        const std::size_t nameStart = i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '>')
            ++i;
        const std::string_view name = s.substr(nameStart, i - nameStart);
        while (i < s.size() && isSpace(s[i]))
            ++i;
        // An attribute without "=" has no value; the scan goes on from where its name ended.
        if (i >= s.size() || s[i] != '=')
            continue;
        ++i;
        while (i < s.size() && isSpace(s[i]))
            ++i;
        std::string_view value;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            const char quote = s[i];
            const std::size_t close = s.find(quote, i + 1);
            // An unclosed quote makes the value run to the page's end.
            const std::size_t stop = close == std::string_view::npos ? s.size() : close;
            value = s.substr(i + 1, stop - i - 1);
            i = std::min(s.size(), stop + 1);
        } else {
            const std::size_t valueStart = i;
            while (i < s.size() && !isSpace(s[i]) && s[i] != '>')
                ++i;
            value = s.substr(valueStart, i - valueStart);
        }
        // Only the first href counts; a later one is read over and ignored.
        if (!found && name.size() == 4 && startsWithNoCase(name, 0, "href")) {
            href = std::string(value);
            found = true;
        }
    }
    end = std::min(s.size(), i + 1);
    return href;
}

} // namespace

std::vector<PageAnchor> pageAnchors(std::string_view s) {
    std::vector<PageAnchor> anchors;
    int line = 1;
    std::size_t lineStart = 0;
    std::size_t counted = 0; // bytes up to here have had their line breaks counted
    // Called with positions that only grow, so each byte is looked at once in all; lineStart is
    // kept at the current line's first byte for the column.
    auto countLines = [&](std::size_t upTo) {
        for (; counted < upTo; ++counted) {
            const char c = s[counted];
            // CR LF, LF and CR each end a line.
            if (c == '\n' || (c == '\r' && (counted + 1 >= s.size() || s[counted + 1] != '\n'))) {
                ++line;
                lineStart = counted + 1;
            }
        }
    };
    std::size_t i = 0;
    while ((i = s.find('<', i)) != std::string_view::npos) {
        if (s.compare(i, 4, "<!--") == 0) {
            const std::size_t close = s.find("-->", i + 4);
            // An unclosed comment hides the rest of the page.
            i = close == std::string_view::npos ? s.size() : close + 3;
            continue;
        }
        for (std::string_view raw : {std::string_view("script"), std::string_view("style")}) {
            // The name must be followed by white space or ">", so "<scripts" or "<styles" is not
            // taken as one.
            if (startsWithNoCase(s, i + 1, raw) && i + 1 + raw.size() < s.size() &&
                (isSpace(s[i + 1 + raw.size()]) || s[i + 1 + raw.size()] == '>')) {
                const std::size_t close = findNoCase(s, i, "</" + std::string(raw));
                // findNoCase leaves i just after "</script" or "</style", so the test below sees
                // no "<" there and moves on one byte.
                i = close == std::string_view::npos ? s.size() : close;
                break;
            }
        }
        if (i >= s.size())
            break;
        // "<abbr" is no anchor; "<a>" is passed over too, having no href anyway.
        if (s[i] != '<' || i + 2 >= s.size() || lower(s[i + 1]) != 'a' || !isSpace(s[i + 2])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        std::string raw = hrefOf(s, i + 2, end);
        // Counted only up to the "<", so line and column are those of the anchor's start.
        countLines(i);
        // An href of only white space counts as empty and its anchor is left out.
        if (raw.find_first_not_of(" \t\r\n") != std::string::npos) {
            PageAnchor a;
            a.href = decodeReferences(raw);
            a.rawHref = std::move(raw);
            a.line = line;
            a.column = static_cast<int>(i - lineStart) + 1;
            a.offset = i;
            anchors.push_back(std::move(a));
        }
        // The scan resumes after the tag's ">", so attribute values are never taken for tags.
        i = end;
    }
    return anchors;
}

} // namespace rowquill
