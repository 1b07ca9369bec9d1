/*
 * Checks that SetUpApplication names the application and fills the given translator with Qt's own
 * Japanese texts, so that the standard buttons Qt makes for message boxes and dialogs are labelled
 * in Japanese.
 */
#include "app/Application.h"

#include "tests/QtTestApplication.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace rowquill::testing {
namespace {

TEST(ApplicationTest, QtsOwnButtonsSpeakJapanese) {
    ensureApplication();
    QTranslator qtTexts;
    SetUpApplication(*qApp, qtTexts);
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Rowquill"));
    EXPECT_FALSE(qtTexts.isEmpty()) << "Qt's Japanese translations are not installed";
    struct Case {
        QDialogButtonBox::StandardButton button;
        const char* text;
    } cases[] = {{QDialogButtonBox::Yes, "はい(&Y)"},
                 {QDialogButtonBox::No, "いいえ(&N)"},
                 {QDialogButtonBox::Cancel, "キャンセル"}};
    // The box and its buttons are made only after SetUpApplication, so each button takes its text
    // from the translations in place at that point.
    QDialogButtonBox box;
    for (const Case& c : cases)
        box.addButton(c.button);
    for (const Case& c : cases)
        EXPECT_EQ(box.button(c.button)->text(), QString::fromUtf8(c.text));
    // Taken back out of the application, which ensureApplication keeps for the whole process,
    // before the translator goes out of scope.
    QApplication::removeTranslator(&qtTexts);
}

} // namespace
} // namespace rowquill::testing
