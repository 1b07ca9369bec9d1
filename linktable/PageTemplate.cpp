/*
 * Builds the nineteen lines of a new link page: a fixed HTML 4.0 head and body holding an empty
 * centered table that sits between two Japanese HTML comment lines. Only those two comment lines
 * are converted to the page's code page; the title and heading go in as given.
 */
#include "linktable/PageTemplate.h"

#include "platform/text/CodePage.h"

namespace rowquill {

namespace {

constexpr const char* kManagedFromHere =
    "<!-- ここから下は、Rowquillの管理区域です。手作業で編集しないでください。-->";
constexpr const char* kManagedUpToHere =
    "<!-- ここより上は、Rowquillの管理区域です。手作業で編集した場合、正常動作は保証しません。-->";

// The other fixed lines are ASCII, so only these comment lines need converting when the page is
// Shift-JIS.
std::string inPage(const char* utf8, bool sjis) {
    if (!sjis)
        return utf8;
    std::string out;
    fromUtf8(utf8, Encoding::ShiftJis, out);
    return out;
}

} // namespace

std::vector<std::string> NewPageLines(const std::string& title, const std::string& heading,
                                      bool center, bool sjis) {
    std::string h1 = "<H1>" + heading + "</H1>";
    // Centering wraps the whole heading element, so the line becomes
    // "<CENTER><H1>heading</H1></CENTER>".
    if (center)
        h1 = "<CENTER>" + h1 + "</CENTER>";
    return {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
        "<HTML LANG=\"ja\">",
        "<HEAD>",
        "<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=x-sjis\">",
        "<TITLE>" + title + "</TITLE>",
        "</HEAD>",
        "<BODY>",
        h1,
        inPage(kManagedFromHere, sjis),
        "<CENTER>",
        "<TABLE BORDER=\"0\" ALIGN=\"center\" WIDTH=\"80%\" CELLPADDING=\"5\">",
        "</TABLE>",
        "<BR>",
        "<BR>",
        "<BR>",
        "</CENTER>",
        inPage(kManagedUpToHere, sjis),
        "</BODY>",
        "</HTML>",
    };
}

} // namespace rowquill
