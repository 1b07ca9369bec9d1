#pragma once

#include "linktable/DocumentText.h"
#include "linktable/LinkTableEngine.h"

#include <ostream>
#include <string>
#include <vector>

namespace rowquill {

// The engine's own tables, for tests that set up stale or hand-made states.
class LinkTableEngineTestAccess {
public:
    static DocumentText& document(LinkTableEngine& e) { return e.document_; }
    static StringTable& TableGrid(LinkTableEngine& e) { return e.tableGrid_; }
    static TokenTable& TagGrid(LinkTableEngine& e) { return e.tagGrid_; }
    // Stored rows patched the split tokens in place, so that a write replaces only their lines.
    static bool patched(const LinkTableEngine& e) { return e.split_.patchRevision != 0; }
    // Makes the next write rebuild every line of the table from the tokens.
    static void forgetPatch(LinkTableEngine& e) { e.split_.patchRevision = 0; }
};

} // namespace rowquill

namespace rowquill::testing {

// Joins lines with CR LF (and one after the last).
inline std::string page(const std::vector<std::string>& lines, const char* eol = "\r\n") {
    std::string s;
    for (const auto& l : lines)
        s += l + eol;
    return s;
}

// Loads `bytes`, chooses the link table (first candidate) and reads its rows.
inline bool open(LinkTableEngine& e, std::string bytes) {
    if (!e.Load(std::move(bytes)))
        return false;
    return e.ChooseLinkTable();
}

// Saves as the editor does: FindTables, then SaveDocument into memory.
inline std::string save(LinkTableEngine& e) {
    e.FindTables();
    std::string out;
    e.SaveDocumentTo([&](std::string_view piece) { out.append(piece); });
    return out;
}

// The user edits every shown row (typing each cell's text anew), so that every row takes the
// writer's layout at the next save.
inline void editEveryRow(LinkTableEngine& e) {
    for (int k = 1; k <= e.shownRowCount(); ++k)
        e.SetLinkRow(k, e.LinkGrid.cell(0, k), e.LinkGrid.cell(1, k), e.LinkGrid.cell(2, k));
}

// The rows the grid shows before its trailing row.
struct Row {
    std::string address, title, description;
    bool operator==(const Row&) const = default;
};
inline std::vector<Row> shownRows(const LinkTableEngine& e) {
    std::vector<Row> rows;
    for (int k = 1; k <= e.shownRowCount(); ++k)
        rows.push_back({e.LinkGrid.cell(0, k), e.LinkGrid.cell(1, k), e.LinkGrid.cell(2, k)});
    return rows;
}

inline void PrintTo(const Row& r, std::ostream* os) {
    *os << "{" << r.address << " | " << r.title << " | " << r.description << "}";
}

// The tokens of TagGrid as "text@line:col".
inline std::vector<std::string> tokens(const LinkTableEngine& e) {
    std::vector<std::string> out;
    for (int i = 0; i < e.TagGrid.rowCount(); ++i)
        out.push_back(e.TagGrid.cell(0, i) + "@" + e.TagGrid.cell(1, i) + ":" +
                      e.TagGrid.cell(2, i));
    return out;
}

// A table row in the writer's layout.
inline std::vector<std::string> writerRow(const std::string& address, const std::string& title,
                                          const std::string& description) {
    std::vector<std::string> lines{"<TR>", "<TD>"};
    std::string anchor = "<A HREF=\"" + address + "\" TITLE=\"" + title + "\">";
    if (title.empty()) {
        lines.push_back(anchor);
        lines.push_back("</A>");
    } else {
        lines.push_back(anchor + title + "</A>");
    }
    lines.insert(lines.end(), {"</TD>", "<TD>", description, "</TD>", "</TR>"});
    return lines;
}

inline std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace rowquill::testing
