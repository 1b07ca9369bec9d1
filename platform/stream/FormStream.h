#pragma once

// The value tags of the form stream and the errors of reading and writing it.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rowquill {

// The one-byte tags in front of each value of a form stream.
enum class TValueType : std::uint8_t {
    vaNull = 0,   // end of a list (and of a property list)
    vaList = 1,   // start of a list
    vaInt8 = 2,   // signed 8-bit integer
    vaInt16 = 3,  // signed 16-bit integer, little-endian
    vaInt32 = 4,  // signed 32-bit integer, little-endian
    vaString = 6, // up to 255 bytes: one length byte, then the bytes
    vaIdent = 7,  // a name (another component, a handler): one length byte, then the bytes
    vaFalse = 8,
    vaTrue = 9,
    vaLString = 12, // 32-bit little-endian length, then the bytes
};

// Any failure to read or write a form stream; a form whose stream raises it fails to load.
class EFormStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stream ended early, held a value of another type than expected, or named an unknown
// property.
class EFormReadError : public EFormStreamError {
public:
    using EFormStreamError::EFormStreamError;
};

// A value read was outside the range of the field it is read into.
class EFormRangeError : public EFormStreamError {
public:
    EFormRangeError() : EFormStreamError("Range check error") {}
    explicit EFormRangeError(const std::string& what)
        : EFormStreamError("Range check error: " + what) {}
};

} // namespace rowquill
