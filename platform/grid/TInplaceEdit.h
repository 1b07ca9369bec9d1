#pragma once

// TInplaceEdit: the borderless editor a string grid places over its current cell, with the cell's
// mask and byte limit.
#include "platform/grid/EditMask.h"

#include <QLineEdit>

namespace rowquill {

class TStringGrid;

// The borderless editor a string grid places over its current cell. It takes its text, mask and
// byte limit from the grid (UpdateContents), hands navigation keys back to the grid, and never
// holds a text the grid's code page cannot store.
class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TStringGrid* grid);

    TStringGrid* Grid() const { return grid_; }
    // The mask in the form library's syntax; set through the grid's GetEditMask.
    QString EditMask() const { return editMask_; }
    void SetEditMask(const QString& vclMask);
    // Longest text in bytes of the grid's code page; 0 means no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int bytes);
    // The text as the cell should store it (literals left out when the mask says so).
    QString EditText() const;

    // Reloads text, mask and limit from the grid's current cell and selects the text.
    virtual void UpdateContents();
    // Places the editor over `cellRect` (viewport coordinates).
    virtual void BoundsChanged(const QRect& cellRect);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    void enforceByteLimit();
    bool fits(const QString& text) const;

    TStringGrid* grid_;
    QString editMask_;
    TEditMaskInfo maskInfo_;
    int maxLength_ = 0;
    QString accepted_; // the last text that fit the code page and the limit
    bool limiting_ = false;
};

} // namespace rowquill
