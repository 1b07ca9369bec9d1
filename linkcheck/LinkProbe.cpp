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

LinkProbe::Next LinkProbe::finish(LinkStatus status, LinkProblem problem, long code,
                                  std::string detail) {
    result_.status = status;
    result_.problem = problem;
    result_.httpCode = static_cast<int>(code);
    result_.redirects = redirects_;
    result_.detail = std::move(detail);
    if (redirects_ > 0) {
        // Where the redirects ended.
        result_.finalAddress = url_ + fragment_;
    }
    return Next::Done;
}

LinkProbe::Next LinkProbe::take(const HttpAnswer& answer) {
    using Failure = HttpAnswer::Failure;
    switch (answer.failure) {
    case Failure::None:
        break;
    case Failure::BrokenReply:
        // Some servers drop a HEAD request or answer it with something that is not HTTP.
        if (!useGet_) {
            useGet_ = true;
            return Next::Again;
        }
        return finish(LinkStatus::Error, LinkProblem::Network, 0, answer.text);
    case Failure::Resolve:
        return finish(LinkStatus::Dead, LinkProblem::NameNotResolved, 0, answer.text);
    case Failure::Refused:
        return finish(LinkStatus::Dead, LinkProblem::ConnectionRefused, 0, answer.text);
    case Failure::Timeout:
        return finish(LinkStatus::Error, LinkProblem::Timeout, 0, answer.text);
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
        allPermanent_ = allPermanent_ && (code == 301 || code == 308);
        // The target is checked afresh, HEAD first. A target without a fragment keeps the
        // address's own, as browsers do.
        url_ = target.url;
        if (!target.fragment.empty())
            fragment_ = target.fragment;
        useGet_ = false;
        return Next::Again;
    }
    if ((code == 429 || code == 503) && !retried_) {
        retried_ = true;
        return Next::Later;
    }
    // A refused or failed HEAD is asked again with GET before anything is concluded: many
    // servers answer HEAD wrongly (405, 501, or an error where GET works).
    if (!useGet_ && code >= 400 && code != 429 && code != 503) {
        useGet_ = true;
        return Next::Again;
    }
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
