#pragma once

#include "linkcheck/LinkResult.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace rowquill {

// One link of a finished link check that is not plainly ok.
struct LinkCheckEntry {
    int row = 0;             // the grid row when the check ended; 0 for a link in no row
    int line = 0;            // the line of its anchor in the page's source; 0 when not found
    int column = 0;          // the column (in characters) of the anchor's "<" in that line
    std::string pageAddress; // its address as the page holds it
    QString address;         // the same, for showing
    LinkResult result;
};

// The result list a finished link check opens (not modal, so editing goes on): one line per link
// that is moved, redirected, dead or in error. A double-click asks to go to the line's row (or,
// for a link in no row, shows its line in the page's source below the list); the move button
// asks to give a moved row its new address, the archive button to give a dead one an archived
// copy's.
class TLinkCheckList : public QDialog {
    Q_OBJECT
public:
    TLinkCheckList(std::vector<LinkCheckEntry> entries, const QString& summary,
                   QWidget* parent = nullptr);

    QLabel* Summary = nullptr;
    QWidget* Legend = nullptr; // what each status colour means
    QTreeWidget* List = nullptr;
    QPushButton* MoveButton = nullptr;
    QPushButton* ArchiveButton = nullptr;
    QPushButton* CloseButton = nullptr;
    // The page's source (read-only), shown once a link in no row is activated.
    QPlainTextEdit* Source = nullptr;

    const std::vector<LinkCheckEntry>& entries() const { return entries_; }
    // The line whose row took its new address: shown as done, not moved again.
    void MarkMoved(int line) { SetMoved(line, true); }
    // Shows the line as done (its row holds the new address) or as still to move (the change
    // was undone).
    void SetMoved(int line, bool moved);
    bool Moved(int line) const;
    // The line whose row took an archived copy's address.
    void MarkArchived(int line, const QString& address);
    // The page's text the lines of the entries count in.
    void SetSource(const QString& text);
    // Shows the source with `sourceLine` (1-based) in view, selected from `column` (1-based, the
    // anchor's "<") to its end.
    void ShowSourceLine(int sourceLine, int column = 1);

signals:
    void goToRow(int line);
    void moveRow(int line);
    void archiveRow(int line);

private:
    void UpdateButtons();
    void FitColumns();

    std::vector<LinkCheckEntry> entries_;
    std::vector<bool> moved_;
    QString source_;
};

} // namespace rowquill
