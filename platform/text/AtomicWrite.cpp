// Whole-file reads and atomic writes (new bytes go to a temporary file beside the target that is
// renamed over it, so a failed save never leaves a truncated file; a file with several names is
// rewritten in place, its old bytes kept aside meanwhile), file stamps and the failures they
// report.
#include "platform/text/AtomicWrite.h"

#include "platform/text/LargePages.h"
#include "platform/text/ThreadBeside.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <thread>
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

FileStamp stampFrom(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.device = static_cast<unsigned long long>(st.st_dev);
    s.inode = static_cast<unsigned long long>(st.st_ino);
    s.size = static_cast<long long>(st.st_size);
    s.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return s;
}

FileResult failed(FileFailure f, int err) {
    FileResult r;
    r.failure = f;
    r.systemError = err;
    return r;
}

unsigned currentUmask() {
    // umask can only be read by setting it; the two calls stand back to back.
    const mode_t old = ::umask(022);
    ::umask(old);
    return old;
}

// A random name beside the target, for the named temporary file.
std::string temporaryName(const std::string& folder) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    char tail[20];
    std::snprintf(tail, sizeof tail, "%012llx",
                  static_cast<unsigned long long>(rng() & 0xffffffffffffULL));
    return folder + "/.rowquill-" + tail;
}

bool writeAll(int fd, std::string_view piece, int& failure) {
    while (!piece.empty()) {
        const ssize_t n = ::write(fd, piece.data(), piece.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failure = errno;
            return false;
        }
        piece.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string resolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string out(real);
    std::free(real);
    return out;
}

void syncFolder(const std::string& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return;
    ::fsync(dfd);
    ::close(dfd);
}

// Copies the whole of `from` over `to`, both from their first byte.
bool copyWhole(int from, int to, int& failure) {
    std::string buffer(std::size_t{1} << 16, '\0');
    off_t at = 0;
    while (true) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = errno;
            return false;
        }
        if (n == 0)
            return true;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w =
                ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(n - done), at + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                failure = errno;
                return false;
            }
            done += w;
        }
        at += n;
    }
}

// Makes the file `fd` hold exactly the bytes of `from`, flushed when `durable`.
bool overwriteWith(int fd, int from, bool durable, int& failure) {
    struct stat st {};
    if (::fstat(from, &st) != 0) {
        failure = errno;
        return false;
    }
    if (!copyWhole(from, fd, failure))
        return false;
    if (::ftruncate(fd, st.st_size) != 0 || (durable && ::fsync(fd) != 0)) {
        failure = errno;
        return false;
    }
    return true;
}

// Writes the finished bytes of `newBytes` into the file at `path` itself, for a file with more
// than one name (hard links): a rename would give only this name the new bytes and cut it off
// from the others. The old bytes are kept aside in a named file beside it until the new ones are
// on disk (a crash in between leaves them there to be found), and put back when the write fails.
FileResult rewriteInPlace(const std::string& path, int newBytes,
                          const AtomicWriteOptions& options) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return failed(errno == ENOENT ? FileFailure::Changed : FileFailure::CannotWrite, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closeFile{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failed(FileFailure::CannotWrite, errno);
    if (!S_ISREG(st.st_mode))
        return failed(FileFailure::NotRegularFile, EINVAL);
    if (options.expected && !(stampFrom(st) == *options.expected))
        return failed(FileFailure::Changed, 0);

    const std::string folder = folderOf(path);
    std::string aside;
    int asideFd = -1;
    for (int attempt = 0; attempt < 100 && asideFd < 0; ++attempt) {
        aside = temporaryName(folder);
        asideFd = ::open(aside.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (asideFd < 0 && errno != EEXIST)
            break;
    }
    if (asideFd < 0)
        return failed(FileFailure::CannotWrite, errno);
    struct Aside {
        int fd;
        std::string name;
        bool keep = false;
        ~Aside() {
            ::close(fd);
            if (!keep)
                ::unlink(name.c_str());
        }
    } keptAside{asideFd, aside};
    int failure = 0;
    if (!overwriteWith(asideFd, fd, options.durable, failure))
        return failed(FileFailure::CannotWrite, failure);
    if (options.durable)
        syncFolder(folder);

    if (!overwriteWith(fd, newBytes, options.durable, failure)) {
        // The old bytes go back; should that fail too, their copy stays beside the file.
        int ignored = 0;
        keptAside.keep = !overwriteWith(fd, asideFd, true, ignored);
        return failed(FileFailure::CannotWrite, failure);
    }
    if (options.mode && ::fchmod(fd, static_cast<mode_t>(*options.mode)) != 0)
        return failed(FileFailure::CannotWrite, errno);
    FileResult r;
    r.stamp = stampOfDescriptor(fd);
    return r;
}

// The temporary file being written: unnamed (O_TMPFILE) when the file system allows, so a killed
// process leaves nothing; otherwise a named file that is removed on failure.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string folder) : folder_(std::move(folder)) {}
    ~TemporaryFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool create(int& failure) {
#ifdef O_TMPFILE
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            return true;
        // Only a file system without unnamed files falls back; other errors are final.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
            failure = errno;
            return false;
        }
        if (errno == ENOENT && ::access(folder_.c_str(), F_OK) != 0) {
            failure = ENOENT;
            return false;
        }
#endif
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = temporaryName(folder_);
            fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd_ >= 0) {
                name_ = std::move(name);
                return true;
            }
            if (errno != EEXIST)
                break;
        }
        failure = errno;
        return false;
    }
    int fd() const {
        return fd_;
    }

    // Gives the finished file the name `target`, which must not exist.
    bool linkAs(const std::string& target, int& failure) {
        if (!name_.empty()) {
            if (::link(name_.c_str(), target.c_str()) != 0) {
                failure = errno;
                return false;
            }
            return true;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0 &&
            ::linkat(fd_, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        failure = errno;
        return false;
    }

    // Puts the finished file in place of `target`, replacing what stands there.
    bool replace(const std::string& target, int& failure) {
        if (name_.empty()) {
            // An unnamed file gets a name of its own first; only a kill in the moment between
            // the link and the rename could leave that name behind.
            for (int attempt = 0;; ++attempt) {
                std::string name = temporaryName(folder_);
                if (linkAs(name, failure)) {
                    name_ = std::move(name);
                    break;
                }
                if (failure != EEXIST || attempt >= 100)
                    return false;
            }
        }
        if (std::rename(name_.c_str(), target.c_str()) != 0) {
            failure = errno;
            return false;
        }
        name_.clear();
        return true;
    }

    bool close(int& failure) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            failure = errno;
            return false;
        }
        return true;
    }

private:
    std::string folder_;
    std::string name_;
    int fd_ = -1;
};

// Files of this size or more are read in two halves at once: copying the bytes out of the page
// cache is most of a read's cost, and a second processor halves it.
constexpr std::size_t kReadInTwoBytes = std::size_t{4} << 20;

// Reads up to `size` bytes at `offset` into `data`; how many were read (fewer at the file's end),
// or -1 with errno set.
ssize_t readFullyAt(int fd, char* data, std::size_t size, off_t offset) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, data + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Reads the first `size` bytes from the descriptor's offset into `data` in two halves at once,
// and leaves the offset after the bytes read. How many bytes lie read from the start on (fewer
// when the file turned out shorter), or -1 with errno set.
ssize_t readInTwo(int fd, char* data, std::size_t size) {
    const off_t base = ::lseek(fd, 0, SEEK_CUR);
    if (base < 0)
        return 0;
    const std::size_t mid = size / 2;
    struct Half {
        ssize_t got;
        int error;
    };
    auto later = startBeside([&] {
        const ssize_t got = readFullyAt(fd, data + mid, size - mid, base + static_cast<off_t>(mid));
        return Half{got, errno};
    });
    const ssize_t first = readFullyAt(fd, data, mid, base);
    const int firstError = errno;
    const Half second = later.get();
    if (first < 0 || second.got < 0) {
        errno = first < 0 ? firstError : second.error;
        return -1;
    }
    // A first half cut short leaves the rest to be read after it.
    const std::size_t got = static_cast<std::size_t>(first) == mid
                                ? mid + static_cast<std::size_t>(second.got)
                                : static_cast<std::size_t>(first);
    if (::lseek(fd, base + static_cast<off_t>(got), SEEK_SET) < 0)
        return -1;
    return static_cast<ssize_t>(got);
}

} // namespace

FileStamp stampOfPath(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return stampFrom(st);
}

FileStamp stampOfDescriptor(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return stampFrom(st);
}

bool permissionBitsAllowWriting(unsigned mode, unsigned owner, unsigned group) {
    const uid_t uid = ::geteuid();
    if (uid == 0)
        return (mode & 0222) != 0;
    if (uid == owner)
        return (mode & 0200) != 0;
    if (::getegid() == group)
        return (mode & 0020) != 0;
    gid_t groups[256];
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] == group)
            return (mode & 0020) != 0;
    return (mode & 0002) != 0;
}

FileResult writeFileAtomically(const std::string& givenPath,
                               const std::function<void(const ByteSink&)>& produce,
                               const AtomicWriteOptions& options) {
    // A symbolic link stays a link: the file it leads to is the one replaced.
    const std::string path = resolvedTarget(givenPath);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return failed(FileFailure::NotRegularFile, S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
    if (exists && options.exclusive)
        return failed(FileFailure::Exists, EEXIST);
    // A file nobody may write is refused only when it would be written: a save of its own bytes
    // is no error.
    const bool readOnly =
        exists && options.refuseReadOnly &&
        !permissionBitsAllowWriting(existing.st_mode, existing.st_uid, existing.st_gid);
    // A file that is gone holds nothing to lose: it is written anew, but never over a file that
    // appears meanwhile.
    if (options.expected && exists && !(stampFrom(existing) == *options.expected))
        return failed(FileFailure::Changed, 0);

    TemporaryFile temp(folderOf(path));
    bool created = false;
    bool ok = true;
    int failure = 0;
    // While the new bytes match the file's current ones, nothing is written: a save that changes
    // nothing creates no file at all.
    // Only a file that stands there can already hold the bytes.
    const bool comparing = options.current.has_value() && exists;
    const std::string_view current = comparing ? *options.current : std::string_view{};
    std::size_t matched = 0;
    bool diverged = !comparing;
    bool refused = false;
    auto ensureCreated = [&]() {
        if (created || !ok)
            return;
        created = true;
        if (readOnly) {
            ok = false;
            refused = true;
            return;
        }
        if (!temp.create(failure)) {
            ok = false;
            return;
        }
        if (matched > 0)
            ok = writeAll(temp.fd(), current.substr(0, matched), failure);
    };
    const ByteSink sink = [&](std::string_view piece) {
        if (!ok || piece.empty())
            return;
        if (!diverged) {
            const std::size_t room = current.size() - matched;
            const std::size_t same =
                piece.size() <= room &&
                        std::memcmp(piece.data(), current.data() + matched, piece.size()) == 0
                    ? piece.size()
                    : 0;
            if (same == piece.size()) {
                matched += same;
                return;
            }
            diverged = true;
        }
        ensureCreated();
        if (ok)
            ok = writeAll(temp.fd(), piece, failure);
    };
    produce(sink);
    if (!diverged && matched == current.size()) {
        FileResult r;
        r.unchanged = true;
        r.stamp = stampOfPath(path);
        return r;
    }
    ensureCreated();
    if (refused)
        return failed(FileFailure::ReadOnly, EACCES);
    if (!ok)
        return failed(FileFailure::CannotWrite, failure);

    if (exists) {
        // Owner and group first: changing them clears set-id bits the mode then restores.
        if (::fchown(temp.fd(), existing.st_uid, existing.st_gid) != 0)
            (void)!::fchown(temp.fd(), static_cast<uid_t>(-1), existing.st_gid);
    }
    const unsigned mode = options.mode ? *options.mode
                          : exists     ? static_cast<unsigned>(existing.st_mode & 07777)
                                       : (0666u & ~currentUmask());
    if (::fchmod(temp.fd(), static_cast<mode_t>(mode)) != 0 ||
        (options.durable && ::fsync(temp.fd()) != 0))
        return failed(FileFailure::CannotWrite, errno);

    // The last look before the file is replaced: it must still be the one that was read.
    bool create = options.exclusive;
    if (options.expected) {
        const FileStamp now = stampOfPath(path);
        if (now.exists && !(now == *options.expected))
            return failed(FileFailure::Changed, 0);
        create = create || !now.exists;
    }
    if (!create && exists && existing.st_nlink > 1) {
        const FileResult r = rewriteInPlace(path, temp.fd(), options);
        if (r.ok() && options.durable)
            syncFolder(folderOf(path));
        return r;
    }
    if (create) {
        if (!temp.linkAs(path, failure)) {
            if (failure == EEXIST)
                return failed(options.exclusive ? FileFailure::Exists : FileFailure::Changed,
                              failure);
            return failed(FileFailure::CannotWrite, failure);
        }
    } else if (!temp.replace(path, failure)) {
        return failed(FileFailure::CannotWrite, failure);
    }
    FileResult r;
    r.stamp = stampOfDescriptor(temp.fd());
    if (!temp.close(failure))
        return failed(FileFailure::CannotWrite, failure);
    if (options.durable)
        syncFolder(folderOf(path));
    return r;
}

bool writeFileAtomically(const std::string& path,
                         const std::function<void(const ByteSink&)>& produce, std::string& error) {
    const FileResult r = writeFileAtomically(path, produce, AtomicWriteOptions{});
    if (!r.ok())
        error = describeFileFailure(r, path);
    return r.ok();
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    return writeFileAtomically(
        path, [&](const ByteSink& sink) { sink(bytes); }, error);
}

FileResult readWholeDescriptor(int fd, std::string& bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failed(FileFailure::CannotRead, errno);
    if (!S_ISREG(st.st_mode))
        return failed(FileFailure::NotRegularFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    // Read straight into the string, sized by the file as it stands; a file that grows
    // meanwhile is read to its end all the same.
    bytes.clear();
    const std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    reserveWithLargePages(bytes, expected + 1);
    // One byte more than the size, so that the end shows on the second read; files that tell
    // no size (such as those of /proc) start with a page and double.
    bytes.resize(std::max<std::size_t>(expected + 1, 4096));
    std::size_t got = 0;
    if (expected >= kReadInTwoBytes && std::thread::hardware_concurrency() >= 2) {
        const ssize_t n = readInTwo(fd, bytes.data(), expected);
        if (n < 0) {
            const int err = errno;
            bytes.clear();
            return failed(FileFailure::CannotRead, err);
        }
        got = static_cast<std::size_t>(n);
    }
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            bytes.clear();
            return failed(FileFailure::CannotRead, err);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    FileResult r;
    r.stamp = stampOfDescriptor(fd);
    return r;
}

FileResult readWholeFile(const std::string& path, std::string& bytes) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return failed(FileFailure::CannotOpen, errno);
    const FileResult r = readWholeDescriptor(fd, bytes);
    ::close(fd);
    return r;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    const FileResult r = readWholeFile(path, bytes);
    if (!r.ok())
        error = describeFileFailure(r, path);
    return r.ok();
}

std::string describeFileFailure(const FileResult& result, const std::string& path) {
    const std::string reason = result.systemError ? std::strerror(result.systemError) : "";
    switch (result.failure) {
    case FileFailure::None:
        return {};
    case FileFailure::CannotOpen:
        return "cannot open " + path + ": " + reason;
    case FileFailure::NotRegularFile:
        return path + " is not a regular file" +
               (result.systemError == EISDIR ? ": " + reason : "");
    case FileFailure::CannotRead:
        return "cannot read " + path + ": " + reason;
    case FileFailure::ReadOnly:
        return "cannot write " + path + ": its permission bits forbid writing it";
    case FileFailure::Changed:
        return path + " was changed by another program since it was read; nothing was written";
    case FileFailure::Exists:
        return "cannot create " + path + ": the file exists";
    case FileFailure::CannotWrite:
        return "cannot write " + path + ": " + reason;
    }
    return {};
}

} // namespace rowquill
