/*
 * Gathers the links to check into a CheckList: the rows of an open page, every anchor of one page
 * file, or the rows or anchors of each .htm and .html page under a folder. runCheck passes the
 * addresses to a LinkChecker and stores each result at the index of its address. It can then look
 * up archived copies for dead web links, and it writes everything through writeLinkReport. A
 * result cache on disk is used unless noCache is set, and it is saved after the check. The exit
 * status is 0, kLinksInError, or 1 when a page or folder cannot be read.
 */
#include "cli/LinkCheckCommand.h"

#include "cli/CliArguments.h"
#include "cli/LinkCheckReport.h"
#include "linkcheck/ArchiveLookup.h"
#include "linkcheck/LinkAddress.h"
#include "linkcheck/LinkChecker.h"
#include "linkcheck/LinkResultCache.h"
#include "linkcheck/PageLinks.h"
#include "linktable/LinkDocument.h"
#include "platform/text/AtomicWrite.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace rowquill::cli {
namespace {

// The links of one check and the addresses the checker is given for them.
struct CheckList {
    // links[i] and addresses[i] always describe the same link, because addLinks pushes both
    // together; runCheck relies on this to pair each result with its link.
    std::vector<CheckedLink> links;
    std::vector<std::string> addresses;
};

// A page's local address as a file: address of its own, so that pages in different folders can
// be checked together and the same file is asked once.
std::string absoluteAddress(const std::string& address, const std::string& pageFolder) {
    // Only a link that classifies as a local file is rewritten; any other kind is returned exactly
    // as the page holds it.
    const LinkTarget target = classifyAddress(address, pageFolder);
    if (target.kind != LinkTarget::Kind::File)
        return address;
    std::string url = "file://";
    for (char c : target.path) {
        // '%', '#' and '?' are percent-encoded by hand from the byte's high and low four bits, so
        // a file name holding them is not read as an escape, fragment or query: '#' (0x23) becomes
        // "%23".
        if (c == '%' || c == '#' || c == '?') {
            static const char* const hex = "0123456789ABCDEF";
            url += '%';
            url += hex[static_cast<unsigned char>(c) >> 4];
            url += hex[c & 15];
        } else {
            // Every other byte goes through encodeUrlText on its own.
            url += encodeUrlText(std::string_view(&c, 1));
        }
    }
    return url;
}

std::string folderOf(const std::string& page) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(page, ec);
    // Returns an empty folder when the path cannot be made absolute; lexically_normal removes "."
    // and ".." parts before the file name is cut off.
    return ec ? std::string() : path.lexically_normal().parent_path().string();
}

void addLinks(const std::vector<PageLink>& links, const std::string& page,
              const std::string& folder, CheckList& list) {
    for (const PageLink& link : links) {
        CheckedLink c;
        c.page = page;
        c.row = link.row;
        c.line = link.line;
        c.column = link.column;
        c.address = link.address;
        list.links.push_back(std::move(c));
        // The report keeps the address as the page holds it, while the checker is given the
        // absolute form.
        list.addresses.push_back(absoluteAddress(link.address, folder));
    }
}

// The rows of an open page, each with the line and column of its anchor.
void addRows(LinkDocument& document, const std::string& page, CheckList& list) {
    std::vector<PageLink> rows = pageLinks(document);
    locatePageLinks(rows, document.text(), document.encoding());
    addLinks(rows, page, pageFolder(document), list);
}

// Every anchor of a page's bytes.
void addAnchors(const std::string& bytes, const std::string& page, CheckList& list) {
    // No document is open here, so the encoding is detected from the bytes themselves and the
    // folder comes from the page's path.
    addLinks(anchorLinks(bytes, detectEncoding(bytes)), page, folderOf(page), list);
}

// Any other name, the empty one included, gives tab-separated output.
ReportFormat formatOf(const std::string& name) {
    return name == "json"  ? ReportFormat::Json
           : name == "csv" ? ReportFormat::Csv
                           : ReportFormat::Tsv;
}

int runCheck(CheckList& list, const CliArguments& args, bool withPage, std::ostream& out,
             std::ostream& err) {
    LinkCheckOptions options;
    if (args.timeout)
        options.timeoutSeconds = *args.timeout;
    if (args.jobs)
        options.jobs = *args.jobs;
    if (args.perHost)
        options.perHost = *args.perHost;
    // The cache lives only for this check and exists only when noCache is unset and defaultPath is
    // not empty; otherwise options.cache stays null.
    std::optional<LinkResultCache> cache;
    if (!args.noCache) {
        const std::string path = LinkResultCache::defaultPath();
        if (!path.empty())
            cache.emplace(path, kLinkResultCacheSeconds);
    }
    options.cache = cache ? &*cache : nullptr;

    const std::size_t total = list.links.size();
    // Progress only for a person watching: never into a file or a pipe.
    const bool progress = total > 0 && ::isatty(STDERR_FILENO) == 1;
    std::vector<std::optional<LinkResult>> results(total);
    std::size_t done = 0;
    LinkChecker checker(options);
    // The callback gets the index into list.addresses, and results are stored by that index, so
    // they line up with list.links however the callbacks are ordered.
    checker.run(list.addresses, [&](std::size_t i, const LinkResult& r) {
        results[i] = r;
        if (progress)
            err << '\r' << ++done << " / " << total << std::flush;
    });
    // "\r" returns to the line start and "\033[K" erases the counter, so later output starts on a
    // clean line.
    if (progress)
        err << "\r\033[K" << std::flush;

    std::vector<LinkResult> settled;
    settled.reserve(total);
    bool problems = false;
    // problems turns true once any result counts under isLinkProblem, and it alone decides the
    // exit status.
    for (std::optional<LinkResult>& r : results) {
        problems = problems || isLinkProblem(r->status);
        settled.push_back(std::move(*r));
    }
    if (cache) {
        std::string error;
        // A cache that cannot be saved is only reported; the exit status still follows the links.
        if (!cache->save(error))
            err << "rowquill-cli: the results cannot be kept in " << LinkResultCache::defaultPath()
                << ": " << error << '\n';
    }
    if (args.suggest) {
        ArchiveLookupOptions lookup;
        if (!args.archiveService.empty())
            lookup.service = args.archiveService;
        lookup.timeoutSeconds = options.timeoutSeconds;
        std::vector<std::string> dead;
        std::vector<std::size_t> deadIndex;
        // Only problem links whose address classifies as web are looked up; deadIndex[k] records
        // which link dead[k] came from.
        for (std::size_t i = 0; i < total; ++i)
            if (isLinkProblem(settled[i].status) &&
                classifyAddress(list.addresses[i], {}).kind == LinkTarget::Kind::Web) {
                dead.push_back(list.addresses[i]);
                deadIndex.push_back(i);
            }
        const std::vector<ArchivedCopy> copies = lookUpArchivedCopies(dead, lookup);
        std::size_t failed = 0;
        // failed++ == 0 is true for the first failure only, so three failed lookups print one
        // message, while every copy's address is still stored on its link.
        for (std::size_t k = 0; k < copies.size(); ++k) {
            list.links[deadIndex[k]].archive = copies[k].address;
            if (!copies[k].failure.empty() && failed++ == 0)
                err << "rowquill-cli: the archive lookup " << lookup.service
                    << " did not answer: " << copies[k].failure << '\n';
        }
    }
    // The page column appears only for a folder, the one caller passing withPage as true.
    writeLinkReport(out, formatOf(args.format), withPage, args.suggest, list.links, settled);
    out.flush();
    return problems ? kLinksInError : 0;
}

bool isPageFile(const std::filesystem::path& path) {
    // ASCII-only lowercasing: "PAGE.HTM" matches, but ".shtml" does not.
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return ext == ".htm" || ext == ".html";
}

} // namespace

int checkLinks(LinkDocument& document, const CliArguments& args, std::ostream& out,
               std::ostream& err) {
    CheckList list;
    addRows(document, args.page, list);
    return runCheck(list, args, false, out, err);
}

int checkLinkFiles(const CliArguments& args, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    CheckList list;
    // Anything that is not a directory, including a path that does not exist, is read as one page,
    // and a failed read ends with 1.
    if (!fs::is_directory(args.page, ec)) {
        std::string bytes, error;
        if (!readWholeFile(args.page, bytes, error)) {
            err << "rowquill-cli: " << args.page << ": " << error << '\n';
            return 1;
        }
        addAnchors(bytes, args.page, list);
        return runCheck(list, args, false, out, err);
    }

    std::vector<fs::path> pages;
    // skip_permission_denied passes over folders that cannot be entered; any other error stops the
    // walk and ends with 1 before any link is checked.
    for (fs::recursive_directory_iterator
             it(args.page, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec))
        if (isPageFile(it->path()) && it->is_regular_file(ec))
            pages.push_back(it->path());
    if (ec) {
        err << "rowquill-cli: " << args.page << ": " << ec.message() << '\n';
        return 1;
    }
    // Sorting makes the pages, and so the report's lines, follow path order instead of the order
    // the directory lists them in.
    std::sort(pages.begin(), pages.end());
    for (const fs::path& path : pages) {
        const std::string page = path.string();
        // With --all, a page that cannot be read is reported and the walk goes on to the next.
        if (args.all) {
            std::string bytes, error;
            if (readWholeFile(page, bytes, error))
                addAnchors(bytes, page, list);
            else
                err << "rowquill-cli: " << page << ": " << error << '\n';
            continue;
        }
        LinkDocument document;
        // A fresh document for each page, with no history, because nothing is edited.
        document.setKeepsHistory(false);
        // A page whose link table is not plain is passed over: --all checks its links.
        document.onChooseTable = [](const std::vector<int>&) { return -1; };
        LinkDocument::OpenOptions options;
        options.table = args.table;
        // The same --table choice applies to every page of the folder.
        const DocumentResult opened = document.open(page, options);
        if (opened.ok())
            addRows(document, page, list);
        else if (opened.error == DocumentError::Cancelled)
            err << "rowquill-cli: " << page
                << ": several tables qualify as the link table; passed over (--all checks every "
                   "link)\n";
        else if (opened.error == DocumentError::NoLinkTable)
            err << "rowquill-cli: " << page
                << ": no link table; passed over (--all checks every link)\n";
        else
            err << "rowquill-cli: " << page << ": cannot be read (" << opened.reason()
                << "); passed over\n";
    }
    // Pages passed over add nothing, and the check still runs on the rest; a folder with no pages
    // gives an empty report.
    return runCheck(list, args, true, out, err);
}

} // namespace rowquill::cli
