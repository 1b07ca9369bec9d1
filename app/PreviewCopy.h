#pragma once

// The preview copy of a window: a file of its own beside the others' that nothing else uses, the
// mark that tells such copies from the user's pages, and the base address that lets the copy
// find the page's images and links in the page's folder.
#include "platform/text/AtomicWrite.h"

#include <string>
#include <string_view>

namespace rowquill {

// Takes a preview copy's name in `folder` (a path prefix ending in "/", or empty for the
// current folder) for one window: "@temp@.html" when no file has that name, else the first free
// "@temp@2.html", "@temp@3.html" ... The file is made empty and marked with the program's id (so
// a user's file of that name is never touched, and a copy left by a program that was killed is
// taken again). Empty when no name could be taken (errno tells why).
std::string ClaimPreviewCopy(const std::string& folder);

// Marks the file at `path` as a preview copy; a rewrite replaces the file and so its mark.
void MarkPreviewCopy(const std::string& path);

// True when the file at `path` is a preview copy of some window (it carries the mark).
bool IsPreviewCopy(const std::string& path);

// Passes a page's bytes to `out` with `<BASE HREF="address">` added right after its HEAD tag
// (after the HTML tag, a doctype or a byte order mark where it has none), so that its relative
// addresses lead where the page's own do. A page with a BASE tag of its own, or an empty
// `address`, passes unchanged. Call the sink with every piece, then finish().
class BaseAddressSink {
public:
    BaseAddressSink(const ByteSink& out, std::string address);
    void operator()(std::string_view piece);
    void finish();

private:
    void flushWithBase();
    const ByteSink& out_;
    std::string address_;
    std::string head_; // the page's beginning, held until the place for the tag is known
    bool passing_ = false;
};

} // namespace rowquill
