#pragma once

#include "linkcheck/LinkResult.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace rowquill {

// One row of a finished link check that is not plainly ok.
struct LinkCheckEntry {
    int row = 0;             // the grid row when the check ended
    std::string pageAddress; // its address as the page holds it
    QString address;         // the same, for showing
    LinkResult result;
};

// The result list a finished link check opens (not modal, so editing goes on): one line per row
// that is moved, redirected, dead or in error. A double-click asks to go to the line's row; the
// move button asks to give a moved row its new address.
class TLinkCheckList : public QDialog {
    Q_OBJECT
public:
    TLinkCheckList(std::vector<LinkCheckEntry> entries, const QString& summary,
                   QWidget* parent = nullptr);

    QLabel* Summary = nullptr;
    QWidget* Legend = nullptr; // what each status colour means
    QTreeWidget* List = nullptr;
    QPushButton* MoveButton = nullptr;
    QPushButton* CloseButton = nullptr;

    const std::vector<LinkCheckEntry>& entries() const { return entries_; }
    // The line whose row took its new address: shown as done, not moved again.
    void MarkMoved(int line) { SetMoved(line, true); }
    // Shows the line as done (its row holds the new address) or as still to move (the change
    // was undone).
    void SetMoved(int line, bool moved);
    bool Moved(int line) const;

signals:
    void goToRow(int line);
    void moveRow(int line);

private:
    void UpdateButtons();
    void FitColumns();

    std::vector<LinkCheckEntry> entries_;
    std::vector<bool> moved_;
};

} // namespace rowquill
