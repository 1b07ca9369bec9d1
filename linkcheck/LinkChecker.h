#pragma once

#include "linkcheck/LinkResult.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rowquill {

// How a link check runs.
class LinkResultCache;

struct LinkCheckOptions {
    // Per address and redirect hop: connecting, sending and the answer's head. A HEAD has half of
    // it; a GET asked after a HEAD that timed out or was refused has the rest.
    double timeoutSeconds = 10;
    int jobs = 8;    // connections at once, over all hosts
    int perHost = 2; // connections at once to one host and port
    // A request without an answer after this long stops counting against its host's limit (at
    // most perHost such at once), so that the host's other addresses go on.
    double slowAnswerSeconds = 2;
    int maxRedirects = 10;
    double maxRetryAfterSeconds = 30;    // a 429 or 503 is asked again after at most this long
    double defaultRetryAfterSeconds = 2; // when its answer names no time
    // The folder of the page, for relative and file: addresses; empty when it has none.
    std::string pageFolder;
    // Fixed addresses for host names, "HOST:PORT:ADDRESS" each, as a hosts file would give.
    std::vector<std::string> hostAddresses;
    // The libcurl to load (a file name or a path); empty: the one the program was built against.
    // Where it cannot be loaded, every web address fails with the loader's reason.
    std::string curlLibrary;
    // Results of web addresses kept from earlier checks: used instead of asking, and given the
    // new ones (the caller saves it). Null: every address is asked. Used on run()'s thread only.
    LinkResultCache* cache = nullptr;
};

// Checks addresses: http and https with HEAD (GET where HEAD is refused, dropped or timed out),
// redirects followed one by one, local files looked up; no more than `jobs` connections at once
// and `perHost` to one host and port, counting retries. Proxies come from the environment
// (http_proxy, https_proxy, no_proxy). Needs no window and no event loop: run() drives the
// transfers on the calling thread.
class LinkChecker {
public:
    explicit LinkChecker(LinkCheckOptions options);
    ~LinkChecker();
    LinkChecker(const LinkChecker&) = delete;
    LinkChecker& operator=(const LinkChecker&) = delete;

    using ResultHandler = std::function<void(std::size_t index, const LinkResult& result)>;

    // Checks every address (UTF-8 text as a page holds it) and calls `onResult` on this thread as
    // each one's result is known, in no particular order. Returns true when every address was
    // checked, false when cancel() stopped the run first (the rest are not reported). An address
    // given more than once is checked once and reported for each. Runs once.
    bool run(const std::vector<std::string>& addresses, const ResultHandler& onResult);

    // From any thread, before or during run(): stops the run at once; open connections are
    // dropped.
    void cancel();
    bool cancelled() const { return cancelled_.load(); }

private:
    struct Transfers;
    LinkCheckOptions options_;
    std::unique_ptr<Transfers> transfers_;
    std::atomic<bool> cancelled_{false};
};

} // namespace rowquill
