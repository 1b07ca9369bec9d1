// TWriter: writes the tagged values of a form stream into a byte buffer.
#include "platform/stream/FormWriter.h"

#include <limits>

namespace rowquill {

// Writes the low `bytes` bytes of `value`, lowest first: 0x1234 with two bytes gives 0x34 then
// 0x12.
void TWriter::putLittleEndian(std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        data_ += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void TWriter::WriteValue(TValueType value) {
    data_ += static_cast<char>(value);
}

void TWriter::WriteInteger(std::int32_t value) {
    // The cast keeps the two's-complement bits, so -1 written in one byte is 0xFF.
    const auto bits = static_cast<std::uint32_t>(value);
    // The smallest form that holds the value wins: 100 takes vaInt8, while 200 is above 127 and
    // takes vaInt16 as C8 00.
    if (value >= std::numeric_limits<std::int8_t>::min() &&
        value <= std::numeric_limits<std::int8_t>::max()) {
        WriteValue(TValueType::vaInt8);
        putLittleEndian(bits, 1);
    } else if (value >= std::numeric_limits<std::int16_t>::min() &&
               value <= std::numeric_limits<std::int16_t>::max()) {
        WriteValue(TValueType::vaInt16);
        putLittleEndian(bits, 2);
    } else {
        WriteValue(TValueType::vaInt32);
        putLittleEndian(bits, 4);
    }
}

void TWriter::WriteString(std::string_view value) {
    if (value.size() <= 255) {
        WriteValue(TValueType::vaString);
        putLittleEndian(static_cast<std::uint32_t>(value.size()), 1);
    } else {
        // Lengths above the int32 maximum are refused, although the long form's prefix has 32
        // bits.
        if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw EFormStreamError("String too long for a form stream");
        WriteValue(TValueType::vaLString);
        putLittleEndian(static_cast<std::uint32_t>(value.size()), 4);
    }
    data_ += value;
}

void TWriter::WriteBoolean(bool value) {
    WriteValue(value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TWriter::WriteIdent(std::string_view name) {
    WriteValue(TValueType::vaIdent);
    // After the tag, an identifier has the same one-length-byte layout as a bare name.
    WriteStr(name);
}

void TWriter::WriteStr(std::string_view name) {
    // One length byte caps names at 255 bytes; the error message quotes at most the first 40.
    if (name.size() > 255)
        throw EFormStreamError("Name too long for a form stream: " +
                               std::string(name.substr(0, 40)));
    putLittleEndian(static_cast<std::uint32_t>(name.size()), 1);
    data_ += name;
}

} // namespace rowquill
