#pragma once

#include "linktable/TableSplitter.h"
#include "linktable/TokenTable.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace rowquill {

// Finding the tables of a page and checking them straight in the page's bytes as read, without
// first splitting it into lines: the answers are those of the scan of lines and of CheckLines,
// so a page that is only checked and written back as it stands never needs its lines.

// A table as the scan of lines finds it (lines from 0, positions from 1; endLine -1 while the
// page ends before its closing tag), and where its first and last lines stand in the bytes.
struct TableInBytes {
    int startLine = 0, startCol = 0, endLine = -1, endCol = -1;
    std::size_t firstLineBegin = 0;
    std::size_t lastLineBegin = 0;
    std::size_t lastLineEnd = 0;
    bool operator==(const TableInBytes&) const = default;
};

// Pages (and tables) of this many bytes or more are scanned in two halves at once.
constexpr std::size_t kScanInTwoBytes = std::size_t{1} << 20;

// The tables as a scan of the page's lines finds them: on each line the first "<TABLE" (any
// case) opens a table, or while one is open the first "</TABLE" closes it; the rest of that line
// is passed over. The last table may be unclosed.
std::vector<TableInBytes> FindTablesInBytes(std::string_view page);
// The same scan, with the lines from the one after the line holding byte `secondHalf` on scanned
// on a second thread: the same tables.
std::vector<TableInBytes> FindTablesInBytesInTwo(std::string_view page, std::size_t secondHalf);

// CheckLines for closed table `table` of `page`, without `stopWhenFailed`'s partial split: the
// check over every token, and the tokens of the first row (with their lines and positions),
// which hold only when the check passed. The scan stops once the check has failed. With
// `noteRowTags`, findings.rowTagBytes notes where the "<TR>" tags begin.
void CheckTableBytes(std::string_view page, const TableInBytes& table, TokenTable& firstRow,
                     SplitFindings& findings, bool noteRowTags = false);
// The same check, with the table's bytes from the first "<" at or after byte `secondHalf` of the
// page (npos: none) on looked at on a second thread, past the first row: the same answers.
void CheckTableBytesInTwo(std::string_view page, const TableInBytes& table, TokenTable& firstRow,
                          SplitFindings& findings, std::size_t secondHalf,
                          bool noteRowTags = false);

} // namespace rowquill
