#pragma once

// CellTexts: the texts of a table's cells in eight bytes each, short texts inline and longer ones
// in one shared buffer.
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rowquill {

// The texts of a table's cells, each cell eight bytes: a text of up to seven bytes is held in
// the cell itself; a longer one is either a view into borrowed bytes (a document the table was
// read from, kept alive while borrowed) or a copy in one shared arena that is compacted when it
// holds more garbage than live text.
class CellTexts {
public:
    using Cell = std::uint64_t;
    // The empty text.
    static constexpr Cell kEmpty = Cell{1} << 63;
    static constexpr std::size_t kMaxLength = (std::size_t{1} << 30) - 1;

private:
    static constexpr Cell kInline = kEmpty;
    static constexpr Cell kBorrowed = Cell{1} << 62;

public:
    // Texts given to make() that lie inside `source` are kept as views into it from now on.
    // Cells viewing the bytes borrowed so far are turned into copies first (`forEachCell` calls
    // its argument on every stored cell).
    template <typename ForEachCell>
    void borrowFrom(std::shared_ptr<const std::string> source, ForEachCell&& forEachCell) {
        if (source_ && source != source_) {
            forEachCell([this](Cell& c) {
                if (c & kBorrowed)
                    c = copy(view(c));
            });
        }
        source_ = std::move(source);
    }
    const std::shared_ptr<const std::string>& borrowed() const { return source_; }

    // A text of up to seven bytes (the rest is ignored) as it is held in a cell.
    static constexpr Cell inlineCell(std::string_view text) {
        text = text.substr(0, 7);
        // Little-endian: bytes 0..6 of the cell hold the text, byte 7 the flag and length. The
        // bytes are shifted in rather than copied through memory: a short copy followed by a
        // whole-word read stalls the processor on every cell.
        static_assert(std::endian::native == std::endian::little);
        Cell c = kInline | (Cell{text.size()} << 56);
        for (std::size_t i = 0; i < text.size(); ++i)
            c |= Cell{static_cast<unsigned char>(text[i])} << (8 * i);
        return c;
    }

    // As inlineCell, for the `size` (up to seven) bytes at `p` with eight bytes readable from
    // `p` on: read in one load and masked.
    static Cell inlineCellAt(const char* p, std::size_t size) {
        Cell c;
        std::memcpy(&c, p, 8);
        c &= (Cell{1} << (8 * size)) - 1;
        return c | kInline | (Cell{size} << 56);
    }

    // Throws std::length_error for a text longer than kMaxLength or an arena past 4 GB.
    Cell make(std::string_view text) {
        if (source_) {
            const char* base = source_->data();
            const char* end = base + source_->size();
            if (text.data() >= base && text.data() + text.size() <= end) {
                // Inside the borrowed bytes a short text with eight bytes behind its start is
                // read in one load and masked.
                if (text.size() <= 7 && end - text.data() >= 8)
                    return inlineCellAt(text.data(), text.size());
                if (text.size() > 7 && text.size() <= kMaxLength)
                    return kBorrowed | (Cell{text.size()} << 32) |
                           static_cast<Cell>(text.data() - base);
            }
        }
        if (text.size() <= 7)
            return inlineCell(text);
        return copy(text);
    }
    // Cell `c` of `other` as a cell of this one: short texts and views into the bytes both
    // borrow as they are, other texts copied.
    Cell adopt(const CellTexts& other, Cell c) {
        if ((c & kInline) || ((c & kBorrowed) && other.source_ == source_))
            return c;
        return make(other.view(c));
    }
    // Every cell of `other` reads the same here as it stands: it copied no text into its arena,
    // and borrows what this borrows (or nothing).
    bool sharesCellsOf(const CellTexts& other) const {
        return other.arena_.empty() && (!other.source_ || other.source_ == source_);
    }
    // Forgets a cell's text (its arena bytes become garbage).
    void drop(Cell c) {
        if (!(c & (kInline | kBorrowed)))
            liveArenaBytes_ -= length(c);
    }
    // `c` must be the stored cell itself: a short text is viewed in place.
    std::string_view view(const Cell& c) const {
        if (c & kInline)
            return {reinterpret_cast<const char*>(&c), static_cast<std::size_t>((c >> 56) & 0x7)};
        const char* base = (c & kBorrowed) ? source_->data() : arena_.data();
        return {base + (c & 0xFFFFFFFFu), length(c)};
    }

    // The stored cell `c` holds `text`. Short texts compare as one word.
    bool equals(const Cell& c, std::string_view text) const {
        if (text.size() <= 7)
            return c == inlineCell(text);
        return !(c & kInline) && length(c) == text.size() &&
               std::memcmp(view(c).data(), text.data(), text.size()) == 0;
    }

    // A short upper-case ASCII pattern matched against cells in one step, ignoring the case of
    // a to z in the cell.
    struct CaselessPattern {
        Cell value;
        Cell mask;
    };
    // `upper` holds up to seven bytes.
    static constexpr CaselessPattern caseless(std::string_view upper) {
        Cell mask = ~Cell{0};
        for (std::size_t i = 0; i < upper.size() && i < 7; ++i)
            if (upper[i] >= 'A' && upper[i] <= 'Z')
                mask &= ~(Cell{0x20} << (8 * i));
        return {inlineCell(upper), mask};
    }
    static constexpr bool matches(const Cell& c, const CaselessPattern& p) {
        return (c & p.mask) == p.value;
    }

    // Compacts the arena when at least 64 KB and half of it are garbage.
    template <typename ForEachCell> void compactIfWasteful(ForEachCell&& forEachCell) {
        const std::size_t waste = arena_.size() - liveArenaBytes_;
        if (waste >= (1u << 16) && waste >= liveArenaBytes_)
            compact(forEachCell);
    }

    // Every cell becomes invalid; borrowed bytes are let go.
    void clear() {
        arena_.clear();
        liveArenaBytes_ = 0;
        source_.reset();
    }
    void reserve(std::size_t textBytes) { arena_.reserve(arena_.size() + textBytes); }

private:
    template <typename ForEachCell> void compact(ForEachCell& forEachCell) {
        std::string fresh;
        fresh.reserve(liveArenaBytes_);
        forEachCell([&](Cell& c) {
            if (c & (kInline | kBorrowed))
                return;
            const Cell off = fresh.size();
            fresh.append(arena_, c & 0xFFFFFFFFu, length(c));
            c = off | (Cell{length(c)} << 32);
        });
        arena_.swap(fresh);
    }
    static std::size_t length(Cell c) { return static_cast<std::size_t>((c >> 32) & kMaxLength); }
    Cell copy(std::string_view text) {
        if (text.size() > kMaxLength || arena_.size() + text.size() > 0xFFFFFFFFu)
            throw std::length_error("a table holds more text than it can address");
        const Cell off = arena_.size();
        arena_.append(text);
        liveArenaBytes_ += text.size();
        return off | (Cell{text.size()} << 32);
    }

    std::shared_ptr<const std::string> source_;
    std::string arena_;
    std::size_t liveArenaBytes_ = 0;
};

} // namespace rowquill
