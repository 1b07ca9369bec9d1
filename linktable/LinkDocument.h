#pragma once

#include "linktable/LinkTableEngine.h"
#include "linktable/RowWindow.h"
#include "linktable/UndoStack.h"
#include "platform/text/AtomicWrite.h"
#include "platform/text/CodePage.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rowquill {

// What went wrong in a document operation.
enum class DocumentError {
    None,
    CannotOpen,     // the file cannot be opened (systemError tells why)
    NotRegularFile, // a folder, FIFO, device or socket
    CannotRead,
    TooLarge,      // the page is too large to hold
    OutOfMemory,   // memory ran out while reading or changing the page
    NoLinkTable,   // the page has no closed table
    Cancelled,     // the choice of the link table was cancelled
    NoSuchTable,   // the table asked for is not there, or is not closed
    NothingOpen,   // no page is open
    ReadOnly,      // the file's permission bits forbid writing it
    ChangedOnDisk, // the file was changed or replaced since it was read: nothing was written
    Exists,        // a new page's file exists already
    CannotWrite,
    Busy // the file is locked by another process that does not let go
};

// The outcome of a document operation: the error kind, the path it concerns and the system's
// reason (an errno value, 0 when there is none), for the caller to build its own message.
struct DocumentResult {
    DocumentError error = DocumentError::None;
    std::string path;
    int systemError = 0;
    // A save wrote nothing because the file already held exactly those bytes.
    bool unchanged = false;
    bool ok() const { return error == DocumentError::None; }
    // The system's text for systemError (empty when none).
    std::string reason() const;
};

// The open link page as one object: the engine with the page's text and tables, the page's path
// and code page, the stamp of its file as last read or written, the modified flag and the undo
// history. Every change of the rows enters here, whoever makes it (the window's grid, the CLI, a
// capture, a drop), as one undoable step. Its operations keep the engine's steps in their
// required order (FindTables before a save, typed cells stored into the tokens before rows move,
// rows reread after) and tell their viewers what changed through the callbacks. Needs no window:
// the table choice goes to a callback.
class LinkDocument {
public:
    LinkDocument();
    ~LinkDocument();
    LinkDocument(const LinkDocument&) = delete;
    LinkDocument& operator=(const LinkDocument&) = delete;

    // --- callbacks ---
    // The shown rows changed (read, inserted, deleted, appended, or cells set).
    std::function<void()> onRowsChanged;
    // The modified flag changed; the argument is its new value.
    std::function<void(bool)> onModifiedChanged;
    // What undo and redo can do changed (a step added, undone, redone or the history emptied).
    std::function<void()> onUndoChanged;
    // Given the candidate table indexes, returns the chosen position in that list or -1 to cancel.
    // Without it the first candidate is taken.
    std::function<int(const std::vector<int>& candidateTableIndexes)> onChooseTable;
    // The engine's own messages (parse error, "<TR>" not found).
    std::function<void(const std::string& textUtf8)> onMessage;
    // The question whether to add below the selected row; without it the answer is No.
    std::function<bool(const std::string& textUtf8)> onQuestion;

    // --- state ---
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }
    Encoding encoding() const { return engine_->encoding; }
    // The stamp of the file as last read or written (exists false for a page without a file).
    const FileStamp& stamp() const { return stamp_; }
    bool modified() const { return modified_; }
    void setModified(bool modified);
    int tableIndex() const { return engine_->TableIndex; }
    // Number of link rows shown before the trailing row.
    int rowCount() const { return engine_->shownRowCount(); }
    // The addresses link row `row` holds besides its link (a hand-written row may hold several),
    // in the page's code page.
    std::vector<std::string> otherLinks(int row) const { return engine_->OtherLinks(row); }
    // The rows as the grid shows them: row 0 headings, rows 1.. link rows, then the trailing row.
    // Views read them and change them only through the operations below.
    const StringTable& rows() const { return engine_->LinkGrid; }
    // The views' headings (row 0 of rows()), in the page's code page; not part of the page.
    void setHeadings(const std::string& address, const std::string& title,
                     const std::string& description);
    // The found tables (for a table choice or a listing) and the link-table candidates.
    const StringTable& tables() const { return engine_->TableGrid; }
    const std::vector<int>& candidates() const { return engine_->candidates(); }
    const std::string& markLink() const { return engine_->markLink(); }
    // The page's bytes as a save would write them now (the shown rows stored into the text).
    std::string text();
    const LinkTableEngine& engine() const { return *engine_; }

    // --- whole operations ---
    // Opening options: a forced table (instead of the check and the choice), a lock held on the
    // file until the document is closed or saved elsewhere (so other locking processes wait).
    // Without `rows` the link table is chosen and split but its rows are not read: the page can
    // only be saved as it stands (rows() shows none, and no row can be changed).
    // With `cellsOnDemand` every row is found but a row's cells are read only when an operation
    // needs them (rows() shows the others empty): for one command that changes a few rows of a
    // large table. With `rowsInPlace` (and without `rows`) the check of the tables notes where
    // their rows begin, for rowsInPlace() and setRowInPlace().
    struct OpenOptions {
        std::optional<int> table;
        bool lock = false;
        bool rows = true;
        bool cellsOnDemand = false;
        bool rowsInPlace = false;
    };
    // Reads the page, finds its tables, chooses the link table (through onChooseTable when two or
    // more qualify), splits it and reads its rows. On failure no page is open.
    DocumentResult open(const std::string& path, const OpenOptions& options);
    DocumentResult open(const std::string& path) { return open(path, OpenOptions{}); }
    // As open, from the page's bytes in memory; `name` names it (no file is read or locked).
    DocumentResult openText(std::string bytes, const std::string& name, const OpenOptions& options);
    // Only reads the page and finds its tables (for a listing of tables); no rows are read.
    DocumentResult openTables(const std::string& path, bool lock = false);
    // Every table checked and marked, without choosing: candidates() then lists them.
    void checkTables();
    // A new page from the template under `path` (not yet written): its link table is read and
    // the page counts as unmodified.
    void newPage(const std::string& title, const std::string& heading, bool center,
                 const std::string& path);
    // Writes the page over its file. Refused when the file is no longer the one read (changed or
    // replaced), when its permission bits forbid writing, or when it is not a regular file;
    // nothing is written then. A file that was removed is written anew. Bytes equal to the
    // file's write nothing.
    DocumentResult save();
    // Writes the page to `path`, replacing what is there, and makes it the page's path.
    DocumentResult saveAs(const std::string& path);
    // Writes the page to `path` only when no file of that name exists (never replacing one).
    DocumentResult saveNew(const std::string& path);
    // Writes the page's current bytes to `path` with the page's permission bits (never more),
    // without changing the document's path, stamp or modified flag: the preview copy.
    DocumentResult writeCopy(const std::string& path);
    // The page's bytes as a save would write them, into `sink`; the file is not touched.
    void saveTo(const ByteSink& sink);
    // Empties the document: no page is open.
    void close();

    // True when the file at path() is no longer the one last read or written (changed, replaced
    // or removed).
    bool changedOnDisk() const;

    // Inserts a blank row before grid row r (at the trailing row onQuestion decides whether it
    // goes below). Returns the new row's grid row, or -1 when nothing was done.
    int insertRow(int r);
    // Deletes link row r; false (nothing done) for the trailing row or a row out of range, and
    // for a hand-written row that holds more than its cells show (refused, see refusal()).
    bool deleteRow(int r);
    // Appends a link row after the last one; returns its grid row.
    int appendRow(const std::string& address, const std::string& title,
                  const std::string& description);
    // Appends link rows after the last one, each with its cells (address, title, description),
    // as one step; the work grows with the table plus the rows. Returns the grid row of the
    // first, or -1 when nothing was done (no rows, or no page whose rows can change).
    int appendRows(const std::vector<std::array<std::string, 3>>& rows);
    // Sets one cell (column 0 address, 1 title, 2 description) of grid row r as the user's edit:
    // the row is written anew only while it differs from the page, and text set into the
    // trailing row makes it a link row with a new trailing row below. False (nothing done) when
    // the text is the cell's, or r is neither a link row nor the trailing row, and when the
    // edit cannot be written into a hand-written row's markup so that it reads back (refused,
    // see refusal()). A hand-written row's cell takes the text as the page will show it (blanks
    // collapsed).
    bool setCell(int col, int r, const std::string& text);
    // Moves link row r one place up (`delta` -1) or down (+1), keeping its bytes. Returns its
    // new grid row, or -1 when it cannot move.
    int moveRow(int r, int delta);
    // Sets the three cells of link row r; false (nothing done) when refused as setCell refuses.
    bool setRow(int r, const std::string& address, const std::string& title,
                const std::string& description);
    // Why the last setCell, setRow or deleteRow was refused (UTF-8), also told through
    // onMessage; empty when it was not.
    const std::string& refusal() const { return refusal_; }

    // --- one row of a large table set in place ---
    // Pages smaller than this are never set in place: their rows are read as soon.
    std::size_t inPlaceFromBytes = std::size_t{1} << 20;
    // For a page opened without its rows and with `rowsInPlace`, whose link table, read as
    // designed, is large and in a plain layout (see RowWindow): the number of shown rows, found
    // without splitting the table. -1 when the rows must be read as usual (the page is then opened
    // with its rows).
    int rowsInPlace();
    // Sets the cells given (address, title, description) of row r, 1 to rowsInPlace(), as
    // setCell does, and saves the page as save() does, through a small page cut out of the
    // table: the page's other bytes are written as read. The document is closed once the row is
    // written (the text in memory no longer stands for the file). nullopt (nothing changed or
    // written) when the row cannot be set so.
    std::optional<DocumentResult>
    setRowInPlace(int r, const std::array<std::optional<std::string>, 3>& cells);

    // --- undo ---
    // The changes until the matching endChange make one undo step of `kind` (a capture filling
    // a row, a replace in many rows). Pairs nest; the outermost pair makes the step. Without a
    // pair each operation above is a step of its own.
    void beginChange(EditKind kind);
    void endChange();
    bool canUndo() const { return undo_.canUndo(); }
    bool canRedo() const { return undo_.canRedo(); }
    // The kind of the step undo (redo) would take back (repeat); only when canUndo (canRedo).
    EditKind undoKind() const { return undo_.undoKind(); }
    EditKind redoKind() const { return undo_.redoKind(); }
    // Puts the rows back as they were before the last step (as after the next one): every byte
    // of each row as it stood then. Back at the state last read or saved, the page counts as
    // unmodified. False when there is nothing to undo (redo).
    bool undo();
    bool redo();
    // The first row of rows() that the last undo or redo changed (-1 when none did), for the
    // views to show where the change was.
    int changedRow() const { return changedRow_; }
    const UndoStack& undoStack() const { return undo_; }
    // How much memory the history may hold before its oldest steps go.
    void setUndoByteLimit(std::size_t bytes) { undo_.setByteLimit(bytes); }
    // Off, changes make no undo steps and take no snapshots of the page (a document that makes
    // one change and saves it, as a command line does): undo and redo then do nothing, and the
    // page counts as modified from its first change until it is saved or read. On by default.
    void setKeepsHistory(bool keep);
    bool keepsHistory() const { return keepsHistory_; }

private:
    DocumentResult fail(DocumentError error, const std::string& path, int systemError = 0);
    // Takes the page's bytes and finds its tables; the page is open when it has a closed one.
    DocumentResult takeText(std::string bytes, const std::string& path);
    // Chooses (or takes the forced) link table and reads its rows, after takeText.
    DocumentResult chooseAndRead(DocumentResult found, const OpenOptions& options);
    DocumentResult readPage(const std::string& path, bool lock, std::string& bytes);
    DocumentResult writeTo(const std::string& path, AtomicWriteOptions options);
    // Writes `produce`'s bytes over `path` through an atomic write; on success the stamp is the
    // new file's.
    DocumentResult writeFile(const std::string& path,
                             const std::function<void(const ByteSink&)>& produce,
                             const AtomicWriteOptions& options);
    // Stores typed cells into the tokens when the grid changed since the rows were last read.
    void storeEdits();
    void rowsChanged();
    void releaseLock();
    void wireEngine();
    // Around each operation that may change the rows: the state before is kept, and when the
    // operation changed something (`changed`) the step goes on the history.
    void beginStep(EditKind kind);
    void endStep(bool changed);
    // The history starts afresh (a page read, made or closed).
    void resetHistory();
    // The modified flag follows the history: clean exactly at the state last read or saved.
    void followHistory();
    // The engine's state now, for the history.
    UndoStack::State capture() const;
    // Puts back a state of the history: the rows are shown anew, modified follows.
    void restore(const UndoStack::State& state);
    int appendRowsUnrecorded(const std::vector<std::array<std::string, 3>>& rows);
    // No page is open any more; the engine's tables stay as they are.
    void forget();
    // What rowsInPlace() found for the page's bytes `windowBytes_`: the link table's rows, the
    // page's usual line ending and the shown row count (-1: none to set in place).
    std::shared_ptr<const std::string> windowBytes_;
    std::unique_ptr<RowWindow> rowWindow_;
    LineEnding windowEnding_ = LineEnding::CRLF;
    int windowRows_ = -1;

    std::unique_ptr<LinkTableEngine> engine_;
    bool open_ = false;
    std::string path_;
    FileStamp stamp_;
    bool modified_ = false;
    // The bytes of the file as last read or written, for the unchanged-save check.
    std::shared_ptr<const std::string> fileBytes_;
    // The document's revision when it was last read or written (0: unknown).
    std::uint64_t savedRevision_ = 0;
    // The rows' revision when they were last read or stored into the tokens.
    std::uint64_t rowsRevision_ = 0;
    int lockFd_ = -1;
    UndoStack undo_;
    // The engine's state now, when known to be current (after a step, an undo or a redo).
    std::optional<UndoStack::State> current_;
    // The step being made: its kind, its state before, how deep the begin/end pairs are and
    // whether anything changed inside them.
    EditKind stepKind_ = EditKind::CellEdit;
    UndoStack::State stepBefore_;
    int stepDepth_ = 0;
    int changedRow_ = -1;
    // Puts back a state of the history and finds the first row it changed.
    void restoreAndFindChange(const UndoStack::State& state);
    bool stepChanged_ = false;
    bool keepsHistory_ = true;
    std::string refusal_;
    // Notes and tells a refusal; returns false.
    bool refuse(std::string message);
    // The open page's rows were read (see OpenOptions::rows); without them nothing is changed.
    bool rowsRead_ = true;
    bool editable() const { return open_ && rowsRead_; }
};

} // namespace rowquill
