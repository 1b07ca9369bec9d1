#pragma once

// The scalar steps the wide loops share, for the files of wide loops only. Each function is
// static, so each of those files, built for its own processor, gets a copy of its own: no code
// built for wider vector steps is shared with the rest of the program.
#include "linktable/CheckCounts.h"

#include <cstddef>
#include <cstdint>

namespace rowquill::wideblocks {

// `name` ("<TABLE" or "</TABLE", upper case) stands at `at`, in any case.
static inline bool nameAt(const char* data, std::size_t size, std::size_t at, const char* name) {
    std::size_t k = 0;
    for (; name[k] != '\0'; ++k) {
        if (at + k >= size)
            return false;
        char c = data[at + k];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != name[k])
            return false;
    }
    return true;
}

// Of a block's "<" bytes (`lt`), those that begin tags: those whose last "<" or ">" before them
// is a ">", or that no mark of the block precedes while the block begins outside a tag. Adding
// one just after each ">" (and at the block's start when outside a tag) carries through the
// bytes that are no mark and sets the first mark it reaches.
static inline std::uint64_t tagStarts(std::uint64_t lt, std::uint64_t gt, bool inTag) {
    return (~(lt | gt) + (gt << 1) + (inTag ? 0u : 1u)) & lt;
}

// Whether the block ends inside a tag: its last mark is a "<", or it has none and began in one.
static inline bool endsInTag(std::uint64_t lt, std::uint64_t gt, bool inTag) {
    const std::uint64_t marks = lt | gt;
    return marks != 0 ? ((lt >> (63 - __builtin_clzll(marks))) & 1) != 0 : inTag;
}

// Goes on with the check over a block's row tags (`rows`) and cell tags (`cells`), in the order
// of their places. False when the check failed: it stopped at the row tag that failed it.
static inline bool checkBlockTags(CheckCounts& c, std::uint64_t rows, std::uint64_t cells) {
    if ((rows & (rows - 1)) == 0) {
        // At most one row begins here: the cells before it and after it are counted whole (all
        // the cells are "before" when none does).
        const std::uint64_t before = rows - 1;
        const int cellsBefore = __builtin_popcountll(cells & before);
        const bool row = rows != 0;
        const int atRow = c.cells + (c.started ? cellsBefore : 0);
        c.cellsBeforeFirstRow += c.started ? 0 : cellsBefore;
        if (row && c.started) {
            c.most = atRow > c.most ? atRow : c.most;
            c.least = atRow < c.least ? atRow : c.least;
        }
        c.cells = row ? __builtin_popcountll(cells & ~before) : atRow;
        c.rowTags += row ? 1 : 0;
        c.started = c.started || row;
        if (countsFailed(c)) {
            // Failed at the row's tag: the cells after it were never seen.
            c.cells = 0;
            return false;
        }
        return true;
    }
    // Rows shorter than the block: tag by tag.
    for (std::uint64_t m = rows | cells; m != 0; m &= m - 1) {
        const bool row = ((rows >> __builtin_ctzll(m)) & 1) != 0;
        countTag(c, row);
        if (row && countsFailed(c))
            return false;
    }
    return true;
}

// The marks of sixty-four bytes the check of the row and cell tags needs: the "<" and ">"
// bytes, the "<TR>" and "<TD>" tag names (any case), and which of those name a row.
struct BlockMarks {
    std::uint64_t lt, gt, names, rows;
};

// The loop of checkRowAndCellTags (see WideBlocks.h) over the marks `marksAt` finds in the
// sixty-four bytes at a place.
template <typename MarksAt>
static inline bool checkBlocks(const char* data, std::size_t size, std::size_t& from, bool& tagOpen,
                               CheckCounts& counts, MarksAt marksAt) {
    // Kept in registers through the loop, and handed back at its end.
    std::size_t i = from;
    bool inTag = tagOpen;
    CheckCounts c = counts;
    bool failed = false;
    for (; i + 67 <= size; i += 64) {
        const BlockMarks m = marksAt(data + i);
        if (m.lt != 0) {
            const std::uint64_t tags = m.names & tagStarts(m.lt, m.gt, inTag);
            const std::uint64_t rows = tags & m.rows;
            if (!checkBlockTags(c, rows, tags & ~rows)) {
                failed = true;
                break;
            }
        }
        inTag = endsInTag(m.lt, m.gt, inTag);
    }
    from = i;
    tagOpen = inTag;
    counts = c;
    return !failed;
}

} // namespace rowquill::wideblocks
