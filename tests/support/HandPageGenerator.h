/*
 * Produces a new random hand-written link page on each page() call, with every variation drawn
 * through `choose`, so the same sequence of answers gives the same page. page() lays out the outer
 * frame and rows. row(), link(), title() and description() fill the cells, while tag(), name() and
 * eol() vary letter case and line endings between pieces.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rowquill::testing {

// Builds link pages the way people write them by hand, from a stream of choices: cells with
// attributes, <TH>, the link in any cell, quotes of every kind or none, any letter case, missing
// "</TR>", inline tags around titles, image links, heading rows, comments, layout tables around
// the link table, tags split over lines. `choose(n)` returns a number below n.
class HandPageGenerator {
public:
    // choose_ is called only through pick(), which reduces its answer modulo n, so the chooser may
    // return any number.
    explicit HandPageGenerator(std::function<unsigned(unsigned)> choose)
        : choose_(std::move(choose)) {}

    std::string page() {
        std::string p = "<html><body>" + eol();
        // One page in three nests the link table inside the second cell of an outer layout table
        // whose first cell reads "menu"; its closing tags follow the link table.
        const bool layout = pick(3) == 0;
        if (layout)
            p += tag("table") + tag("tr") + cell() + "menu" + tag("/td") + cell() + eol();
        p += tag("table", attrs()) + eol();
        // pick(6) yields 0 to 5, so a page has 2 to 7 rows.
        const int rows = 2 + static_cast<int>(pick(6));
        for (int i = 0; i < rows; ++i)
            p += row(i) + eol();
        p += tag("/table") + eol();
        if (layout)
            p += tag("/td") + tag("/tr") + tag("/table") + eol();
        p += "</body></html>" + eol();
        return p;
    }

    // A word that reads back as itself in any cell.
    std::string word() {
        static const char* const kWords[] = {"Alpha", "Beta", "Gamma",     "site",    "note",
                                             "x1",    "R&D",  "long-name", "Q&amp;A", "x&nbsp;y"};
        return kWords[pick(10)];
    }

private:
    // With n of zero it returns 0 without calling choose_; otherwise the modulo keeps the answer
    // below n, e.g. 13 with n = 4 gives 1.
    unsigned pick(unsigned n) { return n == 0 ? 0 : choose_(n) % n; }

    std::string eol() {
        // The empty ending lets tags run on with no break between them.
        static const char* const kEndings[] = {"\n", "\r\n", "\n  ", ""};
        return kEndings[pick(4)];
    }

    std::string name(const std::string& lower) {
        std::string s = lower;
        // Style 0 keeps lower case, style 1 upper-cases every letter, and style 2 flips a separate
        // coin per letter, giving mixed case.
        const unsigned style = pick(3);
        for (char& c : s)
            if (style == 1 || (style == 2 && pick(2) == 0))
                c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        return s;
    }

    std::string tag(const std::string& lower, const std::string& attributes = {}) {
        return "<" + name(lower) + attributes + ">";
    }

    std::string quoted(const std::string& value) {
        switch (pick(3)) {
        case 0:
            return "\"" + value + "\"";
        case 1:
            return "'" + value + "'";
        default:
            return value;
        }
    }

    std::string attrs() {
        static const char* const kAttrs[] = {"",
                                             " width=100",
                                             " class=\"c\"",
                                             " align='left'",
                                             " bgcolor=#ffffff",
                                             " style=\"color:red\""};
        return kAttrs[pick(6)];
    }

    // One cell in four is a header cell.
    std::string cell() { return tag(pick(4) == 0 ? "th" : "td", attrs()); }

    std::string title() {
        const std::string w = word();
        // Case 3 spreads two words over a line ending. Case 2 makes an image link whose only text
        // is the alt value.
        switch (pick(6)) {
        case 3:
            return w + eol() + "  " + word();
        case 0:
            return tag("b") + w + tag("/b");
        case 1:
            return tag("font", " color=red") + w + tag("/font");
        case 2:
            return "<img src=x.gif alt=" + quoted(w) + ">";
        default:
            return w;
        }
    }

    std::string link() {
        const std::string address = "http://example.com/" + word();
        const std::string split = pick(4) == 0 ? "\n " : " ";
        const std::string extra = pick(2) == 0 ? " target=_blank" : "";
        // Separate pick(2) calls decide whether `extra` is placed before the href or after the
        // quoted address.
        return "<" + name("a") + (pick(2) ? extra : "") + split + name("href") + "=" +
               quoted(address) + (pick(2) ? "" : extra) + ">" + title() + tag("/a");
    }

    std::string row(int i) {
        std::string r = tag("tr", attrs());
        // After the first row, one row in six is a heading row: a single two-column <th>, with its
        // "</tr>" written half the time.
        if (i > 0 && pick(6) == 0)
            return r + tag("th", " colspan=2") + word() + tag("/th") + (pick(2) ? tag("/tr") : "");
        // One row in eight is preceded by a commented-out row, which must not be read as a row.
        if (pick(8) == 0)
            r = "<!-- " + tag("tr") + tag("td") + word() + tag("/td") + tag("/tr") + " -->" +
                eol() + r;
        // The row has 1 to 3 cells. `at` picks the link's cell; cells before it hold a word and
        // cells after it hold a description.
        const int cells = 1 + static_cast<int>(pick(3));
        const int at = static_cast<int>(pick(static_cast<unsigned>(cells)));
        for (int c = 0; c < cells; ++c) {
            r += cell();
            if (c == at)
                r += link();
            else if (c > at)
                r += description();
            else
                r += word();
            // Each "</td>", and the row's "</tr>", is written two times in three, so the rest of
            // the closing is left implied.
            if (pick(3) != 0)
                r += tag("/td");
        }
        if (pick(3) != 0)
            r += tag("/tr");
        return r;
    }

    // A description's cell: words, a line break between, another link, a nested table.
    std::string description() {
        // Cases 0 to 2 add a line break, a second anchor to a fixed address, or a nested one-cell
        // table. The other three cases of six give a single word.
        switch (pick(6)) {
        case 0:
            return word() + tag("br") + word();
        case 1:
            return word() + " <a href=\"http://example.com/more\">" + word() + "</a>";
        case 2:
            return word() + tag("table") + tag("tr") + tag("td") + word() + tag("/td") +
                   tag("/tr") + tag("/table");
        default:
            return word();
        }
    }

    std::function<unsigned(unsigned)> choose_;
};

} // namespace rowquill::testing
