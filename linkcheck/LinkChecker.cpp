#include "linkcheck/LinkChecker.h"

#include "linkcheck/CurlLibrary.h"
#include "linkcheck/LinkAddress.h"
#include "linkcheck/LinkProbe.h"
#include "linkcheck/LinkResultCache.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

namespace rowquill {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kUserAgent = "Mozilla/5.0 (compatible; Rowquill link check)";

LinkResult fileResult(const LinkTarget& target) {
    LinkResult r;
    r.detail = target.path;
    struct stat st {};
    if (::stat(target.path.c_str(), &st) == 0) {
        r.status = LinkStatus::Ok;
        return r;
    }
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) {
        r.status = LinkStatus::Dead;
        r.problem = LinkProblem::MissingFile;
    } else {
        r.status = LinkStatus::Error;
        r.problem = LinkProblem::FileError;
        r.detail = target.path + ": " + std::strerror(err);
    }
    return r;
}

LinkResult settledResult(const LinkTarget& target) {
    LinkResult r;
    switch (target.kind) {
    case LinkTarget::Kind::File:
        return fileResult(target);
    case LinkTarget::Kind::SamePage:
        r.status = LinkStatus::Ok;
        break;
    case LinkTarget::Kind::NoFolder:
        r.problem = LinkProblem::NoFolder;
        break;
    case LinkTarget::Kind::Unchecked:
    case LinkTarget::Kind::Web:
        r.problem = LinkProblem::NotChecked;
        r.detail = target.scheme;
        break;
    }
    return r;
}

// Where a URL's requests go, "host:port" (the host lower-case, the scheme's port when none is
// written): the limits and the rests a server asks for hold per such place, so that several
// servers on one address count apart. Nothing when it does not parse.
std::optional<std::string> endpointOf(const CurlLibrary& curl, const std::string& url) {
    CURLU* u = curl.url();
    std::optional<std::string> endpoint;
    char* host = nullptr;
    char* port = nullptr;
    if (curl.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl.url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host &&
        curl.url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && port) {
        std::string name = host;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
        endpoint = name + ":" + port;
    }
    curl.free(host);
    curl.free(port);
    curl.url_cleanup(u);
    return endpoint;
}

// One address being checked over the network, with its transfer.
struct Request {
    std::unique_ptr<LinkProbe> probe;
    std::string host; // host:port
    CURL* easy = nullptr;
    Clock::time_point started{};
    char error[CURL_ERROR_SIZE] = {};
    bool bodyCut = false;
};

// A GET is only asked for its answer's head: the body's first bytes end the transfer.
std::size_t cutBody(char*, std::size_t, std::size_t, void* request) {
    static_cast<Request*>(request)->bodyCut = true;
    // Taking none of the bytes offered stops the transfer.
    return 0;
}

HttpAnswer::Failure failureOf(CURLcode rc, long osErrno) {
    using F = HttpAnswer::Failure;
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return F::Resolve;
    case CURLE_COULDNT_CONNECT:
        return osErrno == ECONNREFUSED ? F::Refused : F::Other;
    case CURLE_OPERATION_TIMEDOUT:
        return F::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
        return F::Tls;
    case CURLE_WEIRD_SERVER_REPLY:
        return F::NotHttp;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return F::BrokenReply;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return F::BadUrl;
    default:
        return F::Other;
    }
}

HttpAnswer answerOf(const CurlLibrary& curl, Request& r, CURLcode rc) {
    HttpAnswer a;
    long code = 0;
    curl.easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &code);
    // Once an answer's head has come, what happens to its body does not matter.
    if (rc == CURLE_OK || code > 0) {
        a.code = code;
        char* location = nullptr;
        if (curl.easy_getinfo(r.easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            a.location = location;
        curl_off_t wait = 0;
        if (curl.easy_getinfo(r.easy, CURLINFO_RETRY_AFTER, &wait) == CURLE_OK && wait > 0)
            a.retryAfter = static_cast<double>(wait);
        return a;
    }
    long osErrno = 0;
    curl.easy_getinfo(r.easy, CURLINFO_OS_ERRNO, &osErrno);
    a.failure = failureOf(rc, osErrno);
    // Only http and https are asked for, so a protocol the library refuses once connected is an
    // answer that is not HTTP (bytes without a status line read as HTTP/0.9).
    char* ip = nullptr;
    if (rc == CURLE_UNSUPPORTED_PROTOCOL &&
        curl.easy_getinfo(r.easy, CURLINFO_PRIMARY_IP, &ip) == CURLE_OK && ip && *ip)
        a.failure = HttpAnswer::Failure::NotHttp;
    a.text = r.error[0] ? r.error : curl.easy_strerror(rc);
    return a;
}

// One host and port: its requests under way and waiting, and the rest it asked for.
struct Host {
    std::vector<Request*> active;
    Clock::time_point restUntil{};
    std::deque<Request*> waiting;
};

} // namespace

struct LinkChecker::Transfers {
    // Null when the library cannot be loaded (`loadError` tells why): web addresses then fail.
    const CurlLibrary* curl = nullptr;
    std::string loadError;
    CURLM* multi = nullptr;
    curl_slist* resolve = nullptr;
    explicit Transfers(const std::string& library) {
        curl = loadCurlLibrary(library.empty() ? curlLibraryName() : library, loadError);
        if (curl)
            multi = curl->multi_init();
    }
    ~Transfers() {
        if (!curl)
            return;
        curl->multi_cleanup(multi);
        curl->slist_free_all(resolve);
    }
};

LinkChecker::LinkChecker(LinkCheckOptions options)
    : options_(std::move(options)), transfers_(std::make_unique<Transfers>(options_.curlLibrary)) {
    options_.jobs = std::max(1, options_.jobs);
    options_.perHost = std::clamp(options_.perHost, 1, options_.jobs);
    const CurlLibrary* curl = transfers_->curl;
    if (!curl)
        return;
    for (const std::string& entry : options_.hostAddresses)
        transfers_->resolve = curl->slist_append(transfers_->resolve, entry.c_str());
    // The transfers never exceed `jobs`; the library is held to it too, so idle connections it
    // keeps for reuse are closed before new ones open.
    curl->multi_setopt(transfers_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, long(options_.jobs));
    curl->multi_setopt(transfers_->multi, CURLMOPT_MAXCONNECTS, long(options_.jobs));
}

LinkChecker::~LinkChecker() = default;

void LinkChecker::cancel() {
    cancelled_ = true;
    if (transfers_->curl)
        transfers_->curl->multi_wakeup(transfers_->multi);
}

namespace {

// Runs the web requests of one check: a queue per host, started while the limits allow.
class TransferLoop {
public:
    TransferLoop(const CurlLibrary& curl, CURLM* multi, curl_slist* resolve,
                 const LinkCheckOptions& options, const std::atomic<bool>& cancelled)
        : curl_(curl), multi_(multi), resolve_(resolve), options_(options), cancelled_(cancelled) {}
    ~TransferLoop() {
        for (Request* r : all_)
            drop(*r);
    }

    void add(std::unique_ptr<Request> request) {
        Request* r = request.get();
        owned_.push_back(std::move(request));
        all_.push_back(r);
        enqueue(*r, false);
    }

    bool run(const LinkChecker::ResultHandler& onResult) {
        std::size_t finished = 0;
        while (finished < all_.size()) {
            if (cancelled_)
                return false;
            startWaiting();
            int running = 0;
            curl_.multi_perform(multi_, &running);
            bool progressed = false;
            int left = 0;
            while (CURLMsg* msg = curl_.multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE)
                    continue;
                progressed = true;
                Request* r = nullptr;
                curl_.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
                if (complete(*r, msg->data.result)) {
                    ++finished;
                    onResult(r->probe->index(), r->probe->result());
                    if (cancelled_)
                        return false;
                }
            }
            if (!progressed && finished < all_.size())
                curl_.multi_poll(multi_, nullptr, 0, waitMilliseconds(), nullptr);
        }
        return true;
    }

private:
    void enqueue(Request& r, bool first) {
        Host& h = hosts_[r.host];
        if (first)
            h.waiting.push_front(&r);
        else
            h.waiting.push_back(&r);
    }

    void startWaiting() {
        const Clock::time_point now = Clock::now();
        for (auto& [name, h] : hosts_) {
            while (active_ < options_.jobs && counted(h, now) < options_.perHost &&
                   now >= h.restUntil && !h.waiting.empty()) {
                Request* r = h.waiting.front();
                h.waiting.pop_front();
                start(*r, now);
                h.active.push_back(r);
                ++active_;
            }
            if (active_ >= options_.jobs)
                break;
        }
    }

    Clock::duration slowAfter() const {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(options_.slowAnswerSeconds));
    }

    // The requests under way that count against the host's limit. One that has waited long for
    // its answer stops counting, so that a slow page does not hold back the host's other pages
    // until its timeout; at most `perHost` such slow requests are let off, so a host never has
    // more than twice its limit open.
    int counted(const Host& h, Clock::time_point now) const {
        int slow = 0;
        for (const Request* r : h.active)
            slow += now - r->started >= slowAfter();
        return static_cast<int>(h.active.size()) - std::min(slow, options_.perHost);
    }

    int waitMilliseconds() const {
        // Wake for the first resting host that has work, and for the moment a request under way
        // turns slow where a host's work waits for it; the library's own timers and sockets wake
        // the poll earlier.
        Clock::duration wait = std::chrono::seconds(1);
        const Clock::time_point now = Clock::now();
        for (const auto& [name, h] : hosts_) {
            if (h.waiting.empty())
                continue;
            if (h.restUntil > now)
                wait = std::min(wait, h.restUntil - now);
            for (const Request* r : h.active)
                if (r->started + slowAfter() > now)
                    wait = std::min(wait, r->started + slowAfter() - now);
        }
        return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
    }

    void start(Request& r, Clock::time_point now) {
        if (!r.easy) {
            r.easy = curl_.easy_init();
            CURL* e = r.easy;
            curl_.easy_setopt(e, CURLOPT_PRIVATE, &r);
            curl_.easy_setopt(e, CURLOPT_ERRORBUFFER, r.error);
            curl_.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_.easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
            curl_.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
            curl_.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            // Cookies a site sets while redirecting are sent back, as a browser would.
            curl_.easy_setopt(e, CURLOPT_COOKIEFILE, "");
            // A cancelled check must not wait for a name lookup to end.
            curl_.easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
            curl_.easy_setopt(e, CURLOPT_WRITEFUNCTION, cutBody);
            curl_.easy_setopt(e, CURLOPT_WRITEDATA, &r);
            if (resolve_)
                curl_.easy_setopt(e, CURLOPT_RESOLVE, resolve_);
        }
        r.error[0] = '\0';
        r.bodyCut = false;
        r.started = now;
        const long timeoutMs = r.probe->requestTimeoutMs(now);
        curl_.easy_setopt(r.easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_.easy_setopt(r.easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_.easy_setopt(r.easy, CURLOPT_URL, r.probe->url().c_str());
        if (r.probe->useGet())
            curl_.easy_setopt(r.easy, CURLOPT_HTTPGET, 1L);
        else
            curl_.easy_setopt(r.easy, CURLOPT_NOBODY, 1L);
        curl_.multi_add_handle(multi_, r.easy);
    }

    // Takes a finished request's answer; true when the address's result is settled.
    bool complete(Request& r, CURLcode rc) {
        curl_.multi_remove_handle(multi_, r.easy);
        Host& h = hosts_[r.host];
        h.active.erase(std::find(h.active.begin(), h.active.end(), &r));
        --active_;
        const HttpAnswer answer = answerOf(curl_, r, rc);
        if (answer.code == 429 || answer.code == 503) {
            // The host asks for rest: nothing more goes to it until then, retries or not.
            const double seconds = std::min(
                answer.retryAfter > 0 ? answer.retryAfter : options_.defaultRetryAfterSeconds,
                options_.maxRetryAfterSeconds);
            const auto rest =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
            h.restUntil = std::max(h.restUntil, Clock::now() + rest);
        }
        switch (r.probe->take(answer)) {
        case LinkProbe::Next::Done:
            drop(r);
            return true;
        case LinkProbe::Next::Later:
            // Asked again once the host's rest is over.
            enqueue(r, true);
            return false;
        case LinkProbe::Next::Again:
            break;
        }
        const std::optional<std::string> host = endpointOf(curl_, r.probe->url());
        if (!host) {
            r.probe->fail(LinkProblem::BadRedirect, r.probe->url());
            drop(r);
            return true;
        }
        r.host = *host;
        enqueue(r, true);
        return false;
    }

    void drop(Request& r) {
        if (!r.easy)
            return;
        curl_.multi_remove_handle(multi_, r.easy);
        curl_.easy_cleanup(r.easy);
        r.easy = nullptr;
    }

    const CurlLibrary& curl_;
    CURLM* multi_;
    curl_slist* resolve_;
    const LinkCheckOptions& options_;
    const std::atomic<bool>& cancelled_;
    std::vector<std::unique_ptr<Request>> owned_;
    std::vector<Request*> all_;
    std::unordered_map<std::string, Host> hosts_;
    int active_ = 0;
};

} // namespace

bool LinkChecker::run(const std::vector<std::string>& addresses, const ResultHandler& onResult) {
    // An address that stands in several rows is checked once and reported for each.
    std::vector<std::vector<std::size_t>> copies(addresses.size());
    std::vector<bool> isCopy(addresses.size(), false);
    {
        std::unordered_map<std::string_view, std::size_t> first;
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            const auto [it, added] = first.emplace(addresses[i], i);
            if (!added) {
                copies[it->second].push_back(i);
                isCopy[i] = true;
            }
        }
    }
    // The cache's key for each web address asked over the network.
    std::vector<std::string> cacheKeys(options_.cache ? addresses.size() : 0);
    const ResultHandler report = [&](std::size_t i, const LinkResult& r) {
        if (options_.cache && !cacheKeys[i].empty())
            options_.cache->put(cacheKeys[i], r);
        onResult(i, r);
        for (std::size_t j : copies[i])
            onResult(j, r);
    };

    const CurlLibrary* curl = transfers_->curl;
    std::optional<TransferLoop> loop;
    if (curl)
        loop.emplace(*curl, transfers_->multi, transfers_->resolve, options_, cancelled_);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (cancelled_)
            return false;
        if (isCopy[i])
            continue;
        LinkTarget target = classifyAddress(addresses[i], options_.pageFolder);
        if (target.kind != LinkTarget::Kind::Web) {
            report(i, settledResult(target));
            continue;
        }
        if (options_.cache) {
            std::string key = target.url + target.fragment;
            if (std::optional<LinkResult> kept = options_.cache->find(key)) {
                kept->cached = true;
                report(i, *kept);
                continue;
            }
            cacheKeys[i] = std::move(key);
        }
        auto request = std::make_unique<Request>();
        request->probe =
            std::make_unique<LinkProbe>(i, target.url, std::move(target.fragment), options_);
        if (!curl) {
            request->probe->fail(LinkProblem::Network, transfers_->loadError);
            report(i, request->probe->result());
            continue;
        }
        const std::optional<std::string> host = endpointOf(*curl, target.url);
        if (!host) {
            request->probe->fail(LinkProblem::BadAddress, target.url);
            report(i, request->probe->result());
            continue;
        }
        request->host = *host;
        loop->add(std::move(request));
    }
    return (!loop || loop->run(report)) && !cancelled_;
}

} // namespace rowquill
