#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rowquill {

class LinkDocument;
class TLinkGrid;

// Where a text is found in the link rows.
struct CellMatch {
    int col = 0;
    int row = 0;
};

// The next cell of `grid`'s link rows (all three columns, row by row) after (col, row) whose text
// holds `text`, ASCII letters compared case-blind; backwards when !forward. The search wraps
// round and ends on the starting cell. Nothing when no cell holds it or `text` is empty.
std::optional<CellMatch> FindCell(const TLinkGrid& grid, const QString& text, int col, int row,
                                  bool forward);

// The small find bar over the link grid: a text to find, next and previous, and a replacement
// for every matching cell, made through the document one cell at a time.
class TFindBar : public QWidget {
    Q_OBJECT
public:
    TFindBar(TLinkGrid* grid, LinkDocument* document, QWidget* parent = nullptr);
    // The document whose rows are searched and replaced from now on.
    void SetDocument(LinkDocument* document) { document_ = document; }

    // Shows the bar with the find field focused; `replacing` also shows the replacement field.
    void Open(bool replacing);
    // Selects the next (previous) match and scrolls it into view; false when there is none.
    bool FindNext(bool forward = true);
    // Replaces the text in every matching cell; returns the number of cells changed. A
    // replacement with a character the column refuses changes nothing; an empty replacement
    // is made only when OnAsk agrees.
    int ReplaceAll();
    // The rows changed by something other than this bar (an edit, an undo, a redo): what the
    // bar said about them no longer holds and is cleared.
    void DocumentChanged();

    QLineEdit* FindEdit = nullptr;
    QLineEdit* ReplaceEdit = nullptr;
    QLabel* Result = nullptr; // "見つかりません", a refusal or the number replaced
    // Called before cells change, so an open in-place edit is stored first.
    std::function<void()> OnBeforeChange;
    // Told when nothing was found or a text was refused.
    std::function<void()> OnBeep;
    // Asks the user a yes-or-no question; no answer counts as no.
    std::function<bool(const QString&)> OnAsk;
    // Told each time the bar's message changes (empty when it was cleared).
    std::function<void(const QString&)> OnResult;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetResult(const QString& text);

    TLinkGrid* grid_;
    LinkDocument* document_;
    QWidget* replaceRow_ = nullptr;
    bool replacing_ = false;
};

} // namespace rowquill
