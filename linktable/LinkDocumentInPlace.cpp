// One row of a large link table set and saved without splitting the whole table: the row is cut
// out with the table's head and closing line into a small page, an engine of its own sets it
// there, and the row's new lines go back in place of its old ones.
#include "linktable/LinkDocument.h"

#include <cerrno>
#include <new>

namespace rowquill {

namespace {

// An engine on the small page of `cut`, its one row read; null when that row does not show
// there as a link row with an address, holds a link the design's reading does not show, or the
// engine had anything to say.
std::unique_ptr<LinkTableEngine> openCut(const RowWindow::Cut& cut, LineEnding usual) {
    auto engine = std::make_unique<LinkTableEngine>();
    bool spoke = false;
    engine->onMessage = [&spoke](const std::string&) { spoke = true; };
    engine->readCellsOnDemand = true;
    if (!engine->Load(cut.page) || engine->TableGrid.rowCount() != 1)
        return nullptr;
    engine->UseUsualEnding(usual);
    // A row holding a link outside its first cell is read by the hand-written reading, which the
    // full read of the page gives it.
    if (!engine->OpenTable(0, true) || engine->HandReading() || engine->shownRowCount() != 1 ||
        !engine->DesignShowsEveryLinkRow())
        return nullptr;
    engine->ReadRowCells(1);
    engine->onMessage = nullptr;
    if (spoke || engine->LinkGrid.view(0, 1).empty())
        return nullptr;
    return engine;
}

} // namespace

int LinkDocument::rowsInPlace() {
    if (!open_ || rowsRead_ || !fileBytes_ || engine_->document.revision() != savedRevision_ ||
        fileBytes_->size() < inPlaceFromBytes || engine_->HandReading())
        return -1;
    const int t = engine_->TableIndex;
    const TableInBytes* table = engine_->TableInBytesOf(t);
    const std::vector<std::size_t>* rowTags = engine_->RowTagsInBytesOf(t);
    if (!table || !rowTags || engine_->ReadingOf(t) != "design")
        return -1;
    if (windowBytes_ == fileBytes_)
        return windowRows_;
    try {
        windowBytes_ = fileBytes_;
        windowRows_ = -1;
        rowWindow_ = std::make_unique<RowWindow>(*fileBytes_, *table, *rowTags);
        windowEnding_ = UsualEndingOfBytes(*fileBytes_);
        // The grid shows the rows through the last one with an address: all of them, when the
        // last has one.
        const int rows = rowWindow_->rowCount();
        const std::optional<RowWindow::Cut> last = rowWindow_->cut(rows);
        if (rows >= 1 && last && openCut(*last, windowEnding_))
            windowRows_ = rows;
        return windowRows_;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

std::optional<DocumentResult>
LinkDocument::setRowInPlace(int r, const std::array<std::optional<std::string>, 3>& cells) {
    if (r < 1 || rowsInPlace() < r)
        return std::nullopt;
    try {
        const std::optional<RowWindow::Cut> cut = rowWindow_->cut(r);
        if (!cut)
            return std::nullopt;
        const std::unique_ptr<LinkTableEngine> engine = openCut(*cut, windowEnding_);
        if (!engine)
            return std::nullopt;
        bool changed = false;
        for (int col = 0; col < 3; ++col) {
            const std::optional<std::string>& text = cells[static_cast<std::size_t>(col)];
            if (text && engine->LinkGrid.view(col, 1) != *text) {
                engine->TypeLinkCell(col, 1, *text);
                changed = true;
            }
        }
        // Nothing to change: the page is saved as it stands.
        if (!changed)
            return save();
        std::string small;
        engine->SaveDocumentTo([&small](std::string_view bytes) { small.append(bytes); });
        // The head and the closing line come back as they were, the row's lines between them.
        const std::string_view head = std::string_view(cut->page).substr(0, cut->headBytes);
        const std::string_view closing =
            std::string_view(cut->page).substr(cut->page.size() - cut->closeBytes);
        if (small.size() < head.size() + closing.size() || !small.starts_with(head) ||
            !small.ends_with(closing))
            return std::nullopt;
        const std::string_view row = std::string_view(small).substr(
            head.size(), small.size() - head.size() - closing.size());

        AtomicWriteOptions options;
        options.expected = stamp_;
        options.refuseReadOnly = true;
        const std::string_view page = *fileBytes_;
        // The file can come out as it stands only when the row's lines do.
        if (row == page.substr(cut->rowBegin, cut->rowEnd - cut->rowBegin))
            options.current = page;
        const DocumentResult result = writeFile(
            path_,
            [&](const ByteSink& sink) {
                sink(page.substr(0, cut->rowBegin));
                sink(row);
                sink(page.substr(cut->rowEnd));
            },
            options);
        // The text in memory is the page as read: it stands for the file no longer.
        if (result.ok())
            close();
        return result;
    } catch (const std::bad_alloc&) {
        return fail(DocumentError::OutOfMemory, path_, ENOMEM);
    }
}

} // namespace rowquill
