#pragma once

#include "linktable/CheckCounts.h"
#include "linktable/DocumentText.h"
#include "linktable/TokenTable.h"

#include <cstddef>
#include <string>
#include <vector>

namespace rowquill {

// The link-table check over tokens in order: every row after the first "<TR>" holds exactly two
// "<TD>", and there is a second row.
class LinkTableCheck {
public:
    LinkTableCheck() = default;
    // Goes on from the counts a check kept elsewhere.
    explicit LinkTableCheck(const CheckCounts& counts) : c_(counts) {}

    // Sees a token: a "<TR>", a "<TD>", or (both false) any other.
    void see(bool tr, bool td) {
        if (tr || td)
            countTag(c_, tr);
    }
    bool passed() const { return c_.most == 2 && c_.least == 2; }
    // A finished row had other than two cells: no later row can make the check pass.
    bool failed() const { return countsFailed(c_); }
    // One row of exactly two "<TD>": the writer's table after all but one row were deleted,
    // which fails the check only for want of a second row.
    bool oneRowOfTwoCells() const { return c_.rowTags == 1 && c_.cells == 2; }
    // How many "<TR>" tokens were seen: no more rows than this can be read.
    int rowTags() const { return c_.rowTags; }
    const CheckCounts& counts() const { return c_; }
    // Goes on with the tokens `later` saw, from a fresh check: as if this check had seen them.
    void append(const LinkTableCheck& later) {
        const CheckCounts& l = later.c_;
        if (c_.started)
            c_.cells += l.cellsBeforeFirstRow;
        else
            c_.cellsBeforeFirstRow += l.cellsBeforeFirstRow;
        if (l.rowTags == 0)
            return;
        if (c_.started) {
            c_.most = c_.most > c_.cells ? c_.most : c_.cells;
            c_.least = c_.least < c_.cells ? c_.least : c_.cells;
        }
        c_.started = true;
        c_.most = c_.most > l.most ? c_.most : l.most;
        c_.least = c_.least < l.least ? c_.least : l.least;
        c_.cells = l.cells;
        c_.rowTags += l.rowTags;
    }
    bool operator==(const LinkTableCheck& other) const {
        const CheckCounts& o = other.c_;
        return c_.rowTags == o.rowTags && c_.cells == o.cells && c_.most == o.most &&
               c_.least == o.least && c_.cellsBeforeFirstRow == o.cellsBeforeFirstRow &&
               c_.started == o.started;
    }

private:
    CheckCounts c_{0, 0, 0, 99, 0, false};
};

// What splitting a table's lines found besides the tokens: the link-table check, and where the
// tokens holding the table's own opening and closing tags begin (the last tokens beginning at or
// before the positions the table was found by; -1 when none).
struct SplitFindings {
    LinkTableCheck check;
    long long openLine = -1, openCol = -1, closeLine = -1, closeCol = -1;
    // The split stopped at a line once the check had failed (when asked to): the tokens hold
    // the table's lines only up to there.
    bool stopped = false;
    // Indexes of the "<TR>" and "</TR>" tokens, in order (SplitLines only).
    std::vector<int> rowTokens;
    std::vector<int> rowEndTokens;
    // Where the "<TR>" tags begin, in bytes from the table's first line (CheckTableBytes, when
    // asked to note them).
    std::vector<std::size_t> rowTagBytes;
};

// Splits lines first..last of `doc` into tokens appended to `tokens` (which should borrow the
// document's bytes). A tag runs from "<" to the next ">", on a later line of the range if need be
// (its text then holds the line breaks as they stand in the file); the search for the next tag
// starts after the ">", so the tokens always join back into exactly the lines they came from.
// `startCol` and `endCol` are the positions of the table's opening tag on line `first` and of its
// closing tag on line `last`.
// With `stopWhenFailed`, the split ends at the first line it reaches after the check failed.
// Room for the tokens of lines first..last of a table of usual density (reserved room that is
// never written costs no memory), so that a large table fills without growing step by step.
int TokenRoom(const DocumentText& doc, int first, int last);

// A table of this many lines or more is split in two halves, one on a second thread.
constexpr int kSplitInTwoLines = 1 << 16;
void SplitLines(const DocumentText& doc, int first, int last, long long startCol, long long endCol,
                TokenTable& tokens, SplitFindings& findings, bool stopWhenFailed = false);
// SplitLines with lines `secondHalf` .. `last` split on a second thread (first < secondHalf <=
// last): the same tokens and findings. When a tag of the first half may go on into the second,
// the lines are split in one go after all.
void SplitLinesInTwo(const DocumentText& doc, int first, int last, long long startCol,
                     long long endCol, TokenTable& tokens, SplitFindings& findings,
                     bool stopWhenFailed, int secondHalf);
// The same split, keeping only its findings and the tokens of the first row that its first two
// cells are read from: from the first "<TR>" through the first "</TR>" after it or the third
// "<TD>", whichever comes first (or through the last token). A check of a large table so takes
// no memory per token.
void CheckLines(const DocumentText& doc, int first, int last, long long startCol, long long endCol,
                TokenTable& firstRow, SplitFindings& findings, bool stopWhenFailed = false);

} // namespace rowquill
