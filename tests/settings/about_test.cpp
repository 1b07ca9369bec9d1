/*
 * Checks the about box: its texts and layout, the copy buttons that put the web page or mail
 * address on the clipboard, and the address labels that hand their text to the launchers instead.
 * The help file lookup is checked beside it on a temporary folder tree.
 */
#include "settings/about.h"

#include "platform/component/TButton.h"
#include "settings/HelpFile.h"
#include "settings/MakerInfo.h"

#include "tests/QtTestApplication.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace rowquill {
namespace {

class AboutBox : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ensureApplication();
        TLaunchers fake;
        // The launchers only record what would be opened or mailed, so clicks can be checked
        // without starting another program.
        fake.OpenInBrowser = [this](const QString& url) { opened << url; };
        fake.ComposeMail = [this](const QString& mail) { mailed << mail; };
        box = std::make_unique<TAboutBox>(nullptr, fake);
        // A known clipboard text lets the tests tell whether anything was copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }

    std::unique_ptr<TAboutBox> box;
    QStringList opened, mailed;
};

TEST_F(AboutBox, ShowsTheVersionAndTheLayoutOfTheDesign) {
    EXPECT_EQ(box->Version->text(), QStringLiteral("Ver 0.2"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(box->size(), QSize(329, 182));
    EXPECT_EQ(box->Panel1->geometry(), QRect(8, 8, 313, 169));
    EXPECT_EQ(box->Button1->geometry(), QRect(56, 76, 41, 17));
    EXPECT_EQ(box->OKButton->geometry(), QRect(111, 144, 105, 25));
    EXPECT_TRUE(box->OKButton->isDefault());
    EXPECT_EQ(box->Url->text(), QString::fromLatin1(maker::kWebPage));
    EXPECT_EQ(box->Mail->text(), QString::fromLatin1(maker::kMail));
}

TEST_F(AboutBox, CopyButtonsPutTheirAddressOnTheClipboard) {
    QTest::mouseClick(box->Button1, Qt::LeftButton);
    EXPECT_EQ(clipboard(), box->Url->text());
    QTest::mouseClick(box->Button2, Qt::LeftButton);
    EXPECT_EQ(clipboard(), box->Mail->text()); // only the mail address is left
    // Copying does not close the dialog with an accepted result.
    EXPECT_FALSE(box->isHidden() && box->result() == QDialog::Accepted);

    // Any other tag copies nothing and leaves the clipboard alone.
    TButton other(box.get(), box.get());
    other.Tag = 3;
    // ButtonClick chooses by the sender's Tag; tag 3 and a null sender both copy nothing.
    box->ButtonClick(&other);
    box->ButtonClick(nullptr);
    EXPECT_EQ(clipboard(), box->Mail->text());
}

TEST_F(AboutBox, ClickingTheAddressesOpensThemAndNothingIsCopied) {
    QTest::mouseClick(box->Url, Qt::LeftButton);
    QTest::mouseClick(box->Mail, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QString::fromLatin1(maker::kWebPage)});
    // The mail label is handed on as a mailto: link ending in ?, while the web page goes on as
    // written.
    EXPECT_EQ(mailed, QStringList{QStringLiteral("mailto:%1?").arg(maker::kMail)});
    EXPECT_EQ(clipboard(), QStringLiteral("before"));
}

TEST(HelpFile, FoundBesideTheExecutableThenInTheInstalledDocumentation) {
    QTemporaryDir tmp;
    const QString root = tmp.path();
    QDir().mkpath(root + QStringLiteral("/bin"));
    QDir().mkpath(root + QStringLiteral("/share/doc/rowquill"));
    const QString exe = root + QStringLiteral("/bin/rowquill");
    // The help file takes the executable's name, with .html in place of any extension.
    EXPECT_EQ(HelpFileFor(exe), root + QStringLiteral("/bin/rowquill.html"));
    EXPECT_EQ(HelpFileFor(root + QStringLiteral("/bin/rowquill.exe")),
              root + QStringLiteral("/bin/rowquill.html"));
    EXPECT_TRUE(FindHelpFile(exe).isEmpty()); // missing: nothing to open

    auto touch = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(root + QStringLiteral("/share/doc/rowquill/rowquill.html"));
    // With only the installed copy under share/doc/rowquill beside bin, that copy is found; a copy
    // beside the executable then takes precedence.
    EXPECT_EQ(FindHelpFile(exe), root + QStringLiteral("/share/doc/rowquill/rowquill.html"));
    touch(root + QStringLiteral("/bin/rowquill.html"));
    EXPECT_EQ(FindHelpFile(exe), root + QStringLiteral("/bin/rowquill.html"));
}

} // namespace
} // namespace rowquill
