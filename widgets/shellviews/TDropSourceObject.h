#pragma once

// TDropSourceObject (unit DRPCOMEX): the source side of one drag, whether it goes on, drops or is
// cancelled.
#include <Qt>

namespace rowquill {

// The source side of one drag: whether the drag goes on, drops or is cancelled, and which
// cursor it shows. Qt's drag loop applies the same rule; this object states it for the drag it
// belongs to.
class TDropSourceObject {
public:
    enum class Continue { Go, Drop, Cancel };
    enum class Feedback { UseDefaultCursors };

    // Escape cancels; otherwise the drag goes on while the left or right button is down and
    // drops once they are up.
    static Continue QueryContinueDrag(bool escapePressed, Qt::MouseButtons buttons);
    static Feedback GiveFeedback(Qt::DropAction effect);
};

} // namespace rowquill
