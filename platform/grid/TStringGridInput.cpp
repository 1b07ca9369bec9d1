// The string grid's input side: current cell and selection, keyboard navigation, the mouse,
// and the in-place editing protocol.
#include "platform/grid/TStringGrid.h"

#include "platform/grid/TStringGridImpl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace rowquill {

namespace {

// The keys Navigate handles; for any other key Navigate returns false, so KeyDown leaves Key as it
// was. Shift+Tab is handled as Backtab by NavigationTarget.
bool isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

// For a column whose right border is at x = 100 with a 1-pixel grid line, the sizing zone runs
// from 98 to 103.
constexpr int kSizingSlop = 2; // pixels either side of a column border that start sizing

} // namespace

// --- current cell and selection ---

void TStringGrid::SetCol(int c) {
    // Goes through FocusCell, so the range checks and SelectCell apply; a refused or out-of-range
    // column leaves the current cell unchanged.
    FocusCell(c, row_);
}
void TStringGrid::SetRow(int r) {
    FocusCell(col_, r);
}

bool TStringGrid::FocusCell(int ACol, int ARow, bool extendSelection) {
    // Synced first so the range checks below use the table's current row and column counts.
    syncWithTable();
    if (!hasData() || ACol < fc() || ACol >= ColCount() || ARow < fr() || ARow >= RowCount())
        return false;
    // SelectCell is asked only when the cell changes, so refocusing the current cell always
    // succeeds; this lets a call collapse or extend the selection without moving.
    if ((ACol != col_ || ARow != row_) && !SelectCell(ACol, ARow))
        return false;
    moveCurrent(ACol, ARow, extendSelection && (options_ & goRangeSelect));
    return true;
}

// Moves the current cell (already allowed) and with it the editor, the selection and the view.
void TStringGrid::moveCurrent(int c, int r, bool extend) {
    // The edit is committed to its own cell (editCol/editRow) before col_ and row_ change. With
    // goAlwaysShowEditor the editor stays visible, and the ShowEditor call below retargets it to
    // the new cell. Otherwise it is hidden without a second commit.
    const bool moved = c != col_ || r != row_;
    if (moved && editor_ && editor_->isVisible()) {
        commitEdit();
        if (!(options_ & goAlwaysShowEditor)) {
            hideEditorWidget(false);
            editorMode_ = false;
        }
    }
    col_ = c;
    row_ = r;
    // The anchor is the fixed corner of the selection. Moving without extending collapses the
    // selection to the new current cell.
    if (!extend) {
        anchorCol_ = c;
        anchorRow_ = r;
    }
    scrollIntoView(c, r);
    // The whole grid is repainted because the old selection rectangle may cover any cells.
    InvalidateGrid();
    if (moved) {
        emit currentCellChanged(c, r);
        if ((options_ & goAlwaysShowEditor) && (options_ & goEditing))
            ShowEditor();
    }
}

// Normalises anchor and current cell into a rectangle. For example, anchor (3,5) with current
// (1,2) gives Left 1, Top 2, Right 3, Bottom 5. goRowSelect widens it to every data column.
TGridRect TStringGrid::Selection() const {
    TGridRect s{std::min(anchorCol_, col_), std::min(anchorRow_, row_), std::max(anchorCol_, col_),
                std::max(anchorRow_, row_)};
    if (options_ & goRowSelect) {
        s.Left = fc();
        s.Right = ColCount() - 1;
    }
    return s;
}

void TStringGrid::SetSelection(const TGridRect& rect) {
    syncWithTable();
    if (!hasData())
        return;
    // Each side is ordered, then clamped to the data cells. For example, Left 5 and Right 2 with
    // fc() 1 and ColCount 4 give left 2 and right 3.
    const int left = std::clamp(std::min(rect.Left, rect.Right), fc(), ColCount() - 1);
    const int right = std::clamp(std::max(rect.Left, rect.Right), fc(), ColCount() - 1);
    const int top = std::clamp(std::min(rect.Top, rect.Bottom), fr(), RowCount() - 1);
    const int bottom = std::clamp(std::max(rect.Top, rect.Bottom), fr(), RowCount() - 1);
    // moveCurrent is called directly, so SelectCell is not consulted. It makes the bottom-right
    // corner current and resets the anchor, which the next lines overwrite with the top-left
    // corner.
    moveCurrent(right, bottom, false);
    anchorCol_ = left;
    anchorRow_ = top;
    InvalidateGrid();
}

bool TStringGrid::SelectCell(int ACol, int ARow) {
    // Selection is allowed unless OnSelectCell clears canSelect.
    bool canSelect = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

// --- navigation ---

TGridCoord TStringGrid::NavigationTarget(int key, Qt::KeyboardModifiers modifiers) const {
    TGridCoord t{col_, row_};
    if (!hasData())
        return t;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool rowSelect = options_ & goRowSelect;
    // At least 1, so PageUp and PageDown still move when no data row is wholly in view.
    const int page = std::max(VisibleRowCount(), 1);
    const int firstCol = fc();
    const int lastCol = ColCount() - 1;
    const int firstRow = fr();
    const int lastRow = RowCount() - 1;
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    switch (key) {
    case Qt::Key_Up:
        --t.Y;
        break;
    case Qt::Key_Down:
        ++t.Y;
        break;
    case Qt::Key_Left:
        --t.X;
        break;
    case Qt::Key_Right:
        ++t.X;
        break;
    case Qt::Key_PageUp:
        // With Ctrl, PageUp goes to the top row in view and PageDown to the last wholly visible
        // row (topRow_ + page - 1).
        t.Y = ctrl ? topRow_ : t.Y - page;
        break;
    case Qt::Key_PageDown:
        t.Y = ctrl ? topRow_ + page - 1 : t.Y + page;
        break;
    case Qt::Key_Home:
        if (ctrl)
            t = {firstCol, firstRow};
        else if (rowSelect)
            t.Y = firstRow;
        else
            t.X = firstCol;
        break;
    case Qt::Key_End:
        if (ctrl)
            t = {lastCol, lastRow};
        else if (rowSelect)
            t.Y = lastRow;
        else
            t.X = lastCol;
        break;
    case Qt::Key_Tab:
        // Tab wraps to the first data column of the next row. On the last cell of the grid it
        // leaves the target unchanged.
        if (t.X < lastCol)
            ++t.X;
        else if (t.Y < lastRow)
            t = {firstCol, t.Y + 1};
        break;
    case Qt::Key_Backtab:
        if (t.X > firstCol)
            --t.X;
        else if (t.Y > firstRow)
            t = {lastCol, t.Y - 1};
        break;
    default:
        break;
    }
    // Clamping keeps the target on a data cell. For example, Down on the last row stays on that
    // row, and Up never reaches a fixed row.
    t.X = std::clamp(t.X, firstCol, lastCol);
    t.Y = std::clamp(t.Y, firstRow, lastRow);
    return t;
}

bool TStringGrid::Navigate(int key, Qt::KeyboardModifiers modifiers) {
    if (!isNavigationKey(key))
        return false;
    syncWithTable();
    // A navigation key counts as handled even on a grid without data cells, so KeyDown consumes
    // it.
    if (!hasData())
        return true;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if ((options_ & goRowSelect) && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // A whole row is current: the keys scroll the columns instead.
        setTopLeft(topRow_, leftCol_ + (key == Qt::Key_Left ? -1 : 1));
        return true;
    }
    const TGridCoord t = NavigationTarget(key, modifiers);
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    // Tab never extends the selection; Shift with any other key asks to. FocusCell still requires
    // goRangeSelect before it extends.
    const bool extend = !tab && (modifiers & Qt::ShiftModifier);
    // The view scrolls by the same number of rows as the target moves. For example, with row_ 10
    // and a page of 5, PageDown moves the top row down by 5.
    if (!ctrl && (key == Qt::Key_PageDown || key == Qt::Key_PageUp))
        setTopLeft(topRow_ + (t.Y - row_), leftCol_); // the current row keeps its place on screen
    FocusCell(t.X, t.Y, extend);
    return true;
}

// --- editing ---

void TStringGrid::SetEditorMode(bool on) {
    if (on)
        ShowEditor();
    else
        HideEditor();
}

void TStringGrid::ShowEditor() {
    // Set before updateEdit, because CanEditShow requires editorMode_ unless goAlwaysShowEditor is
    // on.
    editorMode_ = true;
    updateEdit();
}

void TStringGrid::HideEditor() {
    // Commits the editor's text if it is shown. editorMode_ is cleared either way.
    hideEditorWidget(true);
    editorMode_ = false;
}

void TStringGrid::CancelEdit() {
    if (!editor_ || !editor_->isVisible() || d_->editCol < 0) {
        editorMode_ = false;
        return;
    }
    const int c = d_->editCol;
    const int r = d_->editRow;
    // The original is stored only when the cell differs from it. An earlier commit, such as one
    // from the editor losing focus, may already have written the typed text, and the restore then
    // raises cellEdited.
    if (Cells(c, r) != d_->editOriginal) {
        StoreCell(c, r, d_->editOriginal);
        InvalidateCell(c, r);
        emit cellEdited(c, r);
    }
    // The editor is refreshed from the restored cell. With goAlwaysShowEditor it stays shown.
    editor_->UpdateContents();
    if (!(options_ & goAlwaysShowEditor)) {
        hideEditorWidget(false);
        editorMode_ = false;
    }
}

bool TStringGrid::CanEditShow() {
    // Editing needs goEditing, no row selection, editor mode or goAlwaysShowEditor, and a current
    // cell outside the fixed rows and columns.
    return (options_ & goEditing) && !(options_ & goRowSelect) &&
           (editorMode_ || (options_ & goAlwaysShowEditor)) && hasData() && col_ >= fc() &&
           row_ >= fr();
}

QString TStringGrid::GetEditMask(int ACol, int ARow) {
    QString mask;
    if (OnGetEditMask)
        OnGetEditMask(this, ACol, ARow, mask);
    return mask;
}

int TStringGrid::GetEditLimit() {
    // 0 means the editor has no byte limit.
    return 0;
}

QString TStringGrid::GetEditText(int ACol, int ARow) {
    return CellText(ACol, ARow);
}

void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value) {
    // The user's typing was checked as it came; a text set on the editor by other means is
    // checked here, and a refused one leaves the cell as it was.
    std::string bytes;
    // The refused-character check comes before encoding. If either fails, the cell is left as it
    // was, so commitEdit sees no change and raises no cellEdited.
    if (AddsRefusedChars(ACol, CellText(ACol, ARow), Value)) {
        RefuseChars(ACol, Value);
        return;
    }
    if (!encode(Value, bytes)) {
        Beep();
        return;
    }
    StoreCell(ACol, ARow, bytes);
}

void TStringGrid::StoreCell(int ACol, int ARow, std::string_view bytes) {
    // For a table viewed read-only, writable_ is null and the base discards the bytes; a subclass
    // must override this to deliver them.
    if (writable_)
        writable_->setCell(ACol, ARow, bytes);
}

bool TStringGrid::AcceptsChar(int, QChar) const {
    return true;
}

bool TStringGrid::AddsRefusedChars(int ACol, const QString& before, const QString& after) const {
    // Counts, rather than compares, refused characters. For example, a text that had 2 and still
    // has 2 passes, while one that gains a third is refused.
    const auto refused = [&](const QString& text) {
        qsizetype n = 0;
        for (const QChar ch : text)
            n += AcceptsChar(ACol, ch) ? 0 : 1;
        return n;
    };
    const qsizetype added = refused(after);
    return added > 0 && added > refused(before);
}

void TStringGrid::Beep() {
    if (OnBeep)
        OnBeep(this);
    else
        QApplication::beep();
}

void TStringGrid::RefuseChars(int ACol, const QString& text) {
    if (OnRefuseChar) {
        // Reports the first character the column refuses. If none is found, OnRefuseChar is
        // skipped but the beep still happens.
        const auto refused = std::find_if(text.cbegin(), text.cend(),
                                          [&](QChar ch) { return !AcceptsChar(ACol, ch); });
        if (refused != text.cend())
            OnRefuseChar(this, ACol, *refused);
    }
    Beep();
}

TInplaceEdit* TStringGrid::CreateEditor() {
    return new TInplaceEdit(this);
}

void TStringGrid::updateEdit() {
    // When editing is not allowed, or the current cell is scrolled out of view (empty CellRect),
    // any visible editor is committed and hidden.
    if (!CanEditShow()) {
        hideEditorWidget(true);
        return;
    }
    const QRect rect = CellRect(col_, row_);
    if (rect.isEmpty()) {
        hideEditorWidget(true);
        return;
    }
    // The editor is created lazily on first show and takes the grid's font; event() keeps that
    // font in step later.
    if (!editor_) {
        editor_ = CreateEditor();
        editor_->setFont(font());
    }
    // Contents are reloaded only when the editor appears or moves to another cell, so text being
    // typed survives a repositioning. editOriginal is captured here for Escape.
    if (!editor_->isVisible() || d_->editCol != col_ || d_->editRow != row_) {
        d_->editCol = col_;
        d_->editRow = row_;
        d_->editOriginal = Cells(col_, row_);
        editor_->UpdateContents();
    }
    editor_->BoundsChanged(rect);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    InvalidateCell(col_, row_);
}

void TStringGrid::updateEditorPosition() {
    if (!editor_ || !editor_->isVisible() || d_->editCol < 0)
        return;
    const QRect rect = CellRect(d_->editCol, d_->editRow);
    // If the edited cell has scrolled out of view, the edit is committed and editor mode ends.
    if (rect.isEmpty()) {
        hideEditorWidget(true);
        editorMode_ = false;
    } else {
        editor_->BoundsChanged(rect);
    }
}

void TStringGrid::hideEditorWidget(bool commit) {
    if (!editor_ || !editor_->isVisible())
        return;
    if (commit)
        commitEdit();
    const bool hadFocus = editor_->hasFocus();
    // editorFocusLost skips its commit while hiding is set, so hide() cannot commit text the
    // caller chose to discard.
    d_->hiding = true;
    editor_->hide();
    d_->hiding = false;
    const int c = d_->editCol;
    const int r = d_->editRow;
    // editCol = -1 marks that no edit is in progress; the old cell is kept first so it can be
    // repainted.
    d_->editCol = d_->editRow = -1;
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    InvalidateCell(c, r);
}

void TStringGrid::commitEdit() {
    // committing blocks re-entry while SetEditText runs its hooks, and destroying skips commits
    // during teardown.
    if (!editor_ || !editor_->isVisible() || d_->editCol < 0 || d_->committing || d_->destroying)
        return;
    d_->committing = true;
    const int c = d_->editCol;
    const int r = d_->editRow;
    const std::string before = Cells(c, r);
    SetEditText(c, r, editor_->EditText());
    d_->committing = false;
    // Bytes are compared before and after, so cellEdited is raised only when the stored cell
    // actually changed.
    if (Cells(c, r) != before) {
        InvalidateCell(c, r);
        emit cellEdited(c, r);
    }
}

void TStringGrid::editorFocusLost() {
    if (!d_->hiding && !d_->destroying)
        commitEdit();
}

// --- mouse ---

int TStringGrid::sizingColumnAt(int x, int y) const {
    // Sizing starts only in the band of the fixed rows, and only with goColSizing.
    if (!(options_ & goColSizing) || y < 0 || y >= fixedHeight())
        return -1;
    int found = -1;
    int pos = 0;
    // Mirrors the painted layout: fixed columns from x = 0, then a jump to leftCol_, which skips
    // scrolled-off columns. For example, with column 0 at width 64 and 1-pixel lines, its border
    // zone is 62..67 and column 1 starts at 65.
    for (int c = 0; c < ColCount() && pos <= viewport()->width(); ++c) {
        if (c == fc() && leftCol_ > c)
            c = leftCol_;
        if (c >= ColCount())
            break;
        const int border = pos + ColWidths(c);
        if (x >= border - kSizingSlop && x <= border + vLine(c) + kSizingSlop)
            found = c; // the last match wins, so a column narrowed to nothing can be widened again
        pos = border + vLine(c);
    }
    return found;
}

void TStringGrid::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    if (Button == Qt::LeftButton) {
        // hadFocus is recorded before the focus is taken, so a click that only focuses the grid
        // does not start editing. Focus is not pulled away from the editor.
        const bool hadFocus = hasFocus();
        if (!hadFocus && !(editor_ && editor_->hasFocus()))
            setFocus(Qt::MouseFocusReason);
        const int sizing = sizingColumnAt(X, Y);
        if (sizing >= 0) {
            d_->drag = Impl::Drag::ColSize;
            d_->sizingCol = sizing;
            // The start point and width are kept so the drag sets the width from the total offset
            // rather than from step-by-step deltas.
            d_->sizingStartX = X;
            d_->sizingStartWidth = ColWidths(sizing);
        } else {
            const TGridCoord cell = MouseCoord(X, Y);
            // A click on a fixed cell selects nothing.
            if (cell.X >= fc() && cell.Y >= fr()) {
                const bool onCurrent = cell.X == col_ && cell.Y == row_;
                const bool extend = (Shift & Qt::ShiftModifier) && (options_ & goRangeSelect);
                FocusCell(cell.X, cell.Y, extend);
                if (options_ & goRangeSelect)
                    d_->drag = Impl::Drag::Select;
                // A click on the cell that was already current starts editing, as F2 does.
                if (onCurrent && hadFocus && !extend && (options_ & goEditing))
                    ShowEditor();
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TStringGrid::MouseMove(Qt::KeyboardModifiers Shift, int X, int Y) {
    if (d_->drag == Impl::Drag::ColSize) {
        // New width = start width + horizontal offset. For example, width 64 with the press at x =
        // 100 and the mouse now at x = 120 gives 84.
        SetColWidths(d_->sizingCol, d_->sizingStartWidth + X - d_->sizingStartX);
    } else if (d_->drag == Impl::Drag::Select && leftButtonDown_) {
        // The point is clamped to the viewport, so dragging past an edge still selects the edge
        // cell.
        const TGridCoord cell = MouseCoord(std::clamp(X, 0, viewport()->width() - 1),
                                           std::clamp(Y, 0, viewport()->height() - 1));
        if (cell.X >= fc() && cell.Y >= fr() && (cell.X != col_ || cell.Y != row_))
            FocusCell(cell.X, cell.Y, true);
    }
    if (d_->drag == Impl::Drag::ColSize || sizingColumnAt(X, Y) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TStringGrid::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    // A left release ends any drag. It counts as a click, raising OnClick after OnMouseUp, unless
    // it ended a column sizing.
    const bool clicked = Button == Qt::LeftButton && d_->drag != Impl::Drag::ColSize;
    if (Button == Qt::LeftButton)
        d_->drag = Impl::Drag::None;
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
    if (clicked && OnClick)
        OnClick(this);
}

void TStringGrid::SimulateLeftButton(bool down, int X, int Y) {
    const QPointF local(X, Y);
    // The press and release handlers are called directly, so leftButtonDown_, MouseDown/MouseUp
    // and the hooks run as for a real button.
    QMouseEvent ev(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local,
                   viewport()->mapToGlobal(local), Qt::LeftButton,
                   down ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton),
                   Qt::NoModifier);
    if (down)
        mousePressEvent(&ev);
    else
        mouseReleaseEvent(&ev);
}

void TStringGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // Set before MouseDown, so the hooks already see the button as down.
    if (e->button() == Qt::LeftButton)
        leftButtonDown_ = true;
    MouseDown(e->button(), e->modifiers(), pos.x(), pos.y());
    e->accept();
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        leftButtonDown_ = false;
    MouseUp(e->button(), e->modifiers(), pos.x(), pos.y());
    e->accept();
}

void TStringGrid::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    MouseMove(e->modifiers(), pos.x(), pos.y());
    e->accept();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    // The press is replayed for the double-click event, then editing starts when the double-click
    // lands on the current data cell.
    mousePressEvent(e);
    const QPoint pos = e->position().toPoint();
    const TGridCoord cell = MouseCoord(pos.x(), pos.y());
    if (e->button() == Qt::LeftButton && cell.X == col_ && cell.Y == row_ && cell.X >= fc() &&
        cell.Y >= fr() && (options_ & goEditing))
        ShowEditor();
    if (OnDblClick)
        OnDblClick(this);
}

// --- keyboard ---

void TStringGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift) {
    // OnKeyDown runs before the grid's own handling and can consume the key by setting it to 0.
    if (OnKeyDown) {
        OnKeyDown(this, Key, Shift);
        if (Key == 0)
            return;
    }
    if (Key == Qt::Key_F2) {
        ShowEditor();
        Key = 0;
        return;
    }
    // Without goTabs, Tab is left unconsumed, and keyPressEvent ignores it.
    if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && !(options_ & goTabs))
        return;
    if (Navigate(Key, Shift))
        Key = 0;
}

void TStringGrid::KeyUp(int& Key, Qt::KeyboardModifiers Shift) {
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TStringGrid::KeyPress(QString& Key) {
    if (OnKeyPress) {
        OnKeyPress(this, Key);
        if (Key.isEmpty())
            return;
    }
    const bool editorShown = editor_ && editor_->isVisible();
    // Enter is consumed only with goEditing; otherwise it passes on. With goAlwaysShowEditor it
    // commits and resets editOriginal, so a later Escape reverts only to the committed text.
    if (Key == u"\r" || Key == u"\n") {
        if (!(options_ & goEditing))
            return;
        if (!editorShown) {
            ShowEditor();
        } else if (options_ & goAlwaysShowEditor) {
            commitEdit();
            d_->editOriginal = Cells(col_, row_);
            editor_->UpdateContents();
        } else {
            HideEditor();
        }
        Key.clear();
        return;
    }
    // Escape is consumed only while the editor is shown.
    if (Key == u"\x1b") {
        if (editorShown) {
            CancelEdit();
            Key.clear();
        }
        return;
    }
    const QChar first = Key.front();
    // Only printable characters start editing; control characters below space and DEL are
    // excluded.
    if ((options_ & goEditing) && !editorShown && first >= u' ' && first != u'\x7f') {
        ShowEditor();
        if (editor_ && editor_->isVisible()) {
            // The typed character replaces the cell's text, as in the editor itself.
            editor_->selectAll();
            // Sent with the key code of the original press, so the editor handles the character as
            // its own typing, including its own checks.
            QKeyEvent typed(QEvent::KeyPress, d_->pressedKey, Qt::NoModifier, Key);
            QCoreApplication::sendEvent(editor_, &typed);
            Key.clear();
        }
    }
}

void TStringGrid::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    // KeyDown runs first; KeyPress sees the text only if KeyDown did not consume the key.
    KeyDown(key, e->modifiers());
    if (key == 0) {
        e->accept();
        return;
    }
    QString text = e->text();
    if (!text.isEmpty()) {
        d_->pressedKey = e->key();
        KeyPress(text);
        if (text.isEmpty()) {
            e->accept();
            return;
        }
    }
    e->ignore(); // e.g. Enter reaches a dialog's default button
}

void TStringGrid::keyReleaseEvent(QKeyEvent* e) {
    int key = e->key();
    KeyUp(key, e->modifiers());
    if (key == 0)
        e->accept();
    else
        e->ignore();
}

void TStringGrid::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // ShowEditor moves the focus on to the editor through updateEdit.
    if ((options_ & goAlwaysShowEditor) && (options_ & goEditing))
        ShowEditor();
    InvalidateGrid();
}

void TStringGrid::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    InvalidateGrid();
}

bool TStringGrid::event(QEvent* e) {
    // With goTabs, Tab and Backtab without Ctrl or Alt are taken here, before the base class uses
    // them for focus navigation, and are always reported as handled.
    if (e->type() == QEvent::KeyPress && (options_ & goTabs)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(k);
            return true;
        }
    }
    if (e->type() == QEvent::FontChange && editor_)
        editor_->setFont(font());
    return QAbstractScrollArea::event(e);
}

} // namespace rowquill
