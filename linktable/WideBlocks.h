#pragma once

// The page scans' inner loops thirty-two bytes at a time, for processors that have the wide
// vector steps (AVX2), and some of them sixty-four bytes at a time, for those that have the wider
// ones (AVX-512 with byte steps). Each width lives in a file of its own, built for those
// processors only and called only where the processor has them; the scans go on with the
// narrower loops where these stop, and use the sixteen-byte ones alone elsewhere.
#include "linktable/CheckCounts.h"

#include <cstddef>
#include <cstdint>

namespace rowquill::wideblocks {

// The widths of the vector steps: sixteen bytes (every x86-64 processor), thirty-two (AVX2),
// sixty-four (AVX-512 with byte steps).
enum class Width { Sixteen, ThirtyTwo, SixtyFour };

// The files of wide and wider loops were built with their steps.
bool built();
bool widerBuilt();
// The widest steps in use: as wide as the processor and the files built allow, and no wider
// than the limit.
Width width();
// At least the wide steps are in use.
bool available();
// Uses steps no wider than `widest`: for tests of the narrower loops.
void limitWidth(Width widest);

// The first opening ("<TABLE", `closing` false) or closing ("</TABLE") tag name, any case, at or
// after `i` in `data`, looked for thirty-two bytes at a time while thirty-five bytes remain:
// `i` is left at the start of the block holding the tag, or where the bytes not yet looked at
// begin, and the line breaks (an LF, or a CR that no LF follows) of the blocks passed are added
// to `breaks`. `size` when none was found.
std::size_t findTableTag(const char* data, std::size_t size, std::size_t& i, std::size_t& breaks,
                         bool closing);

// The "<TR>" and "<TD>" tags (any case) that begin tags in `data` from `i` on, thirty-two bytes
// at a time while thirty-five bytes remain: a "<" begins a tag exactly when the last "<" or ">"
// before it is a ">", or there is none and `inTag` is false. Each tag found goes into `hits` as
// its place times two, plus one for a "<TR>". Stops early once fewer than eight entries of `room`
// are left; `i` is left where the bytes not yet looked at begin and `inTag` tells whether they
// begin inside a tag. Returns the number of hits.
std::size_t rowAndCellTags(const char* data, std::size_t size, std::size_t& i, bool& inTag,
                           std::uint64_t* hits, std::size_t room);

// Goes on with the link-table check kept in `counts` over the "<TR>" and "<TD>" tags that
// begin tags in `data` from `i` on (as rowAndCellTags finds them), sixty-four bytes at a time
// while sixty-seven bytes remain; `i` and `inTag` are left as rowAndCellTags leaves them. False
// when the check failed: it stopped at the tag that failed it, as a check fed tag by tag does.
bool checkRowAndCellTags(const char* data, std::size_t size, std::size_t& i, bool& inTag,
                         CheckCounts& counts);

// findTableTag and checkRowAndCellTags sixty-four bytes at a time, with the wider steps, while
// sixty-seven bytes remain: `i` is left at the start of a sixty-four-byte block.
std::size_t findTableTagWider(const char* data, std::size_t size, std::size_t& i,
                              std::size_t& breaks, bool closing);
bool checkRowAndCellTagsWider(const char* data, std::size_t size, std::size_t& i, bool& inTag,
                              CheckCounts& counts);

// Adds to `lf`, `cr` and `crlf` the LF bytes, CR bytes and CR LF pairs (counted where the CR
// lies) of `data` from `i` on, thirty-two bytes at a time while the block and the byte after it
// lie before `to` and `size`; `i` is left where the bytes not yet counted begin.
void countBreakBytes(const char* data, std::size_t size, std::size_t to, std::size_t& i,
                     std::size_t& lf, std::size_t& cr, std::size_t& crlf);

} // namespace rowquill::wideblocks
