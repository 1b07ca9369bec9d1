// Inserting and deleting link rows: the grid row and its tokens together.
#include "linktable/LinkTableEngine.h"

#include "linktable/GridRows.h"

#include <algorithm>

namespace rowquill {

int LinkTableEngine::InsertPosition(int r) const {
    long long t;
    if (r == linkGrid_.rowCount() - 1 && linkGrid_.rowCount() > 2)
        t = trGrid_.number(LastToken, r - 1, -1) + 1;
    else
        t = trGrid_.number(FirstToken, r, 0);
    const int n = tagGrid_.rowCount();
    t = std::clamp<long long>(t, 0, n);
    // Rows go inside the table: after its opening tag and before its closing tag.
    const int open = openingTagToken();
    if (open >= 0 && t <= open)
        t = open + 1;
    const int close = closingTagToken();
    if (close > open && t > close)
        t = close;
    return static_cast<int>(t);
}

int LinkTableEngine::Insert2(int r) {
    // Row 0 holds the headings; rows past the trailing row do not exist.
    if (hand_)
        return insertHandRow(r);
    if (r < 1 || r >= linkGrid_.rowCount())
        return -1;
    const int t = InsertPosition(r);
    InsertRowsAtSelection(tagGrid_, GridSelection{0, t, 2, t + 9}, -1, nullptr);
    StoreRow(t, r, true);
    InsertRowsAtSelection(linkGrid_, GridSelection{0, r, 2, r}, r,
                          [this] { return onQuestion && onQuestion(kAddBelowQuestion); });
    ReadLinkRows();
    return r;
}

bool LinkTableEngine::Delete2(int r) {
    if (hand_)
        return deleteHandRow(r);
    if (r < 1 || r >= linkGrid_.rowCount() - 1)
        return false;
    const auto [first, last] = rowTokenRange(r);
    if (first >= 0)
        DeleteSelectedRows(tagGrid_, GridSelection{0, first, 2, last});
    DeleteSelectedRows(linkGrid_, GridSelection{0, r, 2, r});
    ReadLinkRows();
    return true;
}

} // namespace rowquill
