// TStringGrid: the grid's sizes, scrolling, cells, and the link to its table and editor; its input
// and painting are in TStringGridInput.cpp and TStringGridPaint.cpp.
#include "platform/grid/TStringGrid.h"

#include "platform/grid/TStringGridImpl.h"

#include <QScrollBar>

#include <algorithm>

namespace rowquill {

namespace {

// True when no byte has its high bit set; decode and CellText then widen the bytes as Latin-1 and
// skip any code-page conversion. An empty view counts as ASCII.
bool isAscii(std::string_view v) {
    return std::all_of(v.begin(), v.end(), [](char ch) { return (ch & 0x80) == 0; });
}

// The same test on UTF-16 units: every unit below 0x80, so encode can narrow with toLatin1 and get
// exactly one byte per unit.
bool isAscii(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar ch) { return ch.unicode() < 0x80; });
}

// cachedText clears the whole cache once it holds more than kTextCacheLimit entries, rather than
// evicting single ones; kShortText is the byte length up to which ASCII texts bypass the cache.
constexpr std::size_t kTextCacheLimit = 8192;
constexpr std::size_t kShortText = 4096;

} // namespace

// Starts on a private 5 x 5 table that is both shown and written; setSharedTable and
// setViewedTable repoint table_ and writable_ later. The final syncWithTable clamps the current
// cell and sets the scroll ranges for that shape.
TStringGrid::TStringGrid(QWidget* parent)
    : QAbstractScrollArea(parent), d_(std::make_unique<Impl>()),
      ownTable_(std::make_unique<StringTable>(5, 5)), table_(ownTable_.get()),
      writable_(ownTable_.get()) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Without tracking the scroll bars report a value only when the thumb is released; SetOptions
    // turns tracking on for goThumbTracking.
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setTracking(false);
    syncWithTable();
}

TStringGrid::~TStringGrid() {
    // The editor must not commit into a table that may already be gone.
    d_->destroying = true;
    // Deleted here, while d_ exists and already marks the grid as being destroyed, rather than
    // left to the viewport's later destruction of its children.
    delete editor_;
    editor_ = nullptr;
}

// --- the table ---

void TStringGrid::setSharedTable(StringTable* table) {
    hideEditorWidget(true);
    editorMode_ = false;
    table_ = table ? table : ownTable_.get();
    writable_ = table ? table : ownTable_.get();
    // All ones, so syncWithTable never takes the new table's revision as already seen; the cache
    // is cleared because its keys are cell positions in the old table. A null table returns to the
    // grid's own one.
    d_->revision = ~std::uint64_t{0};
    d_->textCache.clear();
    syncWithTable();
    InvalidateGrid();
}

// Goes through setSharedTable(nullptr) first, which closes the editor and restores the own table,
// then shows `table` read-only: a null writable_ makes SetCells, SetColCount, SetRowCount,
// InsertRows and DeleteRows do nothing. A null `table` leaves the own table shown and writable.
void TStringGrid::setViewedTable(const StringTable* table) {
    setSharedTable(nullptr);
    if (!table)
        return;
    table_ = table;
    writable_ = nullptr;
    d_->revision = ~std::uint64_t{0};
    d_->textCache.clear();
    syncWithTable();
    InvalidateGrid();
}

// For tables changed from outside: re-reads the shape, and when the cell under the open editor no
// longer holds the bytes editing began with, reloads the editor from the cell, replacing what was
// typed.
void TStringGrid::refresh() {
    syncWithTable();
    if (editor_ && editor_->isVisible() && d_->editCol >= 0 &&
        Cells(d_->editCol, d_->editRow) != d_->editOriginal) {
        // Someone else rewrote the cell under the editor: show the new text.
        d_->editOriginal = Cells(d_->editCol, d_->editRow);
        editor_->UpdateContents();
    }
    InvalidateGrid();
}

void TStringGrid::SetCells(int ACol, int ARow, std::string_view bytes) {
    if (!writable_)
        return;
    writable_->setCell(ACol, ARow, bytes);
    // When the written cell is the one under the visible editor, editOriginal follows the new
    // bytes so refresh does not reload again, and the editor shows them at once.
    if (editor_ && editor_->isVisible() && ACol == d_->editCol && ARow == d_->editRow) {
        d_->editOriginal = std::string(bytes);
        editor_->UpdateContents();
    }
    syncWithTable();
    InvalidateCell(ACol, ARow);
}

QString TStringGrid::CellText(int ACol, int ARow) const {
    const std::string_view bytes = table_->view(ACol, ARow);
    // A fixed row may have its own encoding (encodingOfRow); non-ASCII bytes in such a row are
    // converted from it, everything else goes through decode with the grid's encoding.
    if (encodingOfRow(ARow) != encoding_ && !isAscii(bytes))
        return QString::fromStdString(toUtf8(bytes, encodingOfRow(ARow)));
    return decode(bytes);
}

bool TStringGrid::SetCellText(int ACol, int ARow, const QString& text) {
    std::string bytes;
    // Returns false and leaves the cell untouched when the text cannot be stored in the row's
    // encoding.
    if (encodingOfRow(ARow) != encoding_ && !isAscii(text)) {
        if (!fromUtf8(text.toStdString(), encodingOfRow(ARow), bytes))
            return false;
    } else if (!encode(text, bytes)) {
        return false;
    }
    SetCells(ACol, ARow, bytes);
    return true;
}

void TStringGrid::setFixedRowsEncoding(std::optional<Encoding> enc) {
    fixedRowsEncoding_ = enc;
    // Cache entries are only redecoded when their bytes change, so texts decoded with the old
    // encoding would otherwise stay.
    d_->textCache.clear();
    InvalidateGrid();
}

void TStringGrid::setEncoding(Encoding enc) {
    hideEditorWidget(true);
    editorMode_ = false;
    encoding_ = enc;
    // Cleared for the same reason as in setFixedRowsEncoding: cached texts were decoded with the
    // old encoding.
    d_->textCache.clear();
    InvalidateGrid();
}

// ASCII bytes are widened as Latin-1, UTF-8 is decoded by Qt directly, and any other encoding goes
// through toUtf8 first.
QString TStringGrid::decode(std::string_view bytes) const {
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (encoding_ == Encoding::Utf8)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return QString::fromStdString(toUtf8(bytes, encoding_));
}

// Returns false when fromUtf8 reports that the text cannot be stored in the grid's encoding; the
// editor's fits() uses this to refuse such an edit.
bool TStringGrid::encode(const QString& text, std::string& out) const {
    if (isAscii(text)) {
        out = text.toLatin1().toStdString();
        return true;
    }
    return fromUtf8(text.toStdString(), encoding_, out);
}

QString TStringGrid::ShownText(int ACol, int ARow) const {
    QString scratch;
    return cachedText(ACol, ARow, scratch);
}

// Returns either `scratch` or a reference into the cache, so the result holds only until scratch
// changes or a later call clears the cache. Example: a 10-byte ASCII cell is widened into scratch
// each time; a 5000-byte ASCII cell or any non-ASCII cell is decoded once and reused while its
// bytes stay equal.
const QString& TStringGrid::cachedText(int c, int r, QString& scratch) const {
    const std::string_view v = table_->view(c, r);
    // Short ASCII texts are cheaper to widen than to look up; long ones are kept too.
    if (v.size() <= kShortText && isAscii(v)) {
        scratch = QString::fromLatin1(v.data(), static_cast<qsizetype>(v.size()));
        return scratch;
    }
    if (d_->textCache.size() > kTextCacheLimit)
        d_->textCache.clear();
    // Column in the high 32 bits, row in the low ones, so (1,2) and (2,1) get different keys.
    auto& entry = d_->textCache[(std::uint64_t(std::uint32_t(c)) << 32) | std::uint32_t(r)];
    if (entry.bytes != v) {
        entry.bytes = std::string(v);
        entry.text = CellText(c, r);
    }
    return entry.text;
}

// --- layout ---

void TStringGrid::SetColCount(int n) {
    // At least one column is kept, and fixed columns are cut so one scrollable column stays: 3
    // fixed columns and n = 2 leave 1 fixed.
    n = std::max(n, 1);
    if (n == ColCount() || !writable_)
        return;
    hideEditorWidget(true);
    writable_->setColCount(n);
    fixedCols_ = std::min(fixedCols_, n - 1);
    syncWithTable();
    InvalidateGrid();
}

void TStringGrid::SetRowCount(int n) {
    n = std::max(n, 1);
    if (n == RowCount() || !writable_)
        return;
    // Unlike SetColCount, the editor stays open unless its own row is removed.
    if (d_->editRow >= n)
        hideEditorWidget(true);
    writable_->setRowCount(n);
    fixedRows_ = std::min(fixedRows_, n - 1);
    syncWithTable();
    InvalidateGrid();
}

void TStringGrid::SetFixedCols(int n) {
    // Leaves at least one scrollable column: with 4 columns, n = 9 becomes 3.
    n = std::clamp(n, 0, std::max(ColCount() - 1, 0));
    if (n == fixedCols_)
        return;
    hideEditorWidget(true);
    fixedCols_ = n;
    d_->cols = -1; // re-clamp the current cell and the scroll position
    syncWithTable();
    InvalidateGrid();
}

void TStringGrid::SetFixedRows(int n) {
    n = std::clamp(n, 0, std::max(RowCount() - 1, 0));
    if (n == fixedRows_)
        return;
    hideEditorWidget(true);
    fixedRows_ = n;
    // -1 makes syncWithTable treat the shape as changed, as for fixed columns.
    d_->rows = -1;
    syncWithTable();
    InvalidateGrid();
}

// colWidths holds entries only up to the highest column given a width; later columns, and all
// after SetDefaultColWidth, use the default.
int TStringGrid::ColWidths(int ACol) const {
    if (ACol >= 0 && static_cast<std::size_t>(ACol) < d_->colWidths.size())
        return d_->colWidths[static_cast<std::size_t>(ACol)];
    return defaultColWidth_;
}

void TStringGrid::SetColWidths(int ACol, int width) {
    if (ACol < 0 || ACol >= ColCount())
        return;
    width = std::max(width, 0);
    // Grows the vector up to this column, the new entries taking the default width.
    if (static_cast<std::size_t>(ACol) >= d_->colWidths.size())
        d_->colWidths.resize(static_cast<std::size_t>(ACol) + 1, defaultColWidth_);
    if (d_->colWidths[static_cast<std::size_t>(ACol)] == width)
        return;
    d_->colWidths[static_cast<std::size_t>(ACol)] = width;
    syncScrollBars();
    updateEditorPosition();
    InvalidateGrid();
}

int TStringGrid::RowHeights(int ARow) const {
    if (ARow >= 0 && static_cast<std::size_t>(ARow) < d_->rowHeights.size())
        return d_->rowHeights[static_cast<std::size_t>(ARow)];
    return defaultRowHeight_;
}

void TStringGrid::SetRowHeights(int ARow, int height) {
    if (ARow < 0 || ARow >= RowCount())
        return;
    height = std::max(height, 0);
    // Once any height is set, every row has an entry; InsertRows, DeleteRows and syncWithTable
    // keep the vector's size in step with the rows.
    if (d_->rowHeights.empty())
        d_->rowHeights.assign(static_cast<std::size_t>(RowCount()), defaultRowHeight_);
    d_->rowHeights[static_cast<std::size_t>(ARow)] = height;
    syncScrollBars();
    updateEditorPosition();
    InvalidateGrid();
}

void TStringGrid::SetDefaultColWidth(int w) {
    defaultColWidth_ = std::max(w, 0);
    // Drops every per-column width, so all columns take the new default.
    d_->colWidths.clear();
    syncScrollBars();
    updateEditorPosition();
    InvalidateGrid();
}

void TStringGrid::SetDefaultRowHeight(int h) {
    defaultRowHeight_ = std::max(h, 0);
    d_->rowHeights.clear();
    syncScrollBars();
    updateEditorPosition();
    InvalidateGrid();
}

void TStringGrid::SetGridLineWidth(int w) {
    gridLineWidth_ = std::max(w, 0);
    syncScrollBars();
    updateEditorPosition();
    InvalidateGrid();
}

void TStringGrid::SetDefaultDrawing(bool on) {
    defaultDrawing_ = on;
    InvalidateGrid();
}

void TStringGrid::SetScrollBars(TScrollStyle s) {
    scrollBars_ = s;
    // Each bar appears as needed only when the style names its direction; otherwise it stays off.
    const bool h = s == ssHorizontal || s == ssBoth;
    const bool v = s == ssVertical || s == ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TStringGrid::SetOptions(TGridOptions o) {
    const TGridOptions old = options_;
    options_ = o;
    const bool tracking = (o & goThumbTracking) != 0;
    verticalScrollBar()->setTracking(tracking);
    horizontalScrollBar()->setTracking(tracking);
    // The editor is closed when editing is turned off or whole rows are selected.
    if (!(o & goEditing) || (o & goRowSelect)) {
        hideEditorWidget(true);
        editorMode_ = false;
    }
    if ((o & goRowSelect) && !(old & goRowSelect))
        moveCurrent(col_, row_, false);
    // The editor opens at once only when goAlwaysShowEditor is newly set, editing is on and the
    // grid has focus.
    if ((o & goAlwaysShowEditor) && (o & goEditing) && !(old & goAlwaysShowEditor) && hasFocus())
        ShowEditor();
    syncScrollBars();
    updateEditorPosition();
    InvalidateGrid();
}

void TStringGrid::InsertRows(int at, int n) {
    if (n <= 0 || !writable_)
        return;
    // A position past the end appends. Heights are inserted only when per-row heights exist, the
    // new rows taking the default.
    at = std::clamp(at, 0, RowCount());
    hideEditorWidget(true);
    writable_->insertRows(at, n);
    if (!d_->rowHeights.empty())
        d_->rowHeights.insert(d_->rowHeights.begin() +
                                  std::min<std::ptrdiff_t>(at, std::ssize(d_->rowHeights)),
                              static_cast<std::size_t>(n), defaultRowHeight_);
    syncWithTable();
    InvalidateGrid();
}

void TStringGrid::DeleteRows(int at, int n) {
    // n is cut to the rows left from `at`: with 10 rows, at 8 and n 5 delete 2.
    if (n <= 0 || at < 0 || at >= RowCount() || !writable_)
        return;
    n = std::min(n, RowCount() - at);
    hideEditorWidget(true);
    writable_->deleteRows(at, n);
    if (static_cast<std::size_t>(at) < d_->rowHeights.size()) {
        const auto first = d_->rowHeights.begin() + at;
        d_->rowHeights.erase(first,
                             first + std::min<std::ptrdiff_t>(n, d_->rowHeights.end() - first));
    }
    syncWithTable();
    InvalidateGrid();
}

// Clamped to the table's size, since a shared table may hold fewer rows than fixedRows_.
int TStringGrid::fr() const {
    return std::clamp(fixedRows_, 0, RowCount());
}
int TStringGrid::fc() const {
    return std::clamp(fixedCols_, 0, ColCount());
}
// True when at least one scrollable row and one scrollable column exist.
bool TStringGrid::hasData() const {
    return RowCount() > fr() && ColCount() > fc();
}

// The line after column c follows the fixed or the normal option by whether c is fixed, and is
// gridLineWidth_ or nothing.
int TStringGrid::vLine(int c) const {
    return (options_ & (c < fc() ? goFixedVertLine : goVertLine)) ? gridLineWidth_ : 0;
}

int TStringGrid::hLine(int r) const {
    return (options_ & (r < fr() ? goFixedHorzLine : goHorzLine)) ? gridLineWidth_ : 0;
}

int TStringGrid::fixedWidth() const {
    int w = 0;
    for (int c = 0; c < fc(); ++c)
        w += ColWidths(c) + vLine(c);
    return w;
}

int TStringGrid::fixedHeight() const {
    int h = 0;
    for (int r = 0; r < fr(); ++r)
        h += RowHeights(r) + hLine(r);
    return h;
}

// The top row that shows row `r` as the last row wholly in view.
int TStringGrid::topForBottom(int r) const {
    const int avail = viewport()->height() - fixedHeight();
    int y = 0;
    int top = r;
    // Walks up from r while rows still fit below the fixed rows; r itself is always taken, even
    // when taller than the room. Example: room 50, rows 20 high with 1-pixel lines: r gives 21,
    // r-1 gives 42, r-2 would need 62, so the top is r-1.
    for (int t = r; t >= fr(); --t) {
        if (t != r && y + RowHeights(t) > avail)
            break;
        y += RowHeights(t) + hLine(t);
        top = t;
    }
    return top;
}

int TStringGrid::leftForRight(int c) const {
    const int avail = viewport()->width() - fixedWidth();
    int x = 0;
    int left = c;
    for (int t = c; t >= fc(); --t) {
        if (t != c && x + ColWidths(t) > avail)
            break;
        x += ColWidths(t) + vLine(t);
        left = t;
    }
    return left;
}

int TStringGrid::maxTopRow() const {
    return hasData() ? topForBottom(RowCount() - 1) : fr();
}
int TStringGrid::maxLeftCol() const {
    return hasData() ? leftForRight(ColCount() - 1) : fc();
}

// Counts rows from topRow_ that fit wholly; a partly shown last row is not counted.
int TStringGrid::VisibleRowCount() const {
    const int h = viewport()->height();
    int y = fixedHeight();
    int n = 0;
    for (int r = topRow_; r < RowCount() && y + RowHeights(r) <= h; ++r, ++n)
        y += RowHeights(r) + hLine(r);
    return n;
}

int TStringGrid::VisibleColCount() const {
    const int w = viewport()->width();
    int x = fixedWidth();
    int n = 0;
    for (int c = leftCol_; c < ColCount() && x + ColWidths(c) <= w; ++c, ++n)
        x += ColWidths(c) + vLine(c);
    return n;
}

// Empty for a cell outside the table, scrolled off before topRow_ or leftCol_, or starting past
// the viewport; a cell starting inside keeps its full size even when it runs past the edge. Fixed
// cells are measured from 0, others from the end of the fixed area.
QRect TStringGrid::CellRect(int ACol, int ARow) const {
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        return {};
    const int w = viewport()->width();
    const int h = viewport()->height();
    int x = 0;
    if (ACol < fc()) {
        for (int c = 0; c < ACol; ++c)
            x += ColWidths(c) + vLine(c);
    } else {
        if (ACol < leftCol_)
            return {};
        x = fixedWidth();
        for (int c = leftCol_; c < ACol && x < w; ++c)
            x += ColWidths(c) + vLine(c);
    }
    int y = 0;
    if (ARow < fr()) {
        for (int r = 0; r < ARow; ++r)
            y += RowHeights(r) + hLine(r);
    } else {
        if (ARow < topRow_)
            return {};
        y = fixedHeight();
        for (int r = topRow_; r < ARow && y < h; ++r)
            y += RowHeights(r) + hLine(r);
    }
    if (x >= w || y >= h)
        return {};
    return QRect(x, y, ColWidths(ACol), RowHeights(ARow));
}

TGridCoord TStringGrid::MouseCoord(int X, int Y) const {
    TGridCoord cell{-1, -1};
    if (X < 0 || Y < 0 || X >= viewport()->width() || Y >= viewport()->height())
        return cell;
    int x = 0;
    for (int c = 0; c < ColCount(); ++c) {
        // At the first scrollable column, skip the columns scrolled off to the left; a column is
        // hit when X lies before its right end, its grid line included.
        if (c == fc())
            c = std::max(c, leftCol_);
        if (c >= ColCount())
            break;
        x += ColWidths(c) + vLine(c);
        if (X < x) {
            cell.X = c;
            break;
        }
    }
    int y = 0;
    for (int r = 0; r < RowCount() && y <= Y; ++r) {
        if (r == fr())
            r = std::max(r, topRow_);
        if (r >= RowCount())
            break;
        y += RowHeights(r) + hLine(r);
        if (Y < y) {
            cell.Y = r;
            break;
        }
    }
    // Both a column and a row must be hit, else the result is -1, -1.
    if (cell.X < 0 || cell.Y < 0)
        return {-1, -1};
    return cell;
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
    const TGridCoord cell = MouseCoord(X, Y);
    ACol = cell.X;
    ARow = cell.Y;
}

// Brings the grid in step with its table's shape after someone changed it.
void TStringGrid::syncWithTable() {
    // A shape change re-clamps current cell, anchor and scroll bars; a new revision alone only
    // records it. lastRow and lastCol take max with the fixed counts so the clamp range stays
    // valid when nothing scrolls.
    const bool shapeChanged = d_->rows != RowCount() || d_->cols != ColCount();
    if (!shapeChanged && d_->revision == table_->revision())
        return;
    d_->revision = table_->revision();
    if (shapeChanged) {
        if (!d_->rowHeights.empty())
            d_->rowHeights.resize(static_cast<std::size_t>(RowCount()), defaultRowHeight_);
        d_->rows = RowCount();
        d_->cols = ColCount();
        const int lastRow = std::max(RowCount() - 1, fr());
        const int lastCol = std::max(ColCount() - 1, fc());
        col_ = std::clamp(col_, fc(), lastCol);
        row_ = std::clamp(row_, fr(), lastRow);
        anchorCol_ = std::clamp(anchorCol_, fc(), lastCol);
        anchorRow_ = std::clamp(anchorRow_, fr(), lastRow);
        // The editor is closed when its cell no longer exists.
        if (d_->editRow >= RowCount() || d_->editCol >= ColCount())
            hideEditorWidget(false);
        syncScrollBars();
    }
}

void TStringGrid::syncScrollBars() {
    // syncing keeps scrollContentsBy from acting on value changes that setRange or setValue cause
    // here.
    d_->syncing = true;
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    const int maxTop = maxTopRow();
    const int maxLeft = maxLeftCol();
    v->setRange(fr(), maxTop);
    v->setPageStep(std::max(VisibleRowCount(), 1));
    v->setSingleStep(1);
    h->setRange(fc(), maxLeft);
    h->setPageStep(std::max(VisibleColCount(), 1));
    h->setSingleStep(1);
    d_->syncing = false;
    // When the new ranges no longer allow the current top-left, setTopLeft moves it and notifies;
    // otherwise only the bar values are set.
    const int top = std::clamp(topRow_, fr(), std::max(maxTop, fr()));
    const int left = std::clamp(leftCol_, fc(), std::max(maxLeft, fc()));
    if (top != topRow_ || left != leftCol_) {
        setTopLeft(top, left);
    } else {
        d_->syncing = true;
        v->setValue(topRow_);
        h->setValue(leftCol_);
        d_->syncing = false;
    }
}

// The one place topRow_ and leftCol_ change: after clamping it sets the bars under syncing, moves
// the editor, repaints, calls TopLeftChanged and emits topLeftChanged. Nothing happens when the
// clamped values equal the current ones.
void TStringGrid::setTopLeft(int top, int left) {
    top = std::clamp(top, fr(), std::max(maxTopRow(), fr()));
    left = std::clamp(left, fc(), std::max(maxLeftCol(), fc()));
    if (top == topRow_ && left == leftCol_)
        return;
    topRow_ = top;
    leftCol_ = left;
    d_->syncing = true;
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
    d_->syncing = false;
    updateEditorPosition();
    InvalidateGrid();
    TopLeftChanged();
    emit topLeftChanged();
}

void TStringGrid::SetTopRow(int r) {
    setTopLeft(r, leftCol_);
}
void TStringGrid::SetLeftCol(int c) {
    setTopLeft(topRow_, c);
}

void TStringGrid::scrollIntoView(int c, int r) {
    int top = topRow_;
    int left = leftCol_;
    // Only scrollable rows move the view: a row above the top becomes the top, one past the
    // visible rows becomes the last row wholly shown; max keeps the view from moving back. Columns
    // follow the same rule.
    if (r >= fr()) {
        if (r < top)
            top = r;
        else if (r >= top + VisibleRowCount())
            top = std::max(top, topForBottom(r));
    }
    if (c >= fc()) {
        if (c < left)
            left = c;
        else if (c >= left + VisibleColCount())
            left = std::max(left, leftForRight(c));
    }
    setTopLeft(top, left);
}

void TStringGrid::TopLeftChanged() {
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// The deltas are ignored; the bar values are taken as the new top row and left column.
void TStringGrid::scrollContentsBy(int, int) {
    if (d_->syncing)
        return;
    setTopLeft(verticalScrollBar()->value(), horizontalScrollBar()->value());
}

void TStringGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // A new size changes the visible counts, so page steps and the largest top row and left column
    // are computed again.
    syncScrollBars();
    updateEditorPosition();
}

} // namespace rowquill
