// The clipboard on the link grid's cells: copy, cut and paste blocks of cells as spreadsheets
// exchange them (tab-separated cells, one line a row), and emptying the selected cells. Each
// change is one edit of the document.
#include "app/main.h"

#include "app/LinkGrid.h"
#include "linktable/CellBlock.h"
#include "linktable/LinkDocument.h"
#include "platform/text/CodePage.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QStatusBar>

#include <algorithm>
#include <array>

namespace rowquill {
namespace {

// Shown in the status bar when a pasted text has a character that the page's code page cannot
// hold.
const char* const kCannotHold =
    "貼り付ける文字に、このページの文字コードで表せない文字があるため、貼り付けませんでした。";
// How long the status bar keeps that refusal: 6000 ms, six seconds.
constexpr int kRefusalShownMs = 6000;
// The link grid's three columns, 0 to 2; selections are clamped to them and pasted cells beyond
// column 2 are dropped.
constexpr int kColumns = 3;

} // namespace

// Builds the four cell actions and stores each in the member its spec points at. Each is added
// both to the grid, so its shortcut works while the grid has the focus, and to the edit menu.
void TfMain::CreateClipboardActions(QMenu* edit) {
    struct Spec {
        QAction** target;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        void (TfMain::*handler)();
    };
    const Spec specs[] = {
        {&cut1_, "Cut1", "切り取り(&T)", QKeySequence(Qt::CTRL | Qt::Key_X), &TfMain::Cut1Execute},
        {&copy1_, "Copy1", "コピー(&C)", QKeySequence(Qt::CTRL | Qt::Key_C), &TfMain::Copy1Execute},
        {&paste1_, "Paste1", "貼り付け(&P)", QKeySequence(Qt::CTRL | Qt::Key_V),
         &TfMain::Paste1Execute},
        {&clearCells1_, "ClearCells1", "削除(&L)", QKeySequence(Qt::Key_Delete),
         &TfMain::ClearCells1Execute},
    };
    edit->addSeparator();
    for (const Spec& s : specs) {
        auto* a = new QAction(QString::fromUtf8(s.caption), this);
        a->setObjectName(QLatin1String(s.name));
        a->setShortcut(s.shortcut);
        // The keys belong to the grid: the find bar's fields and the cell editor keep their own.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Stays off until UpdateClipboardActions finds a table page shown.
        a->setEnabled(false);
        linkGrid_->addAction(a);
        edit->addAction(a);
        connect(a, &QAction::triggered, this, s.handler);
        *s.target = a;
    }
}

void TfMain::UpdateClipboardActions(bool tablePage) {
    // Before CreateClipboardActions has run, the members are still null.
    if (!copy1_)
        return;
    const bool on = tablePage && DocumentOpen() && !linkGrid_->isHidden();
    for (QAction* a : {cut1_, copy1_, paste1_, clearCells1_})
        a->setEnabled(on);
}

// Clamps the grid's selection to data cells: for example, Left -1 and Right 5 become 0 and 2, and
// a Top inside the fixed rows moves to the first data row.
TGridRect TfMain::SelectedCells() const {
    TGridRect r = linkGrid_->Selection();
    r.Left = std::clamp(r.Left, 0, kColumns - 1);
    r.Right = std::clamp(r.Right, r.Left, kColumns - 1);
    r.Top = std::max(r.Top, linkGrid_->FixedRows());
    r.Bottom = std::clamp(r.Bottom, r.Top, linkGrid_->RowCount() - 1);
    return r;
}

void TfMain::Copy1Execute() {
    if (!DocumentOpen())
        return;
    // An open cell editor's text is committed first, so the copy holds what the user sees.
    CommitEdit();
    const TGridRect r = SelectedCells();
    CellBlock block;
    for (int row = r.Top; row <= r.Bottom; ++row) {
        std::vector<std::string> cells;
        for (int col = r.Left; col <= r.Right; ++col)
            cells.push_back(linkGrid_->CellText(col, row).toStdString());
        block.push_back(std::move(cells));
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(CellBlockText(block)));
}

void TfMain::Cut1Execute() {
    // Copies before clearing, so the clipboard gets the texts that the cleared cells held.
    Copy1Execute();
    ClearSelectedCells(EditKind::Cut);
}

void TfMain::ClearCells1Execute() {
    ClearSelectedCells(EditKind::ClearCells);
}

void TfMain::ClearSelectedCells(EditKind kind) {
    if (!DocumentOpen() || !document_->isOpen())
        return;
    CommitEdit();
    const TGridRect r = SelectedCells();
    std::vector<CellChange> changes;
    // Rows past the last link row hold no document data and are left out.
    for (int row = r.Top; row <= std::min(r.Bottom, document_->rowCount()); ++row)
        for (int col = r.Left; col <= r.Right; ++col)
            changes.push_back({col, row, std::string()});
    ApplyCellChanges(changes, kind);
}

void TfMain::Paste1Execute() {
    if (!DocumentOpen() || !document_->isOpen())
        return;
    CommitEdit();
    // An empty or unreadable clipboard gives a beep and no change.
    const CellBlock block = ParseCellBlock(QGuiApplication::clipboard()->text().toStdString());
    if (block.empty()) {
        dialogs().beep();
        return;
    }
    // The paste is anchored at the top-left cell of the selection.
    const TGridRect at = SelectedCells();
    // Every text is checked before anything changes: a refused paste changes nothing.
    std::vector<CellChange> changes;
    int widest = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const int row = at.Top + static_cast<int>(i);
        // For example, three columns pasted at column 1 fill columns 1 and 2; the third cell of
        // each line is dropped.
        for (std::size_t j = 0; j < block[i].size() && at.Left + static_cast<int>(j) < kColumns;
             ++j) {
            const int col = at.Left + static_cast<int>(j);
            const QString text = QString::fromStdString(block[i][j]);
            // A character the column refuses stops the whole paste; RefuseChars tells the user
            // why.
            if (std::any_of(text.cbegin(), text.cend(),
                            [&](QChar ch) { return !linkGrid_->AcceptsChar(col, ch); })) {
                linkGrid_->RefuseChars(col, text);
                return;
            }
            std::string bytes;
            if (!fromUtf8(block[i][j], document_->encoding(), bytes)) {
                statusBar1_->showMessage(QString::fromUtf8(kCannotHold), kRefusalShownMs);
                dialogs().beep();
                return;
            }
            changes.push_back({col, row, std::move(bytes)});
            // Keeps the rightmost column written, so the selection afterwards covers only the
            // cells that were actually filled.
            widest = std::max(widest, col);
        }
    }
    ApplyCellChanges(changes, EditKind::Paste);
    // The pasted block is selected, from the cell it was pasted at.
    linkGrid_->FocusCell(at.Left, at.Top);
    linkGrid_->FocusCell(widest, at.Top + static_cast<int>(block.size()) - 1, true);
}

// Makes every change one edit of the given kind, between beginChange and endChange. Changes must
// come grouped by row in ascending order, as the loops above build them.
void TfMain::ApplyCellChanges(const std::vector<CellChange>& changes, EditKind kind) {
    // Rows past the last link row are appended with their cells, in order, all at once.
    std::vector<std::array<std::string, kColumns>> appended;
    int appendedRow = 0;
    // Taken before any change, so rows appended here are never mistaken for existing ones.
    const int last = document_->rowCount();
    document_->beginChange(kind);
    for (const CellChange& c : changes) {
        if (c.row <= last) {
            // Leaves a cell that already holds the text as it is.
            document_->setCell(c.col, c.row, c.text);
            continue;
        }
        // A new appended row starts whenever the change's row differs from the previous one. For
        // example, with last = 5, changes for rows 6 and 7 append two rows.
        if (appended.empty() || appendedRow != c.row) {
            appended.emplace_back();
            appendedRow = c.row;
        }
        // Columns no change names stay empty in the appended row.
        appended.back()[static_cast<std::size_t>(c.col)] = c.text;
    }
    document_->appendRows(appended);
    document_->endChange();
}

} // namespace rowquill
