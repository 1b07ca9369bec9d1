// TReader: reads the tagged values of a form stream from a byte buffer, each read checked against
// the buffer's end.
#include "platform/stream/FormReader.h"

namespace rowquill {
namespace {

// Gives the names used in error messages; any tag byte outside the enum reads as "unknown value".
const char* nameOf(TValueType v) {
    switch (v) {
    case TValueType::vaNull:
        return "end of list";
    case TValueType::vaList:
        return "list";
    case TValueType::vaInt8:
        return "8-bit integer";
    case TValueType::vaInt16:
        return "16-bit integer";
    case TValueType::vaInt32:
        return "32-bit integer";
    case TValueType::vaString:
        return "string";
    case TValueType::vaFalse:
        return "False";
    case TValueType::vaTrue:
        return "True";
    case TValueType::vaLString:
        return "long string";
    case TValueType::vaIdent:
        return "identifier";
    }
    return "unknown value";
}

} // namespace

void TReader::need(std::size_t n, const char* what) const {
    // Comparing against the bytes left instead of computing pos_ + n keeps a huge n from
    // overflowing.
    if (n > data_.size() - pos_)
        throw EFormReadError("Stream read error: the data ends inside " + std::string(what) +
                             " at byte " + std::to_string(pos_));
}

void TReader::wrongType(TValueType found, const char* expected) const {
    // The tag has already been consumed, so its position is pos_ - 1.
    throw EFormReadError("Invalid property value: expected " + std::string(expected) + ", found " +
                         nameOf(found) + " (tag " + std::to_string(static_cast<int>(found)) +
                         ") at byte " + std::to_string(pos_ - 1));
}

std::uint32_t TReader::readUnsigned(std::size_t bytes) {
    need(bytes, "a number");
    std::uint32_t v = 0;
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    for (std::size_t i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
    pos_ += bytes;
    return v;
}

TValueType TReader::NextValue() const {
    need(1, "a value tag");
    return static_cast<TValueType>(static_cast<unsigned char>(data_[pos_]));
}

TValueType TReader::ReadValue() {
    const TValueType v = NextValue();
    ++pos_;
    return v;
}

bool TReader::EndOfList() const {
    return NextValue() == TValueType::vaNull;
}

void TReader::ReadListBegin() {
    const TValueType v = ReadValue();
    if (v != TValueType::vaList)
        wrongType(v, "the start of a list");
}

void TReader::ReadListEnd() {
    const TValueType v = ReadValue();
    if (v != TValueType::vaNull)
        wrongType(v, "the end of a list");
}

std::int32_t TReader::ReadInteger() {
    const TValueType v = ReadValue();
    switch (v) {
    case TValueType::vaInt8:
        // The narrowing cast restores the sign: the byte 0xFF reads as -1.
        return static_cast<std::int8_t>(readUnsigned(1));
    case TValueType::vaInt16:
        return static_cast<std::int16_t>(readUnsigned(2));
    case TValueType::vaInt32:
        return static_cast<std::int32_t>(readUnsigned(4));
    default:
        // wrongType always throws, so no value is returned on this path.
        wrongType(v, "an integer");
    }
}

std::string TReader::ReadString() {
    const TValueType v = ReadValue();
    std::size_t length = 0;
    // A short string has a one-byte length (at most 255), a long one a four-byte length.
    if (v == TValueType::vaString)
        length = readUnsigned(1);
    else if (v == TValueType::vaLString)
        length = readUnsigned(4);
    else
        wrongType(v, "a string");
    // The length is checked against the bytes left only after it has been read, so a truncated
    // string throws before any copy.
    need(length, "a string");
    std::string s(data_.substr(pos_, length));
    pos_ += length;
    return s;
}

bool TReader::ReadBoolean() {
    const TValueType v = ReadValue();
    if (v == TValueType::vaTrue)
        return true;
    if (v != TValueType::vaFalse)
        wrongType(v, "a Boolean");
    return false;
}

std::string TReader::ReadIdent() {
    const TValueType v = ReadValue();
    if (v != TValueType::vaIdent)
        wrongType(v, "an identifier");
    // After its tag, an identifier is stored like a name: a length byte and its bytes.
    return ReadStr();
}

std::string TReader::ReadStr() {
    // Names have no tag of their own, only the length byte.
    const std::size_t length = readUnsigned(1);
    need(length, "a name");
    std::string s(data_.substr(pos_, length));
    pos_ += length;
    return s;
}

void TReader::SkipValue() {
    // Nested lists are walked with a depth count, so a deep stream cannot exhaust the stack.
    std::size_t depth = 0;
    // For a list holding one 8-bit integer (list tag, integer, end tag) depth goes 1, the integer
    // is read, then depth returns to 0 and the loop ends.
    do {
        const TValueType v = NextValue();
        switch (v) {
        case TValueType::vaList:
            ++pos_;
            ++depth;
            continue;
        case TValueType::vaNull:
            // An end tag with no list open is not a value; ReadValue consumes it so the error
            // reports its byte position.
            if (depth == 0)
                wrongType(ReadValue(), "a value");
            ++pos_;
            --depth;
            continue;
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
            // The typed readers consume the tag and payload, so truncated data throws here just as
            // it does in a normal read.
            ReadInteger();
            break;
        case TValueType::vaString:
        case TValueType::vaLString:
            ReadString();
            break;
        case TValueType::vaFalse:
        case TValueType::vaTrue:
            ReadBoolean();
            break;
        case TValueType::vaIdent:
            ReadIdent();
            break;
        default:
            // An unknown tag cannot be sized, so skipping stops with an error.
            wrongType(ReadValue(), "a value");
        }
    } while (depth > 0);
}

} // namespace rowquill
