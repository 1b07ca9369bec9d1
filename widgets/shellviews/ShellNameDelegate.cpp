// The label editor of the shell views: the item delegate that renames an item when its edit ends.
#include "widgets/shellviews/ShellNameDelegate.h"

#include <QLineEdit>

namespace rowquill {

void ShellNameDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                     const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit || !onEdited)
        return;
    const QString text = edit->text();
    if (text != index.data(Qt::DisplayRole).toString())
        onEdited(index, text);
}

} // namespace rowquill
