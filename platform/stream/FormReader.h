#pragma once

// TReader: reads the tagged values of a form stream from a byte buffer, each read checked against
// the buffer's end.
#include "platform/stream/FormStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rowquill {

// Reads the values of a form stream from a byte buffer the caller keeps alive. Every read checks
// the tag and the remaining length first: a stream that ends early or holds another type than
// asked for raises EFormReadError, and nothing is ever read past the end of the data.
class TReader {
public:
    explicit TReader(std::string_view data) : data_(data) {}

    std::size_t Position() const { return pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }

    // The next value's tag without consuming it.
    TValueType NextValue() const;
    TValueType ReadValue();
    // True when the next value is a list's end (vaNull); does not consume it.
    bool EndOfList() const;

    void ReadListBegin();
    void ReadListEnd();
    // Any of the three integer forms.
    std::int32_t ReadInteger();
    // A short or a long string.
    std::string ReadString();
    bool ReadBoolean();
    // A name tagged vaIdent (a reference to another component of the form).
    std::string ReadIdent();
    // A bare length-prefixed name, as property names are stored; empty at a property list's end.
    std::string ReadStr();
    // Skips one value of any supported type, lists included.
    void SkipValue();

private:
    void need(std::size_t n, const char* what) const;
    [[noreturn]] void wrongType(TValueType found, const char* expected) const;
    std::uint32_t readUnsigned(std::size_t bytes);

    std::string_view data_;
    std::size_t pos_ = 0;
};

} // namespace rowquill
