#include "cli/CliOutput.h"

#include <algorithm>

namespace rowquill::cli {

void CliOutput::writeRecord(std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view field : fields) {
        if (!first)
            pending_ += '\t';
        first = false;
        const std::size_t from = pending_.size();
        pending_ += field;
        // A tab byte is never part of a double-byte character in the supported code pages.
        std::replace(pending_.begin() + static_cast<std::ptrdiff_t>(from), pending_.end(), '\t',
                     ' ');
    }
    pending_ += '\n';
    if (pending_.size() >= 1 << 20)
        flush();
}

void CliOutput::flush() {
    if (pending_.empty())
        return;
    // Records end with a line break, so a piece never splits a character.
    out_ << toUtf8(pending_, encoding_);
    out_.flush();
    pending_.clear();
}

} // namespace rowquill::cli
