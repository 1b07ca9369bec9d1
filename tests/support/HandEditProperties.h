#pragma once

#include "linktable/HandMarkup.h"
#include "linktable/LinkDocument.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace rowquill::testing {

// What every edit of a link page must keep, checked on one row of one table: appending to a
// title or a description inserts only that text (at one place, or two where the row holds its
// title twice) and reads back; an emptied title reads back empty; deleting a row takes away no
// nested table and no link but the row's own. Each check opens `page` afresh with `options`
// and returns what went wrong, or an empty text.
class EditProperties {
public:
    EditProperties(std::string page, LinkDocument::OpenOptions options)
        : page_(std::move(page)), options_(std::move(options)) {}

    // Markup that any bytes make may leave an appended text or an emptied title no place to
    // read back from: such an edit may be refused, as long as nothing is written then.
    void allowRefusals() { refusalsAllowed_ = true; }

    // The rows the page shows as opened (0 when it cannot be opened).
    int rowCount() const {
        LinkDocument doc;
        return open(doc) ? doc.rowCount() : 0;
    }

    // The page opens with the hand-written reading (the designed reading writes an edited row
    // in the writer's layout).
    bool handReading() const {
        LinkDocument doc;
        return open(doc) && doc.engine().HandReading();
    }

    // Appends `word` (a blank before it when the cell holds text) to cell `col` of row k.
    std::string append(int k, int col, const std::string& word) const {
        LinkDocument doc;
        if (!open(doc))
            return "the page does not open";
        const Rows before = rowsOf(doc);
        const std::string old = doc.rows().cell(col, k);
        // A row without a link or a title shows its first text as its title.
        if (col == 2 && doc.rows().cell(0, k).empty() && doc.rows().cell(1, k).empty())
            return {};
        const std::string added = old.empty() ? word : " " + word;
        if (!doc.setCell(col, k, old + added))
            return refused(doc, "appending to column " + std::to_string(col));
        const std::string saved = doc.text();
        // A word with "&" or "<" may be written with references.
        const bool plain = added.find_first_of("&<") == std::string::npos;
        if (!old.empty() && plain && !insertedAtOneOrTwoPlaces(page_, saved, added))
            return "appending to column " + std::to_string(col) +
                   " changed more than the text appended:\n" + changed(saved);
        Rows expected = before;
        expected[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(col)] = old + added;
        return readsBack(saved, expected, "appending to column " + std::to_string(col));
    }

    // Empties the title of row k, which must have an address.
    std::string emptyTitle(int k) const {
        LinkDocument doc;
        if (!open(doc))
            return "the page does not open";
        if (doc.rows().cell(0, k).empty() || doc.rows().cell(1, k).empty())
            return {};
        Rows expected = rowsOf(doc);
        if (!doc.setCell(1, k, ""))
            return refused(doc, "emptying the title");
        expected[static_cast<std::size_t>(k - 1)][1].clear();
        return readsBack(doc.text(), expected, "emptying the title");
    }

    // Deletes row k: refused with a reason and nothing written, or without losing a nested table
    // or a link other than the row's own.
    std::string deleteRow(int k) const {
        LinkDocument doc;
        if (!open(doc))
            return "the page does not open";
        const std::string address = doc.rows().cell(0, k);
        if (!doc.deleteRow(k)) {
            if (doc.refusal().empty())
                return "deleting a shown row was neither done nor refused";
            return doc.text() == page_ ? std::string() : "a refused deletion changed the page";
        }
        const std::string saved = doc.text();
        if (count(saved, "<table") != count(page_, "<table"))
            return "deleting the row took a table with it";
        std::vector<std::string> lost = links(page_);
        for (const std::string& a : links(saved)) {
            const auto it = std::find(lost.begin(), lost.end(), a);
            if (it == lost.end())
                return "deleting the row added the link " + a;
            lost.erase(it);
        }
        for (const std::string& a : lost)
            if (a != address)
                return "deleting the row took the link " + a + " with it";
        // The page stays readable, and shows the other rows.
        LinkDocument back;
        if (!reopen(back, saved))
            return "the page cannot be read after the deletion";
        return {};
    }

    // Every check above on row k, with `word` appended; the first fault found.
    std::string all(int k, const std::string& word) const {
        for (const std::string& fault :
             {append(k, 1, word), append(k, 2, word), emptyTitle(k), deleteRow(k)})
            if (!fault.empty())
                return fault;
        return {};
    }

private:
    using Rows = std::vector<std::vector<std::string>>;

    static Rows rowsOf(const LinkDocument& d) {
        Rows rows;
        for (int k = 1; k <= d.rowCount(); ++k)
            rows.push_back({d.rows().cell(0, k), d.rows().cell(1, k), d.rows().cell(2, k)});
        return rows;
    }

    bool open(LinkDocument& doc) const { return reopen(doc, page_); }

    std::string refused(LinkDocument& doc, const std::string& what) const {
        if (doc.text() != page_)
            return what + " was refused and changed the page";
        return refusalsAllowed_ || doc.refusal().empty() ? std::string()
                                                         : what + " was refused: " + doc.refusal();
    }

    bool reopen(LinkDocument& doc, const std::string& bytes) const {
        doc.onChooseTable = [](const std::vector<int>&) { return 0; };
        doc.onMessage = [](const std::string&) {};
        return doc.openText(bytes, "page.html", options_).ok();
    }

    std::string readsBack(const std::string& saved, const Rows& expected,
                          const std::string& what) const {
        LinkDocument back;
        if (!reopen(back, saved))
            return what + ": the page cannot be read back";
        // A new bare cell can give a hand-written table the designed layout by chance; the
        // choice of the reading then decides what shows.
        LinkDocument before;
        if (reopen(before, page_) && before.engine().HandReading() && !back.engine().HandReading())
            return {};
        if (rowsOf(back) != expected)
            return what + ": the rows do not read back as set";
        return {};
    }

    // `saved` is `page` with `added` inserted at one place or two.
    static bool insertedAtOneOrTwoPlaces(std::string_view page, std::string_view saved,
                                         std::string_view added) {
        if (insertedAt(page, saved, added, 1) || insertedAt(page, saved, added, 2))
            return true;
        // An unquoted attribute that takes a blank gets quotes as well.
        const auto quotes = [](std::string_view s) { return std::count(s.begin(), s.end(), '"'); };
        if (quotes(saved) != quotes(page) + 2)
            return false;
        const auto unquoted = [](std::string_view s) {
            std::string out;
            for (char c : s)
                if (c != '"')
                    out.push_back(c);
            return out;
        };
        const std::string p = unquoted(page), q = unquoted(saved);
        return insertedAt(p, q, added, 1) || insertedAt(p, q, added, 2);
    }

    // `saved` is `page` with `added` inserted `times` times. The first insertion begins at most
    // its length before the first byte that differs (text like its start may stand after it).
    static bool insertedAt(std::string_view page, std::string_view saved, std::string_view added,
                           int times) {
        if (times == 0)
            return page == saved;
        if (saved.size() != page.size() + added.size() * static_cast<std::size_t>(times))
            return false;
        std::size_t d = 0;
        while (d < page.size() && page[d] == saved[d])
            ++d;
        for (std::size_t x = d >= added.size() ? d - added.size() : 0; x <= d; ++x) {
            if (saved.substr(x, added.size()) != added)
                continue;
            const std::string rest =
                std::string(saved.substr(0, x)) + std::string(saved.substr(x + added.size()));
            if (rest.compare(0, x, page.substr(0, x)) == 0 &&
                insertedAt(page, rest, added, times - 1))
                return true;
        }
        return false;
    }

    std::string changed(const std::string& saved) const {
        std::size_t head = 0;
        while (head < page_.size() && head < saved.size() && page_[head] == saved[head])
            ++head;
        const std::size_t from = head > 80 ? head - 80 : 0;
        return "was: " + page_.substr(from, 240) + "\nnow: " + saved.substr(from, 240);
    }

    static std::string lower(std::string_view s) {
        std::string out = withoutComments(s);
        for (char& c : out)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return out;
    }

    // `s` without its comments (a link or table in a comment is none).
    static std::string withoutComments(std::string_view s) {
        std::string out;
        for (std::size_t at = 0; at < s.size();) {
            const std::size_t open = s.find("<!--", at);
            out.append(
                s.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
            if (open == std::string_view::npos)
                break;
            const std::size_t close = s.find("-->", open + 4);
            at = close == std::string_view::npos ? s.size() : close + 3;
        }
        return out;
    }

    static int count(const std::string& s, std::string_view lowerText) {
        const std::string l = lower(s);
        int n = 0;
        for (std::size_t at = l.find(lowerText); at != std::string::npos;
             at = l.find(lowerText, at + 1))
            ++n;
        return n;
    }

    // The addresses of the page's anchors as the hand-written reading lexes and shows them.
    static std::vector<std::string> links(const std::string& page) {
        std::vector<std::string> out;
        for (std::size_t at = 0; at < page.size();) {
            const hand::Piece p = hand::nextPiece(page, at);
            at = p.end;
            if (p.kind != hand::PieceKind::StartTag || !hand::nameIs(p.name, "a"))
                continue;
            const std::string_view tag = std::string_view(page).substr(p.begin, p.end - p.begin);
            const hand::AttributeValue v = hand::findAttribute(tag, "href");
            if (!v.found)
                continue;
            std::string shown;
            hand::appendDecoded(tag.substr(v.begin, v.end - v.begin), shown, true);
            out.push_back(shown);
        }
        return out;
    }

    std::string page_;
    LinkDocument::OpenOptions options_;
    bool refusalsAllowed_ = false;
};

} // namespace rowquill::testing
