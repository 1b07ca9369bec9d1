#include "platform/text/AtomicWrite.h"

#include "platform/text/LargePages.h"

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

bool writeFileAtomically(const std::string& path, const std::function<void(const ByteSink&)>& produce,
                         std::string& error) {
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
    return writeFileAtomically(path, [&](const ByteSink& sink) { sink(bytes); }, error);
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
    bytes.clear();
    if (st.st_size > 0)
        reserveWithLargePages(bytes, static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = describe("cannot read", path, errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace rowquill
