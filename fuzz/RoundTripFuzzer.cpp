// libFuzzer target: any bytes as a page. Loads it, chooses the link table (the first candidate),
// reads the rows, saves to memory unedited (which must give back the very bytes), then with every
// row edited, and reads the saved page again, checking that the round trip keeps what it must
// keep. Then more changes go through the document's operations (insert, a typed cell, moves,
// delete, the trailing row, an appended row), each one undo step: undoing every step must give back
// the page's very bytes, and redoing them the edited page's. On a table read as written by hand,
// appending to a title or a description inserts only that text and reads back (or is refused
// and writes nothing), an emptied title reads back empty (or the same), and deleting a row keeps
// every nested table and other link.
#include "linktable/LinkDocument.h"
#include "tests/support/HandEditProperties.h"
#include "tests/support/PageLines.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace rowquill;

namespace {

struct Row {
    std::string address, title, description;
    bool operator==(const Row&) const = default;
};

[[noreturn]] void violated(const char* what) {
    std::fprintf(stderr, "round-trip invariant violated: %s\n", what);
    std::abort();
}
void check(bool ok, const char* what) {
    if (!ok)
        violated(what);
}

std::vector<Row> shownRows(const LinkDocument& d) {
    std::vector<Row> rows;
    const StringTable& grid = d.rows();
    for (int k = 1; k <= d.rowCount(); ++k)
        rows.push_back({grid.cell(0, k), grid.cell(1, k), grid.cell(2, k)});
    return rows;
}

std::string saveToMemory(LinkDocument& d) {
    std::string out;
    d.saveTo([&out](std::string_view piece) { out += piece; });
    return out;
}

// Opens `bytes` with table `t` as the link table, as `rowquill-cli --table` does.
bool loadTable(LinkDocument& d, std::string bytes, int t) {
    LinkDocument::OpenOptions options;
    options.table = t;
    return d.openText(std::move(bytes), "saved", options).ok();
}

// Corners where the page format itself cannot carry a row through a save unchanged: an address
// holding a double quote (read from a single-quoted HREF) ends its attribute when written; an
// empty address read from an unclosed quote is written as an empty one, so the row is no
// longer shown; a title holding a double quote followed by http:// or https:// is written as
// it stands into the TITLE attribute, where it reads back as the row's address.
bool rowsCannotRoundTrip(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        const std::string title = asciiUpper(r.title, Encoding::Utf8);
        if (r.address.find('"') != std::string::npos || r.address.empty() ||
            title.find("\"HTTP://") != std::string::npos ||
            title.find("\"HTTPS://") != std::string::npos)
            return true;
    }
    return false;
}

// The text with every line break (LF, CR LF, CR) as LF.
std::string withLfEndings(std::string_view bytes) {
    std::string out;
    for (std::string_view line : testing::linesWithEndings(bytes)) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024)
        return 0;
    const std::string original(reinterpret_cast<const char*>(data), size);

    LinkDocument first;
    first.onChooseTable = [](const std::vector<int>&) { return 0; };
    const DocumentResult opened = first.openText(original, "page", {});
    if (opened.error == DocumentError::NoLinkTable)
        return 0; // no closed table: nothing is ever written
    if (!opened.ok())
        violated("choice failed although a candidate was offered");
    const int t = first.tableIndex();
    const long long start = first.tables().number(LinkTableEngine::StartLine, t, -1);
    const long long end = first.tables().number(LinkTableEngine::EndLine, t, -1);
    const std::vector<Row> before = shownRows(first);
    const bool cornered = rowsCannotRoundTrip(before);

    // A page saved without an edit comes back byte for byte, whatever its layout.
    check(saveToMemory(first) == original, "a page saved without an edit changed");

    // Every shown row edited (to the texts it shows) takes the writer's layout.
    for (int k = 1; k <= first.rowCount(); ++k) {
        const StringTable& grid = first.rows();
        first.setRow(k, grid.cell(0, k), grid.cell(1, k), grid.cell(2, k));
    }
    const std::string saved = saveToMemory(first);
    if (before.empty())
        check(saved == original, "a page without shown rows changed");

    // Every line outside the link table's lines comes back byte for byte.
    if (start >= 0 && end >= start) {
        const std::vector<std::string_view> in = testing::linesWithEndings(original),
                                            out = testing::linesWithEndings(saved);
        const std::size_t head = static_cast<std::size_t>(start);
        const std::size_t tail = in.size() - static_cast<std::size_t>(end) - 1;
        check(out.size() >= head + tail, "lines lost");
        for (std::size_t i = 0; i < head; ++i)
            check(in[i] == out[i], "a line before the link table changed");
        // The table's last rebuilt line may take the file's missing final ending only when
        // it is the last line; the lines after the table keep theirs.
        for (std::size_t i = 1; i <= tail; ++i)
            check(in[in.size() - i] == out[out.size() - i], "a line after the link table changed");
    }

    // The saved page reads back with the same rows, and saving it again changes nothing.
    LinkDocument second;
    check(loadTable(second, saved, t), "the saved page lost its link table");
    if (!cornered) {
        check(shownRows(second) == before, "rows changed by the save");
        // Rebuilt lines take the file's most common ending; in a file of mixed endings the
        // rebuilt lines themselves can change which one that is, and a second save then
        // gives them the other ending. Only the endings may differ then.
        const std::string again = saveToMemory(second);
        if (again != saved)
            check(withLfEndings(again) == withLfEndings(saved) &&
                      second.engine().document.usualEnding() !=
                          first.engine().document.usualEnding(),
                  "saving the saved page changed it");
    }

    if (first.engine().HandReading() && !before.empty()) {
        testing::EditProperties properties(original, {});
        properties.allowRefusals();
        for (const int k : {1, static_cast<int>(before.size())}) {
            const std::string fault = properties.all(k, "qz7");
            if (!fault.empty()) {
                std::fprintf(stderr, "row %d: %s\n", k, fault.c_str());
                violated("an edit of a table written by hand changed what it must keep");
            }
        }
    }

    // More changes, each one step; undoing them all gives back the page as read.
    const int editSteps = first.undoStack().index();
    first.insertRow(1);
    first.setCell(1, 1, "typed");
    first.moveRow(1, 1);
    first.moveRow(first.rowCount(), -1);
    first.deleteRow(first.rowCount());
    first.setCell(0, first.rows().rowCount() - 1, "http://trailing.example/");
    first.appendRow("http://appended.example/", "appended", "");
    const int steps = first.undoStack().index();
    check(steps == first.undoStack().count(), "a step was lost");
    const std::string edited = saveToMemory(first);
    while (first.undoStack().index() > editSteps)
        check(first.undo(), "a step could not be undone");
    check(saveToMemory(first) == saved, "undoing the later steps did not give back the save");
    while (first.undo()) {
    }
    check(first.undoStack().index() == 0, "the history did not go back to the start");
    check(!first.modified(), "the page as read counts as modified");
    check(saveToMemory(first) == original, "undoing every step did not give back the page");
    while (first.redo()) {
    }
    check(first.undoStack().index() == steps, "the history did not go forward to the end");
    check(saveToMemory(first) == edited, "redoing every step did not give back the edits");
    return 0;
}
