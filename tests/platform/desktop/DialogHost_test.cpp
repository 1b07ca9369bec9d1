/*
 * Checks how the Qt dialog host's yes/no/cancel question maps each way of answering the box. Yes
 * and Enter give true, No gives false, and Escape or the close box give an empty optional, meaning
 * cancel.
 */
#include "platform/desktop/DialogHost.h"

#include "tests/QtTestApplication.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace rowquill {
namespace {

// Plays the user's part on the message box that the real host is about to show.
void onNextBox(std::function<void(QMessageBox&)> play) {
    // A zero-delay timer fires only once an event loop runs, so it fires inside the loop of the
    // box the host shows, when that box is the active modal widget.
    QTimer::singleShot(0, [play] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        play(*box);
    });
}

TEST(QtDialogHostTest, TheYesNoCancelQuestionCountsEscapeAndTheCloseBoxAsCancel) {
    testing::ensureApplication();
    QtDialogHost host;
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> play;
        std::optional<bool> answer;
    } cases[] = {
        {"Escape", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, std::nullopt},
        {"close box", [](QMessageBox& b) { b.close(); }, std::nullopt},
        {"Yes", [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }, true},
        {"No", [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }, false},
        {"Enter", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onNextBox(c.play);
        // Enter giving true means Yes acts as the box's default button.
        EXPECT_EQ(host.questionYesNoCancel(nullptr, QStringLiteral("?")), c.answer);
    }
}

} // namespace
} // namespace rowquill
