#pragma once

// The label editor of the shell views: the item delegate that renames an item when its edit ends.
#include <QStyledItemDelegate>

#include <functional>

namespace rowquill {

// The label editor of the shell views: an edit ended with a new text goes to `onEdited`, which
// renames the item through its folder and sets the label itself; the model is never written
// directly, so a refused name leaves the old label.
class ShellNameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::function<void(const QModelIndex&, const QString&)> onEdited;

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

} // namespace rowquill
