// Rows whose addresses lead to the same place: 重複アドレス lists them and goes to a row.
#include "app/main.h"

#include "app/DuplicateList.h"
#include "app/LinkGrid.h"
#include "linktable/DuplicateAddresses.h"
#include "linktable/LinkDocument.h"
#include "platform/text/CodePage.h"

#include <QAction>
#include <QTabWidget>

#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rowquill {

void TfMain::Duplicates1Execute() {
    if (!DocumentOpen() || !document_->isOpen())
        return;
    CommitEdit();
    const StringTable& rows = document_->rows();
    const Encoding encoding = document_->encoding();
    // Compared as UTF-8: a Shift-JIS character's second byte may be an ASCII letter, which the
    // comparison's lower-casing must not touch.
    std::vector<std::string> addresses;
    for (int row = 1; row <= document_->rowCount(); ++row)
        addresses.push_back(toUtf8(rows.view(0, row), encoding));
    std::vector<DuplicateRowGroup> groups;
    for (const DuplicateGroup& found : FindDuplicateAddresses(addresses, 1)) {
        DuplicateRowGroup group;
        group.address = QString::fromStdString(addresses[found.rows.front() - 1]).trimmed();
        for (int row : found.rows) {
            DuplicateRow r;
            r.row = row;
            r.pageAddress = std::string(rows.view(0, row));
            r.address = QString::fromStdString(addresses[row - 1]);
            r.title = QString::fromStdString(toUtf8(rows.view(1, row), encoding));
            group.rows.push_back(std::move(r));
        }
        groups.push_back(std::move(group));
    }
    CloseDuplicateList();
    duplicateList_ = new TDuplicateList(groups, this);
    duplicateList_->setAttribute(Qt::WA_DeleteOnClose);
    connect(duplicateList_, &TDuplicateList::goToRow, this, &TfMain::GoToDuplicateRow);
    ShareUndoActions(duplicateList_);
    duplicateList_->show();
}

TDuplicateList* TfMain::DuplicateList() const {
    return duplicateList_;
}

void TfMain::CloseDuplicateList() {
    if (!duplicateList_)
        return;
    duplicateList_->close();
    duplicateList_->deleteLater();
    duplicateList_ = nullptr;
}

int TfMain::DuplicateRowOf(int line) const {
    if (!duplicateList_ || line < 0 || line >= static_cast<int>(duplicateList_->lines().size()) ||
        !document_->isOpen())
        return -1;
    const DuplicateRow& r = duplicateList_->lines()[static_cast<std::size_t>(line)];
    const StringTable& rows = document_->rows();
    // Rows inserted or deleted since move the row; its address finds it again, the nearest one
    // first among rows sharing it.
    if (r.row <= document_->rowCount() && rows.view(0, r.row) == r.pageAddress)
        return r.row;
    int best = -1;
    for (int row = 1; row <= document_->rowCount(); ++row)
        if (rows.view(0, row) == r.pageAddress &&
            (best < 0 || std::abs(row - r.row) < std::abs(best - r.row)))
            best = row;
    return best;
}

void TfMain::FollowDuplicateList() {
    if (!duplicateList_ || !document_->isOpen())
        return;
    // The rows of the listed addresses, found in one pass over the rows (a line then takes the
    // nearest), so that an edit of a large page costs one pass however long the list is.
    std::unordered_map<std::string_view, std::vector<int>> rowsOf;
    for (const DuplicateRow& r : duplicateList_->lines())
        rowsOf.try_emplace(r.pageAddress);
    const StringTable& rows = document_->rows();
    for (int row = 1; row <= document_->rowCount(); ++row)
        if (const auto it = rowsOf.find(rows.view(0, row)); it != rowsOf.end())
            it->second.push_back(row);
    for (int line = 0; line < static_cast<int>(duplicateList_->lines().size()); ++line) {
        const DuplicateRow& r = duplicateList_->lines()[static_cast<std::size_t>(line)];
        int best = -1;
        for (int row : rowsOf[r.pageAddress])
            if (best < 0 || std::abs(row - r.row) < std::abs(best - r.row))
                best = row;
        duplicateList_->ShowRowOf(line, best);
    }
}

void TfMain::GoToDuplicateRow(int line) {
    GoToLinkRow(DuplicateRowOf(line));
}

} // namespace rowquill
