#pragma once

// TStringGrid: the custom-painted string grid (fixed rows and columns, grid lines, selection,
// column sizing, in-place editing) over a StringTable.
#include "platform/grid/TInplaceEdit.h"
#include "platform/text/CodePage.h"
#include "platform/text/StringTable.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace rowquill {

class TStringGrid;

// A rectangle of cells, inclusive on every side.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// A cell address: X is the column, Y the row.
struct TGridCoord {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Grid options, combined with | into TGridOptions.
using TGridOptions = unsigned;
inline constexpr TGridOptions goFixedVertLine = 1u << 0;
inline constexpr TGridOptions goFixedHorzLine = 1u << 1;
inline constexpr TGridOptions goVertLine = 1u << 2;
inline constexpr TGridOptions goHorzLine = 1u << 3;
inline constexpr TGridOptions goRangeSelect = 1u << 4;
inline constexpr TGridOptions goDrawFocusSelected = 1u << 5;
inline constexpr TGridOptions goRowSizing = 1u << 6;
inline constexpr TGridOptions goColSizing = 1u << 7;
inline constexpr TGridOptions goEditing = 1u << 8;
inline constexpr TGridOptions goTabs = 1u << 9;
inline constexpr TGridOptions goRowSelect = 1u << 10;
inline constexpr TGridOptions goAlwaysShowEditor = 1u << 11;
inline constexpr TGridOptions goThumbTracking = 1u << 12;
inline constexpr TGridOptions kDefaultGridOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

// The state a cell is drawn in, combined with |. An empty state (0) is an ordinary cell.
using TGridDrawState = unsigned;
inline constexpr TGridDrawState gdSelected = 1u << 0;
inline constexpr TGridDrawState gdFocused = 1u << 1;
inline constexpr TGridDrawState gdFixed = 1u << 2;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// The string grid: a custom-painted table of byte-string cells with fixed rows and columns,
// selection, column sizing and an in-place editor. Paints only the cells in view.
//
// Coordinates of mouse hooks, CellRect and MouseToCell are viewport coordinates. Cell texts are
// bytes in the grid's code page (Encoding, Shift-JIS by default). Events are std::function members
// with the sender first; cellEdited is a Qt signal raised when the user's edit changes a cell.
class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // --- the table ---
    // The table shown.
    const StringTable& Table() const { return *table_; }
    // The table to write cells into: the one shown, or for a grid viewing a table read-only
    // (setViewedTable) its own, which is not shown.
    StringTable& TableToWrite() { return writable_ ? *writable_ : *ownTable_; }
    // Makes the grid show `table` (not owned; it must outlive the grid or be unshared first).
    // nullptr returns to the grid's own table. ColCount and RowCount are the table's.
    void setSharedTable(StringTable* table);
    // Makes the grid show `table` without writing it (not owned, as above): SetCells, the row
    // and column counts and row insertion leave it alone, and a committed edit goes to
    // StoreCell, which a subclass hands to the table's owner.
    void setViewedTable(const StringTable* table);
    bool TableWritable() const { return writable_ != nullptr; }
    // Call after the table was changed by someone else; painting also checks its revision.
    void refresh();

    std::string Cells(int ACol, int ARow) const { return table_->cell(ACol, ARow); }
    void SetCells(int ACol, int ARow, std::string_view bytes);
    // The cell decoded from the grid's code page.
    QString CellText(int ACol, int ARow) const;
    // Returns false and leaves the cell as it was when the text does not fit the code page.
    bool SetCellText(int ACol, int ARow, const QString& text);

    Encoding encoding() const { return encoding_; }
    void setEncoding(Encoding enc);
    QString decode(std::string_view bytes) const;
    bool encode(const QString& text, std::string& out) const;
    // The fixed rows' texts (headings) in a code page of their own, which the cells' code page may
    // not hold; unset, they share the cells' code page.
    void setFixedRowsEncoding(std::optional<Encoding> enc);
    // The code page of row `ARow`'s texts.
    Encoding encodingOfRow(int ARow) const {
        return ARow < fixedRows_ && fixedRowsEncoding_ ? *fixedRowsEncoding_ : encoding_;
    }

    // --- layout ---
    int ColCount() const { return table_->colCount(); }
    void SetColCount(int n);
    int RowCount() const { return table_->rowCount(); }
    void SetRowCount(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int width);
    int RowHeights(int ARow) const;
    void SetRowHeights(int ARow, int height);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int w); // resets every column to it
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int h); // resets every row to it
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int w);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool on);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions o);

    // Inserts `n` empty rows before row `at` (or appends when `at` == RowCount); heights follow.
    void InsertRows(int at, int n);
    // Removes rows `at` .. `at + n - 1`; heights follow. Out-of-range parts are ignored.
    void DeleteRows(int at, int n);

    // --- position and selection ---
    int Col() const { return col_; }
    void SetCol(int c);
    int Row() const { return row_; }
    void SetRow(int r);
    // Makes (ACol, ARow) current when SelectCell allows it; collapses or extends the selection.
    bool FocusCell(int ACol, int ARow, bool extendSelection = false);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& r);
    int TopRow() const { return topRow_; }
    void SetTopRow(int r);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int c);
    // Data rows (columns) wholly in view.
    int VisibleRowCount() const;
    int VisibleColCount() const;

    // The cell's rectangle in the viewport; empty when the cell is not in view.
    QRect CellRect(int ACol, int ARow) const;
    // The cell under a viewport point; -1 for a point beyond the last column or row.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
    TGridCoord MouseCoord(int X, int Y) const;

    // The cell a navigation key moves the current cell to, without moving it. Keys: arrows,
    // PageUp/PageDown, Home/End (Ctrl: first/last cell of the grid), Tab and Backtab.
    TGridCoord NavigationTarget(int key, Qt::KeyboardModifiers modifiers) const;
    // Performs a navigation key as the keyboard would; false when the key is not one of them.
    bool Navigate(int key, Qt::KeyboardModifiers modifiers);

    // --- editing ---
    bool EditorMode() const { return editorMode_; }
    void SetEditorMode(bool on);
    void ShowEditor();
    // Stores the editor's text into the cell and hides it.
    void HideEditor();
    // Restores the text the cell had when editing began and hides the editor.
    void CancelEdit();
    TInplaceEdit* InplaceEditor() const { return editor_; }
    // May the user put `ch` into a cell of column ACol? The base refuses nothing.
    virtual bool AcceptsChar(int ACol, QChar ch) const;
    // Does an edit from `before` to `after` in column ACol add a character the column refuses?
    // A text that already held such characters (read from a file) stays editable.
    bool AddsRefusedChars(int ACol, const QString& before, const QString& after) const;
    // Tells the user that typed input was refused: raises OnBeep, or beeps when it is unset.
    void Beep();
    // Tells the user that `text`, typed or pasted into column ACol, holds a character the column
    // refuses: raises OnRefuseChar with the first such character, then beeps.
    void RefuseChars(int ACol, const QString& text);

    // --- repainting ---
    void InvalidateCell(int ACol, int ARow);
    void InvalidateRow(int ARow);
    void InvalidateGrid();

    // True from a left-button press on the grid until its release (simulated presses included).
    bool LeftButtonDown() const { return leftButtonDown_; }

    // --- events ---
    std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
    std::function<void(QObject* Sender)> OnTopLeftChanged;
    std::function<void(QObject* Sender, int ACol, int ARow, QString& Value)> OnGetEditMask;
    std::function<void(QObject* Sender, int ACol, int ARow, const QRect& Rect,
                       TGridDrawState State)>
        OnDrawCell;
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y)>
        OnMouseDown;
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y)>
        OnMouseUp;
    std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
    std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)> OnKeyUp;
    std::function<void(QObject* Sender, QString& Key)> OnKeyPress;
    std::function<void(QObject* Sender)> OnClick;
    std::function<void(QObject* Sender)> OnDblClick;
    std::function<void(QObject* Sender)> OnBeep;
    std::function<void(QObject* Sender, int ACol, QChar Refused)> OnRefuseChar;

signals:
    // The user's edit changed the cell (raised once per committed edit).
    void cellEdited(int col, int row);
    // Col or Row changed.
    void currentCellChanged(int col, int row);
    void topLeftChanged();

protected:
    // Paints the cells in view; DrawCell is called for each with the canvas prepared.
    virtual void Paint();
    // Draws one cell. The base fills nothing more than Paint did: it writes the cell text 2 pixels
    // in from the top-left when DefaultDrawing is on, then raises OnDrawCell.
    virtual void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    // The painter of the running paint, with font, text pen and cell brush set; null otherwise.
    QPainter* Canvas() const { return canvas_; }
    // The cell's text for painting: decoded once and kept while the cell's bytes stay the same,
    // so repainting a huge cell does not decode it again.
    QString ShownText(int ACol, int ARow) const;
    // Called after TopRow or LeftCol changed; the base raises OnTopLeftChanged.
    virtual void TopLeftChanged();

    // Input hooks. The base implementations do the grid's own handling and then raise the event.
    // KeyDown and KeyUp: set Key to 0 to consume it. KeyPress gets the typed characters ("\r"
    // for Enter, "\x1b" for Escape); set it empty to consume it.
    virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    virtual void KeyUp(int& Key, Qt::KeyboardModifiers Shift);
    virtual void KeyPress(QString& Key);

    // Editing protocol. CanEditShow decides whether the editor may show for the current cell.
    virtual bool CanEditShow();
    // Mask in the form library's syntax for a cell; the base asks OnGetEditMask.
    virtual QString GetEditMask(int ACol, int ARow);
    // Byte limit for the editor; 0 means none.
    virtual int GetEditLimit();
    virtual QString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const QString& Value);
    // Stores the bytes of a committed (or cancelled) edit into the cell; the base writes its
    // table when it may.
    virtual void StoreCell(int ACol, int ARow, std::string_view bytes);
    // Makes the in-place editor; the grid owns it (it is a child of the viewport).
    virtual TInplaceEdit* CreateEditor();
    // May the cell become current? The base asks OnSelectCell.
    virtual bool SelectCell(int ACol, int ARow);

    // Sends a left-button press or release at a viewport point through the full mouse handling.
    void SimulateLeftButton(bool down, int X, int Y);

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TInplaceEdit;
    // Layout helpers (TStringGrid.cpp).
    int fr() const; // fixed rows in effect (never more than the rows there are)
    int fc() const;
    bool hasData() const;
    int vLine(int c) const;
    int hLine(int r) const;
    int fixedWidth() const;
    int fixedHeight() const;
    int topForBottom(int r) const;
    int leftForRight(int c) const;
    int maxTopRow() const;
    int maxLeftCol() const;
    void syncWithTable();
    void syncScrollBars();
    void setTopLeft(int top, int left);
    void scrollIntoView(int c, int r);
    const QString& cachedText(int c, int r, QString& scratch) const;
    // Input and editing helpers (TStringGridInput.cpp).
    void moveCurrent(int c, int r, bool extend);
    int sizingColumnAt(int x, int y) const;
    void updateEdit();
    void updateEditorPosition();
    void hideEditorWidget(bool commit);
    void commitEdit();
    void editorFocusLost();

    struct Impl;
    std::unique_ptr<Impl> d_;

    std::unique_ptr<StringTable> ownTable_;
    const StringTable* table_;
    // The table shown when the grid may write it; nullptr for a table viewed read-only.
    StringTable* writable_;
    Encoding encoding_ = Encoding::ShiftJis;
    std::optional<Encoding> fixedRowsEncoding_;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    bool defaultDrawing_ = true;
    TScrollStyle scrollBars_ = ssBoth;
    TGridOptions options_ = kDefaultGridOptions;
    int col_ = 1;
    int row_ = 1;
    int anchorCol_ = 1;
    int anchorRow_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    bool editorMode_ = false;
    bool leftButtonDown_ = false;
    TInplaceEdit* editor_ = nullptr;
    QPainter* canvas_ = nullptr;
};

} // namespace rowquill
