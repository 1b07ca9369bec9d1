#include "linkcheck/LinkProbe.h"

#include "linkcheck/LinkAddress.h"
#include "linkcheck/LinkChecker.h"

#include <algorithm>

namespace rowquill {

LinkProbe::LinkProbe(std::size_t index, std::string url, std::string fragment,
                     const LinkCheckOptions& options)
    : index_(index), url_(std::move(url)), fragment_(std::move(fragment)), options_(options) {}

void LinkProbe::fail(LinkProblem problem, std::string detail) {
    finish(LinkStatus::Error, problem, 0, std::move(detail));
}

namespace {

// HEAD answers that say the method is refused rather than anything about the page: bad request,
// forbidden, method not allowed, not implemented. Only these (and a HEAD that times out or gets
// no answer) are asked again with GET; a 404, 410 or 5xx answer to HEAD stands.
bool headRefused(long code) {
    return code == 400 || code == 403 || code == 405 || code == 501;
}

} // namespace

long LinkProbe::requestTimeoutMs(std::chrono::steady_clock::time_point now) {
    const double whole = options_.timeoutSeconds * 1000;
    double ms = whole;
    if (!useGet_) {
        headStarted_ = now;
        ms = whole / 2;
    } else if (headStarted_) {
        ms = whole - std::chrono::duration<double, std::milli>(now - *headStarted_).count();
    }
    return std::max(1L, static_cast<long>(ms));
}

LinkProbe::Next LinkProbe::finish(LinkStatus status, LinkProblem problem, long code,
                                  std::string detail) {
    result_.status = status;
    result_.problem = problem;
    result_.httpCode = static_cast<int>(code);
    result_.redirects = redirects_;
    result_.detail = std::move(detail);
    result_.hops.push_back({url_, static_cast<int>(code)});
    if (redirects_ > 0) {
        // Where the redirects ended.
        result_.finalAddress = url_ + fragment_;
    }
    return Next::Done;
}

LinkProbe::Next LinkProbe::askWithGet() {
    useGet_ = true;
    return Next::Again;
}

LinkProbe::Next LinkProbe::take(const HttpAnswer& answer) {
    using Failure = HttpAnswer::Failure;
    switch (answer.failure) {
    case Failure::None:
        break;
    case Failure::BrokenReply:
        // Some servers drop a HEAD request without answering it.
        if (!useGet_)
            return askWithGet();
        return finish(LinkStatus::Error, LinkProblem::Network, 0, answer.text);
    case Failure::Timeout:
        // Some servers never answer HEAD; the GET has what is left of the time.
        if (!useGet_ && !headTimedOut_) {
            headTimedOut_ = true;
            return askWithGet();
        }
        return finish(LinkStatus::Error, LinkProblem::Timeout, 0, answer.text);
    case Failure::NotHttp:
        return finish(LinkStatus::Error, LinkProblem::NotHttp, 0, answer.text);
    case Failure::Resolve:
        return finish(LinkStatus::Dead, LinkProblem::NameNotResolved, 0, answer.text);
    case Failure::Refused:
        return finish(LinkStatus::Dead, LinkProblem::ConnectionRefused, 0, answer.text);
    case Failure::Tls:
        return finish(LinkStatus::Error, LinkProblem::Tls, 0, answer.text);
    case Failure::BadUrl:
        return finish(LinkStatus::Error, LinkProblem::BadAddress, 0, answer.text);
    case Failure::Other:
        return finish(LinkStatus::Error, LinkProblem::Network, 0, answer.text);
    }

    const long code = answer.code;
    if (code >= 300 && code < 400 && code != 304) {
        const LinkTarget target = classifyAddress(answer.location, {});
        if (target.kind != LinkTarget::Kind::Web)
            return finish(LinkStatus::Error, LinkProblem::BadRedirect, code, answer.location);
        if (redirects_ >= options_.maxRedirects)
            return finish(LinkStatus::Error, LinkProblem::TooManyRedirects, code);
        ++redirects_;
        result_.hops.push_back({url_, static_cast<int>(code)});
        allPermanent_ = allPermanent_ && (code == 301 || code == 308);
        // The target is checked afresh, HEAD first. A target without a fragment keeps the
        // address's own, as browsers do.
        url_ = target.url;
        if (!target.fragment.empty())
            fragment_ = target.fragment;
        useGet_ = false;
        headTimedOut_ = false;
        headStarted_.reset();
        return Next::Again;
    }
    if ((code == 429 || code == 503) && !retried_) {
        retried_ = true;
        // The time spent resting does not count against the request asked after it.
        headStarted_.reset();
        return Next::Later;
    }
    if (!useGet_ && headRefused(code))
        return askWithGet();
    if (code >= 200 && code < 300) {
        if (redirects_ == 0)
            return finish(LinkStatus::Ok, LinkProblem::None, code);
        return finish(allPermanent_ ? LinkStatus::Moved : LinkStatus::Redirected, LinkProblem::None,
                      code);
    }
    if (code == 404 || code == 410)
        return finish(LinkStatus::Dead, LinkProblem::HttpStatus, code);
    return finish(LinkStatus::Error, LinkProblem::HttpStatus, code);
}

} // namespace rowquill
