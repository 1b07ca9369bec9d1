// TIniFile: the INI settings file (sections, keys, values as bytes), written atomically.
#include "platform/text/TIniFile.h"

#include "platform/text/AtomicWrite.h"

#include <cstdint>

namespace rowquill {
namespace {

// Only space and tab count as blanks, so trim leaves any other whitespace inside names and values.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds only A to Z, so bytes outside ASCII, such as those of UTF-8 names, must match exactly.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

// The parsed view of one line: a section header, a key line or anything else.
struct LineView {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key lines only, trimmed
};

LineView parseLine(std::string_view text, bool first) {
    if (first && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    LineView v;
    const std::string_view t = trim(text);
    if (t.empty() || t.front() == ';')
        return v;
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        const std::size_t close = inner.find(']');
        if (close != std::string_view::npos)
            inner = inner.substr(0, close);
        v.kind = LineView::Section;
        v.name = trim(inner);
        return v;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return v;
    v.kind = LineView::Key;
    v.name = trim(t.substr(0, eq));
    v.value = trim(t.substr(eq + 1));
    return v;
}

// Quotes a value whose surrounding blanks or quotes a read would otherwise strip.
std::string encodeValue(std::string_view value) {
    // Example: " a" is written as "\" a\"", and 'x' as "\"'x'\"". ReadString's trim and its
    // removal of one matching pair of quotes then give back exactly " a" and 'x'.
    const bool edgeBlank = !value.empty() && (isBlank(value.front()) || isBlank(value.back()));
    const bool quoted =
        value.size() >= 2 && isQuote(value.front()) && value.front() == value.back();
    if (edgeBlank || quoted)
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

// -1 marks a byte that is not a hex digit, and ParseInteger then refuses the whole text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// Lines are split at "\r\n", "\n" or a lone "\r", and each keeps its own ending so serialize gives
// untouched lines back byte for byte. A file ending in a line break yields no empty last line.
// newline_ takes the first ending found ("a\nb\r\n" gives "\n") and stays "\r\n" for a file with
// none; new lines are written with it.
TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    std::string bytes, error;
    if (!readWholeFile(fileName_, bytes, error))
        return;
    bool endingSeen = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        Line line;
        if (end == std::string::npos) {
            line.text = bytes.substr(start);
            start = bytes.size();
        } else {
            line.text = bytes.substr(start, end - start);
            const std::size_t len =
                (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
            line.ending = bytes.substr(end, len);
            start = end + len;
            if (!endingSeen) {
                newline_ = line.ending;
                endingSeen = true;
            }
        }
        lines_.push_back(std::move(line));
    }
}

// The first header that matches, ignoring ASCII case, wins, so keys in a later section of the same
// name are never found.
int TIniFile::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const LineView v = parseLine(lines_[i].text, i == 0);
        if (v.kind == LineView::Section && sameName(v.name, section))
            return static_cast<int>(i);
    }
    return -1;
}

// Scans only up to the next section header. With a key repeated in one section, the first
// occurrence is the one read and rewritten.
int TIniFile::findKey(int sectionLine, std::string_view key) const {
    for (std::size_t i = static_cast<std::size_t>(sectionLine) + 1; i < lines_.size(); ++i) {
        const LineView v = parseLine(lines_[i].text, false);
        if (v.kind == LineView::Section)
            break;
        if (v.kind == LineView::Key && sameName(v.name, key))
            return static_cast<int>(i);
    }
    return -1;
}

bool TIniFile::SectionExists(std::string_view section) const {
    return findSection(section) >= 0;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    const int s = findSection(section);
    const int k = s >= 0 ? findKey(s, key) : -1;
    // The default is cut to the same length as a stored value.
    if (k < 0)
        return std::string(def.substr(0, kMaxStringLength));
    std::string_view value = parseLine(lines_[static_cast<std::size_t>(k)].text, k == 0).value;
    // Only one pair is removed, and only when both ends hold the same quote: "\"a\"" reads as a,
    // while "\"a'" stays as it is.
    if (value.size() >= 2 && isQuote(value.front()) && value.front() == value.back())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, kMaxStringLength));
}

// Example: "-2147483648" passes the decimal limit 0x80000000 and, negated in 32 bits, becomes
// INT32_MIN, while "2147483648" exceeds 0x7FFFFFFF and fails. An empty text, a sign or "$" or "0x"
// with no digits after it, and blanks anywhere all return false.
bool TIniFile::ParseInteger(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && lowerAscii(text[i + 1]) == 'x') {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return false;
    // Hexadecimal spells the 32 bits (so "$FFFFFFFF" is -1); decimal must fit the signed range.
    const std::uint64_t limit =
        base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t n = 0;
    for (; i < text.size(); ++i) {
        const int d = base == 16 ? hexDigit(text[i])
                                 : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0)
            return false;
        n = n * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        // Checking after each digit stops a long run of digits long before n could overflow 64
        // bits.
        if (n > limit)
            return false;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(n);
    // Two's-complement negation in unsigned arithmetic, so "-$1" gives -1 without any signed
    // overflow.
    if (negative)
        bits = ~bits + 1u;
    value = static_cast<std::int32_t>(bits);
    return true;
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
    std::int32_t value = 0;
    // A missing key reads as "", which ParseInteger refuses, so def comes back for it just as for
    // a malformed value.
    return ParseInteger(ReadString(section, key, ""), value) ? value : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // A value that is present but is not a number also gives def: "yes" reads as def, while "2" or
    // "-1" reads as true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::string TIniFile::serialize(const std::vector<Line>& lines) const {
    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string where = "[" + std::string(section) + "] " + std::string(key);
    // These checks refuse names that would parse back as a different line: a "]" ends a header
    // early, an "=" in a key would move the split, and a key starting with "[" or ";" would read
    // as a header or a comment.
    if (hasLineBreak(section) || section.find(']') != std::string_view::npos ||
        trim(section).empty())
        throw EIniFileError("Unable to write to " + fileName_ + ": bad section name " + where);
    const std::string_view k = trim(key);
    if (hasLineBreak(key) || k.empty() || key.find('=') != std::string_view::npos ||
        k.front() == '[' || k.front() == ';')
        throw EIniFileError("Unable to write to " + fileName_ + ": bad key name " + where);
    if (hasLineBreak(value))
        throw EIniFileError("Unable to write to " + fileName_ + ": line break in the value of " +
                            where);

    // Edits go into a copy, and lines_ is replaced only after the file is written, so a thrown
    // error leaves this object matching the file.
    std::vector<Line> lines = lines_;
    const std::string text = std::string(k) + "=" + encodeValue(value);
    const int s = findSection(section);
    if (s >= 0) {
        const int found = findKey(s, key);
        if (found >= 0) {
            // The whole line is rebuilt, so the key takes the spelling given here and the old
            // line's indentation is dropped.
            lines[static_cast<std::size_t>(found)].text = text;
        } else {
            // After the section's last non-blank line, so blank lines before the next section stay.
            std::size_t at = static_cast<std::size_t>(s);
            // E.g. with "[A]", "x=1", "", "[B]", `at` ends on "x=1", so the new key goes in before
            // the blank line.
            for (std::size_t i = at + 1; i < lines.size(); ++i) {
                if (parseLine(lines[i].text, false).kind == LineView::Section)
                    break;
                if (!trim(lines[i].text).empty())
                    at = i;
            }
            // A section ending at the file's last line, which has no ending, gets newline_ there;
            // otherwise the new key would be joined onto that line.
            if (lines[at].ending.empty())
                lines[at].ending = newline_;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, Line{text, newline_});
        }
    } else {
        // Same reason as above: a last line without an ending would otherwise swallow the new
        // header, which is written with the trimmed name.
        if (!lines.empty() && lines.back().ending.empty())
            lines.back().ending = newline_;
        lines.push_back(Line{"[" + std::string(trim(section)) + "]", newline_});
        lines.push_back(Line{text, newline_});
    }

    std::string error;
    if (!writeFileAtomically(fileName_, serialize(lines), error))
        throw EIniFileError("Unable to write to " + fileName_ + ": " + error);
    lines_ = std::move(lines);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    // std::to_string writes plain decimal, which ParseInteger reads back for every int32 value,
    // INT32_MIN included.
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

} // namespace rowquill
