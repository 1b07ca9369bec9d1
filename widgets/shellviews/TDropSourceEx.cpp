// TDropSourceEx (unit DRPCOMEX): starts a drag of some items of a folder as file URLs.
#include "widgets/shellviews/TDropSourceEx.h"

#include "platform/shell/ShellDataObject.h"
#include "platform/shell/ShellIconList.h"
#include "platform/shell/ShellNamespace.h"
#include "widgets/shellviews/TDropSourceObject.h"

#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

namespace rowquill {

namespace {

// Asks TDropSourceObject, at each key press of a running drag, whether the drag goes on, and
// cancels it when the answer is to. It is installed from inside the drag's own loop, after Qt's
// drag has installed its filter, so that it sees each key first; releasing the buttons is left
// to Qt's drag, which drops then as the same rule does.
class DragKeyWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const bool escape = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
            if (TDropSourceObject::QueryContinueDrag(escape, QGuiApplication::mouseButtons()) ==
                TDropSourceObject::Continue::Cancel) {
                QDrag::cancel();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TDropSourceEx::TDropSourceEx(QObject* owner) : QObject(owner) {
    ExecDrag = [](QDrag& drag) {
        // The cursors stay the drag's own (GiveFeedback's answer is always the default ones).
        DragKeyWatch watch;
        // Fires only inside the drag's loop: destroying `watch` after the drag drops the timer.
        QTimer::singleShot(0, &watch, [&watch] { qApp->installEventFilter(&watch); });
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
