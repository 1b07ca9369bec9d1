// TDropSourceObject (unit DRPCOMEX): the source side of one drag, whether it goes on, drops or is
// cancelled.
#include "widgets/shellviews/TDropSourceObject.h"

namespace rowquill {

TDropSourceObject::Continue TDropSourceObject::QueryContinueDrag(bool escapePressed,
                                                                 Qt::MouseButtons buttons) {
    if (escapePressed)
        return Continue::Cancel;
    if (buttons & (Qt::LeftButton | Qt::RightButton))
        return Continue::Go;
    return Continue::Drop;
}

TDropSourceObject::Feedback TDropSourceObject::GiveFeedback(Qt::DropAction) {
    return Feedback::UseDefaultCursors;
}

} // namespace rowquill
