#pragma once

#include <string>
#include <vector>

namespace rowquill {

// What a link check found for one address.
enum class LinkStatus {
    Ok,         // the address answers
    Moved,      // every redirect on the way was permanent (301, 308): the page has a new address
    Redirected, // a temporary redirect leads to a page that answers
    Dead,       // 404, 410, a name that does not resolve, a refused connection, a missing file
    Error,      // a timeout, a 5xx answer, a TLS failure, any other failure: may be passing
    Skipped     // not checked (mailto: and other schemes)
};

// Why a link is not plainly ok, in more detail than its status.
enum class LinkProblem {
    None,
    HttpStatus,        // the final answer's HTTP code says it (httpCode)
    NameNotResolved,   // the host name does not resolve
    ConnectionRefused, // nothing listens at the host's port
    Timeout,           // no answer within the time allowed
    Tls,               // the TLS handshake or the certificate check failed
    TooManyRedirects,  // more redirects than allowed (a loop, as a rule)
    BadRedirect,       // a redirect without a target, or to an address that is not http(s)
    BadAddress,        // the address is not a well-formed URL
    Network,           // any other failure of the transfer (detail tells)
    NotHttp,           // something answered, but not in HTTP
    MissingFile,       // a local file that does not exist
    FileError,         // a local file that cannot be looked at (detail tells)
    NotChecked,        // a scheme that is not checked (detail: the scheme)
    NoFolder           // a relative address on a page that has no folder yet
};

// One request on the way to an address's result: the address asked and the answer's code (0 when
// no answer came).
struct LinkHop {
    std::string address;
    int httpCode = 0;
    bool operator==(const LinkHop&) const = default;
};

// The outcome for one address.
struct LinkResult {
    LinkStatus status = LinkStatus::Skipped;
    LinkProblem problem = LinkProblem::None;
    int httpCode = 0;         // the final HTTP answer's code; 0 when there was none
    std::string finalAddress; // where redirects ended (moved: the new address); else empty
    int redirects = 0;        // redirects followed
    std::string detail;       // the library's or the system's own text for a failure; a path
    // Web addresses: each address answered on the way, the last one included, in order (the
    // GET asked after a refused HEAD is not a hop of its own).
    std::vector<LinkHop> hops;
    bool cached = false; // taken from the results kept from an earlier check
};

// The status as one lower-case English word: "ok", "moved", "redirected", "dead", "error",
// "skipped".
const char* linkStatusName(LinkStatus status);

// An English sentence for the result's reason ("not found", "connection refused", ...).
std::string describeLinkResult(const LinkResult& result);

// True for the statuses that count as a problem (dead, error).
inline bool isLinkProblem(LinkStatus status) {
    return status == LinkStatus::Dead || status == LinkStatus::Error;
}

} // namespace rowquill
