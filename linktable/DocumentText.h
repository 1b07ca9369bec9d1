#pragma once

#include "platform/text/AtomicWrite.h"
#include "platform/text/LargePages.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill {

// How a line of the document ends. Only the last line of a document may have no ending.
enum class LineEnding : std::uint8_t { None = 0, LF = 1, CRLF = 2, CR = 3 };

// The bytes that stand for `e` ("\n", "\r\n", "\r" or nothing).
std::string_view endingBytes(LineEnding e);
// The ending a text's lines have most often, given how many have each: ties go to CR LF, then
// LF, then CR; CR LF when none has any. A document's usual ending.
LineEnding MostCommonEnding(std::size_t crlf, std::size_t lf, std::size_t cr);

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
// ended with one. The bytes live in the buffer read (or last compacted) and, for lines written
// since, in a second buffer they are appended to; each line is an offset, a length and an
// ending, so a page of a million lines costs little more than its bytes, and replacing a few
// lines copies only those.
class DocumentText {
public:
    // Takes the file's bytes. Nothing but LF, CR LF and CR breaks a line. An empty file has no
    // lines; a file ending with a line break has no empty last line. Files of 4 GB and more are
    // refused (false, the document is then empty).
    bool load(std::string bytes);
    void clear();
    // The lines have been found: until then the text is exactly the buffer bytes() holds, as
    // loaded, and nothing has changed it.
    bool linesFound() const { return found_.done.load(std::memory_order_acquire); }

    int lineCount() const {
        findLines();
        return static_cast<int>(lines_.size());
    }
    // The bytes of line `i` without its ending; valid until the next change.
    std::string_view line(int i) const {
        findLines();
        if (i < 0 || i >= static_cast<int>(lines_.size()))
            return {};
        const Entry& e = lines_[static_cast<std::size_t>(i)];
        return {at(e.offset), e.lenEnd & kMaxLineLength};
    }
    LineEnding ending(int i) const {
        findLines();
        if (i < 0 || i >= static_cast<int>(lines_.size()))
            return LineEnding::None;
        return static_cast<LineEnding>(lines_[static_cast<std::size_t>(i)].lenEnd >> 30);
    }
    // The longest line length a line's entry holds (lengths take its low 30 bits).
    static constexpr std::uint32_t kMaxLineLength = (1u << 30) - 1;
    // Lines [first, first+count) as length (low 30 bits) and ending (top two bits) each.
    void packedLines(int first, int count, LargeVector<std::uint32_t>& out) const {
        out.clear();
        if (first < 0 || count <= 0 || first + count > lineCount())
            return;
        out.reserve(static_cast<std::size_t>(count));
        const auto begin = lines_.begin() + first;
        for (auto it = begin; it != begin + count; ++it)
            out.push_back(it->lenEnd);
    }
    // The most common ending of the loaded file; CR LF when it had none.
    LineEnding usualEnding() const {
        findLines();
        return usual_;
    }
    void setUsualEnding(LineEnding e) {
        findLines();
        usual_ = e == LineEnding::None ? LineEnding::CRLF : e;
    }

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

    // The buffer the lines as loaded (or as last compacted) are views into; lines written since
    // stand elsewhere. It is never changed: holders may keep views into it for as long as they
    // hold it.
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
    // Finds the lines of the loaded buffer when that has not been done yet; safe to call from
    // several threads at once.
    void findLines() const {
        if (!linesFound())
            findLinesNow();
    }
    void findLinesNow() const;
    // Splits the base buffer into lines_ and sets usual_; false for a line too long to hold.
    bool indexLines();
    // A line's bytes with its ending.
    static std::size_t lineBytes(const Entry& e) {
        return (e.lenEnd & kMaxLineLength) +
               endingBytes(static_cast<LineEnding>(e.lenEnd >> 30)).size();
    }
    // Offsets below the base buffer's size point into it, the others into the added bytes.
    const char* at(std::uint32_t offset) const {
        return offset < baseSize_ ? baseData_ + offset : addedData_ + (offset - baseSize_);
    }
    // The end of the buffer that holds `offset`, as an offset.
    std::size_t bufferEnd(std::uint32_t offset) const {
        return offset < baseSize_ ? baseSize_ : baseSize_ + added_->size();
    }
    // Makes `bytes` the base buffer and empties the added bytes.
    void setBase(std::shared_ptr<const std::string> bytes);
    // Replaces lines [first, first+count) by `fresh` (offsets into `freshBytes`) in place, the
    // bytes appended to the added bytes; false, with nothing changed, when they do not fit.
    bool replaceInPlace(int first, int count, const std::string& freshBytes,
                        const LargeVector<Entry>& fresh);
    void appendLineTo(std::string& buf, LargeVector<Entry>& entries, int i) const;
    // Lines [from, to) appended as appendLineTo does, in one copy where they follow each other.
    void appendLinesTo(std::string& buf, LargeVector<Entry>& entries, int from, int to) const;
    void fixEndings();
    void compactIfWasteful();

    void touch();

    // Never changed in place: a change builds a new buffer, so views handed out by bytes() stay.
    std::shared_ptr<const std::string> buf_ = std::make_shared<const std::string>();
    // Bytes of lines written since, only ever appended to within their capacity, so that views
    // into them stay valid for as long as they are held (copies of this text share them).
    std::shared_ptr<std::string> added_ = std::make_shared<std::string>();
    const char* baseData_ = buf_->data();
    std::size_t baseSize_ = 0;
    const char* addedData_ = added_->data();
    LargeVector<Entry> lines_;
    // Whether lines_ has been filled from the loaded buffer; copies take the state along.
    struct LinesFound {
        std::atomic<bool> done{true};
        std::mutex finding;
        LinesFound() = default;
        LinesFound(const LinesFound& other) : done(other.done.load()) {}
        LinesFound& operator=(const LinesFound& other) {
            done.store(other.done.load());
            return *this;
        }
    };
    mutable LinesFound found_;
    std::uint64_t revision_ = 0;
    std::size_t liveBytes_ = 0;
    LineEnding usual_ = LineEnding::CRLF;
    // Used by LineWriter while replaceLines runs.
    std::string* outBuf_ = nullptr;
    LargeVector<Entry>* outLines_ = nullptr;
    std::size_t lineStart_ = 0;
};

} // namespace rowquill
