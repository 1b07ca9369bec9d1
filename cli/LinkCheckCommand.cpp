#include "cli/LinkCheckCommand.h"

#include "cli/CliArguments.h"
#include "linkcheck/LinkChecker.h"
#include "linkcheck/PageLinks.h"
#include "linktable/LinkDocument.h"

#include <algorithm>
#include <optional>

namespace rowquill::cli {
namespace {

// A field of an output line: a tab or a line break inside it becomes a blank.
std::string field(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

} // namespace

int checkLinks(const LinkDocument& document, const CliArguments& args, std::ostream& out) {
    const std::vector<PageLink> links = pageLinks(document);
    LinkCheckOptions options;
    options.pageFolder = pageFolder(document);
    if (args.timeout)
        options.timeoutSeconds = *args.timeout;
    if (args.jobs)
        options.jobs = *args.jobs;

    std::vector<std::string> addresses;
    addresses.reserve(links.size());
    for (const PageLink& link : links)
        addresses.push_back(link.address);
    std::vector<std::optional<LinkResult>> results(links.size());
    LinkChecker checker(options);
    checker.run(addresses, [&results](std::size_t i, const LinkResult& r) { results[i] = r; });

    bool problems = false;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const LinkResult& r = *results[i];
        problems = problems || isLinkProblem(r.status);
        out << links[i].row << '\t' << linkStatusName(r.status) << '\t'
            << (r.httpCode ? std::to_string(r.httpCode) : std::string()) << '\t'
            << field(r.finalAddress) << '\t' << field(describeLinkResult(r)) << '\n';
    }
    out.flush();
    return problems ? kLinksInError : 0;
}

} // namespace rowquill::cli
