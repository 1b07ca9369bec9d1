#pragma once

#include "platform/text/LargePages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill::hand {

// Bytes [b, e) of a text (a row's, or a page's).
struct Span {
    std::size_t b = 0;
    std::size_t e = 0;
};

// Lexing of hand-written page bytes as browsers lex them, for the hand-written reading: tags with
// attributes (quoted values may hold ">" and line breaks), comments, raw text elements, text.
// Works on bytes of any ASCII-compatible code page; only ASCII letters are compared, case-blind.

enum class PieceKind : std::uint8_t { Text, StartTag, EndTag, Comment, Other };

// One lexed piece: bytes [begin, end) of the text it was lexed from; `name` the tag's name as
// written (start and end tags only).
struct Piece {
    PieceKind kind = PieceKind::Text;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string_view name;
};

// The piece that begins at `at` (< s.size()). A "<" that opens no tag is text. An unclosed tag
// or comment runs to the end of `s`. `<script>` and `<style>` with their content are one Other
// piece.
Piece nextPiece(std::string_view s, std::size_t at);

// What a tag is to the finding of tables and the reading of rows. Gap: a tag that shows as a
// gap between the texts around it (a line break, a paragraph, a list item, a heading...).
// Section: a table's "tbody", "thead" or "tfoot".
enum class TagClass : unsigned char { Table, Section, Row, Cell, Anchor, Image, Gap, Other };

// The class of a tag's name, in any letter case.
TagClass classOf(std::string_view name);

// A piece of the page as the finding of its tables lexed it, kept so that reading a row need not
// lex it again: it ends at byte end() of the page and begins where the piece before it ends.
// `tag`: the class of a start or end tag. `shown`: a text piece that a person sees; an anchor
// with an href. Eight bytes (a page has about one piece to ten bytes): the end is kept in 40
// bits, which covers pages of up to a terabyte.
struct LexedPiece {
    std::uint32_t endLow = 0;
    std::uint8_t endHigh = 0;
    PieceKind kind = PieceKind::Text;
    TagClass tag = TagClass::Other;
    bool shown = false;

    std::size_t end() const { return (std::size_t{endHigh} << 32) | endLow; }
    void setEnd(std::size_t e) {
        endLow = static_cast<std::uint32_t>(e);
        endHigh = static_cast<std::uint8_t>(e >> 32);
    }
    bool operator==(const LexedPiece&) const = default;
};

// Piece `p` of `s` as it is kept: its end, kind, tag class, and whether it is shown.
LexedPiece lexedPiece(std::string_view s, const Piece& p);

// Lexes `s` from `at` into `out`, piece after piece as kept, until a piece starts at or after
// `stop`; returns where that piece starts.
std::size_t lexPieces(std::string_view s, std::size_t at, std::size_t stop,
                      LargeVector<LexedPiece>& out);

// A blank, tab, line break or form feed.
bool isBlankByte(char c);

// `name` equals the lower-case ASCII `lower`, ignoring case.
bool nameIs(std::string_view name, std::string_view lower);

// An attribute's value within a start tag's text: bytes [begin, end) of the tag, and the quote
// that encloses it (0 when unquoted). `found` false when the tag has no such attribute.
struct AttributeValue {
    bool found = false;
    std::size_t begin = 0;
    std::size_t end = 0;
    char quote = 0;
};

// The first attribute `lowerName` of the start tag `tag` (the whole "<…>" text).
AttributeValue findAttribute(std::string_view tag, std::string_view lowerName);

// Blanks, tabs, line breaks, form feeds and "&nbsp;" only (or nothing): text no person sees.
bool isInvisible(std::string_view text);

// Collapses each run of blanks and line breaks to one blank and trims both ends, with character
// references shown as a browser shows them (see referenceAt; "&nbsp;" counts as a blank).
// Appends the result to `out`.
void appendCollapsed(std::string_view text, std::string& out);

// As appendCollapsed, and for each byte appended, the bytes of `text` it stands for (offset by
// `base`) in `map`: a blank stands for its whole run of blanks, a character reference's byte for
// the whole reference.
void appendShown(std::string_view text, std::string& out, std::vector<Span>& map, std::size_t base);

// The character reference that begins at text[i] ("&amp;", "&#38;", "&#x26;", "&nbsp;"): its
// length, and in `c` the byte it shows ("&nbsp;" and "&#160;" show a blank). 0 when there is
// none, or when it stands for a character beyond ASCII, which is shown as written (the reading
// does not know the page's code page).
std::size_t referenceAt(std::string_view text, std::size_t i, char& c);

// Appends `text` with references decoded as referenceAt decodes them (blanks are not
// collapsed); line breaks are dropped when `dropBreaks` (an address over several lines).
void appendDecoded(std::string_view text, std::string& out, bool dropBreaks);

// `shown` written as page text: "<" as "&lt;", and "&" as "&amp;" where it would begin a
// reference; every other byte as it is.
std::string escapeText(std::string_view shown);
// `shown` written inside an attribute value quoted with `quote` (0: none): the quote as a
// reference, and "&" as "&amp;" where it would begin a reference.
std::string escapeAttribute(std::string_view shown, char quote);

// Bytes [begin, end) of `text` without its leading and trailing blanks (as appendCollapsed
// trims them); begin == end when nothing is left.
void trimmedSpan(std::string_view text, std::size_t& begin, std::size_t& end);

} // namespace rowquill::hand
