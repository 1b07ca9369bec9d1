#include "platform/text/AtomicWrite.h"

#include "platform/text/LargePages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rowquill {
namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string describe(const std::string& what, const std::string& path, int err) {
    return what + " " + path + ": " + std::strerror(err);
}

} // namespace

bool writeFileAtomically(const std::string& path,
                         const std::function<void(const ByteSink&)>& produce, std::string& error) {
    std::string tmpl = folderOf(path) + "/.rowquill-XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        error = describe("cannot create a temporary file beside", path, errno);
        return false;
    }
    bool ok = true;
    int failure = 0;
    const ByteSink sink = [&](std::string_view piece) {
        while (ok && !piece.empty()) {
            const ssize_t n = ::write(fd, piece.data(), piece.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                failure = errno;
                return;
            }
            piece.remove_prefix(static_cast<std::size_t>(n));
        }
    };
    produce(sink);
    struct stat st {};
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (ok && ::fchmod(fd, mode) != 0) {
        ok = false;
        failure = errno;
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        failure = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && std::rename(tmpl.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        error = describe("cannot write", path, failure);
    }
    return ok;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    return writeFileAtomically(
        path, [&](const ByteSink& sink) { sink(bytes); }, error);
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = describe("cannot open", path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = describe("cannot read", path, EISDIR);
        return false;
    }
    // Read straight into the string, sized by the file as it stands; a file that grows
    // meanwhile is read to its end all the same.
    bytes.clear();
    const std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    reserveWithLargePages(bytes, expected + 1);
    // One byte more than the size, so that the end shows on the second read; files that tell
    // no size (such as those of /proc) start with a page and double.
    bytes.resize(std::max<std::size_t>(expected + 1, 4096));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = describe("cannot read", path, errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return true;
}

} // namespace rowquill
