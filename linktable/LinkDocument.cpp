/*
 * Keeps one page open around a LinkTableEngine: it reads the file, hands the bytes to the engine,
 * chooses a link table, and later writes the engine's document back. Reading can take an exclusive
 * flock on the file, held until the page is closed or saved under another name. Every edit is
 * bracketed by beginStep/endStep, which take engine snapshots before and after for the undo stack
 * and keep the modified flag in step with it. rowsRevision_ is the grid revision whose rows are
 * already stored in the engine's tokens, so storeEdits and each save store only rows edited since.
 * Opening runs openTables or takeText, then chooseAndRead; forget and close both reset the
 * document state, and close also empties the engine.
 */
#include "linktable/LinkDocument.h"

#include "linktable/PageTemplate.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rowquill {
namespace {

// How long opening with a lock waits for another process to let go of the page.
constexpr auto kLockWait = std::chrono::seconds(30);

// Maps each file failure onto the document error of the same meaning; the return after the switch
// covers a value outside the listed enumerators.
DocumentError fromFileFailure(FileFailure f) {
    switch (f) {
    case FileFailure::None:
        return DocumentError::None;
    case FileFailure::CannotOpen:
        return DocumentError::CannotOpen;
    case FileFailure::NotRegularFile:
        return DocumentError::NotRegularFile;
    case FileFailure::CannotRead:
        return DocumentError::CannotRead;
    case FileFailure::ReadOnly:
        return DocumentError::ReadOnly;
    case FileFailure::Changed:
        return DocumentError::ChangedOnDisk;
    case FileFailure::Exists:
        return DocumentError::Exists;
    case FileFailure::CannotWrite:
        return DocumentError::CannotWrite;
    }
    return DocumentError::CannotWrite;
}

} // namespace

// Text of the saved errno value, or an empty string when it is 0.
std::string DocumentResult::reason() const {
    return systemError ? std::strerror(systemError) : std::string();
}

LinkDocument::LinkDocument() : engine_(std::make_unique<LinkTableEngine>()) {
    // Pages written by hand are read too, when no table of theirs is laid out as designed.
    engine_->readHandWritten = true;
    wireEngine();
    // The freshly built grid counts as already stored, so a save before any edit stores no rows.
    rowsRevision_ = engine_->LinkGrid.revision();
}

LinkDocument::~LinkDocument() {
    releaseLock();
}

// The engine's callbacks read the document's handlers at call time, so handlers may be set after
// construction. Without a handler, a question counts as no and a table choice as 0.
void LinkDocument::wireEngine() {
    engine_->onMessage = [this](const std::string& text) {
        if (onMessage)
            onMessage(text);
    };
    engine_->onQuestion = [this](const std::string& text) {
        return onQuestion && onQuestion(text);
    };
    engine_->onChooseTable = [this](const std::vector<int>& candidates) {
        return onChooseTable ? onChooseTable(candidates) : 0;
    };
}

// Reports only real transitions, so repeated calls with the same value stay silent.
void LinkDocument::setModified(bool modified) {
    if (modified_ == modified)
        return;
    modified_ = modified;
    if (onModifiedChanged)
        onModifiedChanged(modified_);
}

// Modified exactly when the undo stack stands away from its clean point; undoing back to the saved
// step clears the flag.
void LinkDocument::followHistory() {
    setModified(!undo_.isClean());
}

// current_ is dropped too, so the next step takes a fresh snapshot rather than one from the old
// history.
void LinkDocument::resetHistory() {
    undo_.clear();
    current_.reset();
    stepBefore_ = {};
    stepDepth_ = 0;
    stepChanged_ = false;
    if (onUndoChanged)
        onUndoChanged();
}

// Switching either way discards the history recorded so far.
void LinkDocument::setKeepsHistory(bool keep) {
    if (keepsHistory_ == keep)
        return;
    keepsHistory_ = keep;
    resetHistory();
    // A history started on a modified page has no step at the state on disk.
    if (modified_)
        undo_.forgetClean();
}

// Steps nest. Only the outermost call records the kind and the before state; beginStep twice
// leaves depth 2, and only the first call captures. current_, the state after the last recorded
// step or restore, is reused when present, which avoids a second snapshot.
void LinkDocument::beginStep(EditKind kind) {
    if (stepDepth_++ > 0)
        return;
    stepKind_ = kind;
    stepChanged_ = false;
    if (keepsHistory_)
        stepBefore_ = current_ ? *current_ : capture();
}

// rowsStored says whether every grid row was already in the tokens when the snapshot was taken, so
// a restore knows whether the next save must store rows again.
UndoStack::State LinkDocument::capture() const {
    UndoStack::State state;
    state.engine = engine_->TakeSnapshot();
    state.rowsStored = engine_->LinkGrid.revision() == rowsRevision_;
    return state;
}

// A change reported at any nesting level sticks until the outermost endStep, which alone records
// one undo step from the before state to a fresh capture. An endStep without a matching begin
// (depth 0) is ignored. Without history, only the modified flag follows.
void LinkDocument::endStep(bool changed) {
    stepChanged_ = stepChanged_ || changed;
    if (stepDepth_ == 0 || --stepDepth_ > 0)
        return;
    if (!keepsHistory_) {
        if (stepChanged_)
            setModified(true);
        return;
    }
    UndoStack::State before = std::move(stepBefore_);
    stepBefore_ = {};
    if (!stepChanged_) {
        // Nothing changed: the state before is still the state now.
        current_ = std::move(before);
        return;
    }
    current_ = capture();
    undo_.push(stepKind_, std::move(before), *current_);
    followHistory();
    if (onUndoChanged)
        onUndoChanged();
}

// Brackets several edits so they undo as one step.
void LinkDocument::beginChange(EditKind kind) {
    beginStep(kind);
}

// Reports no change of its own, so the step is recorded only if an edit inside it changed
// something.
void LinkDocument::endChange() {
    endStep(false);
}

bool LinkDocument::undo() {
    // Refused while a step is open, since restoring then would leave that step's before state
    // stale.
    if (!open_ || stepDepth_ > 0 || !undo_.canUndo())
        return false;
    restoreAndFindChange(undo_.undo());
    return true;
}

bool LinkDocument::redo() {
    if (!open_ || stepDepth_ > 0 || !undo_.canRedo())
        return false;
    restoreAndFindChange(undo_.redo());
    return true;
}

// Copies the grid before restoring, then looks for the first row from 1 on with any differing
// cell, so the caller can show where undo or redo acted. Row 0 is never compared. If no cell
// differs but the counts do, it takes the last row both share: with 5 rows before and 6 after,
// changedRow_ becomes 4.
void LinkDocument::restoreAndFindChange(const UndoStack::State& state) {
    // The rows as they stand now; their texts stay valid while the copy holds them.
    const StringTable before = engine_->LinkGrid;
    restore(state);
    const StringTable& after = engine_->LinkGrid;
    changedRow_ = -1;
    const int rows = std::max(before.rowCount(), after.rowCount());
    const int cols = std::max(before.colCount(), after.colCount());
    for (int r = 1; r < rows && changedRow_ < 0; ++r)
        for (int c = 0; c < cols && changedRow_ < 0; ++c)
            if (before.view(c, r) != after.view(c, r))
                changedRow_ = r;
    if (changedRow_ < 0 && before.rowCount() != after.rowCount())
        changedRow_ = std::min(before.rowCount(), after.rowCount()) - 1;
}

void LinkDocument::restore(const UndoStack::State& state) {
    engine_->RestoreSnapshot(*state.engine);
    // current_ becomes the restored state, so the next step starts from it without a new capture.
    current_ = state;
    // Rows that were due to be stored into the tokens are stored at the next save again.
    rowsRevision_ = state.rowsStored ? engine_->LinkGrid.revision() : 0;
    // followHistory runs before the callbacks, so the handlers already see the modified flag for
    // the restored step.
    followHistory();
    rowsChanged();
    if (onUndoChanged)
        onUndoChanged();
}

// Headings go to columns 0, 1 and 2 in the order address, title, description.
void LinkDocument::setHeadings(const std::string& address, const std::string& title,
                               const std::string& description) {
    engine_->SetHeading(0, address);
    engine_->SetHeading(1, title);
    engine_->SetHeading(2, description);
}

void LinkDocument::rowsChanged() {
    if (onRowsChanged)
        onRowsChanged();
}

// Closing the descriptor lets go of the flock taken in readPage.
void LinkDocument::releaseLock() {
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
}

DocumentResult LinkDocument::fail(DocumentError error, const std::string& path, int systemError) {
    DocumentResult r;
    r.error = error;
    r.path = path;
    r.systemError = systemError;
    return r;
}

// Without a lock, reads the whole file by name and keeps its stamp. With a lock, it opens
// non-blocking, accepts only a regular file, and retries the flock every 5 ms until kLockWait
// passes, then fails as Busy.
DocumentResult LinkDocument::readPage(const std::string& path, bool lock, std::string& bytes) {
    if (!lock) {
        const FileResult r = readWholeFile(path, bytes);
        if (!r.ok())
            return fail(fromFileFailure(r.failure), path, r.systemError);
        stamp_ = r.stamp;
        return {};
    }
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        // Without O_NONBLOCK, opening a FIFO would wait for a writer forever.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return fail(DocumentError::CannotOpen, path, errno);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            // When fstat fails, st stays zeroed, so the error reported is EINVAL rather than
            // EISDIR.
            const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            ::close(fd);
            return fail(DocumentError::NotRegularFile, path, err);
        }
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // EINTR and EWOULDBLOCK go round the loop again; any other flock error ends the open.
            if (errno != EWOULDBLOCK && errno != EINTR) {
                const int err = errno;
                ::close(fd);
                return fail(DocumentError::CannotOpen, path, err);
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ::close(fd);
                return fail(DocumentError::Busy, path, EWOULDBLOCK);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The holder may have replaced the file meanwhile: the lock must be on the file that
        // now stands under the name.
        const FileStamp now = stampOfPath(path);
        const FileStamp locked = stampOfDescriptor(fd);
        // Another process may have replaced the file under the name while this one waited; the
        // loop then opens and locks the new file.
        if (!now.exists || now.device != locked.device || now.inode != locked.inode) {
            ::close(fd);
            continue;
        }
        const FileResult r = readWholeDescriptor(fd, bytes);
        if (!r.ok()) {
            ::close(fd);
            return fail(fromFileFailure(r.failure), path, r.systemError);
        }
        // The previous lock is let go only once the new file is locked and read, and the new
        // descriptor is kept to hold the lock.
        releaseLock();
        lockFd_ = fd;
        stamp_ = r.stamp;
        return {};
    }
}

DocumentResult LinkDocument::openTables(const std::string& path, bool lock) {
    // Closing first means a failed open leaves no page open.
    close();
    std::string bytes;
    try {
        DocumentResult r = readPage(path, lock, bytes);
        if (!r.ok()) {
            forget();
            return r;
        }
    } catch (const std::bad_alloc&) {
        forget();
        return fail(DocumentError::OutOfMemory, path, ENOMEM);
    }
    // takeText's failure path clears stamp_ through forget; the stamp read with the bytes is set
    // back afterwards.
    const FileStamp stamp = stamp_;
    DocumentResult r = takeText(std::move(bytes), path);
    stamp_ = stamp;
    return r;
}

DocumentResult LinkDocument::takeText(std::string bytes, const std::string& path) {
    try {
        // Pages of 0xFFFFFFFF bytes or more are refused as TooLarge before the engine sees them.
        if (bytes.size() >= 0xFFFFFFFFu) {
            forget();
            return fail(DocumentError::TooLarge, path, EFBIG);
        }
        bool found = engine_->Load(std::move(bytes));
        if (!found && engine_->readHandWritten) {
            // The scan of lines closes no table whose opening and closing tags share a line (a
            // table or a whole page on one line); the hand-written reading finds such tables.
            engine_->MarkCandidates();
            found = !engine_->candidates().empty() || engine_->KeepsTableWithoutCandidates();
        }
        // The rows just loaded count as stored, whether or not a table was found.
        rowsRevision_ = engine_->LinkGrid.revision();
        if (!found) {
            // The tables found (none of them closed) stay readable for a listing.
            forget();
            return fail(DocumentError::NoLinkTable, path);
        }
        // The bytes as read and the document revision at read time let writeTo tell an unchanged
        // page from an edited one.
        fileBytes_ = engine_->document.bytes();
        savedRevision_ = engine_->document.revision();
        path_ = path;
        open_ = true;
        return {};
    } catch (const std::bad_alloc&) {
        forget();
        return fail(DocumentError::OutOfMemory, path, ENOMEM);
    }
}

DocumentResult LinkDocument::open(const std::string& path, const OpenOptions& options) {
    // Rows are read from the lines: they are found while the tables are looked for.
    engine_->findLinesAhead = options.rows;
    DocumentResult found = openTables(path, options.lock);
    engine_->findLinesAhead = false;
    return chooseAndRead(std::move(found), options);
}

DocumentResult LinkDocument::openText(std::string bytes, const std::string& name,
                                      const OpenOptions& options) {
    close();
    engine_->findLinesAhead = options.rows;
    DocumentResult r = takeText(std::move(bytes), name);
    engine_->findLinesAhead = false;
    // The text stands for no file.
    fileBytes_.reset();
    stamp_ = {};
    return chooseAndRead(std::move(r), options);
}

// The engine's on-demand and in-place options hold only for the choice and are cleared afterwards,
// even on failure. A named table is opened directly; otherwise the user's choice decides, and
// declining gives Cancelled. Only a successful choice resets history and marks the page
// unmodified.
DocumentResult LinkDocument::chooseAndRead(DocumentResult r, const OpenOptions& options) {
    const std::string path = r.ok() ? path_ : r.path;
    engine_->readCellsOnDemand = options.cellsOnDemand;
    engine_->noteRowTagsInBytes = options.rowsInPlace;
    try {
        if (r.ok()) {
            if (options.table) {
                const int t = *options.table;
                // Tables the hand-written reading adds, and the reading of each table, are known
                // once every table is checked: the table named is read as a choice reads it.
                if (options.rows || t >= engine_->TableGrid.rowCount())
                    engine_->MarkCandidates();
                bool opened = t >= 0 && t < engine_->TableGrid.rowCount() &&
                              engine_->OpenTable(t, options.rows);
                if (opened && !engine_->HandReading() && !engine_->IsLinkTable()) {
                    // No link table by the design's check: it may be a hand-written one.
                    engine_->MarkCandidates();
                    opened = engine_->OpenTable(t, options.rows);
                }
                if (!opened)
                    r = fail(DocumentError::NoSuchTable, path);
            } else if (!engine_->ChooseLinkTable(options.rows)) {
                r = fail(DocumentError::Cancelled, path);
            }
        }
    } catch (const std::bad_alloc&) {
        r = fail(DocumentError::OutOfMemory, path, ENOMEM);
    }
    engine_->readCellsOnDemand = false;
    engine_->noteRowTagsInBytes = false;
    if (!r.ok()) {
        // The found tables stay readable (for a message naming the candidates); no page is open.
        forget();
        return r;
    }
    rowsRead_ = options.rows;
    rowsRevision_ = engine_->LinkGrid.revision();
    resetHistory();
    setModified(false);
    rowsChanged();
    return r;
}

void LinkDocument::checkTables() {
    // Runs the choice with a chooser that always answers 0, so no prompt appears, then puts the
    // caller's handler back.
    auto choose = engine_->onChooseTable;
    engine_->onChooseTable = [](const std::vector<int>&) { return 0; };
    engine_->ChooseLinkTable();
    engine_->onChooseTable = std::move(choose);
    rowsRevision_ = engine_->LinkGrid.revision();
}

void LinkDocument::newPage(const std::string& title, const std::string& heading, bool center,
                           const std::string& path) {
    close();
    std::string bytes;
    // Each template line ends in CRLF; table 0 of that page is opened as the link table.
    for (const std::string& line : NewPageLines(title, heading, center, true))
        bytes += line + "\r\n";
    engine_->Load(std::move(bytes));
    engine_->OpenTable(0);
    path_ = path;
    open_ = true;
    rowsRead_ = true;
    // The page has no file yet; should one stand under its name, the page replaces only that one.
    stamp_ = stampOfPath(path);
    fileBytes_.reset();
    // A saved revision of 0 keeps writeTo from ever reporting this page unchanged before its first
    // write.
    savedRevision_ = 0;
    rowsRevision_ = engine_->LinkGrid.revision();
    resetHistory();
    setModified(false);
    rowsChanged();
}

// Unlike close, leaves the engine's contents in place so the tables found stay readable, and sends
// no rows notification.
void LinkDocument::forget() {
    windowBytes_.reset();
    rowWindow_.reset();
    releaseLock();
    open_ = false;
    path_.clear();
    stamp_ = {};
    fileBytes_.reset();
    savedRevision_ = 0;
    resetHistory();
    setModified(false);
}

void LinkDocument::close() {
    windowBytes_.reset();
    rowWindow_.reset();
    releaseLock();
    // Loading an empty string empties the engine, and the rows notification lets views clear.
    engine_->Load(std::string());
    open_ = false;
    path_.clear();
    stamp_ = {};
    fileBytes_.reset();
    savedRevision_ = 0;
    rowsRevision_ = engine_->LinkGrid.revision();
    resetHistory();
    setModified(false);
    rowsChanged();
}

// Built through saveTo, so pending edits are stored first; empty when nothing is open.
std::string LinkDocument::text() {
    std::string out;
    saveTo([&out](std::string_view piece) { out.append(piece); });
    return out;
}

bool LinkDocument::changedOnDisk() const {
    // A page with no path has no file to compare against.
    if (path_.empty())
        return false;
    return !(stampOfPath(path_) == stamp_);
}

void LinkDocument::storeEdits() {
    // Nothing to do when no row was edited since the last store.
    if (engine_->LinkGrid.revision() == rowsRevision_)
        return;
    engine_->StoreShownRows();
    rowsRevision_ = engine_->LinkGrid.revision();
}

// Stores pending edits and writes the table back into the document before writing. For the same
// path, the bytes read are passed as the current file content when the document has changed since.
// If nothing has changed since the last read or write and the file still carries the expected
// stamp, it returns unchanged without writing.
DocumentResult LinkDocument::writeTo(const std::string& path, AtomicWriteOptions options) {
    if (!open_)
        return fail(DocumentError::NothingOpen, path);
    try {
        engine_->FindTables();
        // Rows untouched since they were read or stored are in the tokens already: a save
        // without an edit stores nothing.
        storeEdits();
        if (engine_->TableIndex >= 0)
            engine_->WriteTable(engine_->TableIndex);
        const std::uint64_t revision = engine_->document.revision();
        const bool samePage = path == path_;
        if (samePage) {
            if (fileBytes_ && revision != savedRevision_)
                options.current = std::string_view(*fileBytes_);
            else if (revision == savedRevision_ && savedRevision_ != 0 && options.expected &&
                     stampOfPath(path) == *options.expected) {
                // Not a byte has changed since the page was read or last written.
                DocumentResult r;
                r.path = path;
                r.unchanged = true;
                return r;
            }
        }
        const DocumentResult r = writeFile(
            path, [this](const ByteSink& sink) { engine_->document.write(sink); }, options);
        if (!r.ok())
            return r;
        // The bytes read no longer match the file once a new write happened, so they are dropped;
        // a write the writer reports as unchanged keeps them.
        if (!r.unchanged)
            fileBytes_.reset();
        savedRevision_ = revision;
        return r;
    } catch (const std::bad_alloc&) {
        return fail(DocumentError::OutOfMemory, path, ENOMEM);
    }
}

DocumentResult LinkDocument::writeFile(const std::string& path,
                                       const std::function<void(const ByteSink&)>& produce,
                                       const AtomicWriteOptions& options) {
    const FileResult w = writeFileAtomically(path, produce, options);
    if (!w.ok())
        return fail(fromFileFailure(w.failure), path, w.systemError);
    // The stamp of the file just written becomes the one later saves and changedOnDisk compare
    // against.
    stamp_ = w.stamp;
    DocumentResult r;
    r.path = path;
    r.unchanged = w.unchanged;
    return r;
}

// Same preparation as writeTo, but the bytes go to the sink with no file involved; nothing happens
// when no page is open.
void LinkDocument::saveTo(const ByteSink& sink) {
    if (!open_)
        return;
    engine_->FindTables();
    storeEdits();
    if (engine_->TableIndex >= 0)
        engine_->WriteTable(engine_->TableIndex);
    engine_->document.write(sink);
}

DocumentResult LinkDocument::save() {
    AtomicWriteOptions options;
    // Passes the stamp last read or written as the expected one and refuses a read-only file; only
    // success marks the history clean.
    options.expected = stamp_;
    options.refuseReadOnly = true;
    DocumentResult r = writeTo(path_, options);
    if (r.ok()) {
        undo_.setClean();
        setModified(false);
    }
    return r;
}

DocumentResult LinkDocument::saveAs(const std::string& path) {
    AtomicWriteOptions options;
    options.refuseReadOnly = true;
    // Only a save over the same file carries the expected stamp.
    if (path == path_)
        options.expected = stamp_;
    DocumentResult r = writeTo(path, options);
    if (!r.ok())
        return r;
    // The lock belongs to the old file, which the document no longer names.
    if (path != path_)
        releaseLock();
    path_ = path;
    undo_.setClean();
    setModified(false);
    return r;
}

DocumentResult LinkDocument::saveNew(const std::string& path) {
    AtomicWriteOptions options;
    // Writes with the exclusive option; on success the document takes the new path and gives up
    // any lock it held.
    options.exclusive = true;
    DocumentResult r = writeTo(path, options);
    if (!r.ok())
        return r;
    releaseLock();
    path_ = path;
    undo_.setClean();
    setModified(false);
    return r;
}

// Writes the page elsewhere without adopting that path: the path, stamp, saved revision and clean
// point are left as they were, so the page stays modified.
DocumentResult LinkDocument::writeCopy(const std::string& path) {
    if (!open_)
        return fail(DocumentError::NothingOpen, path);
    AtomicWriteOptions options;
    // The copy is written anew whenever it is shown: waiting for the disk buys nothing.
    options.durable = false;
    struct stat st {};
    // The copy gets the permission bits of the open file when that file can be stat'ed.
    if (!path_.empty() && ::stat(path_.c_str(), &st) == 0)
        options.mode = static_cast<unsigned>(st.st_mode & 0777);
    try {
        engine_->FindTables();
        storeEdits();
        if (engine_->TableIndex >= 0)
            engine_->WriteTable(engine_->TableIndex);
        const FileResult w = writeFileAtomically(
            path, [this](const ByteSink& sink) { engine_->document.write(sink); }, options);
        if (!w.ok())
            return fail(fromFileFailure(w.failure), path, w.systemError);
    } catch (const std::bad_alloc&) {
        return fail(DocumentError::OutOfMemory, path, ENOMEM);
    }
    DocumentResult r;
    r.path = path;
    return r;
}

int LinkDocument::insertRow(int r) {
    if (!editable())
        return -1;
    beginStep(EditKind::Insert);
    // Pending cell edits are stored before the insert, and the grid after the insert counts as
    // stored.
    storeEdits();
    const int k = engine_->Insert2(r);
    rowsRevision_ = engine_->LinkGrid.revision();
    // A failed insert records no undo step and sends no rows notification.
    endStep(k >= 0);
    if (k < 0)
        return -1;
    rowsChanged();
    return k;
}

bool LinkDocument::refuse(std::string message) {
    // Keeps the message for the caller and passes it to onMessage; returns false so callers can
    // return it directly.
    refusal_ = std::move(message);
    if (onMessage)
        onMessage(refusal_);
    return false;
}

bool LinkDocument::deleteRow(int r) {
    refusal_.clear();
    // Only rows 1 to rowCount() can be deleted.
    if (!editable() || r < 1 || r > rowCount())
        return false;
    // The engine's refusal is checked before a step opens, so a refused delete leaves the history
    // untouched.
    if (std::string why = engine_->DeleteRefusalMessage(r); !why.empty())
        return refuse(std::move(why));
    beginStep(EditKind::Delete);
    storeEdits();
    const bool done = engine_->Delete2(r);
    rowsRevision_ = engine_->LinkGrid.revision();
    endStep(done);
    if (!done)
        return false;
    rowsChanged();
    return true;
}

int LinkDocument::moveRow(int r, int delta) {
    // Moves by exactly one place, and both ends must lie in 1 to rowCount(): row 1 with delta -1
    // gives 0 and is refused.
    if (!editable() || (delta != -1 && delta != 1) || r < 1 || r > rowCount() || r + delta < 1 ||
        r + delta > rowCount())
        return -1;
    beginStep(delta < 0 ? EditKind::MoveUp : EditKind::MoveDown);
    storeEdits();
    const int k = engine_->MoveRow(r, delta);
    rowsRevision_ = engine_->LinkGrid.revision();
    endStep(k >= 0);
    if (k < 0)
        return -1;
    rowsChanged();
    return k;
}

int LinkDocument::appendRow(const std::string& address, const std::string& title,
                            const std::string& description) {
    return appendRows({{address, title, description}});
}

// All the rows form one undo step; an empty list is refused with -1.
int LinkDocument::appendRows(const std::vector<std::array<std::string, 3>>& rows) {
    if (!editable() || rows.empty())
        return -1;
    beginStep(EditKind::Append);
    const int k = appendRowsUnrecorded(rows);
    endStep(k >= 0);
    if (k >= 0)
        rowsChanged();
    return k;
}

// Records no step of its own; callers bracket it with beginStep and endStep.
int LinkDocument::appendRowsUnrecorded(const std::vector<std::array<std::string, 3>>& rows) {
    storeEdits();
    // The rows' cells are not in the tokens yet: rowsRevision_ stays at the grid before them,
    // so the next store or save stores them.
    return engine_->AppendRows(rows);
}

bool LinkDocument::setCell(int col, int r, const std::string& text) {
    refusal_.clear();
    if (!editable() || col < 0 || col > 2 || r < 1)
        return false;
    const StringTable& grid = engine_->LinkGrid;
    // The grid's last row is the trailing row; typing into it appends a link row instead of
    // editing one, and empty text there changes nothing.
    if (r == grid.rowCount() - 1) {
        // Text in the trailing row makes it a link row, stored like an appended one.
        if (text.empty())
            return false;
        std::array<std::string, 3> cells;
        cells[static_cast<std::size_t>(col)] = text;
        beginStep(EditKind::TrailingRow);
        const int k = appendRowsUnrecorded({cells});
        endStep(k >= 0);
        if (k < 0)
            return false;
        rowsChanged();
        return true;
    }
    if (r > rowCount())
        return false;
    // The row's cells are read first, so comparing with the typed text sees what is really there.
    engine_->ReadRowCells(r);
    if (grid.view(col, r) == text)
        return false;
    std::array<std::optional<std::string>, 3> cells;
    cells[static_cast<std::size_t>(col)] = text;
    std::array<std::string, 3> shown;
    // The engine may refuse the edit, or fill shown with the form the cell will really take.
    if (std::string why = engine_->EditRefusalMessage(r, cells, shown); !why.empty())
        return refuse(std::move(why));
    const std::string& cell = shown[static_cast<std::size_t>(col)];
    // A typed text that comes out as the cell already stands records no step.
    if (grid.view(col, r) == cell)
        return false;
    beginStep(EditKind::CellEdit);
    engine_->TypeLinkCell(col, r, cell);
    endStep(true);
    rowsChanged();
    return true;
}

// Unlike setCell, it never compares with the current cells, so each accepted call records an undo
// step.
bool LinkDocument::setRow(int r, const std::string& address, const std::string& title,
                          const std::string& description) {
    refusal_.clear();
    if (!editable() || r < 1 || r > rowCount())
        return false;
    // Cells are read before the engine checks the edit against them.
    engine_->ReadRowCells(r);
    std::array<std::string, 3> shown;
    if (std::string why = engine_->EditRefusalMessage(r, {address, title, description}, shown);
        !why.empty())
        return refuse(std::move(why));
    beginStep(EditKind::CellEdit);
    engine_->SetLinkRow(r, shown[0], shown[1], shown[2]);
    endStep(true);
    rowsChanged();
    return true;
}

} // namespace rowquill
