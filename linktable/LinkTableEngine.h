#pragma once

#include "linktable/DocumentText.h"
#include "linktable/TableBytesScan.h"
#include "linktable/TokenTable.h"
#include "platform/text/AtomicWrite.h"
#include "platform/text/CodePage.h"
#include "platform/text/StringTable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rowquill {

struct SplitFindings;

namespace hand {
class HandTable;
struct FoundTable;
struct ScannedPage;
} // namespace hand

// Position (1-based) of the first `sub` in `s` that begins at or after `from`; 0 when none.
int PosFrom(std::string_view sub, std::string_view s, int from);
// The tail of `s` from position `from` (1-based) to its end.
std::string CopyFrom(std::string_view s, int from);

// The link-table engine: finds the tables of the document text, splits the link table into
// tokens, reads its link rows into LinkGrid and writes the edited rows back into the same lines,
// leaving every other byte of the page as it was read. Needs no window: questions, messages and
// the table choice go to callbacks.
class LinkTableEngine {
public:
    // Columns of TableGrid.
    enum TableColumn { Mark = 0, StartLine, StartCol, EndLine, EndCol, FirstCell, SecondCell };
    // Columns of TagGrid.
    enum TagColumn { TagText = 0, TagLine = 1, TagCol = 2 };
    // Columns of TrGrid.
    enum TrColumn { FirstToken = 0, LastToken = 1 };

    // Messages the engine shows (UTF-8).
    static constexpr const char* kParseErrorMessage =
        "HTML解析ミスです。最初の行に \"<\"がないんですが、なぜ？";
    static constexpr const char* kNoTrMessage = "<TR>が見つかりません。";
    static constexpr const char* kAddBelowQuestion = "選択行より下に追加しますか？";
    static constexpr const char* kCannotDeleteMessage = "この行の削除はできません。";
    // Why an edit of a hand-written row is refused (nothing is written then).
    static constexpr const char* kEditAcrossMarkupMessage =
        "変更した部分がページのタグの区切りにかかるため、この変更は書き込めません。"
        "タグの前と後ろの文字は別々に変更してください。";
    static constexpr const char* kTitleAcrossCellsMessage =
        "タイトルが複数のセルにまたがっているため、この行にアドレスを付けられません。";
    static constexpr const char* kDescriptionWithoutTitleMessage =
        "アドレスもタイトルもない行の説明は、タイトルとして読まれるため書き込めません。"
        "先にタイトルを入力してください。";
    static constexpr const char* kEditNotReadBackMessage =
        "この変更は、ページに書き込むと同じ内容として読み戻せないため、書き込めません。";
    // A hand-written row that holds more than its cells show is not deleted; the lines that
    // follow name what it holds.
    static constexpr const char* kDeleteHiddenMessage =
        "この行には表に表示されていない次のものがあるため、削除できません。";
    static constexpr const char* kHiddenTablesLabel = "入れ子の表: ";
    static constexpr const char* kHiddenLinksLabel = "リンク: ";
    static constexpr const char* kHiddenTextsLabel = "文字: ";
    static constexpr const char* kHiddenMoreLabel = " ほか";
    static constexpr const char* kHiddenCountSuffix = "件";
    // Marks of TableGrid column Mark, in the page's code page (see markFound/markLink).
    static constexpr const char* kMarkFoundUtf8 = "×";
    static constexpr const char* kMarkLinkUtf8 = "○";

    LinkTableEngine();
    ~LinkTableEngine();
    // The views below refer to this very object.
    LinkTableEngine(const LinkTableEngine&) = delete;
    LinkTableEngine& operator=(const LinkTableEngine&) = delete;

    // The engine's state, read-only outside it: it changes only through the operations below, so
    // that the engine's records of its last scan, split and read stay true.
    const DocumentText& document = document_;
    const StringTable& TableGrid = tableGrid_;
    const TokenTable& TagGrid = tagGrid_;
    const StringTable& TrGrid = trGrid_;
    // Row 0 holds the headings; the engine writes rows from 1 only.
    const StringTable& LinkGrid = linkGrid_;
    const int& TableIndex = tableIndex_;
    const Encoding& encoding = encoding_;

    // The headings the views show in the link grid's row 0 (never read from or written to the
    // page).
    void SetHeading(int col, std::string_view text);

    // A copy of everything an edit of the rows changes (text, tokens, rows and what was read):
    // what undo gives back. It holds views into the page's bytes, which it keeps alive.
    struct Snapshot;
    std::shared_ptr<const Snapshot> TakeSnapshot() const;
    // Puts the engine back as it stood when `snapshot` was taken, the headings aside. The link
    // grid's observers are told.
    void RestoreSnapshot(const Snapshot& snapshot);
    // Roughly the memory a snapshot holds beyond the page's bytes it shares.
    static std::size_t SnapshotBytes(const Snapshot& snapshot);

    // The engine's two messages (parse error, "<TR>" not found).
    std::function<void(const std::string& textUtf8)> onMessage;
    // Given the candidate table indexes, returns the chosen position in that list, or -1 to
    // cancel. Without it the first candidate is taken.
    std::function<int(const std::vector<int>& candidateTableIndexes)> onChooseTable;
    // Yes/No question; without it the answer is No.
    std::function<bool(const std::string& textUtf8)> onQuestion;

    // When set, a page whose tables all fail the link-table check is looked at with the
    // hand-written reading (see MarkCandidates). Off, the engine reads only as designed.
    bool readHandWritten = false;
    // When set, reading the rows (ChooseLinkTable, OpenTable) finds every row, its tokens and
    // the row count, but reads no row's cells: a row's cells are read when an operation needs
    // them (ReadRowCells), and LinkGrid shows them empty until then; rows inserted or deleted
    // meanwhile are read again the same way. For a document that changes a few rows of a large
    // table, so that the rest of the grid is never filled. The hand-written reading reads every
    // row as ever.
    bool readCellsOnDemand = false;

    // When set, the checks of the tables in the page's bytes note where each table's "<TR>" tags
    // begin (see RowTagsInBytesOf): for a document that sets rows in place.
    bool noteRowTagsInBytes = false;

    // When set, Load finds the lines of a large page on a second thread while it looks for the
    // tables in the page's bytes: for a document that reads rows, which need the lines.
    bool findLinesAhead = false;

    // The marks in the page's code page.
    const std::string& markFound() const { return markFound_; }
    const std::string& markLink() const { return markLink_; }

    // Takes a page's bytes: document, encoding, ClearGrids, TableIndex -1, FindTables. Returns
    // FindTables' result (false also for a file too large to hold).
    bool Load(std::string bytes);
    // Empties the link grid (rows from 1), TagGrid and TrGrid; row counts 2.
    void ClearGrids();
    // No page: the link grid's rows emptied (row count 2), the document text emptied, TableIndex
    // -1. TableGrid stays.
    void CloseDocument();

    bool FindTables();
    bool SplitTable(int t);
    bool IsLinkTable() const;
    void ReadFirstRow(int t);
    // Checks every table and marks the candidates (candidates() lists them); when no table passes
    // the link-table check, the tables of the page are looked at with the hand-written reading
    // and those that hold mostly link rows are marked (and added to TableGrid when the scan of
    // lines did not find them, as a table nested in another). Reads no rows.
    void MarkCandidates();
    // Checks every table, lets onChooseTable choose among two or more candidates, splits the
    // chosen table and reads its rows (unless `readRows` is false: the grid then shows none, and
    // a save writes the page as it stands). False when the choice was cancelled (nothing read
    // then).
    bool ChooseLinkTable(bool readRows = true);
    // Table indexes that passed the check in the last ChooseLinkTable (marked in TableGrid).
    const std::vector<int>& candidates() const { return candidates_; }
    void ReadLinkRows();
    // Reads the cells of link row k into LinkGrid when the last read of the rows left them
    // unread (see readCellsOnDemand); they read as a read of every row reads them.
    void ReadRowCells(int k);
    // True when no row's cells wait to be read.
    bool AllRowCellsRead() const { return read_.unreadRows == 0; }
    // Takes table t as the link table whatever the check says: ClearGrids, split, read its rows
    // (not when `readRows` is false, as for ChooseLinkTable). False (TableIndex set, nothing
    // read) when the table cannot be split. A table the last MarkCandidates marked by the
    // hand-written reading is read with that reading.
    bool OpenTable(int t, bool readRows = true);

    // The last MarkCandidates kept a table to read although none qualifies: the page's first
    // table, for the hand-written reading (see keepFirstTableForHandReading), also where the
    // scan of lines found no table closed.
    bool KeepsTableWithoutCandidates() const {
        return candidates_.empty() && !handCandidates_.empty();
    }
    // The design's reading of the table whose tokens TagGrid holds shows every row that holds a
    // link, each with the address of a link of its first cell: otherwise the hand-written
    // reading reads the table.
    bool DesignShowsEveryLinkRow() const;
    // The reading that made table t a candidate in the last check: "design", "hand" or empty;
    // "hand" also for the first table when no table qualifies and the hand-written reading
    // reads it.
    std::string_view ReadingOf(int t) const;
    // How many rows candidate t holds, as the last check counted them: its rows with a link for
    // the hand-written reading, its "<TR>" rows for the design's; -1 when t is no candidate.
    int CandidateRowCount(int t) const;
    // The open link table is read with the hand-written reading: rows are found by their "<TR"
    // and cells, the link is the row's first anchor, and edits change only the edited text.
    bool HandReading() const { return hand_ != nullptr; }
    // The addresses link row `row` (from 1) holds besides its link, as the page writes them: a
    // hand-written row may hold several. Empty for other readings and rows beyond the table.
    std::vector<std::string> OtherLinks(int row) const;

    // Writes cell `col` of link row `row` (from 1): the row takes the writer's layout at the next
    // save, even when the text is the one read.
    void SetLinkCell(int col, int row, std::string_view text);
    // The user's typed edit of cell `col` of link row `row` (from 1): the row is written anew
    // only while its cells differ from what was read, so a cell typed back to its text leaves
    // the row as the page has it. Only rows typed into are compared at a save.
    void TypeLinkCell(int col, int row, std::string_view text);
    // Writes the three cells of link row k as SetLinkCell does. When k is the grid's last row
    // (the trailing row, as after Insert2 at the end), the grid grows by one so that the row is
    // shown and stored and a new trailing row follows it.
    void SetLinkRow(int k, std::string_view address, std::string_view title,
                    std::string_view description);
    // When the grid's last row holds an address or a title, an empty row follows it as the new
    // trailing row.
    void EndWithTrailingRow();
    // Makes room for ten tokens at token position `at` and stores link row k there (a row
    // appended at the end, as a capture of a browser's page does). Call ReadLinkRows after.
    void InsertStoredRow(int at, int k);

    // Writes the ten tokens of link row k (or the blank template) over TagGrid rows
    // start .. start+9. Never inserts rows.
    void StoreRow(int start, int k, bool blank);
    // Stores every shown row before the trailing row: each row's tokens from FirstToken through
    // LastToken are replaced by its ten tokens (never the next row's or the table's end), in one
    // pass. TrGrid is brought up to date; LinkGrid is not touched.
    void StoreShownRows();
    // Replaces the lines of table t by the lines rebuilt from TagGrid. Does nothing unless TagGrid
    // holds table t's tokens; the lines replaced are those the tokens were split from or last
    // written to, which a "</TABLE>" typed into a cell cannot mislead.
    void WriteTable(int t);
    // StoreShownRows, WriteTable(TableIndex), then the document goes to `path` through an atomic
    // write. FindTables must have run since the last change of the document text. On a write
    // failure returns false with `error`; the text in memory then holds the rewritten table.
    bool SaveDocument(const std::string& path, std::string& error);
    // As SaveDocument, into `sink`.
    void SaveDocumentTo(const ByteSink& sink);

    // Token index where a row inserted before grid row r goes (the rule of Insert2).
    int InsertPosition(int r) const;
    // Inserts a blank row before grid row r (tokens, then the grid, then a reread). At the
    // trailing row onQuestion is asked whether to add below. Returns the grid row of the new row,
    // or -1 (nothing done) for row 0 or a row past the trailing row.
    int Insert2(int r);
    // Appends link rows, each with its cells (address, title, description), after the last
    // shown row, before the trailing row: the rows' tokens go in at once, then the grid rows,
    // then one reread, so the work grows with the table plus the rows, not their product. Typed
    // cells must be stored first. The rows' tokens are blank until the rows are stored, as
    // after Insert2. Returns the grid row of the first, or -1 (nothing done) for no rows.
    int AppendRows(const std::vector<std::array<std::string, 3>>& rows);
    // Whether link row `row` (from 1) can take the texts given (nullopt: the cell keeps its
    // text) together with the texts typed into its other cells: empty when it can, else the
    // message (UTF-8) that says why not. `shown` gets each cell's text as the row shows it once
    // set (a hand-written row collapses the blanks of a title or a description).
    std::string EditRefusalMessage(int row, const std::array<std::optional<std::string>, 3>& cells,
                                   std::array<std::string, 3>& shown) const;
    // Whether link row r can be deleted without losing what its cells do not show (a nested
    // table, other links, other text of a hand-written row): empty when it can, else the message
    // (UTF-8) naming what the row holds.
    std::string DeleteRefusalMessage(int r) const;
    // Deletes grid row r's tokens and grid row, then rereads. False (and nothing done) for the
    // trailing row or a row out of range: the caller beeps and shows kCannotDeleteMessage.
    bool Delete2(int r);

    // Moves link row r one place up (`delta` -1) or down (+1): it trades places with its
    // neighbour, both with their own tokens, so each keeps its bytes (only where a row shares a
    // line with another is that line split). Typed cells must be stored first. Returns the row's
    // new grid row, or -1 (nothing done) past the first or last link row, or when either row's
    // tokens cannot be found. Rereads the rows.
    int MoveRow(int r, int delta);

    // Where table t stands in the page's bytes, while the text is as loaded and the table as
    // found there; null otherwise.
    const TableInBytes* TableInBytesOf(int t) const { return tableInBytes(t); }
    // Where the "<TR>" tags of table t begin, in bytes from its first line, when the last check
    // of the tables (MarkCandidates or ChooseLinkTable without rows, with noteRowTagsInBytes)
    // noted them in the page's bytes and t passed; null otherwise.
    const std::vector<std::size_t>* RowTagsInBytesOf(int t) const;
    // Rebuilt lines end with `e` (LineEnding::None: CR LF) rather than with the most common
    // ending of this text: for a text cut out of a larger page.
    void UseUsualEnding(LineEnding e) { document_.setUsualEnding(e); }

    // Number of rows shown before the trailing row.
    int shownRowCount() const {
        return linkGrid_.rowCount() - 2 > 0 ? linkGrid_.rowCount() - 2 : 0;
    }

private:
    // Tests set up stale and hand-made states through it (defined with the tests only).
    friend class LinkTableEngineTestAccess;

    static constexpr std::uint32_t kUnknownLength = (1u << 30) - 1;

    DocumentText document_;
    StringTable tableGrid_{7, 0};
    TokenTable tagGrid_;
    StringTable trGrid_{2, 2};
    StringTable linkGrid_{3, 2};
    int tableIndex_ = -1;
    Encoding encoding_ = Encoding::ShiftJis;

    void message(const char* textUtf8) const;
    // The thread that finds the lines ahead (see findLinesAhead), and the wait for it before the
    // document is replaced, copied or emptied. Any other use of the lines waits for it by itself.
    mutable std::thread linesAhead_;
    void waitForLines() const;
    void forgetTokens();
    // The line where the token ends (its Line, or later for a tag over several lines), and
    // whether it ended that line in the file; `e` is then that line's ending.
    bool tokenEndsSourceLine(std::string_view text, bool multiLine, long long line, long long col,
                             long long& endLine, LineEnding& e) const;
    // TagGrid rows first..last of link row k that storing or deleting it replaces: FirstToken
    // through LastToken, never the table's closing tag. {-1, -1} when TrGrid holds no usable
    // range.
    std::pair<int, int> rowTokenRange(int k) const;
    // As above, given the tokens holding the table's own opening and closing tags (ownTagTokens)
    // and the table's last closing tag (closingTagToken).
    std::pair<int, int> rowTokenRange(int k, int ownOpen, int ownClose, int close) const;
    // The first anchor with an HREF in the first cell of the row whose tokens run from `first`
    // ("<TR>") to `last`; -1 when none.
    int cellOneAnchor(int first, int last) const;
    // Index of the table's opening tag among the tokens and of its closing tag (-1 when none).
    int openingTagToken() const;
    int closingTagToken() const;
    // Indexes of the tokens that hold the tags FindTables found the table by (its StartLine and
    // StartCol, EndLine and EndCol when split), -1 when gone. A row holding one is never stored.
    std::pair<int, int> ownTagTokens() const;
    struct RowTokens {
        std::string anchor;
        std::string_view texts[10];
        long long cols[10];
        // When the anchor needs no character reference (`plainAnchor`), it is
        // "<A HREF=\"" address "\" TITLE=\"" title "\">"; texts[2] is then built only on request.
        bool plainAnchor = false;
        std::string_view address;
    };
    // `withAnchor` false leaves texts[2] empty for a plain anchor (its length is still known).
    void buildRowTokens(int k, bool blank, RowTokens& out, bool withAnchor = true) const;
    // The ten tokens from `start` would be rebuilt into the very lines they were split from.
    bool rowReadsAsWritten(int start, const RowTokens& row) const;

    std::string markFound_;
    std::string markLink_;
    std::vector<int> candidates_;
    // The "<TR>" rows of the design's candidates, in the order of candidates_.
    std::vector<int> candidateRowTags_;

    // Where the last scan of FindTables found tables (lines from 0, positions from 1; -1 while
    // unclosed).
    struct FoundTable {
        int startLine, startCol, endLine, endCol;
    };

    // What the engine remembers of its last scan and split, so that a save redoes neither. Each
    // field holds only under the condition given with it; every check goes through that
    // condition, never through the field alone.
    struct SplitState {
        // The tables found in the document text of revision foundRevision (0: no scan yet).
        std::vector<FoundTable> found;
        std::uint64_t foundRevision = 0;
        // When the scan ran on the page as read, before its lines were found: where each table
        // stands in its bytes (one entry per entry of `found`), so that a check needs no lines.
        std::vector<TableInBytes> foundInBytes;
        // Alongside foundInBytes: where the "<TR>" tags begin (bytes from the table's first
        // line) in each table that passed its check in the bytes; empty for the others.
        std::vector<std::vector<std::size_t>> rowTagBytes;
        // The table whose tokens TagGrid holds (-1: none) and the document lines they stand for,
        // as split or as last written by WriteTable. Only WriteTable(table) may replace them.
        int table = -1;
        int tableFirstLine = -1;
        int tableLineCount = 0;
        // TagGrid's and the document's revisions right after the last split (0: none). While
        // TagGrid.revision() is still tokensRevision, the tokens are exactly those split.
        std::uint64_t tokensRevision = 0;
        std::uint64_t documentRevision = 0;
        // IsLinkTable's answer and the count of "<TR>" tokens; hold while the tokens are as split.
        bool isLinkTable = false;
        bool oneRowOfTwoCells = false;
        int rowTags = 0;
        // Where the "<TR>" and "</TR>" tokens stand; hold while the tokens are as split. Shared
        // with the snapshots of the history, which never change them.
        struct RowTags {
            std::vector<int> rows, rowEnds;
        };
        std::shared_ptr<const RowTags> rowTagPlaces;
        // The lines the last split read, firstLine .. firstLine+lineCount-1; they tell which
        // tokens ended their line in the file. While the document's revision is still
        // documentRevision they are read from it; before the engine changes the document their
        // length (low 30 bits) and ending (top two bits) are copied into `lines`, which then
        // holds one entry per line.
        int firstLine = 0;
        int lineCount = 0;
        LargeVector<std::uint32_t> lines;
        // While TagGrid's revision is still patchRevision (0: never), its tokens are those split
        // but for tokens patchFirst .. patchLast, rewritten in place by StoreShownRows, and the
        // document has not changed since the split: WriteTable then replaces only the lines
        // around those tokens.
        std::uint64_t patchRevision = 0;
        int patchFirst = -1;
        int patchLast = -1;
        // Line and Col, as split, of the tokens holding the table's own opening and closing tags
        // (-1: none). Split tokens keep their Line and Col, so these find them after any
        // insertion, deletion or store.
        long long ownOpenLine = -1;
        long long ownOpenCol = -1;
        long long ownCloseLine = -1;
        long long ownCloseCol = -1;
    };
    SplitState split_;
    // SplitTable may stop once the table fails the check (MarkCandidates' splits).
    bool checkOnly_ = false;
    // Where table t's lines stand, checked as a split needs them (the parse-error message when
    // its first line holds no tag); false when it cannot be split.
    bool splitPlace(int t, int& first, int& last) const;
    // Closed table t where the last scan found it in the page's bytes, when it was found there,
    // the page has not changed since and TableGrid still places it there; null otherwise.
    const TableInBytes* tableInBytes(int t) const;
    // Splits table t only to check it, keeping none of its tokens but those of its first row;
    // false as for splitPlace.
    bool checkTable(int t, TokenTable& firstRow, SplitFindings& findings) const;
    // MarkCandidates; without `keepTokens` the tables are only checked (checkTable) and TagGrid
    // is left empty, for a page whose rows are not read.
    void markCandidates(bool keepTokens);
    void readFirstRow(int t, const TokenTable& tokens);

    // TagGrid holds the tokens of the last split, unchanged since.
    bool tokensAsSplit() const {
        return split_.tokensRevision != 0 && split_.tokensRevision == tagGrid_.revision();
    }
    // Length and ending of split line `index`, as above; false when no longer known.
    bool splitLine(std::size_t index, std::uint32_t& info) const;
    void keepSplitLines();
    // Writes tokens [from, to) as WriteTable does, one output line per line they stood on.
    void writeTokens(LineWriter& w, int from, int to) const;
    // WriteTable's short way for tokens patched in place: true when it replaced the lines.
    bool writePatchedLines();

    // What the last read of the rows found, and whether each row's tokens hold exactly that:
    // true for rows read from the page's own tokens and for rows stored since; false for rows of
    // tokens the engine wrote before the read (a blank inserted row) and for rows edited through
    // SetLinkCell. A row whose grid cells still equal what was read and whose tokens hold it is
    // written back as it stands. `typed` marks the rows TypeLinkCell changed since they were read
    // or stored (rows past its end are not marked): only those may differ from what was read
    // while their tokens hold it. The design's reading keeps the grid's cells until they are
    // typed over, and only the typed rows' cells as read, in `typedFrom`; the hand-written
    // reading reads a changed row's bytes again to know what it holds.
    struct ReadState {
        std::vector<bool> tokensHoldCells;
        std::vector<bool> typed;
        std::unordered_map<int, std::array<std::string, 3>> typedFrom;
        // Rows whose cells a read on demand left unread (true), and how many; such rows hold
        // what was read in their tokens and were never typed into.
        std::vector<bool> cellsUnread;
        std::size_t unreadRows = 0;
        // Rows before this one take their first cell's anchor as their address when they have
        // no absolute one (see ReadLinkRows), also when read on demand.
        int anchorAddressEnd = 0;
        // The last row with an address, as the last read on demand found it.
        int lastWithAddress = 0;
    };
    ReadState read_;

    // The hand-written reading (see HandReading): the tables it made candidates, where each
    // stands (TableGrid's columns) and whether the scan of lines listed it, and the open table.
    // When no table qualifies, the page's first table is kept here too, not as a candidate
    // (`candidate` false): it is read by the hand-written reading rather than as designed.
    struct HandCandidate {
        int table = -1;
        bool listed = false;
        bool candidate = true;
        long long startLine = 0, startCol = 0, endLine = 0, endCol = 0;
        std::string firstCell, secondCell;
        int linkRows = 0;
    };
    std::vector<HandCandidate> handCandidates_;
    std::unique_ptr<hand::HandTable> hand_;
    int handFirstLine_ = -1;
    int handLineCount_ = 0;
    // The scan that found handCandidates_, kept so that opening one of them does not scan the
    // page again while the document stands as scanned. Its pieces are let go once a table is
    // read from them.
    std::shared_ptr<hand::ScannedPage> handFound_;
    std::shared_ptr<const std::string> handFoundText_;
    std::uint64_t handFoundRevision_ = 0;
    // `firstIsOneRow`: the first table's split found a single row of two cells, the writer's
    // page down to its last row, which the designed reading keeps. With `passed` (tables that
    // passed the design's check but whose design reading would hide a row with a link), only
    // those tables are looked at, each a candidate when it holds a link row.
    void findHandTables(bool firstIsOneRow, const std::vector<int>& passed);
    // When no table qualifies: the page's first table is kept for the hand-written reading
    // unless it is in the writer's layout (no rows at all, tags on lines of their own), which
    // the design's reading keeps.
    void keepFirstTableForHandReading(const std::vector<std::size_t>& lineStarts);
    // The table TableGrid lists with its tags at these places (-1: none).
    int listedTableAt(long long startLine, long long startCol, long long endLine,
                      long long endCol) const;
    void putHandCandidates();
    bool openHandTable(int t);
    // Reads the rows of the open hand-written table into the grids; `scanned`: the table as the
    // kept scan found it, whose pieces spare lexing the rows again (none: each row is lexed).
    void readHandRows(const hand::FoundTable* scanned = nullptr);
    void storeHandRows();
    // Stores link row k into the hand-written table when it was set or typed into since it was
    // read or stored.
    void storeHandRow(int k);
    void writeHandTable();
    int insertHandRow(int r);
    // insertHandRow for a caller that has stored every row the new one may copy.
    int insertBlankHandRow(int r);
    bool deleteHandRow(int r);
    // The page's text in one piece, and where each line begins in it.
    std::shared_ptr<const std::string> pageText(std::vector<std::size_t>& lineStarts) const;

    // Link row k is as the page has it: its tokens hold what was read and its cells are unchanged.
    bool rowUnchanged(int k) const;

    // What a row's tokens give its cells (see ReadLinkRows): the address of the last anchor of
    // the first cell with an absolute one, and the first text of each of the first two cells.
    struct ReadCells {
        bool hasAddress = false;
        std::string_view address;
        std::string_view texts[3];
    };
    // Reads the cells of the row whose tokens run from its "<TR>" at `tr` through `last`.
    void readCells(int tr, int last, ReadCells& out) const;
    // A row the engine wrote (added or stored in this session) counts as one with an address
    // when its anchor has any: the address the user gave it, absolute or not, which the page's
    // own rows would need to be absolute for. Without this, a row given a relative address at
    // the end of the table was hidden, and then emptied, by the next row added after it.
    bool givenAddress(int tr, int last, std::string_view& address) const;
    // Puts row k's cells into LinkGrid as a read does, without changing the row count; then
    // the anchor's address where the row has no absolute one and k is before
    // read_.anchorAddressEnd.
    void putReadCells(int k, const ReadCells& cells, std::string& scratch);
    // ReadLinkRows for readCellsOnDemand: every row's tokens, the last rows' cells. False
    // (nothing read) when no row has an address, which a full read handles.
    bool readRowsOnDemand();
    // The places of the "<TR>" and "</TR>" tokens, found by looking at every token (what the
    // split records while the tokens are as split).
    std::shared_ptr<const SplitState::RowTags> findRowTags() const;
    // Reads the rows of a table just opened: on demand when readCellsOnDemand is set.
    void readRowsForOpen();
    // Reads the rows again after rows were inserted or deleted: on demand while rows wait to be
    // read (their cells, like those of rows read, are what their tokens hold).
    void rereadRows();
    void readAllRowCells();
};

} // namespace rowquill
