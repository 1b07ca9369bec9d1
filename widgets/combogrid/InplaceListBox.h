#pragma once

// TInplaceListBox: the drop-down list of a combo grid's editor, a popup below the editor.
#include <QListWidget>

namespace rowquill {

class TComboInplaceEdit;

// The drop-down list of a combo grid's editor: a top-level popup list that hangs below the editor
// and puts the chosen item into it.
class TInplaceListBox : public QListWidget {
    Q_OBJECT
public:
    // `editor` is the editor it serves (not owned); the editor owns the list.
    explicit TInplaceListBox(TComboInplaceEdit* editor);

    TComboInplaceEdit* Editor() const { return editor_; }

    // Selects `row` (-1: none) without raising the list's click.
    void SelectSilently(int row);
    // The row whose text equals `text` ignoring case; -1 when none.
    int FindExact(const QString& text) const;
    // Shows the list with its top-left corner at `globalPos`, moved as little as needed to keep
    // it on the screen (above the editor when there is no room below).
    void PopupAt(const QPoint& globalPos, int editorHeight);

    // The height the list keeps.
    static constexpr int kDefaultHeight = 97;

signals:
    // The user changed the selection (mouse or key); not raised by SelectSilently.
    void Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    TComboInplaceEdit* editor_;
    bool silent_ = false;
};

} // namespace rowquill
