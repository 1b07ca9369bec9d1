#pragma once

#include "linkcheck/LinkResult.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace rowquill {

struct LinkCheckOptions;

// How a request ended, as the checker reads it from the transfer.
struct HttpAnswer {
    enum class Failure {
        None,        // an answer came (code)
        Resolve,     // the host name did not resolve
        Refused,     // the connection was refused
        Timeout,     //
        Tls,         // handshake or certificate
        BrokenReply, // the connection closed without an answer: worth a GET where HEAD was sent
        NotHttp,     // bytes came back, but not an HTTP answer
        BadUrl,      //
        Other        // text tells
    };
    Failure failure = Failure::None;
    long code = 0;
    std::string location;  // the absolute address a redirect leads to; empty when none
    double retryAfter = 0; // seconds the answer asks to wait (0: none given)
    std::string text;      // the library's text for a failure
};

// One web address being checked: the request to make next, and the result once the answers so
// far settle it. Redirects are followed one by one, so that each hop's kind is known.
class LinkProbe {
public:
    LinkProbe(std::size_t index, std::string url, std::string fragment,
              const LinkCheckOptions& options);

    enum class Next {
        Done,  // result() holds the outcome
        Again, // make the next request (url(), useGet()) now
        Later  // make it once the host's rest is over (the answer asked for one)
    };
    // Takes the answer to the request last made.
    Next take(const HttpAnswer& answer);

    std::size_t index() const { return index_; }
    const std::string& url() const { return url_; }
    bool useGet() const { return useGet_; }
    // The time the request about to be made may take, in milliseconds (at least 1). A HEAD has
    // half the time allowed, so that a GET asked after it still fits in the whole; a GET has
    // what is left of the whole since the HEAD before it started.
    long requestTimeoutMs(std::chrono::steady_clock::time_point now);
    const LinkResult& result() const { return result_; }
    // Settles the result without a request (an address the library cannot parse).
    void fail(LinkProblem problem, std::string detail);

private:
    Next finish(LinkStatus status, LinkProblem problem, long code, std::string detail = {});
    Next askWithGet();

    std::size_t index_;
    std::string url_;
    std::string fragment_;
    const LinkCheckOptions& options_;
    bool useGet_ = false;
    bool retried_ = false;
    bool headTimedOut_ = false;
    // When the HEAD of the current address was sent; none before it, or after a rest.
    std::optional<std::chrono::steady_clock::time_point> headStarted_;
    bool allPermanent_ = true;
    int redirects_ = 0;
    LinkResult result_;
};

} // namespace rowquill
