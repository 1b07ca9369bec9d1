#pragma once

// TDropSourceEx (unit DRPCOMEX): starts a drag of some items of a folder as file URLs.
#include "platform/shell/ShellFolder.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QDrag;
class QWidget;

namespace rowquill {

// Starts a drag of some items of a folder as file URLs (text/uri-list), which file managers,
// desktops and other programs accept as a copy, move or link.
class TDropSourceEx : public QObject {
    Q_OBJECT
public:
    explicit TDropSourceEx(QObject* owner = nullptr);

    // Kept for the form; no operation reads it.
    QStringList DSFileName;

    // Drags the first `count` items of the packed list `items` (children of `folder`) and
    // returns when the drag has ended. Nothing happens for a missing window, folder or list, a
    // count outside 1..1024, a list shorter than `count`, or items without a file path.
    void StartDrag(QWidget* wnd, const std::shared_ptr<ShellFolder>& folder, int count,
                   const ITEMIDLIST* items);

    // Runs the drag with copy, move and link allowed; tests look at the drag here instead.
    std::function<Qt::DropAction(QDrag&)> ExecDrag;
};

} // namespace rowquill
