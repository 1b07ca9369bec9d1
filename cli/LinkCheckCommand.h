#pragma once

#include <ostream>

namespace rowquill {
class LinkDocument;
}

namespace rowquill::cli {

struct CliArguments;

// Exit status of `check` when a link is dead or in error.
constexpr int kLinksInError = 3;

// `check` of the open page's rows: checks the address of every shown row and prints one result
// per row with an address, in row order, in the format asked for (see writeLinkReport), with the
// line and column of the row's anchor. Returns 0 when every checked link is ok, moved or
// redirected, kLinksInError when any is dead or in error. Never changes the page. Progress
// ("n / N") goes to standard error while it is a terminal.
int checkLinks(LinkDocument& document, const CliArguments& args, std::ostream& out,
               std::ostream& err);

// `check --all` of a page file (every anchor of the page, each address asked once), or `check`
// of a folder (every .htm and .html page under it: their rows, or with --all their anchors; each
// address asked once over all pages), printed as checkLinks prints, the page first for a folder.
// Returns 1 with a message on `err` when the page or folder cannot be read.
int checkLinkFiles(const CliArguments& args, std::ostream& out, std::ostream& err);

} // namespace rowquill::cli
