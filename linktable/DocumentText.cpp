#include "linktable/DocumentText.h"

#include "linktable/ByteMasks.h"
#include "linktable/TokenText.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>

namespace rowquill {

using tokentext::findBreak;

namespace {

// Bit i set where byte i of the sixteen at `p` is a CR or an LF.
unsigned breakMask16(const char* p) {
    return bytemasks::eitherMask16(p, '\n', '\r');
}

} // namespace

std::string_view endingBytes(LineEnding e) {
    switch (e) {
    case LineEnding::LF:
        return "\n";
    case LineEnding::CRLF:
        return "\r\n";
    case LineEnding::CR:
        return "\r";
    case LineEnding::None:
        break;
    }
    return {};
}

LineEnding MostCommonEnding(std::size_t crlf, std::size_t lf, std::size_t cr) {
    LineEnding usual = LineEnding::CRLF;
    std::size_t best = crlf;
    if (lf > best) {
        best = lf;
        usual = LineEnding::LF;
    }
    if (cr > best)
        usual = LineEnding::CR;
    return usual;
}

DocumentText::Entry DocumentText::makeEntry(std::size_t offset, std::size_t length, LineEnding e) {
    return Entry{static_cast<std::uint32_t>(offset),
                 static_cast<std::uint32_t>(length) | (static_cast<std::uint32_t>(e) << 30)};
}

bool DocumentText::load(std::string bytes) {
    touch();
    clear();
    // Offsets are 32-bit; lines of a gigabyte or more cannot be held either.
    if (bytes.size() >= 0xFFFFFFFFu)
        return false;
    setBase(std::make_shared<const std::string>(std::move(bytes)));
    liveBytes_ = baseSize_;
    // Only a text this long can hold a line too long to hold: it is refused here, at once.
    if (baseSize_ > kMaxLineLength) {
        if (!indexLines()) {
            clear();
            return false;
        }
        return true;
    }
    found_.done.store(false, std::memory_order_release);
    return true;
}

void DocumentText::findLinesNow() const {
    std::lock_guard<std::mutex> lock(found_.finding);
    if (found_.done.load(std::memory_order_relaxed))
        return;
    // The text is as loaded: only its record of lines is filled in, which no caller sees as a
    // change. A text short enough to wait for this never holds an overlong line.
    (void)const_cast<DocumentText*>(this)->indexLines();
    found_.done.store(true, std::memory_order_release);
}

bool DocumentText::indexLines() {
    lines_.clear();
    std::array<std::size_t, 4> counts{};
    const char* data = buf_->data();
    const std::size_t size = buf_->size();
    // A generous guess of the line count: room never written costs no memory.
    lines_.reserve(size / 8 + 16);
    std::size_t start = 0;
    // Each CR or LF at or after `start` ends a line (a CR right before an LF takes the LF along).
    auto lineBreakAt = [&](std::size_t at) {
        if (at < start)
            return true;
        LineEnding e;
        std::size_t next;
        if (data[at] == '\n') {
            e = LineEnding::LF;
            next = at + 1;
        } else if (at + 1 < size && data[at + 1] == '\n') {
            e = LineEnding::CRLF;
            next = at + 2;
        } else {
            e = LineEnding::CR;
            next = at + 1;
        }
        if (at - start > kMaxLineLength)
            return false;
        lines_.push_back(makeEntry(start, at - start, e));
        ++counts[static_cast<std::size_t>(e)];
        start = next;
        return true;
    };
    // Sixteen bytes at a time: a mask of where the breaks are, then each break in turn.
    std::size_t block = 0;
    for (; block + 16 <= size; block += 16) {
        for (unsigned mask = breakMask16(data + block); mask != 0; mask &= mask - 1) {
            if (!lineBreakAt(block + static_cast<std::size_t>(std::countr_zero(mask))))
                return false;
        }
    }
    for (; block < size; ++block) {
        if ((data[block] == '\n' || data[block] == '\r') && !lineBreakAt(block))
            return false;
    }
    if (start < size) {
        if (size - start > kMaxLineLength)
            return false;
        lines_.push_back(makeEntry(start, size - start, LineEnding::None));
    }
    liveBytes_ = size;
    usual_ = MostCommonEnding(counts[static_cast<std::size_t>(LineEnding::CRLF)],
                              counts[static_cast<std::size_t>(LineEnding::LF)],
                              counts[static_cast<std::size_t>(LineEnding::CR)]);
    return true;
}

void DocumentText::setBase(std::shared_ptr<const std::string> bytes) {
    buf_ = std::move(bytes);
    baseData_ = buf_->data();
    baseSize_ = buf_->size();
    added_ = std::make_shared<std::string>();
    addedData_ = added_->data();
}

void DocumentText::clear() {
    touch();
    setBase(std::make_shared<const std::string>());
    found_.done.store(true, std::memory_order_release);
    lines_.clear();
    liveBytes_ = 0;
    usual_ = LineEnding::CRLF;
}

void DocumentText::deleteLines(int first, int count) {
    touch();
    first = std::clamp(first, 0, lineCount());
    count = std::clamp(count, 0, lineCount() - first);
    if (count == 0)
        return;
    const bool removedLast = first + count == lineCount();
    const bool lastHadNoEnding = removedLast && ending(lineCount() - 1) == LineEnding::None;
    for (int i = first; i < first + count; ++i)
        liveBytes_ -= std::min(liveBytes_, lineBytes(lines_[static_cast<std::size_t>(i)]));
    lines_.erase(lines_.begin() + first, lines_.begin() + first + count);
    // The line now last keeps the file's missing final line ending.
    if (lastHadNoEnding && !lines_.empty()) {
        Entry& e = lines_.back();
        e.lenEnd &= kMaxLineLength;
    }
    fixEndings();
    compactIfWasteful();
}

void DocumentText::insertLines(int at, const std::vector<std::string>& lines) {
    at = std::clamp(at, 0, lineCount());
    replaceLines(at, 0, [&](LineWriter& w) {
        for (const std::string& l : lines) {
            w.append(l);
            w.endLine(usual_);
        }
    });
}

void DocumentText::appendLineTo(std::string& buf, LargeVector<Entry>& entries, int i) const {
    const Entry& e = lines_[static_cast<std::size_t>(i)];
    const std::size_t len = e.lenEnd & kMaxLineLength;
    entries.push_back(Entry{static_cast<std::uint32_t>(buf.size()), e.lenEnd});
    buf.append(at(e.offset), len);
    buf.append(endingBytes(static_cast<LineEnding>(e.lenEnd >> 30)));
}

void DocumentText::appendLinesTo(std::string& buf, LargeVector<Entry>& entries, int from,
                                 int to) const {
    int i = from;
    while (i < to) {
        // Lines that stand one after the other in the buffer, each with its own ending after it,
        // go over in one copy.
        const std::uint32_t runStart = lines_[static_cast<std::size_t>(i)].offset;
        // A run stays inside the buffer it starts in.
        const std::size_t end = bufferEnd(runStart);
        const std::size_t base = buf.size();
        std::size_t next = runStart;
        int j = i;
        for (; j < to; ++j) {
            const Entry& e = lines_[static_cast<std::size_t>(j)];
            const std::size_t len = e.lenEnd & kMaxLineLength;
            const std::string_view ending = endingBytes(static_cast<LineEnding>(e.lenEnd >> 30));
            if (e.offset != next || next + len + ending.size() > end ||
                std::string_view(at(e.offset) + len, ending.size()) != ending)
                break;
            entries.push_back(
                Entry{static_cast<std::uint32_t>(base + (next - runStart)), e.lenEnd});
            next += len + ending.size();
        }
        if (j == i) {
            appendLineTo(buf, entries, i++);
            continue;
        }
        buf.append(at(runStart), next - runStart);
        i = j;
    }
}

void DocumentText::replaceLines(int first, int count,
                                const std::function<void(LineWriter&)>& produce) {
    touch();
    first = std::clamp(first, 0, lineCount());
    count = std::clamp(count, 0, lineCount() - first);
    const int total = lineCount();
    const bool replacesLast = count > 0 && first + count == total;
    const bool keepMissingEnding = replacesLast && ending(total - 1) == LineEnding::None;

    std::size_t replacedBytes = 0;
    for (int i = first; i < first + count; ++i)
        replacedBytes += lineBytes(lines_[static_cast<std::size_t>(i)]);

    // A few lines are written on their own and put in place; most of the text is rebuilt into
    // a new buffer in one pass.
    const std::size_t room = std::max(added_->capacity() - added_->size(), baseSize_ / 16);
    const bool fewLines = replacedBytes + replacedBytes / 8 + 64 <= room;
    std::string nb;
    LargeVector<Entry> ne;
    std::size_t firstNew = 0;
    if (!fewLines) {
        reserveWithLargePages(nb, liveBytes_ + replacedBytes / 8 + 64);
        ne.reserve(lines_.size() + 16);
        appendLinesTo(nb, ne, 0, first);
        firstNew = ne.size();
    }
    {
        outBuf_ = &nb;
        outLines_ = &ne;
        LineWriter w(*this);
        lineStart_ = nb.size();
        produce(w);
        if (w.open_ || w.pendingCr_)
            w.endLine(usual_);
        outBuf_ = nullptr;
        outLines_ = nullptr;
    }
    if (keepMissingEnding && ne.size() > firstNew)
        ne.back().lenEnd &= kMaxLineLength;
    if (fewLines) {
        if (replaceInPlace(first, count, nb, ne)) {
            fixEndings();
            return;
        }
        // No room left for them: the whole text goes into a new buffer after all.
        std::string fresh;
        LargeVector<Entry> freshLines;
        fresh.swap(nb);
        freshLines.swap(ne);
        reserveWithLargePages(nb, liveBytes_ + fresh.size() + 64);
        ne.reserve(lines_.size() + freshLines.size() + 16);
        appendLinesTo(nb, ne, 0, first);
        const std::size_t shift = nb.size();
        nb.append(fresh);
        for (Entry e : freshLines) {
            e.offset += static_cast<std::uint32_t>(shift);
            ne.push_back(e);
        }
    }
    appendLinesTo(nb, ne, first + count, total);
    setBase(std::make_shared<const std::string>(std::move(nb)));
    lines_.swap(ne);
    LargeVector<Entry>().swap(ne);
    liveBytes_ = baseSize_;
    fixEndings();
}

bool DocumentText::replaceInPlace(int first, int count, const std::string& freshBytes,
                                  const LargeVector<Entry>& fresh) {
    std::string& added = *added_;
    const std::size_t offset = baseSize_ + added.size();
    if (added.size() + freshBytes.size() > added.capacity() ||
        offset + freshBytes.size() >= 0xFFFFFFFFu) {
        // Room for this and later changes, reserved but not yet touched. Once a buffer of them
        // is full, the whole text is rebuilt instead, which empties it.
        const std::size_t room = std::max<std::size_t>(freshBytes.size() * 2, baseSize_ / 16);
        if (!added.empty() || baseSize_ + room >= 0xFFFFFFFFu)
            return false;
        // Nobody can hold views into an empty buffer: it may be replaced.
        auto fresher = std::make_shared<std::string>();
        reserveWithLargePages(*fresher, std::max<std::size_t>(room, 4096));
        added_ = std::move(fresher);
        addedData_ = added_->data();
        return replaceInPlace(first, count, freshBytes, fresh);
    }
    // Never beyond the capacity: the bytes views point at stay where they are.
    added.append(freshBytes);
    const auto shift = static_cast<std::uint32_t>(offset);
    std::size_t removed = 0;
    for (int i = first; i < first + count; ++i)
        removed += lineBytes(lines_[static_cast<std::size_t>(i)]);
    const auto common = std::min<std::size_t>(static_cast<std::size_t>(count), fresh.size());
    auto out = lines_.begin() + first;
    for (std::size_t i = 0; i < common; ++i, ++out)
        *out = Entry{fresh[i].offset + shift, fresh[i].lenEnd};
    if (fresh.size() < static_cast<std::size_t>(count)) {
        lines_.erase(out, lines_.begin() + first + count);
    } else if (fresh.size() > common) {
        LargeVector<Entry> rest;
        rest.reserve(fresh.size() - common);
        for (std::size_t i = common; i < fresh.size(); ++i)
            rest.push_back(Entry{fresh[i].offset + shift, fresh[i].lenEnd});
        lines_.insert(out, rest.begin(), rest.end());
    }
    std::size_t written = 0;
    for (const Entry& e : fresh)
        written += lineBytes(e);
    liveBytes_ = liveBytes_ - std::min(liveBytes_, removed) + written;
    compactIfWasteful();
    return true;
}

void DocumentText::touch() {
    static std::atomic<std::uint64_t> revisions{0};
    revision_ = ++revisions;
}

void DocumentText::fixEndings() {
    // Only the last line may lack an ending; a line that lost its place as the last one gets the
    // usual ending.
    constexpr auto cr = static_cast<std::uint32_t>(LineEnding::CR);
    constexpr auto lf = static_cast<std::uint32_t>(LineEnding::LF);
    for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
        if ((lines_[i].lenEnd >> 30) == 0)
            lines_[i].lenEnd |= static_cast<std::uint32_t>(usual_) << 30;
        // A line ending in CR before an empty line ending in LF would read back as one CR LF
        // break, losing the empty line; such a pair only comes from rebuilt lines, and the line
        // then ends in CR LF instead.
        const Entry& next = lines_[i + 1];
        if ((lines_[i].lenEnd >> 30) == cr && (next.lenEnd & kMaxLineLength) == 0 &&
            (next.lenEnd >> 30) == lf)
            lines_[i].lenEnd = (lines_[i].lenEnd & kMaxLineLength) |
                               (static_cast<std::uint32_t>(LineEnding::CRLF) << 30);
    }
}

void DocumentText::compactIfWasteful() {
    const std::size_t held = baseSize_ + added_->size();
    const std::size_t waste = held - std::min(held, liveBytes_);
    if (waste < (1u << 16) || waste < liveBytes_)
        return;
    std::string nb;
    nb.reserve(liveBytes_);
    LargeVector<Entry> ne;
    ne.reserve(lines_.size());
    appendLinesTo(nb, ne, 0, lineCount());
    setBase(std::make_shared<const std::string>(std::move(nb)));
    lines_.swap(ne);
    liveBytes_ = baseSize_;
}

std::size_t DocumentText::byteSize() const {
    if (!linesFound())
        return baseSize_;
    std::size_t n = 0;
    for (const Entry& e : lines_)
        n += (e.lenEnd & kMaxLineLength) +
             endingBytes(static_cast<LineEnding>(e.lenEnd >> 30)).size();
    return n;
}

void DocumentText::write(const ByteSink& sink) const {
    if (!linesFound()) {
        // Nothing has changed the text since it was loaded.
        if (baseSize_ > 0)
            sink(std::string_view(baseData_, baseSize_));
        return;
    }
    // Lines that follow each other in the buffer with their endings in place go out in one piece.
    // Offsets run on from the base buffer into the added bytes; a run never crosses from one
    // into the other.
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    std::size_t runLimit = 0;
    bool haveRun = false;
    auto flush = [&] {
        if (haveRun && runEnd > runStart)
            sink(std::string_view(at(static_cast<std::uint32_t>(runStart)), runEnd - runStart));
        haveRun = false;
    };
    for (const Entry& e : lines_) {
        const std::size_t len = e.lenEnd & kMaxLineLength;
        const std::string_view end = endingBytes(static_cast<LineEnding>(e.lenEnd >> 30));
        const std::size_t after = e.offset + len;
        const std::size_t limit = bufferEnd(e.offset);
        const char* text = at(e.offset);
        const bool endingInPlace =
            after + end.size() <= limit &&
            (end.empty() || (text[len] == end[0] && (end.size() == 1 || text[len + 1] == end[1])));
        if (haveRun && e.offset == runEnd && limit == runLimit && endingInPlace) {
            runEnd = after + end.size();
            continue;
        }
        flush();
        if (endingInPlace) {
            runStart = e.offset;
            runEnd = after + end.size();
            runLimit = limit;
            haveRun = true;
        } else {
            sink(std::string_view(text, len));
            if (!end.empty())
                sink(end);
        }
    }
    flush();
}

std::string DocumentText::toBytes() const {
    std::string out;
    reserveWithLargePages(out, byteSize());
    write([&](std::string_view piece) { out.append(piece); });
    return out;
}

void LineWriter::finishPendingCr() {
    if (pendingCr_) {
        pendingCr_ = false;
        endLine(LineEnding::CR);
    }
}

void LineWriter::appendUnbroken(std::string_view bytes) {
    doc_.outBuf_->append(bytes);
    open_ = true;
}

void LineWriter::append(std::string_view bytes) {
    std::string& buf = *doc_.outBuf_;
    if (!pendingCr_ && findBreak(bytes) == std::string_view::npos) {
        buf.append(bytes);
        open_ = true;
        return;
    }
    std::size_t i = 0;
    if (pendingCr_ && !bytes.empty()) {
        pendingCr_ = false;
        if (bytes[0] == '\n') {
            endLine(LineEnding::CRLF);
            i = 1;
        } else {
            endLine(LineEnding::CR);
        }
    }
    while (i < bytes.size()) {
        const std::size_t br = findBreak(bytes, i);
        if (br == std::string_view::npos) {
            buf.append(bytes.substr(i));
            open_ = true;
            return;
        }
        buf.append(bytes.substr(i, br - i));
        open_ = true;
        if (bytes[br] == '\n') {
            endLine(LineEnding::LF);
            i = br + 1;
        } else if (br + 1 < bytes.size()) {
            if (bytes[br + 1] == '\n') {
                endLine(LineEnding::CRLF);
                i = br + 2;
            } else {
                endLine(LineEnding::CR);
                i = br + 1;
            }
        } else {
            pendingCr_ = true;
            return;
        }
    }
}

void LineWriter::endLine(LineEnding e) {
    if (pendingCr_) {
        pendingCr_ = false;
        // The CR that ended the appended text is this line's break.
        e = LineEnding::CR;
    }
    std::string& buf = *doc_.outBuf_;
    const std::size_t len = buf.size() - doc_.lineStart_;
    if (e == LineEnding::None)
        e = doc_.usual_;
    // An overlong line is cut where the entry can no longer describe it; never reached by pages.
    doc_.outLines_->push_back(DocumentText::makeEntry(
        doc_.lineStart_, std::min<std::size_t>(len, DocumentText::kMaxLineLength), e));
    buf.append(endingBytes(e));
    doc_.lineStart_ = buf.size();
    open_ = false;
}

} // namespace rowquill
