/*
 * Checks the settings dialog from the main window in two cases. In the first, a program path and a
 * radio choice are set and the dialog is then cancelled: the window's settings take both at once,
 * but the ini file gets them only when the window closes. In the second, OK with a browser path
 * that does not exist is refused and shows one message, and the dialog stays open. A real path is
 * then accepted and turns on the browser action at once.
 */
#include "app/main.h"

#include "platform/component/TSpeedButton.h"
#include "settings/init.h"
#include "tests/app/MainWindowFixture.h"
#include "widgets/arrays/RetEdit.h"

#include <QAction>
#include <QRadioButton>

namespace rowquill {
namespace {

using testing::MainWindowFixture;

TEST_F(MainWindowFixture, SettingsChosenInTheDialogReachTheSettingsFileAtClose) {
    create();
    host.answerDialog([&](QDialog& dialog) {
        auto& form = static_cast<TfInit&>(dialog);
        EXPECT_EQ(form.windowTitle(), "初期設定");
        // The answer is queued before the click, so the file dialog that SpeedButton4 opens
        // returns this path.
        host.answerOpenFile(QStringLiteral("/usr/bin/true"));
        QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
        form.RadioButton1->setChecked(true);
        form.reject(); // Cancel keeps what was chosen
        return int(QDialog::Rejected);
    });
    window->Init()->trigger();
    // The test expects the editor path chosen inside the dialog to stay even though the dialog
    // ends Rejected.
    EXPECT_EQ(window->settings().editer, "/usr/bin/true");
    EXPECT_EQ(window->settings().NetscapeVer, 1);
    EXPECT_EQ(host.unexpected, 0);
    // The file is read before closing: the chosen path must not be in it yet.
    const std::string before = read(QString::fromStdString(iniPath));
    EXPECT_EQ(before.find("/usr/bin/true"), std::string::npos) << "nothing is written before close";

    EXPECT_TRUE(window->close());
    Settings s;
    WindowSettings ws;
    // Loading into fresh structs shows that the values came back from the file, not from the
    // window's memory.
    LoadSettings(iniPath, s, ws);
    EXPECT_EQ(s.editer, "/usr/bin/true");
    EXPECT_EQ(s.NetscapeVer, 1);
}

// A program set in the dialog is used at once: its action is on without a restart. OK with a
// path that leads nowhere says why and keeps the dialog open.
TEST_F(MainWindowFixture, ProgramsSetInTheDialogTakeEffectAtOnceAndMissingPathsAreNamed) {
    create();
    // A fresh settings file names no browser program, so its action starts off.
    ASSERT_FALSE(window->NSexecute()->isEnabled());
    std::vector<QString> refused;
    host.answerDialog([&](QDialog& dialog) {
        auto& form = static_cast<TfInit&>(dialog);
        QTest::keyClicks(form.NSEdit, QStringLiteral("/nowhere/browser"));
        form.accept();
        // A result still Rejected after accept() means OK was refused for the missing path.
        EXPECT_EQ(form.result(), int(QDialog::Rejected)) << "still open";
        // The messages are taken here, so only the refusal from the first OK is counted; the
        // second OK must add none.
        refused = host.messages();
        // The text is selected so the next typing replaces the bad path instead of adding to it.
        form.NSEdit->selectAll();
        QTest::keyClicks(form.NSEdit, QStringLiteral("/usr/bin/true"));
        form.accept();
        return form.result();
    });
    window->Init()->trigger();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], QString::fromUtf8("Netscape Navigatorの「/nowhere/browser」がありません。"
                                            "存在するプログラムを指定してください。"));
    EXPECT_EQ(window->settings().NS, "/usr/bin/true");
    EXPECT_TRUE(window->NSexecute()->isEnabled());
}

} // namespace
} // namespace rowquill
