/*
 * Runs the Return key through a TRetEdit with ReturnNext off and on. With it on, Return moves
 * focus to the next edit on the form and never reaches OnKeyPress. With it off, OnKeyPress sees
 * character 13 and focus stays put; either way the text is unchanged. A TRetEdit with no form
 * drops Return, and its default ReturnNext is true and not stored.
 */
#include "widgets/arrays/RetEdit.h"

#include "platform/component/TForm.h"

#include "tests/QtTestApplication.h"

#include <QTest>

#include <gtest/gtest.h>

namespace rowquill {
namespace {

class RetEdit : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { testing::ensureApplication(); }
};

TEST_P(RetEdit, ReturnMovesTheFocusOnlyWhenReturnNextIsOn) {
    const bool returnNext = GetParam();
    TForm form;
    auto* first = new TRetEdit(&form, &form);
    auto* second = new TRetEdit(&form, &form);
    second->move(0, 30);
    first->ReturnNext = returnNext;
    first->setText(QStringLiteral("abc"));
    QList<QChar> pressed;
    first->OnKeyPress = [&](QObject*, QChar& key) { pressed.append(key); };
    form.show();
    form.activateWindow();
    first->setFocus();
    // Focus arrives through the event loop, so the test waits up to a second for it before
    // pressing Return.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }, 1000));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(first->text(), QStringLiteral("abc"));
    EXPECT_EQ(second->hasFocus(), returnNext);
    if (returnNext)
        EXPECT_TRUE(pressed.isEmpty());
    else
        EXPECT_EQ(pressed, QList<QChar>{QChar(13)});
    QTest::keyClick(first, Qt::Key_D); // other characters go their usual way
    // The D press reaches OnKeyPress in both cases, adding one to what Return left.
    EXPECT_EQ(pressed.size(), returnNext ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(ReturnNext, RetEdit, ::testing::Bool());

TEST(RetEditAlone, ReturnOnNoFormIsDroppedQuietly) {
    testing::ensureApplication();
    TRetEdit edit;
    edit.setText(QStringLiteral("x"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), QStringLiteral("x"));
    EXPECT_TRUE(edit.ReturnNext);
    // The default ReturnNext is true and is not stored.
    EXPECT_FALSE(edit.isReturnNextStored());
}

} // namespace
} // namespace rowquill
