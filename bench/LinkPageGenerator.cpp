/*
 * Builds synthetic HTML link pages for the benchmarks in two layouts from the same cycling
 * Shift-JIS titles and descriptions. One layout puts each row on one line with classed cells; the
 * other spreads each row over several lines inside a doctype, heading and a pair of marker
 * comments. Each fixed Japanese string is converted once into a function-local static, so later
 * calls only append bytes. A conversion failure throws std::runtime_error.
 */
#include "bench/LinkPageGenerator.h"

#include "platform/text/CodePage.h"

#include <array>
#include <stdexcept>

namespace rowquill::bench {
namespace {

// A false return from fromUtf8 becomes an exception, so no page is ever assembled from a failed
// conversion.
std::string sjis(const char* utf8) {
    std::string out;
    if (!fromUtf8(utf8, Encoding::ShiftJis, out))
        throw std::runtime_error("text not in Shift-JIS");
    return out;
}

} // namespace

// Row i takes entry i % 4; for example, row 5 takes the second title. The array is built on first
// use, and the language makes that initialisation run once even across threads.
const std::array<std::string, 4>& titles() {
    static const std::array<std::string, 4> t = {sjis("青空文庫"), sjis("気象庁"),
                                                 sjis("国会図書館"), sjis("辞書")};
    return t;
}

// Three descriptions against four titles means a given title and description pair recurs every 12
// rows.
const std::array<std::string, 3>& descriptions() {
    static const std::array<std::string, 3> d = {sjis("電子図書館"), sjis("天気予報と地震"),
                                                 sjis("資料の案内")};
    return d;
}

std::string generateHandWrittenPage(int rows) {
    static const std::string head =
        "<HTML>\r\n<HEAD>\r\n"
        "<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=x-sjis\">\r\n" +
        sjis("<TITLE>リンク集</TITLE>\r\n") + "</HEAD>\r\n<BODY>\r\n" +
        "<table class=\"links\" border=\"1\">\r\n";
    static const std::string tail = "</table>\r\n</BODY>\r\n</HTML>\r\n";
    std::string page = head;
    // The reserve estimates 128 bytes a row so the loop seldom reallocates; a longer row still
    // fits because += grows the string.
    page.reserve(head.size() + tail.size() + static_cast<std::size_t>(rows) * 128);
    for (int i = 0; i < rows; ++i) {
        const std::string number = std::to_string(i);
        page += "<tr><td class=\"no\">";
        page += number;
        page += "</td><td class=\"link\"><a href=\"http://example.jp/";
        page += number;
        page += "/\">";
        page += titles()[static_cast<std::size_t>(i) % titles().size()];
        page += " ";
        page += number;
        page += "</a></td><td class=\"desc\">";
        page += descriptions()[static_cast<std::size_t>(i) % descriptions().size()];
        page += "</td></tr>\r\n";
    }
    page += tail;
    return page;
}

std::string generateLinkPage(int rows) {
    const auto& titles = bench::titles();
    const auto& descriptions = bench::descriptions();
    static const std::string head =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
        "<HTML LANG=\"ja\">\r\n<HEAD>\r\n"
        "<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=x-sjis\">\r\n" +
        sjis("<TITLE>リンク集</TITLE>\r\n") + "</HEAD>\r\n<BODY>\r\n" +
        sjis("<H1>私のリンク集</H1>\r\n") +
        sjis("<!-- ここから下は、Rowquillの管理区域です。手作業で編集しないでください。-->\r\n") +
        "<CENTER>\r\n<TABLE BORDER=\"0\" ALIGN=\"center\" WIDTH=\"80%\" CELLPADDING=\"5\">\r\n";
    static const std::string tail =
        "</TABLE>\r\n<BR>\r\n<BR>\r\n<BR>\r\n</CENTER>\r\n" +
        sjis("<!-- "
             "ここより上は、Rowquillの管理区域です。手作業で編集した場合、正常動作は保証しません"
             "。-->\r\n") +
        "</BODY>\r\n</HTML>\r\n";

    std::string page = head;
    page.reserve(head.size() + tail.size() + static_cast<std::size_t>(rows) * 128);
    for (int i = 0; i < rows; ++i) {
        const std::string number = std::to_string(i);
        // The title is built once because it fills both the TITLE attribute and the link text.
        const std::string title =
            titles[static_cast<std::size_t>(i) % titles.size()] + " " + number;
        page += "<TR>\r\n<TD>\r\n<A HREF=\"http://example.jp/";
        page += number;
        page += "/\" TITLE=\"";
        page += title;
        page += "\">";
        page += title;
        page += "</A>\r\n</TD>\r\n<TD>\r\n";
        page += descriptions[static_cast<std::size_t>(i) % descriptions.size()];
        page += "\r\n</TD>\r\n</TR>\r\n";
    }
    page += tail;
    return page;
}

} // namespace rowquill::bench
