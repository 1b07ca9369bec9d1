/*
 * Turns a link's result into the short English text shown for it. describeLinkResult picks its
 * words by the problem first, then by the status, and adds how many redirects came before a
 * failure. httpText and reasonPhrase build the "HTTP code phrase" part. linkStatusName gives each
 * status a lower-case name.
 */
#include "linkcheck/LinkResult.h"

namespace rowquill {
namespace {

// Gives the standard phrase only for the codes listed; any other code gets null, so httpText shows
// the bare number.
const char* reasonPhrase(int code) {
    switch (code) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 410:
        return "Gone";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return nullptr;
    }
}

// For example, 404 gives "HTTP 404 Not Found" and 418 gives just "HTTP 418".
std::string httpText(int code) {
    const char* phrase = reasonPhrase(code);
    return "HTTP " + std::to_string(code) + (phrase ? std::string(" ") + phrase : std::string());
}

// 1 gives "1 redirect" and 3 gives "3 redirects"; 0 gives "0 redirects", so callers use it only
// where redirects were followed.
std::string redirectCount(int n) {
    return std::to_string(n) + (n == 1 ? " redirect" : " redirects");
}

// Adds the count only when redirects were followed, so zero leaves the text unchanged; with 2 it
// gives "HTTP 404 Not Found after 2 redirects".
std::string withRedirects(std::string text, const LinkResult& r) {
    if (r.redirects == 1)
        return text + " after 1 redirect";
    if (r.redirects > 1)
        return text + " after " + std::to_string(r.redirects) + " redirects";
    return text;
}

} // namespace

const char* linkStatusName(LinkStatus status) {
    switch (status) {
    case LinkStatus::Ok:
        return "ok";
    case LinkStatus::Moved:
        return "moved";
    case LinkStatus::Redirected:
        return "redirected";
    case LinkStatus::Dead:
        return "dead";
    case LinkStatus::Error:
        return "error";
    case LinkStatus::Skipped:
        return "skipped";
    }
    // Reached only for a value outside the enum.
    return "";
}

std::string describeLinkResult(const LinkResult& r) {
    switch (r.problem) {
    case LinkProblem::None:
        if (r.status == LinkStatus::Moved)
            return "moved permanently (" + redirectCount(r.redirects) + ")";
        if (r.status == LinkStatus::Redirected)
            return "redirected (" + redirectCount(r.redirects) + ")";
        // With no problem and no redirects, a web answer shows its code; only file and same-page
        // results have a code of 0.
        if (r.httpCode != 0)
            return httpText(r.httpCode);
        // A file result holds its path in detail and a same-page result holds nothing, so an empty
        // detail tells the two apart.
        return r.detail.empty() ? "a place on the page itself" : "the file exists";
    case LinkProblem::HttpStatus:
        return withRedirects(httpText(r.httpCode), r);
    case LinkProblem::NameNotResolved:
        return withRedirects("the host name does not resolve", r);
    case LinkProblem::ConnectionRefused:
        return withRedirects("the connection was refused", r);
    case LinkProblem::Timeout:
        return withRedirects("no answer in the time allowed", r);
    case LinkProblem::Tls:
        return withRedirects("TLS failure: " + r.detail, r);
    case LinkProblem::TooManyRedirects:
        // The count here is the limit that was reached, since the probe stops when redirects reach
        // maxRedirects.
        return "too many redirects (" + std::to_string(r.redirects) + " followed; a loop?)";
    case LinkProblem::BadRedirect:
        // Detail holds the redirect's location; it is empty when the answer named no target.
        return r.detail.empty() ? "a redirect without a target"
                                : "a redirect to an address that is not checked: " + r.detail;
    case LinkProblem::BadAddress:
        return "not a well-formed address" + (r.detail.empty() ? std::string() : ": " + r.detail);
    case LinkProblem::Network:
        return withRedirects(r.detail.empty() ? std::string("the transfer failed") : r.detail, r);
    case LinkProblem::NotHttp:
        return withRedirects("the server did not answer in HTTP", r);
    case LinkProblem::MissingFile:
        return "no such file: " + r.detail;
    case LinkProblem::FileError:
        return "the file cannot be looked at: " + r.detail;
    case LinkProblem::NotChecked:
        // Detail holds the lower-case scheme, for example "not checked: mailto: addresses are not
        // checked"; it is empty only for a file address on another host.
        return r.detail.empty() ? "not checked: a file on another machine"
                                : "not checked: " + r.detail + ": addresses are not checked";
    case LinkProblem::NoFolder:
        return "not checked: a relative address on a page without a file";
    }
    return {};
}

} // namespace rowquill
