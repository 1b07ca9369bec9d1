/*
 * Tests the main window's help and about actions against fakes, so no browser or mail program
 * really starts. createWithFakes points the launchers at the `opened` list and places the
 * executable in the temporary folder, where the manual is looked up. The fallback test builds its
 * own services with fake process, opener, default-application, window-system and DDE back ends, so
 * it can make each step fail.
 */
#include "MainWindowFixture.h"

#include "settings/about.h"
#include "tests/support/DesktopFakes.h"

#include <QLabel>
#include <QStatusBar>
#include <QUrl>

namespace rowquill {
namespace {

class HelpActions : public testing::MainWindowFixture {
protected:
    void createWithFakes() {
        TfMainServices services;
        services.dialogs = &host;
        services.makeBrowser = &testing::makeFakeBrowser;
        services.iniPath = iniPath;
        // Both launchers append to the same list, so it records browser and mail requests in the
        // order they were made.
        services.launchers.OpenInBrowser = [this](const QString& url) { opened << url; };
        services.launchers.ComposeMail = [this](const QString& mail) { opened << mail; };
        // The manual is looked for beside this path, as rowquill.html in the same folder.
        services.executablePath = dir + QStringLiteral("rowquill");
        window = std::make_unique<TfMain>(services);
        show();
    }
    QStringList opened;
};

TEST_F(HelpActions, HelpOpensTheManualBesideTheExecutableAndIsSilentWithoutIt) {
    createWithFakes();
    // With no rowquill.html written yet, the trigger neither opens nor reports anything.
    window->help()->trigger(); // no manual: no message, nothing opened
    EXPECT_TRUE(opened.isEmpty());
    write(QStringLiteral("rowquill.html"), "<html></html>");
    window->help()->trigger();
    EXPECT_EQ(opened,
              QStringList{QUrl::fromLocalFile(dir + QStringLiteral("rowquill.html")).toString()});
    // After a successful open, the application's helpFile property holds the manual's plain path,
    // not the file URL.
    EXPECT_EQ(qApp->property("helpFile").toString(), dir + QStringLiteral("rowquill.html"));
}

// The system's browser fails: the browsers set in the settings open the manual, and the user is
// told when none can.
TEST_F(HelpActions, HelpFallsBackToTheSetBrowsersAndSaysWhenNoneStarts) {
    write(QStringLiteral("rowquill.html"), "<html></html>");
    const std::string manual =
        QFile::encodeName(dir + QStringLiteral("rowquill.html")).toStdString();
    testing::FakeProcessLauncher processes;
    testing::FakeUrlOpener opener;
    testing::FakeDefaultApplications defaults; // no default browser
    testing::FakeWindowSystem windows;
    testing::FakeDdeBackend dde;
    // The system opener fails, so the action has to fall back to the browsers set in the settings.
    opener.succeed = false;
    TfMainServices services;
    services.dialogs = &host;
    services.makeBrowser = &testing::makeFakeBrowser;
    services.iniPath = iniPath;
    services.executablePath = dir + QStringLiteral("rowquill");
    services.browsers.processes = &processes;
    services.browsers.opener = &opener;
    services.browsers.defaultApps = &defaults;
    services.browsers.windows = &windows;
    services.browsers.dde = &dde;
    window = std::make_unique<TfMain>(services);
    // With IE empty and only NS set, exactly one process start is expected, given the path and the
    // manual's file name encoded by QFile::encodeName.
    window->settings().IE.clear();
    window->settings().NS = "/opt/netscape";
    window->help()->trigger();
    EXPECT_EQ(opener.opened.size(), 1u);
    ASSERT_EQ(processes.started,
              (std::vector<std::vector<std::string>>{{"/opt/netscape", manual}}));
    EXPECT_TRUE(window->StatusBar1()->currentMessage().contains(u8("初期設定のブラウザ")));
    EXPECT_TRUE(host.records().empty());

    processes.started.clear();
    // Now every start fails and both browsers are set, so each is tried before the user sees the
    // message.
    processes.succeed = false;
    window->settings().IE = "/opt/ie";
    window->help()->trigger();
    EXPECT_EQ(processes.started.size(), 2u) << "both set browsers are tried";
    EXPECT_EQ(host.messages(),
              (std::vector<QString>{u8("マニュアルを開くブラウザを起動できませんでした。"
                                       "操作 > 初期設定でブラウザを設定してください。")}));
}

TEST_F(HelpActions, AboutShowsTheBoxModallyWithTheVersion) {
    createWithFakes();
    QString version;
    // The callback runs when the box is shown modally; clicking Url goes through the OpenInBrowser
    // launcher into `opened`.
    host.answerDialog([&](QDialog& d) {
        auto& box = dynamic_cast<TAboutBox&>(d);
        version = box.Version->text();
        QTest::mouseClick(box.Url, Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    window->About()->trigger();
    EXPECT_EQ(version, QStringLiteral("Ver 0.2"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("https://")));
}

} // namespace
} // namespace rowquill
