/*
 * Tests for TDropSourceEx, which starts a drag of items in one folder, and for the pure decision
 * functions of TDropSourceObject. Most tests replace ExecDrag with a stub that captures the mime
 * data and returns a chosen action, so no real drag loop runs. One test keeps Qt's real drag on
 * the offscreen platform and ends it with a timed Escape key. A long deadline cancels the drag if
 * it hangs, so a stuck drag fails the test instead of blocking it.
 */
#include "widgets/shellviews/TDropSourceEx.h"

#include "tests/widgets/shellviews/ShellViewFixture.h"
#include "widgets/shellviews/TDropSourceObject.h"

#include <QDrag>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>

namespace rowquill {
namespace {

class TDropSourceExTest : public testing::ShellViewTest {};

TEST_F(TDropSourceExTest, DragsFileUrlsOfTheGivenItemsOnly) {
    TDropSourceEx source;
    int drags = 0;
    QMimeData captured;
    source.ExecDrag = [&](QDrag& drag) {
        ++drags;
        captured.setUrls(drag.mimeData()->urls());
        captured.setData("x-special/gnome-copied-files",
                         drag.mimeData()->data("x-special/gnome-copied-files"));
        return Qt::MoveAction;
    };
    QWidget owner;
    auto folder = fx.ns->BindToObject(parse("a").get());
    // The packed list holds exactly two items, b and file.txt.
    IdListPtr b(IdListLast(parse("a/b").get())), file(IdListLast(parse("a/file.txt").get()));
    IdListPtr packed(IdListPack({b.get(), file.get()}));
    // Counts of 0 and 1025 are refused, and so is 3, which is more than the list holds. A null
    // owner is also refused, so none of these calls reaches ExecDrag.
    for (int count : {0, 1025, 3})
        source.StartDrag(&owner, folder, count, packed.get());
    source.StartDrag(nullptr, folder, 1, packed.get());
    EXPECT_EQ(drags, 0);
    source.StartDrag(&owner, folder, 2, packed.get());
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(captured.urls(), (QList<QUrl>{QUrl::fromLocalFile(fx.path("a/b")),
                                            QUrl::fromLocalFile(fx.path("a/file.txt"))}));
    // Besides the URLs, the drag carries the GNOME copied-files format as a copy of file URLs.
    EXPECT_TRUE(captured.data("x-special/gnome-copied-files").startsWith("copy\nfile://"));
}

// The real drag (Qt's own loop, on the offscreen platform) ends on Escape and moves nothing.
TEST_F(TDropSourceExTest, EscapeEndsARealDrag) {
    TDropSourceEx source;
    Qt::DropAction result = Qt::CopyAction;
    const auto realDrag = source.ExecDrag;
    // The real ExecDrag is kept and wrapped so the action it returns can be checked after the loop
    // ends.
    source.ExecDrag = [&](QDrag& drag) { return result = realDrag(drag); };
    QWidget owner;
    owner.show();
    auto folder = fx.ns->BindToObject(parse("a").get());
    IdListPtr file(IdListLast(parse("a/file.txt").get()));
    IdListPtr packed(IdListPack({file.get()}));
    QTimer escape, deadline;
    bool forced = false;
    // Escape is sent to the owner every 50 ms, so it lands while the drag loop runs.
    QObject::connect(&escape, &QTimer::timeout, [&owner] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&owner, &press);
    });
    // After 60 s QDrag::cancel ends a stuck drag. `forced` records whether this happened, which
    // turns a hang into a failure.
    QObject::connect(&deadline, &QTimer::timeout, [&forced] {
        forced = true;
        QDrag::cancel();
    });
    escape.start(50);
    deadline.setSingleShot(true);
    deadline.start(60000);
    source.StartDrag(&owner, folder, 1, packed.get());
    EXPECT_FALSE(forced);
    EXPECT_EQ(result, Qt::IgnoreAction);
    EXPECT_TRUE(QFileInfo::exists(fx.path("a/file.txt")));
}

// Escape cancels even with a button held. Only the left or the right button keeps the drag going;
// the middle button alone or no button drops. GiveFeedback keeps the default cursors.
TEST(TDropSourceObject, EscapeCancelsAndReleasingTheLastButtonDrops) {
    using C = TDropSourceObject::Continue;
    struct Case {
        bool escape;
        Qt::MouseButtons buttons;
        C expected;
    } cases[] = {
        {true, Qt::LeftButton, C::Cancel}, {false, Qt::LeftButton, C::Go},
        {false, Qt::RightButton, C::Go},   {false, Qt::MiddleButton, C::Drop},
        {false, Qt::NoButton, C::Drop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDropSourceObject::QueryContinueDrag(c.escape, c.buttons), c.expected);
    EXPECT_EQ(TDropSourceObject::GiveFeedback(Qt::CopyAction),
              TDropSourceObject::Feedback::UseDefaultCursors);
}

} // namespace
} // namespace rowquill
