#include "app/PreviewCopy.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rowquill {
namespace {

const char* const kCopyMark = "user.rowquill.preview-copy";
const char* const kFirstName = "@temp@.html";
// Names tried before giving up: more windows than anyone opens on one folder.
constexpr int kMostCopies = 999;
// The page's head lies within its first bytes; the place for the tag is looked for no further.
constexpr std::size_t kHeadLimit = 64 * 1024;

std::string nameNumber(int n) {
    return n == 1 ? std::string(kFirstName) : "@temp@" + std::to_string(n) + ".html";
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Where the tag `<name` (followed by a blank, "/" or ">") starts in `lower`; npos when absent.
std::size_t findTag(const std::string& lowered, std::string_view name, std::size_t from = 0) {
    const std::string open = "<" + std::string(name);
    for (std::size_t at = lowered.find(open, from); at != std::string::npos;
         at = lowered.find(open, at + 1)) {
        const std::size_t next = at + open.size();
        if (next >= lowered.size() || isSpace(lowered[next]) || lowered[next] == '>' ||
            lowered[next] == '/')
            return at;
    }
    return std::string::npos;
}

// Just past the ">" that ends the tag starting at `at`; npos when it does not end here.
std::size_t pastTag(const std::string& text, std::size_t at) {
    const std::size_t end = text.find('>', at);
    return end == std::string::npos ? end : end + 1;
}

std::string attributeText(const std::string& address) {
    std::string out;
    for (const char c : address) {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

} // namespace

namespace {

// A copy whose program has ended without removing it (it was killed): its name is free again.
// It is moved aside before it goes, so that of two windows taking it at once only one does.
void RemoveLeftCopy(const std::string& path) {
    char owner[32] = {};
    const ssize_t n = ::getxattr(path.c_str(), kCopyMark, owner, sizeof owner - 1);
    if (n <= 0)
        return;
    const long pid = std::strtol(owner, nullptr, 10);
    if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
        return;
    const std::string aside = path + ".gone-" + std::to_string(::getpid());
    if (::rename(path.c_str(), aside.c_str()) == 0)
        ::unlink(aside.c_str());
}

} // namespace

std::string ClaimPreviewCopy(const std::string& folder) {
    for (int n = 1; n <= kMostCopies; ++n) {
        const std::string path = folder + nameNumber(n);
        RemoveLeftCopy(path);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            MarkPreviewCopy(path);
            return path;
        }
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

void MarkPreviewCopy(const std::string& path) {
    // The mark names the program that keeps the copy. A file system without user attributes
    // leaves the copy unmarked: only its own window then knows it.
    const std::string owner = std::to_string(::getpid());
    ::setxattr(path.c_str(), kCopyMark, owner.data(), owner.size(), 0);
}

bool IsPreviewCopy(const std::string& path) {
    return ::getxattr(path.c_str(), kCopyMark, nullptr, 0) > 0;
}

BaseAddressSink::BaseAddressSink(const ByteSink& out, std::string address)
    : out_(out), address_(std::move(address)), passing_(address_.empty()) {}

void BaseAddressSink::operator()(std::string_view piece) {
    if (passing_) {
        out_(piece);
        return;
    }
    const std::size_t before = head_.size();
    head_.append(piece);
    // The head has ended once the body (or the end of the head) shows.
    // Only the new bytes are looked at, with the end of the old ones a tag may start in.
    const std::size_t from = before > 6 ? before - 6 : 0;
    std::string lowered(head_.size() - from, '\0');
    std::transform(head_.begin() + static_cast<std::ptrdiff_t>(from), head_.end(), lowered.begin(),
                   lower);
    if (head_.size() >= kHeadLimit || findTag(lowered, "body") != std::string::npos ||
        lowered.find("</head") != std::string::npos)
        flushWithBase();
}

void BaseAddressSink::finish() {
    if (!passing_)
        flushWithBase();
}

void BaseAddressSink::flushWithBase() {
    passing_ = true;
    std::string lowered(std::min(head_.size(), kHeadLimit), '\0');
    std::transform(head_.begin(), head_.begin() + static_cast<std::ptrdiff_t>(lowered.size()),
                   lowered.begin(), lower);
    if (findTag(lowered, "base") != std::string::npos) {
        out_(head_);
        return;
    }
    std::size_t at = std::string::npos;
    for (const char* tag : {"head", "html"}) {
        const std::size_t open = findTag(lowered, tag);
        if (open != std::string::npos && (at = pastTag(head_, open)) != std::string::npos)
            break;
    }
    if (at == std::string::npos) {
        at = head_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        std::size_t first = at;
        while (first < head_.size() && isSpace(head_[first]))
            ++first;
        if (first < lowered.size() && lowered.compare(first, 9, "<!doctype") == 0) {
            const std::size_t end = pastTag(head_, first);
            at = end == std::string::npos ? at : end;
        }
    }
    out_(std::string_view(head_).substr(0, at));
    out_("<BASE HREF=\"" + attributeText(address_) + "\">");
    out_(std::string_view(head_).substr(at));
    head_.clear();
    head_.shrink_to_fit();
}

} // namespace rowquill
