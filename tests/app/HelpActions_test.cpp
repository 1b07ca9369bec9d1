#include "MainWindowFixture.h"

#include "settings/about.h"

#include <QLabel>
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
        services.launchers.OpenInBrowser = [this](const QString& url) { opened << url; };
        services.launchers.ComposeMail = [this](const QString& mail) { opened << mail; };
        services.executablePath = dir + QStringLiteral("rowquill");
        window = std::make_unique<TfMain>(services);
        show();
    }
    QStringList opened;
};

TEST_F(HelpActions, HelpOpensTheManualBesideTheExecutableAndIsSilentWithoutIt) {
    createWithFakes();
    window->help()->trigger(); // no manual: no message, nothing opened
    EXPECT_TRUE(opened.isEmpty());
    write(QStringLiteral("rowquill.html"), "<html></html>");
    window->help()->trigger();
    EXPECT_EQ(opened,
              QStringList{QUrl::fromLocalFile(dir + QStringLiteral("rowquill.html")).toString()});
    EXPECT_EQ(qApp->property("helpFile").toString(), dir + QStringLiteral("rowquill.html"));
}

TEST_F(HelpActions, AboutShowsTheBoxModallyWithTheVersion) {
    createWithFakes();
    QString version;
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
