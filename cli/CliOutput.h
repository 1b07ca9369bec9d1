#pragma once

#include "platform/text/CodePage.h"

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace rowquill::cli {

// Writes the page's texts to a stream as UTF-8, one tab-separated record per line. Records are
// gathered in the page's code page and converted in large pieces.
class CliOutput {
public:
    CliOutput(std::ostream& out, Encoding pageEncoding) : out_(out), encoding_(pageEncoding) {}
    ~CliOutput() { flush(); }
    CliOutput(const CliOutput&) = delete;
    CliOutput& operator=(const CliOutput&) = delete;

    // Each field is page text in the page's code page. A tab inside a field is written as a
    // blank, so that every record keeps its number of fields.
    void writeRecord(std::initializer_list<std::string_view> fields);
    void flush();

private:
    std::ostream& out_;
    Encoding encoding_;
    std::string pending_;
};

} // namespace rowquill::cli
