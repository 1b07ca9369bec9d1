/*
 * Implements a text grid on a QAbstractScrollArea whose cells are byte strings kept in a
 * StringTable, either one of its own or a shared one set through setSharedTable. Text passes
 * between QString and cell bytes through decode and encode, which convert by way of UTF-8 in the
 * grid's Encoding. Counts, row insertions and cell contents go straight to the table. Cursor,
 * fixed counts, sizes, options and scroll position are kept as plain fields of the grid.
 * TInplaceEdit is a QLineEdit on the grid's viewport; CreateEditor makes it, and BoundsChanged
 * places it over a cell rect.
 */
#include "platform/TStringGrid.h"

#include <QPainter>

namespace rowquill {

struct TStringGrid::Impl {};

// Answers a default TEditMaskInfo for any mask text.
TEditMaskInfo translateEditMask(const QString&) { return {}; }

// The editor is a child of the grid's viewport, so the rect given to BoundsChanged is in viewport
// coordinates.
TInplaceEdit::TInplaceEdit(TStringGrid* grid) : QLineEdit(grid->viewport()), grid_(grid) {}
void TInplaceEdit::SetEditMask(const QString& vclMask) { editMask_ = vclMask; }
// The byte count is only stored here and is not handed to QLineEdit::setMaxLength.
void TInplaceEdit::SetMaxLength(int bytes) { maxLength_ = bytes; }
QString TInplaceEdit::EditText() const { return text(); }
void TInplaceEdit::UpdateContents() {}
void TInplaceEdit::BoundsChanged(const QRect& cellRect) { setGeometry(cellRect); }
void TInplaceEdit::keyPressEvent(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
void TInplaceEdit::keyReleaseEvent(QKeyEvent* e) { QLineEdit::keyReleaseEvent(e); }
void TInplaceEdit::focusOutEvent(QFocusEvent* e) { QLineEdit::focusOutEvent(e); }
bool TInplaceEdit::event(QEvent* e) { return QLineEdit::event(e); }
void TInplaceEdit::enforceByteLimit() {}

// The grid starts with a 5 by 5 table of its own and points table_ at it, so every cell call has a
// table even before setSharedTable.
TStringGrid::TStringGrid(QWidget* parent)
    : QAbstractScrollArea(parent), d_(std::make_unique<Impl>()),
      ownTable_(std::make_unique<StringTable>(5, 5)), table_(ownTable_.get()) {}
TStringGrid::~TStringGrid() = default;

// Null switches back to the grid's own table, whose cells are as they were, since ownTable_ is not
// replaced here.
void TStringGrid::setSharedTable(StringTable* table) { table_ = table ? table : ownTable_.get(); }
void TStringGrid::refresh() { viewport()->update(); }
// Stores the bytes as given, with no conversion; text goes through SetCellText instead.
void TStringGrid::SetCells(int ACol, int ARow, std::string_view bytes) { table_->setCell(ACol, ARow, bytes); }
// Bytes are read through the current encoding_, so a later setEncoding changes how stored bytes
// read but not the bytes themselves.
QString TStringGrid::CellText(int ACol, int ARow) const { return decode(table_->view(ACol, ARow)); }
// Encodes into a local buffer first, so text the encoding cannot hold leaves the cell untouched
// and answers false.
bool TStringGrid::SetCellText(int ACol, int ARow, const QString& text) {
    std::string b;
    if (!encode(text, b)) return false;
    SetCells(ACol, ARow, b);
    return true;
}
void TStringGrid::setEncoding(Encoding enc) { encoding_ = enc; }
// The conversion has two steps: toUtf8 turns the bytes into UTF-8 from encoding_, and
// QString::fromStdString then reads that UTF-8.
QString TStringGrid::decode(std::string_view bytes) const { return QString::fromStdString(toUtf8(bytes, encoding_)); }
bool TStringGrid::encode(const QString& text, std::string& out) const { return fromUtf8(text.toStdString(), encoding_, out); }
// Counts are set on the table itself, so with a shared table they change that table for everyone
// holding it.
void TStringGrid::SetColCount(int n) { table_->setColCount(n); }
void TStringGrid::SetRowCount(int n) { table_->setRowCount(n); }
// Fixed counts are kept by the grid, not by the table.
void TStringGrid::SetFixedCols(int n) { fixedCols_ = n; }
void TStringGrid::SetFixedRows(int n) { fixedRows_ = n; }
// Every index answers the default width or height; the per-index setters keep nothing.
int TStringGrid::ColWidths(int) const { return defaultColWidth_; }
void TStringGrid::SetColWidths(int, int) {}
int TStringGrid::RowHeights(int) const { return defaultRowHeight_; }
void TStringGrid::SetRowHeights(int, int) {}
void TStringGrid::SetDefaultColWidth(int w) { defaultColWidth_ = w; }
void TStringGrid::SetDefaultRowHeight(int h) { defaultRowHeight_ = h; }
void TStringGrid::SetGridLineWidth(int w) { gridLineWidth_ = w; }
void TStringGrid::SetDefaultDrawing(bool on) { defaultDrawing_ = on; }
void TStringGrid::SetScrollBars(TScrollStyle s) { scrollBars_ = s; }
void TStringGrid::SetOptions(TGridOptions o) { options_ = o; }
void TStringGrid::InsertRows(int at, int n) { table_->insertRows(at, n); }
void TStringGrid::DeleteRows(int at, int n) { table_->deleteRows(at, n); }
void TStringGrid::SetCol(int c) { col_ = c; }
void TStringGrid::SetRow(int r) { row_ = r; }
// Moves the cursor to the given cell and answers true; the last argument is not read.
bool TStringGrid::FocusCell(int ACol, int ARow, bool) { col_ = ACol; row_ = ARow; return true; }
// The selection is the cursor cell alone: with the cursor at column 2, row 3 it is {2, 3, 2, 3}.
TGridRect TStringGrid::Selection() const { return {col_, row_, col_, row_}; }
void TStringGrid::SetSelection(const TGridRect&) {}
void TStringGrid::SetTopRow(int r) { topRow_ = r; }
void TStringGrid::SetLeftCol(int c) { leftCol_ = c; }
int TStringGrid::VisibleRowCount() const { return 0; }
int TStringGrid::VisibleColCount() const { return 0; }
QRect TStringGrid::CellRect(int, int) const { return {}; }
// Any point gives column -1 and row -1.
void TStringGrid::MouseToCell(int, int, int& ACol, int& ARow) const { ACol = ARow = -1; }
TGridCoord TStringGrid::MouseCoord(int, int) const { return {-1, -1}; }
TGridCoord TStringGrid::NavigationTarget(int, Qt::KeyboardModifiers) const { return {col_, row_}; }
bool TStringGrid::Navigate(int, Qt::KeyboardModifiers) { return false; }
void TStringGrid::SetEditorMode(bool on) { editorMode_ = on; }
void TStringGrid::ShowEditor() {}
void TStringGrid::HideEditor() {}
void TStringGrid::CancelEdit() {}
// Each invalidation repaints the whole viewport.
void TStringGrid::InvalidateCell(int, int) { viewport()->update(); }
void TStringGrid::InvalidateRow(int) { viewport()->update(); }
void TStringGrid::InvalidateGrid() { viewport()->update(); }
void TStringGrid::Paint() {}
void TStringGrid::DrawCell(int, int, const QRect&, TGridDrawState) {}
void TStringGrid::TopLeftChanged() {}
void TStringGrid::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TStringGrid::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TStringGrid::MouseMove(Qt::KeyboardModifiers, int, int) {}
void TStringGrid::KeyDown(int&, Qt::KeyboardModifiers) {}
void TStringGrid::KeyUp(int&, Qt::KeyboardModifiers) {}
void TStringGrid::KeyPress(QString&) {}
bool TStringGrid::CanEditShow() { return false; }
QString TStringGrid::GetEditMask(int, int) { return {}; }
int TStringGrid::GetEditLimit() { return 0; }
// The editor's text is read and written through CellText and SetCellText. The result of
// SetCellText is not passed on, so text that fails to encode leaves the cell's old bytes.
QString TStringGrid::GetEditText(int ACol, int ARow) { return CellText(ACol, ARow); }
void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value) { SetCellText(ACol, ARow, Value); }
// The new editor's Qt parent is the viewport, which therefore owns it.
TInplaceEdit* TStringGrid::CreateEditor() { return new TInplaceEdit(this); }
bool TStringGrid::SelectCell(int, int) { return true; }
void TStringGrid::SimulateLeftButton(bool, int, int) {}
void TStringGrid::paintEvent(QPaintEvent*) {}
void TStringGrid::resizeEvent(QResizeEvent* e) { QAbstractScrollArea::resizeEvent(e); }
void TStringGrid::mousePressEvent(QMouseEvent*) {}
void TStringGrid::mouseReleaseEvent(QMouseEvent*) {}
void TStringGrid::mouseMoveEvent(QMouseEvent*) {}
void TStringGrid::mouseDoubleClickEvent(QMouseEvent*) {}
void TStringGrid::keyPressEvent(QKeyEvent*) {}
void TStringGrid::keyReleaseEvent(QKeyEvent*) {}
void TStringGrid::focusInEvent(QFocusEvent* e) { QAbstractScrollArea::focusInEvent(e); }
void TStringGrid::focusOutEvent(QFocusEvent* e) { QAbstractScrollArea::focusOutEvent(e); }
bool TStringGrid::event(QEvent* e) { return QAbstractScrollArea::event(e); }
void TStringGrid::scrollContentsBy(int, int) {}

} // namespace rowquill
