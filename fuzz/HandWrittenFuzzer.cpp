// libFuzzer target: the input bytes choose a hand-written link page (cells with attributes, <TH>,
// the link in any cell, every kind of quote, missing "</TR>", inline tags, images, heading rows,
// comments, layout tables, split tags, other links and tables nested in descriptions, character
// references) and one cell edit; the round trip must keep the page byte for byte unedited,
// change only the edited row, and read back the rows with that cell changed, or refuse the edit
// and write nothing. On the edited page (or the page itself when the edit was refused), appending
// to a title or a description of a row must insert only that text and read back, an emptied
// title must read back empty, and deleting the row must take no nested table and no other link
// with it and leave the page readable. The page must stay readable after each of its rows is
// deleted, and take a new row then.
// The page's tables and rows must be the same however its lexing is split in two halves, and
// each row must read from the scan's pieces as the full parse reads it.
#include "linktable/HandTable.h"
#include "linktable/HandTableScan.h"
#include "tests/support/DeleteEveryRow.h"
#include "tests/support/HandEditProperties.h"
#include "tests/support/HandPageGenerator.h"
#include "tests/support/HandRoundTrip.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    // Each choice takes the next input byte; past the end, the first choice every time.
    auto next = [&]() -> unsigned { return at < size ? data[at++] : 0u; };
    rowquill::testing::HandPageGenerator generator(
        [&](unsigned n) { return n <= 256 ? next() % n : (next() * 256u + next()) % n; });
    const std::string page = generator.page();
    const int row = static_cast<int>(next());
    const int col = static_cast<int>(next() % 3);
    const std::string text = generator.word();
    const std::string fault = rowquill::testing::handEditRoundTrip(page, row, col, text);
    if (!fault.empty()) {
        std::fprintf(stderr, "hand-written round trip: %s\n%s\n", fault.c_str(), page.c_str());
        std::abort();
    }
    // The properties on the page as the edit left it.
    {
        rowquill::LinkDocument doc;
        doc.onChooseTable = [](const std::vector<int>&) { return 0; };
        doc.onMessage = [](const std::string&) {};
        if (doc.openText(page, "page", {}).ok() && doc.engine().HandReading() &&
            doc.rowCount() > 0) {
            const int k = 1 + row % doc.rowCount();
            doc.setCell(col, k, text);
            const rowquill::testing::EditProperties properties(doc.text(), {});
            const std::string broken = properties.all(k, generator.word());
            if (!broken.empty()) {
                std::fprintf(stderr, "row %d after setting column %d to %s: %s\n%s\n", k, col,
                             text.c_str(), broken.c_str(), doc.text().c_str());
                std::abort();
            }
        }
    }
    const std::string deleted = rowquill::testing::deleteEveryRow(page);
    if (!deleted.empty()) {
        std::fprintf(stderr, "deleting every row: %s\n%s\n", deleted.c_str(), page.c_str());
        std::abort();
    }
    const std::size_t half = (next() * 256u + next()) % page.size();
    if (!(rowquill::hand::scanPage(page, half) == rowquill::hand::scanPage(page, 0))) {
        std::fprintf(stderr, "tables differ with the second half from %zu:\n%s\n", half,
                     page.c_str());
        std::abort();
    }
    const auto bytes = std::make_shared<const std::string>(page);
    const rowquill::hand::ScannedPage scanned = rowquill::hand::scanPage(*bytes, half);
    for (const rowquill::hand::FoundTable& table : scanned.tables) {
        const rowquill::hand::HandTable t(bytes, *bytes, table, table.open, table.closeEnd, "\n");
        for (int i = 0; i < t.rowCount(); ++i) {
            rowquill::hand::RowCells kept, full;
            t.readRow(i, scanned, table, kept);
            rowquill::hand::readCells(t.rowText(i), rowquill::hand::parseRow(t.rowText(i)), full);
            if (kept.address != full.address || kept.title != full.title ||
                kept.description != full.description) {
                std::fprintf(stderr, "row %d reads otherwise from the pieces:\n%s\n", i,
                             page.c_str());
                std::abort();
            }
        }
    }
    return 0;
}
