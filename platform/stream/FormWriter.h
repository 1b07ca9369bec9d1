#pragma once

// TWriter: writes the tagged values of a form stream into a byte buffer.
#include "platform/stream/FormStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rowquill {

// Writes the values of a form stream into a byte buffer: integers in the smallest form that
// holds them, strings in the short form when they fit in 255 bytes.
class TWriter {
public:
    const std::string& Data() const { return data_; }
    std::string TakeData() { return std::move(data_); }

    void WriteValue(TValueType value);
    void WriteListBegin() { WriteValue(TValueType::vaList); }
    void WriteListEnd() { WriteValue(TValueType::vaNull); }
    void WriteInteger(std::int32_t value);
    void WriteString(std::string_view value);
    void WriteBoolean(bool value);
    // A name that refers to another component of the form, tagged vaIdent.
    void WriteIdent(std::string_view name);
    // A bare length-prefixed name, as property names are stored. A name longer than 255 bytes
    // raises EFormStreamError.
    void WriteStr(std::string_view name);

private:
    void putLittleEndian(std::uint32_t value, int bytes);

    std::string data_;
};

} // namespace rowquill
