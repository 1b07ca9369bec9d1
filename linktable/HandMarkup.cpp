/*
 * Lexes hand-written page bytes into pieces and reads their text as a browser shows it. pieceAt
 * looks at the byte after "<" to choose a piece's kind and find its end. It uses startTagEnd to
 * skip quoted attribute values and findCaseless to jump over script and style content. keptPiece
 * shrinks each piece to an eight-byte LexedPiece holding its tag class and whether it is shown,
 * and lexPieces runs the two in a loop. Text goes through referenceAt, which decodes a few named
 * and numeric references, and appendShownBytes, which collapses blanks and reports which source
 * bytes each output byte came from.
 */
#include "linktable/HandMarkup.h"

#include "linktable/ByteMasks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace rowquill::hand {

namespace {

// Only ASCII letters count: bytes of 128 and above never match, whether char is signed or not.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpace(char c) {
    return isBlankByte(c);
}

// Only A to Z are folded, so every other byte, including non-ASCII bytes, passes unchanged.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The bytes that end a tag's or an attribute's name, looked up (names are most of the lexing).
constexpr std::array<bool, 256> kNameEnds = [] {
    std::array<bool, 256> t{};
    // Every byte left false, including those of 128 and above, is taken as part of a name.
    for (const char c : {' ', '\t', '\r', '\n', '\f', '>', '/', '=', '<'})
        t[static_cast<unsigned char>(c)] = true;
    return t;
}();

inline bool isNameChar(char c) {
    // The cast to unsigned char keeps bytes of 128 and above, which are negative as signed chars,
    // inside the table.
    return !kNameEnds[static_cast<unsigned char>(c)];
}

// The first `a` or `b` in `s` from `from` on (npos when none). Inside rows and tags the
// distances are short: sixteen bytes are looked at a time, and the library's search takes over
// for long runs.
inline std::size_t findEither(std::string_view s, char a, char b, std::size_t from) {
    const std::size_t n = s.size();
    std::size_t i = from;
    // Up to four 16-byte blocks are tested first. The count of trailing zeros in a block's mask is
    // used as the offset of the first match in that block.
    for (int k = 0; k < 4 && i + 16 <= n; ++k, i += 16)
        if (const unsigned mask = bytemasks::eitherMask16(s.data() + i, a, b))
            return i + static_cast<std::size_t>(std::countr_zero(mask));
    // After 64 bytes with no match, a search for a single byte goes to memchr for the rest; a
    // search for two different bytes keeps using blocks.
    if (i + 16 <= n && a == b) {
        const void* at = std::memchr(s.data() + i, a, n - i);
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - s.data())
                  : std::string_view::npos;
    }
    for (; i + 16 <= n; i += 16)
        if (const unsigned mask = bytemasks::eitherMask16(s.data() + i, a, b))
            return i + static_cast<std::size_t>(std::countr_zero(mask));
    // The last bytes, fewer than sixteen, are checked one at a time. For example, with 40 bytes
    // from 0, blocks start at 0 and 16 and then bytes 32 to 39 are checked singly.
    for (; i < n; ++i)
        if (s[i] == a || s[i] == b)
            return i;
    return std::string_view::npos;
}

// The first `c` in `s` from `from` on (npos when none).
inline std::size_t findByte(std::string_view s, char c, std::size_t from) {
    return findEither(s, c, c, from);
}

// Index just past the ">" that closes the start tag whose name ends at `from`. Quoted attribute
// values are skipped, as browsers do; a quote never closed within the tag falls back to the
// first ">" after it.
std::size_t startTagEnd(std::string_view s, std::size_t from) {
    std::size_t i = from;
    while (i < s.size()) {
        // Only ">" and "=" matter here: a ">" ends the tag, and an "=" may introduce a quoted
        // value that holds a ">".
        i = findEither(s, '>', '=', i);
        if (i == std::string_view::npos)
            return s.size();
        if (s[i] == '>')
            return i + 1;
        // An "=": a quoted value is skipped whole.
        std::size_t j = i + 1;
        // Blanks between "=" and its value are skipped, so in `href = "x"` the quote is still
        // recognised.
        while (j < s.size() && isSpace(s[j]))
            ++j;
        if (j < s.size() && (s[j] == '"' || s[j] == '\'')) {
            // The value runs to the matching quote. For `<a href="x>y">` scanned from index 2, the
            // "=" is at 7, the closing quote at 12, and the ">" at 13 gives 14.
            const std::size_t close = findByte(s, s[j], j + 1);
            if (close == std::string_view::npos) {
                // With an unclosed quote, the first ">" after the opening quote ends the tag, or
                // the text's end when there is none.
                const std::size_t gt = s.find('>', j + 1);
                return gt == std::string_view::npos ? s.size() : gt + 1;
            }
            i = close + 1;
        } else {
            // An unquoted value is scanned like the rest of the tag, so the first ">" after it
            // ends the tag.
            i = j;
        }
    }
    return s.size();
}

std::size_t findCaseless(std::string_view s, std::string_view lowerPat, std::size_t from) {
    // Only positions that hold "<" are tried. The pattern's first byte is taken to be "<", and its
    // other bytes are compared case-blind, so "</SCRIPT" matches "</script". The pattern must be
    // in lower case.
    for (std::size_t at = from; at + lowerPat.size() <= s.size(); ++at) {
        if (s[at] != '<')
            continue;
        bool same = true;
        for (std::size_t k = 1; k < lowerPat.size() && same; ++k)
            same = lower(s[at + k]) == lowerPat[k];
        if (same)
            return at;
    }
    return std::string_view::npos;
}

std::size_t nbspAt(std::string_view s, std::size_t i) {
    static constexpr std::string_view kNbsp = "&nbsp;";
    // Returns 6 when "&nbsp;" in any letter case begins at i, and 0 otherwise. `i` must not exceed
    // s.size(), so the subtraction cannot wrap.
    if (s.size() - i < kNbsp.size() || s[i] != '&')
        return 0;
    for (std::size_t k = 1; k < kNbsp.size(); ++k)
        if (lower(s[i + k]) != kNbsp[k])
            return 0;
    return kNbsp.size();
}

} // namespace

namespace {

// Byte i of `name` in lower case when it is a letter; no other byte turns into a letter (digits
// are compared as they stand).
inline char lowerAt(std::string_view name, std::size_t i) {
    return static_cast<char>(name[i] | 0x20);
}

// `name` is the lower-case `lower` (letters only), in any letter case.
inline bool isName(std::string_view name, std::string_view lower) {
    if (name.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lowerAt(name, i) != lower[i])
            return false;
    return true;
}

// The anchor start tag `tag` ("<a…>") has an href. Most anchors name it first, which is
// looked at before all of the tag is.
bool hasHref(std::string_view tag) {
    std::size_t i = 2;
    while (i < tag.size() && (isSpace(tag[i]) || tag[i] == '/'))
        ++i;
    // Skips "<a" and any blanks or slashes. The difference being above 4 makes sure tag[i + 4]
    // exists. For `<a href="x">`, "href" is at 3 to 6 and the "=" at 7 ends the name, so the full
    // attribute walk is skipped.
    if (tag.size() - i > 4 && isName(tag.substr(i, 4), "href") && !isNameChar(tag[i + 4]))
        return true;
    return findAttribute(tag, "href").found;
}

} // namespace

// Names are told apart by their length and first letters: every tag of the page passes here.
TagClass classOf(std::string_view n) {
    // The length is switched on first, so most names are settled by one or two byte comparisons.
    // For example, "TD" and "th" are Cell, "tr" is Row and "TBODY" is Section.
    switch (n.size()) {
    case 1: {
        const char c = lowerAt(n, 0);
        return c == 'a' ? TagClass::Anchor : c == 'p' ? TagClass::Gap : TagClass::Other;
    }
    case 2: {
        const char a = lowerAt(n, 0);
        const char b = lowerAt(n, 1);
        switch (a) {
        case 't':
            return b == 'd' || b == 'h' ? TagClass::Cell
                   : b == 'r'           ? TagClass::Row
                                        : TagClass::Other;
        case 'h':
            // h1 to h6 and hr are gaps; any other two-byte name beginning with h is Other.
            return (n[1] >= '1' && n[1] <= '6') || b == 'r' ? TagClass::Gap : TagClass::Other;
        case 'b':
            return b == 'r' ? TagClass::Gap : TagClass::Other;
        case 'l':
            return b == 'i' ? TagClass::Gap : TagClass::Other;
        case 'd':
            return b == 't' || b == 'd' || b == 'l' ? TagClass::Gap : TagClass::Other;
        case 'u':
        case 'o':
            return b == 'l' ? TagClass::Gap : TagClass::Other;
        default:
            return TagClass::Other;
        }
    }
    case 3:
        return isName(n, "img")   ? TagClass::Image
               : isName(n, "div") ? TagClass::Gap
                                  : TagClass::Other;
    case 5:
        // Among five-byte names only those that begin with t can have a class.
        if (lowerAt(n, 0) != 't')
            return TagClass::Other;
        if (isName(n, "table"))
            return TagClass::Table;
        return isName(n, "tbody") || isName(n, "thead") || isName(n, "tfoot") ? TagClass::Section
                                                                              : TagClass::Other;
    case 6:
        return isName(n, "center") ? TagClass::Gap : TagClass::Other;
    case 7:
        return isName(n, "caption") ? TagClass::Gap : TagClass::Other;
    case 10:
        return isName(n, "blockquote") ? TagClass::Gap : TagClass::Other;
    default:
        return TagClass::Other;
    }
}

namespace {

// The bodies of lexedPiece and nextPiece, inlined into lexPieces' loop (most of a large page's
// reading is that loop).
[[gnu::always_inline]] inline LexedPiece keptPiece(std::string_view s, const Piece& p) {
    LexedPiece l;
    // The end goes through setEnd, which splits it into the 40 bits that LexedPiece keeps.
    l.setEnd(p.end);
    l.kind = p.kind;
    const std::string_view bytes = s.substr(p.begin, p.end - p.begin);
    if (p.kind == PieceKind::StartTag || p.kind == PieceKind::EndTag) {
        l.tag = classOf(p.name);
        // Only an anchor start tag that has an href is marked shown; for any other tag, shown
        // stays false.
        l.shown = p.kind == PieceKind::StartTag && l.tag == TagClass::Anchor && hasHref(bytes);
    } else if (p.kind == PieceKind::Text) {
        // Text counts as shown unless it holds nothing but blanks and "&nbsp;". Comments and Other
        // pieces keep class Other and shown false.
        l.shown = !isInvisible(bytes);
    }
    return l;
}

} // namespace

LexedPiece lexedPiece(std::string_view s, const Piece& p) {
    // The same result lexPieces stores for the piece, exposed for callers that lex one piece at a
    // time.
    return keptPiece(s, p);
}

bool isBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool nameIs(std::string_view name, std::string_view lowerName) {
    // Unlike isName, this folds only A to Z, so every other byte must match exactly.
    if (name.size() != lowerName.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (lower(name[i]) != lowerName[i])
            return false;
    return true;
}

namespace {

[[gnu::always_inline]] inline Piece pieceAt(std::string_view s, std::size_t at) {
    Piece p;
    p.begin = at;
    const std::size_t n = s.size();
    // A "<" that is the last byte falls through to text.
    if (s[at] == '<' && at + 1 < n) {
        const char c = s[at + 1];
        if (c == '!') {
            // The search for "-->" starts after "<!--", so "<!-->" does not close itself and runs
            // to a later "-->" or to the end.
            if (s.substr(at, 4) == "<!--") {
                const std::size_t close = s.find("-->", at + 4);
                p.kind = PieceKind::Comment;
                p.end = close == std::string_view::npos ? n : close + 3;
                return p;
            }
            // Any other "<!" (a doctype, for instance) and "<?" run to the first ">", with no
            // quote skipping.
            const std::size_t gt = s.find('>', at);
            p.kind = PieceKind::Other;
            p.end = gt == std::string_view::npos ? n : gt + 1;
            return p;
        }
        if (c == '?') {
            const std::size_t gt = s.find('>', at);
            p.kind = PieceKind::Other;
            p.end = gt == std::string_view::npos ? n : gt + 1;
            return p;
        }
        // "</" counts as an end tag only when a letter follows it. The piece ends at the next ">"
        // after the name, and any attributes in between are not read.
        if (c == '/' && at + 2 < n && isLetter(s[at + 2])) {
            std::size_t e = at + 2;
            while (e < n && isNameChar(s[e]))
                ++e;
            p.kind = PieceKind::EndTag;
            p.name = s.substr(at + 2, e - at - 2);
            const std::size_t gt = findByte(s, '>', e);
            p.end = gt == std::string_view::npos ? n : gt + 1;
            return p;
        }
        if (isLetter(c)) {
            std::size_t e = at + 1;
            while (e < n && isNameChar(s[e]))
                ++e;
            p.kind = PieceKind::StartTag;
            p.name = s.substr(at + 1, e - at - 1);
            p.end = startTagEnd(s, e);
            // The whole element, up to the ">" after "</script" or "</style", becomes one Other
            // piece, so its content never yields text or tags.
            if (nameIs(p.name, "script") || nameIs(p.name, "style")) {
                // Their content is no markup and no visible text.
                const std::size_t close =
                    findCaseless(s, nameIs(p.name, "script") ? "</script" : "</style", p.end);
                // When no closing tag follows, the piece stays a plain StartTag and the bytes
                // after it are lexed as usual.
                if (close != std::string_view::npos) {
                    const std::size_t gt = s.find('>', close);
                    p.kind = PieceKind::Other;
                    p.end = gt == std::string_view::npos ? n : gt + 1;
                }
            }
            return p;
        }
    }
    // Text up to the next "<" that may open something.
    std::size_t e = at + 1;
    while (e < n) {
        const std::size_t lt = findByte(s, '<', e);
        if (lt == std::string_view::npos) {
            e = n;
            break;
        }
        if (lt + 1 < n) {
            const char c = s[lt + 1];
            if (isLetter(c) || c == '!' || c == '?' ||
                (c == '/' && lt + 2 < n && isLetter(s[lt + 2]))) {
                e = lt;
                break;
            }
        }
        e = lt + 1;
    }
    p.kind = PieceKind::Text;
    p.end = e;
    return p;
}

} // namespace

Piece nextPiece(std::string_view s, std::size_t at) {
    return pieceAt(s, at);
}

AttributeValue findAttribute(std::string_view tag, std::string_view lowerName) {
    AttributeValue v;
    // Scanning starts at 1 to skip the "<" and then the tag's own name.
    std::size_t i = 1;
    while (i < tag.size() && isNameChar(tag[i]))
        ++i;
    while (i < tag.size()) {
        // Blanks and "/" between attributes are skipped, so `<img/src=x>` still yields src.
        while (i < tag.size() && (isSpace(tag[i]) || tag[i] == '/'))
            ++i;
        if (i >= tag.size() || tag[i] == '>')
            break;
        const std::size_t nameBegin = i;
        while (i < tag.size() && isNameChar(tag[i]))
            ++i;
        if (i == nameBegin) {
            // For example, the "=" of `<a =x href=y>` is passed over one byte at a time.
            ++i; // a stray "=" or "<"
            continue;
        }
        const std::string_view name = tag.substr(nameBegin, i - nameBegin);
        std::size_t j = i;
        while (j < tag.size() && isSpace(tag[j]))
            ++j;
        // Without "=", the value is an empty span at the name's end and the attribute still counts
        // as found.
        std::size_t valueBegin = j, valueEnd = j;
        char quote = 0;
        if (j < tag.size() && tag[j] == '=') {
            ++j;
            while (j < tag.size() && isSpace(tag[j]))
                ++j;
            if (j < tag.size() && (tag[j] == '"' || tag[j] == '\'')) {
                quote = tag[j];
                const std::size_t close = findByte(tag, quote, j + 1);
                valueBegin = j + 1;
                // For an unclosed quote, the value runs to the tag's end, leaving out a final ">".
                if (close == std::string_view::npos) {
                    valueEnd = tag.size();
                    if (valueEnd > valueBegin && tag[valueEnd - 1] == '>')
                        --valueEnd;
                    i = tag.size();
                } else {
                    valueEnd = close;
                    i = close + 1;
                }
            } else {
                // For example, in `<a href=x>` the value is bytes 8 to 9 ("x") with quote 0, and
                // it stops at the ">".
                valueBegin = j;
                while (j < tag.size() && !isSpace(tag[j]) && tag[j] != '>')
                    ++j;
                valueEnd = j;
                i = j;
            }
        } else {
            // An attribute without a value.
            valueBegin = valueEnd = i;
        }
        // The first attribute with a matching name wins: `<a HREF=x href=y>` gives "x".
        if (nameIs(name, lowerName)) {
            v.found = true;
            v.begin = valueBegin;
            v.end = valueEnd;
            v.quote = quote;
            return v;
        }
    }
    return v;
}

bool isInvisible(std::string_view text) {
    // Empty text counts as invisible. Any byte that is neither a blank nor the start of "&nbsp;"
    // makes the text visible.
    for (std::size_t i = 0; i < text.size();) {
        if (isSpace(text[i])) {
            ++i;
            continue;
        }
        const std::size_t nb = nbspAt(text, i);
        if (nb == 0)
            return false;
        i += nb;
    }
    return true;
}

void trimmedSpan(std::string_view text, std::size_t& begin, std::size_t& end) {
    begin = 0;
    end = text.size();
    // For "  &nbsp;x&nbsp; ", the front loop stops at 8. The back loop drops the final blank (end
    // 15) and then the "&nbsp;" at 9, leaving bytes 8 to 9, "x".
    while (begin < end) {
        if (isSpace(text[begin])) {
            ++begin;
            continue;
        }
        const std::size_t nb = nbspAt(text, begin);
        if (nb == 0 || begin + nb > end)
            break;
        begin += nb;
    }
    while (end > begin) {
        if (isSpace(text[end - 1])) {
            --end;
            continue;
        }
        // Six bytes ending at `end` are checked for "&nbsp;" only when that many lie between begin
        // and end.
        if (end - begin >= 6 && nbspAt(text, end - 6) == 6) {
            end -= 6;
            continue;
        }
        break;
    }
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    // Returns 0 to 15 for hexadecimal digits in either case, and -1 for any other byte.
    if (isDigit(c))
        return c - '0';
    const char l = lower(c);
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

// "&" followed by what a browser may take for a reference: "#" or letters and digits up to ";".
bool looksLikeReference(std::string_view t, std::size_t i) {
    std::size_t j = i + 1;
    // Accepts up to 32 bytes of "#", digits and letters, then requires ";". "&copy;" and "&#9;"
    // qualify; "& b", "&;" and an "&x" with no ";" do not.
    while (j < t.size() && j - i <= 32 && (t[j] == '#' || isDigit(t[j]) || isLetter(t[j])))
        ++j;
    return j > i + 1 && j < t.size() && t[j] == ';';
}

// The byte a code point shows as, when it is one this reading decodes: ASCII that prints, and
// the blanks (a no-break space shows as a blank).
bool shownCodePoint(unsigned long v, char& c) {
    // Tab, line feed, form feed, carriage return and 160 all show as a blank; 32 to 126 show as
    // themselves.
    if (v == 9 || v == 10 || v == 12 || v == 13 || v == 160) {
        c = ' ';
        return true;
    }
    if (v >= 32 && v < 127) {
        c = static_cast<char>(v);
        return true;
    }
    // Controls, 127 and everything above ASCII except 160 return false, and such a reference stays
    // as written.
    return false;
}

// Appends `text` as the page shows it; `mark(b, e)` is called after each byte appended with the
// bytes of `text` it stands for.
template <typename Mark>
inline void appendShownBytes(std::string_view text, std::string& out, Mark&& mark) {
    const std::size_t n = text.size();
    // `any` records that a shown byte has been written in this call, and `blank` that a run of
    // blanks is open; blankBegin and blankEnd cover that run.
    bool any = false;
    bool blank = false;
    std::size_t blankBegin = 0, blankEnd = 0;
    for (std::size_t i = 0; i < n;) {
        char c = text[i];
        std::size_t len = 1;
        bool isBlank = isSpace(c);
        if (c == '&') {
            if (const std::size_t r = referenceAt(text, i, c)) {
                len = r;
                // A reference that shows a blank, such as "&nbsp;" or "&#32;", joins the run of
                // blanks.
                isBlank = c == ' ';
            }
        }
        if (isBlank) {
            if (!blank)
                blankBegin = i;
            blank = true;
            blankEnd = i + len;
            i += len;
            continue;
        }
        // A run is written as one blank only between shown bytes. Leading runs are dropped because
        // nothing shown precedes them, and a trailing run is never written. For "  a \n b ", the
        // output is "a b" with marks (2,3), (3,6) and (6,7).
        if (blank && any) {
            out.push_back(' ');
            mark(blankBegin, blankEnd);
        }
        blank = false;
        any = true;
        out.push_back(c);
        mark(i, i + len);
        i += len;
    }
}

} // namespace

std::size_t referenceAt(std::string_view t, std::size_t i, char& c) {
    const std::size_t n = t.size();
    // At least four bytes must follow i, the length of "&lt;".
    if (i + 3 >= n || t[i] != '&')
        return 0;
    std::size_t j = i + 1;
    // Numeric references are read in decimal, or in hexadecimal after x or X, with at most eight
    // digits. "&#x26;" gives 38, which shows as "&", and the length 6.
    if (t[j] == '#') {
        ++j;
        const bool hex = j < n && (t[j] == 'x' || t[j] == 'X');
        if (hex)
            ++j;
        const std::size_t digits = j;
        unsigned long v = 0;
        while (j < n && j - digits < 8) {
            const int d = hex ? hexValue(t[j]) : (isDigit(t[j]) ? t[j] - '0' : -1);
            if (d < 0)
                break;
            v = v * (hex ? 16 : 10) + static_cast<unsigned long>(d);
            ++j;
        }
        // A reference with no digits, without ";" right after the digits, or with a code point
        // shownCodePoint rejects yields 0. A ninth digit therefore yields 0 too.
        if (j == digits || j >= n || t[j] != ';' || !shownCodePoint(v, c))
            return 0;
        return j + 1 - i;
    }
    // A named reference allows up to five letters and then ";". The name is matched case-blind
    // against the six names below, so "&AMP;" shows "&" and "&copy;" yields 0.
    while (j < n && j - i <= 5 && isLetter(t[j]))
        ++j;
    if (j >= n || t[j] != ';')
        return 0;
    static constexpr struct {
        std::string_view name;
        char shows;
    } kNamed[] = {{"amp", '&'},  {"lt", '<'},    {"gt", '>'},
                  {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
    const std::string_view name = t.substr(i + 1, j - i - 1);
    for (const auto& k : kNamed) {
        if (nameIs(name, k.name)) {
            c = k.shows;
            return j + 1 - i;
        }
    }
    return 0;
}

void appendCollapsed(std::string_view text, std::string& out) {
    // The marker does nothing, so only the collapsed text is produced.
    appendShownBytes(text, out, [](std::size_t, std::size_t) {});
}

void appendShown(std::string_view text, std::string& out, std::vector<Span>& map,
                 std::size_t base) {
    // Each mark is offset by base, so the spans index the text that `text` was cut from.
    appendShownBytes(text, out, [&](std::size_t b, std::size_t e) {
        map.push_back(Span{base + b, base + e});
    });
}

void appendDecoded(std::string_view text, std::string& out, bool dropBreaks) {
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        // Breaks are dropped before references are looked for, so "a&amp;\nb" gives "a&b" when
        // dropBreaks is set.
        if (dropBreaks && (c == '\r' || c == '\n')) {
            ++i;
            continue;
        }
        std::size_t len = 1;
        if (c == '&') {
            char shown = 0;
            if (const std::size_t r = referenceAt(text, i, shown)) {
                len = r;
                c = shown;
            }
        }
        out.push_back(c);
        i += len;
    }
}

std::string escapeText(std::string_view shown) {
    std::string out;
    out.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        // ">" is left as it stands. "&" is escaped only where looksLikeReference holds, so "AT&T"
        // stays as it is while "&lt;" becomes "&amp;lt;".
        if (c == '<')
            out.append("&lt;");
        else if (c == '&' && looksLikeReference(shown, i))
            out.append("&amp;");
        else
            out.push_back(c);
    }
    return out;
}

std::string escapeAttribute(std::string_view shown, char quote) {
    std::string out;
    out.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        // Only the enclosing quote is escaped, and with quote 0 neither quote is; "<" is left as
        // it stands.
        if (c == '&' && looksLikeReference(shown, i))
            out.append("&amp;");
        else if (c == '"' && quote == '"')
            out.append("&quot;");
        else if (c == '\'' && quote == '\'')
            out.append("&#39;");
        else
            out.push_back(c);
    }
    return out;
}

std::size_t lexPieces(std::string_view s, std::size_t at, std::size_t stop,
                      LargeVector<LexedPiece>& out) {
    // stop is tested before each piece, so the last piece lexed may run past stop. Each piece
    // begins where the previous one ended, so the returned value is the first start at or after
    // stop, or s.size().
    while (at < s.size() && at < stop) {
        const Piece p = pieceAt(s, at);
        out.push_back(keptPiece(s, p));
        at = p.end;
    }
    return at;
}

} // namespace rowquill::hand
