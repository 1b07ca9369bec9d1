#pragma once

// Whole-file reads and atomic writes (new bytes go to a temporary file beside the target that is
// renamed over it, so a failed save never leaves a truncated file), file stamps and the failures
// they report.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rowquill {

// Receives the bytes to write, piece by piece.
using ByteSink = std::function<void(std::string_view)>;

// What identifies a file's content as it stood when it was read or written: the file (device and
// inode), its size and its modification time. A file replaced or rewritten since shows another
// stamp.
struct FileStamp {
    bool exists = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = -1;
    long long modifiedNs = -1;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` (symbolic links followed); `exists` false when there is none.
FileStamp stampOfPath(const std::string& path);
// The stamp of an open file.
FileStamp stampOfDescriptor(int fd);

// Why a read or write failed. `systemError` holds the errno value behind it.
enum class FileFailure {
    None,
    CannotOpen,     // the file cannot be opened (missing, no permission...)
    NotRegularFile, // a folder, FIFO, device or socket: never read or replaced
    CannotRead,
    ReadOnly,   // the file's permission bits forbid writing it
    Changed,    // the file is no longer the one that was read: nothing was written
    Exists,     // the file was to be created but exists
    CannotWrite // creating, writing or putting in place the new file failed
};

struct FileResult {
    FileFailure failure = FileFailure::None;
    int systemError = 0;
    // The write was skipped because the file already holds exactly these bytes.
    bool unchanged = false;
    // The file's stamp after the read or write.
    FileStamp stamp;
    bool ok() const { return failure == FileFailure::None; }
};

struct AtomicWriteOptions {
    // The file must still carry this stamp right before it is replaced; otherwise nothing is
    // written (FileFailure::Changed). A file that no longer exists is created anew, never over
    // one that appears meanwhile.
    std::optional<FileStamp> expected;
    // The file must not exist; it is created without ever replacing one (FileFailure::Exists).
    bool exclusive = false;
    // The bytes the file holds now (as read with `expected`): when the new bytes equal them,
    // nothing is written and the result says `unchanged`.
    std::optional<std::string_view> current;
    // Permission bits for the new file. Without them an existing file keeps its own, and a new
    // one gets 0666 less the umask.
    std::optional<unsigned> mode;
    // Refuse (FileFailure::ReadOnly) an existing file whose permission bits forbid writing it,
    // whoever runs the program (root included).
    bool refuseReadOnly = false;
    // Flush the file and its folder to the disk before returning. A scratch copy that is
    // rewritten whenever needed can skip the wait; it is put in place atomically all the same.
    bool durable = true;
};

// Writes a file so that a failure never leaves it half-written and a killed process leaves
// nothing behind: the bytes go to an unnamed temporary file in the same folder (a named one where
// the file system has none), which is flushed and put in place only when complete; the folder is
// synced afterwards. An existing file's owner, group and permission bits are kept where the
// process may set them. FIFOs, devices and other non-regular files are refused untouched. A file
// with more than one name (hard links) is not replaced but rewritten in place once the new bytes
// are complete, so that every name shows them: its old bytes are kept in a file beside it until
// the new ones are flushed, and put back when writing them fails.
FileResult writeFileAtomically(const std::string& path,
                               const std::function<void(const ByteSink&)>& produce,
                               const AtomicWriteOptions& options);
// As above with default options; on failure returns false with a message in `error`.
bool writeFileAtomically(const std::string& path,
                         const std::function<void(const ByteSink&)>& produce, std::string& error);
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Reads a whole regular file from an open descriptor (at its current offset).
FileResult readWholeDescriptor(int fd, std::string& bytes);
// Reads a whole regular file. FIFOs, devices and folders are refused at once, never waited on.
FileResult readWholeFile(const std::string& path, std::string& bytes);
// As above; on failure returns false with a message in `error`.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error);

// An English message for a failed read or write of `path`, with the system's reason.
std::string describeFileFailure(const FileResult& result, const std::string& path);

// Whether the permission bits of a file of this mode and owner let this process write it; root
// gets no exception for a file without any write bit.
bool permissionBitsAllowWriting(unsigned mode, unsigned owner, unsigned group);

} // namespace rowquill
