#include "widgets/shellviews/TDropSourceEx.h"

#include "platform/shell/ShellDataObject.h"
#include "platform/shell/ShellIconList.h"
#include "platform/shell/ShellNamespace.h"
#include "widgets/shellviews/TDropSourceObject.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace rowquill {

TDropSourceEx::TDropSourceEx(QObject* owner) : QObject(owner) {
    ExecDrag = [](QDrag& drag) {
        return drag.exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    };
}

void TDropSourceEx::StartDrag(QWidget* wnd, const std::shared_ptr<ShellFolder>& folder, int count,
                              const ITEMIDLIST* items) {
    if (!wnd || !folder || !items || count < 1 || count > 1024)
        return;
    const std::vector<IdListPtr> copies = IdListUnpack(items, count);
    if (copies.empty())
        return;
    QStringList paths;
    for (const IdListPtr& item : copies)
        paths.push_back(folder->PathOf(item.get()));
    QMimeData* data = MakeShellDataObject(paths);
    if (!data)
        return;
    QDrag drag(wnd);
    drag.setMimeData(data);
    const QIcon icon = ShellIconList::instance().icon(
        ShellNamespace::standard().IconIndexOf(copies.front().get(), 0));
    if (!icon.isNull())
        drag.setPixmap(icon.pixmap(32, 32));
    if (ExecDrag)
        ExecDrag(drag);
}

} // namespace rowquill
