/*
 * Searches and replaces text in the link grid's cells, folding case for ASCII letters only.
 * FindCell walks the cells row by row from the current cell, wrapping at either end, and TFindBar
 * is the bar whose fields and buttons drive it. The bar reaches its owner through optional
 * callbacks: OnBeforeChange runs before any search or replace, OnBeep on failure, OnAsk for a
 * yes-or-no question, and OnResult with each result text. ReplaceAll writes through the document
 * inside one beginChange/endChange pair, and DocumentChanged clears a stale result except during
 * that replace.
 */
#include "app/FindBar.h"

#include "app/LinkGrid.h"
#include "linktable/LinkDocument.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace rowquill {
namespace {

const char* const kFindLabel = "検索:";
const char* const kReplaceLabel = "置換後:";
const char* const kNext = "次へ";
const char* const kPrevious = "前へ";
const char* const kReplaceAll = "すべて置換";
const char* const kNotFound = "見つかりません";
const char* const kReplaced = "%1 個のセルを置換しました";
const char* const kRefused = "< は使えません";
const char* const kAskEmpty = "置換後が空です。%1 個のセルから「%2」を消しますか？";

// Only ASCII letters fold; other characters compare as they are.
QString foldAscii(QString text) {
    // Only A to Z change, so a folded string keeps its length and its indexes match the original
    // text, which replaceFolded relies on.
    for (QChar& ch : text)
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + ('a' - 'A'));
    return text;
}

// `text` with every occurrence of `what` (ASCII case-blind) replaced by `with`.
QString replaceFolded(const QString& text, const QString& what, const QString& with) {
    const QString folded = foldAscii(text);
    const QString key = foldAscii(what);
    QString out;
    qsizetype from = 0;
    // Positions are found in the folded copies, but text is copied from the original, so unmatched
    // parts keep their case. For "AbcABC", "abc" and "x", the loop matches at 0 and 3 and gives
    // "xx". The search advances only with a non-empty `what`; ReplaceAll returns before reaching
    // this when the find text is empty.
    for (qsizetype at = folded.indexOf(key); at >= 0; at = folded.indexOf(key, from)) {
        out += text.mid(from, at - from) + with;
        from = at + key.size();
    }
    return out + text.mid(from);
}

// Link rows: from the first below the headings up to the trailing row.
int lastRow(const TLinkGrid& grid) {
    // Index of the grid's last row, the trailing one.
    return grid.RowCount() - 1;
}

} // namespace

std::optional<CellMatch> FindCell(const TLinkGrid& grid, const QString& text, int col, int row,
                                  bool forward) {
    const int first = grid.FixedRows();
    const int cols = grid.ColCount();
    const int rows = lastRow(grid) - first + 1;
    // An empty search text, or a grid with no link rows or no columns, finds nothing; these checks
    // also keep both clamps below within their ranges.
    if (text.isEmpty() || rows <= 0 || cols <= 0)
        return std::nullopt;
    const QString key = foldAscii(text);
    const int total = rows * cols;
    // The current cell is clamped into the searched area and turned into a row-major index counted
    // from the first link row.
    const int start =
        (std::clamp(row, first, lastRow(grid)) - first) * cols + std::clamp(col, 0, cols - 1);
    // Every cell is visited once, and the starting cell last, at step == total. With 3 columns and
    // link rows 1 to 4 (total 12), going backward from column 0 of row 1 (index 0) gives (-1 % 12
    // + 12) % 12 = 11, which is column 2 of row 4.
    for (int step = 1; step <= total; ++step) {
        const int at = ((forward ? start + step : start - step) % total + total) % total;
        const CellMatch m{at % cols, first + at / cols};
        if (foldAscii(grid.CellText(m.col, m.row)).contains(key))
            return m;
    }
    return std::nullopt;
}

TFindBar::TFindBar(TLinkGrid* grid, LinkDocument* document, QWidget* parent)
    : QWidget(parent), grid_(grid), document_(document) {
    setObjectName(QStringLiteral("FindBar"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QString::fromUtf8(kFindLabel), this));
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    findRow->addWidget(FindEdit, 1);
    auto* next = new QPushButton(QString::fromUtf8(kNext), this);
    auto* previous = new QPushButton(QString::fromUtf8(kPrevious), this);
    findRow->addWidget(next);
    findRow->addWidget(previous);
    Result = new QLabel(this);
    Result->setObjectName(QStringLiteral("FindResult"));
    findRow->addWidget(Result);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    findRow->addWidget(close);
    rows->addLayout(findRow);

    replaceRow_ = new QWidget(this);
    auto* replaceRow = new QHBoxLayout(replaceRow_);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->addWidget(new QLabel(QString::fromUtf8(kReplaceLabel), replaceRow_));
    ReplaceEdit = new QLineEdit(replaceRow_);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    replaceRow->addWidget(ReplaceEdit, 1);
    auto* all = new QPushButton(QString::fromUtf8(kReplaceAll), replaceRow_);
    replaceRow->addWidget(all);
    rows->addWidget(replaceRow_);

    // Tab goes from field to field before it reaches the buttons.
    setTabOrder(FindEdit, ReplaceEdit);
    setTabOrder(ReplaceEdit, next);
    setTabOrder(next, previous);
    setTabOrder(previous, all);
    setTabOrder(all, close);

    connect(next, &QPushButton::clicked, this, [this] { FindNext(true); });
    connect(previous, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(FindEdit, &QLineEdit::returnPressed, this, [this] { FindNext(true); });
    connect(ReplaceEdit, &QLineEdit::returnPressed, this, [this] { ReplaceAll(); });
    connect(all, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    // Closing gives focus back to the grid so typing continues there.
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        grid_->setFocus(Qt::OtherFocusReason);
    });
    // The bar starts hidden; Open shows it.
    hide();
}

// Shows or hides the replace row, clears the old result and selects the find text, so typing
// replaces the previous query.
void TFindBar::Open(bool replacing) {
    replaceRow_->setVisible(replacing);
    SetResult(QString());
    show();
    FindEdit->setFocus(Qt::ShortcutFocusReason);
    FindEdit->selectAll();
}

// Searches from the grid's current cell, skipping it. On a match the grid moves to that cell and
// the result is cleared. Returns whether a cell was found.
bool TFindBar::FindNext(bool forward) {
    if (OnBeforeChange)
        OnBeforeChange();
    const std::optional<CellMatch> m =
        FindCell(*grid_, FindEdit->text(), grid_->Col(), grid_->Row(), forward);
    if (!m) {
        SetResult(QString::fromUtf8(kNotFound));
        if (OnBeep)
            OnBeep();
        return false;
    }
    SetResult(QString());
    grid_->FocusCell(m->col, m->row);
    return true;
}

int TFindBar::ReplaceAll() {
    const QString what = FindEdit->text();
    const QString with = ReplaceEdit->text();
    if (what.isEmpty() || !document_->isOpen())
        return 0;
    // Checks each character of the replacement against every column before changing anything, so a
    // refused character leaves every cell as it was.
    for (int col = 0; col < grid_->ColCount(); ++col)
        for (const QChar ch : with)
            if (!grid_->AcceptsChar(col, ch)) {
                SetResult(QString::fromUtf8(kRefused));
                if (OnBeep)
                    OnBeep();
                return 0;
            }
    if (OnBeforeChange)
        OnBeforeChange();
    const QString key = foldAscii(what);
    if (with.isEmpty()) {
        // Replacing with nothing deletes text, likely by a field left empty: ask first.
        int matching = 0;
        // Counts matching cells over the same rows the replace covers, so the question shows how
        // many cells would lose the text; with no match it stops here without asking.
        for (int row = grid_->FixedRows(); row < lastRow(*grid_); ++row)
            for (int col = 0; col < grid_->ColCount(); ++col)
                if (foldAscii(grid_->CellText(col, row)).contains(key))
                    ++matching;
        if (matching == 0) {
            SetResult(QString::fromUtf8(kNotFound));
            if (OnBeep)
                OnBeep();
            return 0;
        }
        // A missing OnAsk counts as a no.
        if (!OnAsk || !OnAsk(QString::fromUtf8(kAskEmpty).arg(matching).arg(what))) {
            SetResult(QString());
            return 0;
        }
    }
    int changed = 0;
    // One replace is one step to undo, however many cells it changed.
    replacing_ = true;
    document_->beginChange(EditKind::Replace);
    // Link rows only: the trailing row is empty by design.
    for (int row = grid_->FixedRows(); row < lastRow(*grid_); ++row)
        for (int col = 0; col < grid_->ColCount(); ++col) {
            const QString text = grid_->CellText(col, row);
            if (!foldAscii(text).contains(key))
                continue;
            std::string bytes;
            // A cell whose new text cannot be encoded is skipped and not counted, and the replace
            // goes on with the next cell.
            if (!grid_->encode(replaceFolded(text, what, with), bytes))
                continue;
            document_->setCell(col, row, bytes);
            ++changed;
        }
    document_->endChange();
    replacing_ = false;
    // For example, three changed cells give the replaced message with 3; zero changed cells give
    // the not-found message and a beep.
    SetResult(changed ? QString::fromUtf8(kReplaced).arg(changed) : QString::fromUtf8(kNotFound));
    if (!changed && OnBeep)
        OnBeep();
    return changed;
}

// Clears a shown result when the document changes, but ignores changes made while replacing_ is
// set.
void TFindBar::DocumentChanged() {
    if (!replacing_ && !Result->text().isEmpty())
        SetResult(QString());
}

// Every result goes through here, so the label and OnResult always get the same text.
void TFindBar::SetResult(const QString& text) {
    Result->setText(text);
    if (OnResult)
        OnResult(text);
}

// Escape does the same as the close button; other keys go to the base class.
void TFindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        grid_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace rowquill
