/*
 * Checks the initial settings dialog TfInit and its folder picker TfDirList. The dialog edits a
 * Settings object in place: typing, clearing, browsing through the host and the Netscape radio
 * buttons all write into it at once, so the values stand however the dialog closes. The host
 * answers file and folder dialogs as scripted, records each request and message, and its
 * unexpected count must stay zero.
 */
#include "settings/init.h"

#include "platform/component/TButton.h"
#include "platform/component/TSpeedButton.h"
#include "settings/DirList.h"
#include "tests/widgets/shellviews/ShellViewFixture.h"
#include "widgets/arrays/ExtArr.h"
#include "widgets/arrays/RetEdit.h"
#include "widgets/arrays/StdArr.h"

#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

namespace rowquill {
namespace {

class TfInitTest : public testing::ShellViewTest {
protected:
    void SetUp() override {
        ShellViewTest::SetUp();
        // An existing fixture folder, with its trailing delimiter.
        settings.IniDir = (fx.path("a/b") + "/").toStdString();
        settings.IE = "/opt/ie/iexplore";
    }
    std::unique_ptr<TfInit> open() {
        // A fresh dialog on each call, working on the fixture's settings, so what it changes can
        // be read there after it is gone.
        return std::make_unique<TfInit>(nullptr, settings, host, QStringLiteral("/usr"), nullptr,
                                        fx.ns.get());
    }
    Settings settings;
};

TEST_F(TfInitTest, ShowsTheSettingsAndGathersItsControlsInArrays) {
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "初期設定");
    EXPECT_EQ(form->size(), QSize(403, 235));
    EXPECT_EQ(form->IniEdit->text(), fx.path("a/b") + "/");
    EXPECT_EQ(form->IEEdit->text(), "/opt/ie/iexplore");
    EXPECT_FALSE(form->IEEdit->isReadOnly());
    ASSERT_NE(form->IEEdit->findChild<QToolButton*>(), nullptr);
    // ArEdit1 and ArSpeedButton1 gather the controls by index; an index past the last member gives
    // nullptr.
    EXPECT_EQ(form->ArEdit1->Members(3), form->htmlEdit);
    EXPECT_EQ(form->ArSpeedButton1->Members(2), form->SpeedButton3);
    EXPECT_EQ(form->ArEdit1->Members(4), nullptr);
}

// The keyboard reaches every control in the order they stand, from the first field; of the
// Netscape choices only the chosen one is a stop.
TEST_F(TfInitTest, TabGoesThroughTheControlsAsTheyStandFromTheFirstField) {
    // With version 2 stored, RadioButton2 is the checked radio and so the only radio that Tab
    // reaches.
    settings.NetscapeVer = 2;
    auto form = open();
    form->show();
    form->activateWindow();
    // Focus checks need the window really active, so the test waits for that before reading the
    // focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), form->IniEdit);
    const auto clear = [](QWidget* edit) { return edit->findChild<QToolButton*>(); };
    // An empty field has nothing to clear: its button is off and no stop.
    ASSERT_TRUE(form->NSEdit->text().isEmpty());
    EXPECT_FALSE(clear(form->NSEdit)->isEnabled());
    std::vector<QWidget*> expected = {clear(form->IniEdit),  form->SpeedButton1, form->IEEdit,
                                      clear(form->IEEdit),   form->SpeedButton2, form->NSEdit,
                                      form->SpeedButton3,    form->RadioButton2, form->htmlEdit,
                                      clear(form->htmlEdit), form->SpeedButton4, form->BitBtn1,
                                      form->BitBtn2,         form->IniEdit};
    // Disabled controls are not stops, so the list is cut to what Tab can reach; its last entry
    // shows focus wrapping back to IniEdit.
    std::erase_if(expected, [](QWidget* w) { return !w->isEnabled(); });
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, expected[i])
            << focus->objectName().toStdString() << " " << focus->metaObject()->className();
    }
    // Space on a clear button empties its field, as the user's edit.
    QWidget* button = clear(form->IEEdit);
    button->setFocus();
    // Space presses the button as a click would, so the field, the setting and the button's
    // enabled state all follow.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_TRUE(form->IEEdit->text().isEmpty());
    EXPECT_TRUE(settings.IE.empty());
    EXPECT_FALSE(button->isEnabled()) << "nothing left to clear";
}

TEST_F(TfInitTest, TheNetscapeChoiceIsStoredHoweverTheDialogCloses) {
    struct Case {
        int stored;
        const char* check; // radio button the user picks, or none
        int closeHow;      // 0 OK, 1 Cancel, 2 Esc, 3 close box
        int expected;
    } cases[] = {
        {0, nullptr, 1, 3},        {4, nullptr, 0, 3},        {2, nullptr, 2, 2},
        {3, "RadioButton1", 1, 1}, {1, "RadioButton2", 3, 2}, {1, nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        settings.NetscapeVer = c.stored;
        auto form = open();
        // Any stored value other than 1 or 2 shows as RadioButton3.
        EXPECT_EQ(form->RadioButton3->isChecked(), c.stored != 1 && c.stored != 2);
        if (c.check)
            form->findChild<QRadioButton*>(c.check)->setChecked(true);
        // Shown before closing, so that Esc and the close box act on a visible window.
        form->show();
        switch (c.closeHow) {
        case 0:
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            break;
        case 2:
            QTest::keyClick(form.get(), Qt::Key_Escape);
            break;
        default:
            form->close();
        }
        // The choice is written whether OK, Cancel, Esc or the close box ends the dialog: stored 0
        // then cancelled becomes 3, and RadioButton1 picked then cancelled stores 1. The loop
        // reuses settings, so each case sets NetscapeVer first.
        EXPECT_EQ(settings.NetscapeVer, c.expected) << c.stored << " " << c.closeHow;
    }
}

TEST_F(TfInitTest, BrowsingForAProgram) {
    auto form = open();
    // A set program: its folder and name; the choice goes into the setting and the edit at once.
    host.answerOpenFile(QStringLiteral("/usr/bin/firefox"));
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    // Each browse records one file dialog request.
    ASSERT_EQ(host.records().size(), 1u);
    FileDialogRequest asked = host.records()[0].request;
    // The browse opens at the current program's folder, with a trailing delimiter, and proposes
    // that program's file name.
    EXPECT_EQ(asked.initialFolder, "/opt/ie/");
    EXPECT_EQ(asked.proposedName, "iexplore");
    EXPECT_EQ(asked.filter, "実行ファイル (*)");
    EXPECT_TRUE(asked.executablesOnly);
    EXPECT_EQ(settings.IE, "/usr/bin/firefox");
    EXPECT_EQ(form->IEEdit->text(), "/usr/bin/firefox");

    // An empty setting starts in the program folder; the name is what the last browse left.
    host.answerOpenFile(std::nullopt);
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    asked = host.records()[1].request;
    EXPECT_EQ(asked.initialFolder, "/usr/bin/");
    EXPECT_EQ(asked.proposedName, "/usr/bin/firefox");
    EXPECT_EQ(settings.editer, "") << "cancelled: unchanged";
    EXPECT_EQ(form->htmlEdit->text(), "");
    EXPECT_EQ(host.unexpected, 0);
}

TEST_F(TfInitTest, BrowsingForTheFolder) {
    auto form = open();
    QString shownAt;
    // Confirmed: the folder chosen in the tree, with a trailing delimiter.
    host.answerDialog([&](QDialog& dialog) {
        // The host passes in the dialog it is about to run, so the answer can steer the tree
        // before giving the result.
        auto& dirList = static_cast<TfDirList&>(dialog);
        shownAt = dirList.FolderView1->GetSelectedPath();
        dirList.FolderView1->SelectPath(fx.path("a/b/c"));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(shownAt, fx.path("a/b")) << "the tree opens at the current folder";
    EXPECT_EQ(settings.IniDir, (fx.path("a/b/c") + "/").toStdString());
    EXPECT_EQ(form->IniEdit->text(), fx.path("a/b/c") + "/");

    // Cancelled: unchanged.
    host.answerDialog([&](QDialog& dialog) {
        static_cast<TfDirList&>(dialog).FolderView1->SelectPath(fx.path("a"));
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(settings.IniDir, (fx.path("a/b/c") + "/").toStdString());

    // Nothing selected: a lone delimiter, as the folder tree answers empty text.
    host.answerDialog([&](QDialog& dialog) {
        static_cast<TfDirList&>(dialog).FolderView1->SelectPath(fx.path("a/file.txt"));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(settings.IniDir, "/");
    EXPECT_EQ(host.unexpected, 0);
}

TEST_F(TfInitTest, PathsAreTypedOrClearedIntoTheSettings) {
    auto form = open();
    form->show();
    // Keys can only be sent once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Typing replaces a program.
    form->IEEdit->setFocus();
    form->IEEdit->selectAll();
    QTest::keyClicks(form->IEEdit, QStringLiteral("/usr/local/bin/ie.sh"));
    // Each keystroke reaches the setting; the dialog need not close first.
    EXPECT_EQ(settings.IE, "/usr/local/bin/ie.sh");
    // The clear button empties a path set once.
    auto* clear = form->IEEdit->findChild<QToolButton*>();
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(form->IEEdit->text(), QString());
    EXPECT_EQ(settings.IE, "");
    // A typed folder that does not exist is named, and OK keeps the dialog open.
    form->IniEdit->setFocus();
    form->IniEdit->selectAll();
    QTest::keyClicks(form->IniEdit, fx.path("nowhere"));
    // OK checks that the typed folder exists before closing, and reports a missing one through the
    // host's message instead.
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0], QString::fromUtf8("初期フォルダーの「") + fx.path("nowhere") +
                                      QString::fromUtf8("」がありません。存在するフォルダーを"
                                                        "指定してください。"));
    EXPECT_TRUE(form->isVisible());
    // A typed folder takes its closing "/" when the dialog closes.
    form->IniEdit->selectAll();
    QTest::keyClicks(form->IniEdit, fx.path("a"));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(settings.IniDir, (fx.path("a") + "/").toStdString());
    EXPECT_EQ(host.unexpected, 0);
}

TEST_F(TfInitTest, ChosenValuesReachTheSettingsFile) {
    auto form = open();
    host.answerOpenFile(QStringLiteral("/usr/bin/netscape"));
    QTest::mouseClick(form->SpeedButton3, Qt::LeftButton);
    form->RadioButton2->setChecked(true);
    // Rejecting still leaves both the browsed program and the radio choice in settings, and they
    // survive a save and a load of the settings file.
    form->reject();
    const QString ini = fx.path("rowquill.ini");
    ASSERT_TRUE(SaveSettings(ini.toStdString(), settings, WindowSettings{}));
    Settings read;
    WindowSettings window;
    LoadSettings(ini.toStdString(), read, window);
    EXPECT_EQ(read.NS, "/usr/bin/netscape");
    EXPECT_EQ(read.NetscapeVer, 2);
    EXPECT_EQ(read.IniDir, settings.IniDir);
}

TEST_F(TfInitTest, TheFolderDialogKeepsItsButtonsCentredAndItsMinimumSize) {
    // Built on its own, without TfInit, to check its frame and layout.
    TfDirList dirList(nullptr, nullptr, fx.ns.get());
    EXPECT_EQ(dirList.windowTitle(), "初期フォルダー設定");
    EXPECT_EQ(dirList.minimumSize(), QSize(250, 320));
    // A sizeable tool window whose title bar has the close box only.
    const Qt::WindowFlags flags = dirList.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // A maximum larger than the minimum in each direction means the dialog can be resized.
    EXPECT_GT(dirList.maximumWidth(), dirList.minimumWidth());
    EXPECT_GT(dirList.maximumHeight(), dirList.minimumHeight());
    EXPECT_EQ(dirList.FolderView1->indentation(), 19);
    // The first top-level folder is the current one when the dialog opens.
    EXPECT_EQ(dirList.FolderView1->topLevelItem(0), dirList.FolderView1->currentItem());
    // FormResize is called after each resize to lay the buttons out again; the widths cover the
    // minimum and two wider frames.
    for (int width : {250, 401, 600}) {
        dirList.resize(width, 400);
        dirList.FormResize();
        const int outer = dirList.frameGeometry().width();
        const int ok = dirList.BitBtn1->width();
        const int cancel = dirList.BitBtn2->width();
        // The pair, with a 20-pixel gap between them, is centred on the outer frame width: for an
        // outer width of 260 and two 75-pixel buttons, OK sits at (260 - 170) / 2 = 45 and Cancel
        // at 45 + 75 + 20 = 140.
        EXPECT_EQ(dirList.BitBtn1->x(), (outer - (ok + cancel + 20)) / 2);
        EXPECT_EQ(dirList.BitBtn2->x(), dirList.BitBtn1->x() + ok + 20);
        // Each button holds its caption and icon whole, and is the design's 75 pixels at least.
        for (TButton* button : {dirList.BitBtn1, dirList.BitBtn2}) {
            EXPECT_GE(button->width(), 75);
            EXPECT_GE(button->width(), button->sizeHint().width());
        }
    }
}

} // namespace
} // namespace rowquill
