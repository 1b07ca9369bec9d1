#pragma once

// Code pages: the encodings a link page can be written in (Shift-JIS, EUC-JP, UTF-8), found from
// the page and converted with iconv.
#include <string>
#include <string_view>

namespace rowquill {

// The code pages a link page can be written in. Shift-JIS (Windows code page 932) is the default.
enum class Encoding { ShiftJis, Utf8, EucJp, Big5, Windows1252 };

// The page's code page: a UTF-8 byte order mark decides; bytes that are valid UTF-8 and hold
// non-ASCII characters are UTF-8 whatever the page declares; else the charset named in a <meta>
// tag (UTF-8, EUC-JP, Big5, or windows-1252 with the names browsers read as it, such as
// iso-8859-1; Shift-JIS for any other name); else, for a page that declares none, what uchardet
// judges its bytes to be among these code pages, Shift-JIS when it cannot tell.
Encoding detectEncoding(std::string_view page);

// Name of the encoding as iconv knows it ("CP932", "UTF-8", "EUC-JP", "BIG5-HKSCS", "CP1252").
const char* iconvName(Encoding enc);

// Converts page bytes to UTF-8. Bytes that do not decode become U+FFFD; never fails.
std::string toUtf8(std::string_view bytes, Encoding enc);

// Converts UTF-8 text to the page's code page. Returns false (and leaves `out` unspecified)
// when the text holds a character the code page cannot hold, or is not valid UTF-8.
bool fromUtf8(std::string_view utf8, Encoding enc, std::string& out);

// Upper-cases the single-byte letters a to z only; length and every other byte stay as they are.
// In Shift-JIS and Big5 the second byte of a double-byte character may look like a letter; it is
// left alone.
std::string asciiUpper(std::string_view s, Encoding enc = Encoding::ShiftJis);

// True when `c` begins a Shift-JIS double-byte character.
inline bool isShiftJisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

} // namespace rowquill
