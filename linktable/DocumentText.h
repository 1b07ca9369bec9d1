#pragma once

#include "platform/text/AtomicWrite.h"
#include "platform/text/LargePages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

// How a line of the document ends. Only the last line of a document may have no ending.
enum class LineEnding : std::uint8_t { None = 0, LF = 1, CRLF = 2, CR = 3 };

// The bytes that stand for `e` ("\n", "\r\n", "\r" or nothing).
std::string_view endingBytes(LineEnding e);

class DocumentText;

// Receives the bytes of new lines for DocumentText::replaceLines. Line breaks (LF, CR LF, CR)
// inside appended text end a line with that very ending, so the result always reads back as
// the same lines once written out.
class LineWriter {
public:
    void append(std::string_view bytes);
    // As append, for bytes the caller knows to hold no CR or LF.
    void appendPlain(std::string_view bytes) {
        if (pendingCr_)
            finishPendingCr();
        appendUnbroken(bytes);
    }
    // Ends the current line with `e`; LineEnding::None ends it with the document's usual
    // ending unless it becomes the document's last line.
    void endLine(LineEnding e);

private:
    friend class DocumentText;
    explicit LineWriter(DocumentText& doc) : doc_(doc) {}
    void finishPendingCr();
    void appendUnbroken(std::string_view bytes);
    DocumentText& doc_;
    bool open_ = false;
    bool pendingCr_ = false;
};

// The lines of the open page, each with its own ending (LF, CR LF or CR), and whether the file
// ended with one. The bytes live in one buffer and each line is an offset, a length and an
// ending, so a page of a million lines costs little more than its bytes.
class DocumentText {
public:
    // Takes the file's bytes. Nothing but LF, CR LF and CR breaks a line. An empty file has no
    // lines; a file ending with a line break has no empty last line. Files of 4 GB and more are
    // refused (false, the document is then empty).
    bool load(std::string bytes);
    void clear();

    int lineCount() const { return static_cast<int>(lines_.size()); }
    // The bytes of line `i` without its ending; valid until the next change.
    std::string_view line(int i) const {
        if (i < 0 || i >= lineCount())
            return {};
        const Entry& e = lines_[static_cast<std::size_t>(i)];
        return {buf_->data() + e.offset, e.lenEnd & kMaxLineLength};
    }
    LineEnding ending(int i) const {
        if (i < 0 || i >= lineCount())
            return LineEnding::None;
        return static_cast<LineEnding>(lines_[static_cast<std::size_t>(i)].lenEnd >> 30);
    }
    // The longest line length a line's entry holds (lengths take its low 30 bits).
    static constexpr std::uint32_t kMaxLineLength = (1u << 30) - 1;
    // Lines [first, first+count) as length (low 30 bits) and ending (top two bits) each.
    void packedLines(int first, int count, std::vector<std::uint32_t>& out) const {
        out.clear();
        if (first < 0 || count <= 0 || first + count > lineCount())
            return;
        out.reserve(static_cast<std::size_t>(count));
        const auto begin = lines_.begin() + first;
        for (auto it = begin; it != begin + count; ++it)
            out.push_back(it->lenEnd);
    }
    // The most common ending of the loaded file; CR LF when it had none.
    LineEnding usualEnding() const { return usual_; }
    void setUsualEnding(LineEnding e) { usual_ = e == LineEnding::None ? LineEnding::CRLF : e; }

    // Removes lines first .. first+count-1 (clamped) in one step.
    void deleteLines(int first, int count);
    // Inserts `lines` before line `at` (clamped), each with the usual ending; the tail moves once.
    void insertLines(int at, const std::vector<std::string>& lines);
    // Replaces lines first .. first+count-1 by the lines `produce` writes, in one pass. When the
    // replaced lines included a last line without ending and nothing follows them, the last
    // written line keeps that missing ending.
    void replaceLines(int first, int count, const std::function<void(LineWriter&)>& produce);

    // Changes with every change of the lines; never the same for two different texts in one
    // process, copies of one text aside.
    std::uint64_t revision() const { return revision_; }

    // The buffer the lines are views into. It is never changed: a change of the text builds a
    // new buffer, so holders of this one may keep views into it for as long as they hold it.
    const std::shared_ptr<const std::string>& bytes() const { return buf_; }

    std::size_t byteSize() const;
    std::string toBytes() const;
    void write(const ByteSink& sink) const;

private:
    friend class LineWriter;
    // offset into buf_, length in the low 30 bits of lenEnd_, ending in the top two bits.
    struct Entry {
        std::uint32_t offset;
        std::uint32_t lenEnd;
    };

    static Entry makeEntry(std::size_t offset, std::size_t length, LineEnding e);
    void appendLineTo(std::string& buf, LargeVector<Entry>& entries, int i) const;
    // Lines [from, to) appended as appendLineTo does, in one copy where they follow each other.
    void appendLinesTo(std::string& buf, LargeVector<Entry>& entries, int from, int to) const;
    void fixEndings();
    void compactIfWasteful();

    void touch();

    // Never changed in place: a change builds a new buffer, so views handed out by bytes() stay.
    std::shared_ptr<const std::string> buf_ = std::make_shared<const std::string>();
    LargeVector<Entry> lines_;
    std::uint64_t revision_ = 0;
    std::size_t liveBytes_ = 0;
    LineEnding usual_ = LineEnding::CRLF;
    // Used by LineWriter while replaceLines runs.
    std::string* outBuf_ = nullptr;
    LargeVector<Entry>* outLines_ = nullptr;
    std::size_t lineStart_ = 0;
};

} // namespace rowquill
