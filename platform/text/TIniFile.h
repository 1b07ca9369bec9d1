#pragma once

// TIniFile: the INI settings file (sections, keys, values as bytes), written atomically.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

// Raised when an INI file cannot be written; the file on disk is then as it was before.
class EIniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A settings file in Windows INI text, read and written key by key the way the system's profile
// functions do: sections in square brackets, "key=value" lines, names matched ignoring ASCII
// case, values kept as bytes. Lines the writes do not touch (other sections, other keys,
// comments, blank lines) stay in the file exactly as they were.
class TIniFile {
public:
    // Longest string a read returns; longer values are cut to this many bytes.
    static constexpr std::size_t kMaxStringLength = 2047;

    // Reads `fileName` now. A missing or unreadable file reads as empty, without an error.
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    // The value of `key` in `section` (surrounding blanks removed, and one pair of matching
    // quotes around it), cut to kMaxStringLength bytes; `def` when the section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // The value read as a 32-bit integer: decimal, or hexadecimal after "$" or "0x" (either
    // after an optional sign). `def` when it is missing, empty or not such a number.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t def) const;
    // An integer value other than 0 is true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Sets the value and writes the whole file at once, creating the file, the section (at the
    // end of the file) and the key (after the section's last key) as needed. A failure throws
    // EIniFileError and leaves both the file and this object as they were. Names holding a line
    // break, a section name holding "]" and a key holding "=" or beginning with "[" or ";" are
    // refused the same way, as they could not be read back; so is a value holding a line break.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Parses a value the way ReadInteger does; false when it is not a number.
    static bool ParseInteger(std::string_view text, std::int32_t& value);

private:
    struct Line {
        std::string text;   // without the line ending
        std::string ending; // "\r\n", "\n", "\r" or empty for a last line without one
    };

    int findSection(std::string_view section) const;
    int findKey(int sectionLine, std::string_view key) const;
    std::string serialize(const std::vector<Line>& lines) const;

    std::string fileName_;
    std::vector<Line> lines_;
    std::string newline_ = "\r\n";
};

} // namespace rowquill
