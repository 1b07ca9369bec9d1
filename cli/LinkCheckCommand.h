#pragma once

#include <ostream>

namespace rowquill {
class LinkDocument;
}

namespace rowquill::cli {

struct CliArguments;

// Exit status of `check` when a link is dead or in error.
constexpr int kLinksInError = 3;

// `check`: checks the address of every shown row of the open page and prints one tab-separated
// line per row with an address, in row order: row, status, HTTP code or empty, final address or
// empty, reason. Returns 0 when every checked row is ok, moved or redirected, kLinksInError when
// any is dead or in error. Never changes the page.
int checkLinks(const LinkDocument& document, const CliArguments& args, std::ostream& out);

} // namespace rowquill::cli
