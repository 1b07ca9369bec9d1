#include "MainWindowFixture.h"

#include <QTabWidget>

namespace rowquill::testing {
namespace {

class PreviewPaneTest : public MainWindowFixture {};

TEST_F(PreviewPaneTest, SwitchingToTheBrowserWritesTheRowsIntoThePreviewCopyOnly) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    ASSERT_TRUE(window->LinkGrid()->FocusCell(0, 2));
    window->Insert2Execute();
    typeCell(1, 1, QStringLiteral("Typed"));
    browser().calls.clear();
    window->PageControl1()->setCurrentIndex(1);
    const std::string preview = read(previewPath());
    EXPECT_NE(preview.find(">Typed</A>"), std::string::npos);
    EXPECT_NE(preview.find("<A HREF=\"\" TITLE=\"\">"), std::string::npos);
    EXPECT_EQ(read(page), linkPage(fiveLinks()));
    EXPECT_EQ(window->FileName(), page);
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(browser().calls, QStringList{QStringLiteral("navigate:") + previewPath()});

    // Leaving the browser page writes nothing.
    QFile::remove(previewPath());
    window->PageControl1()->setCurrentIndex(0);
    EXPECT_FALSE(QFile::exists(previewPath()));
}

TEST_F(PreviewPaneTest, WithoutADocumentNothingIsWritten) {
    create();
    window->PageControl1()->setCurrentIndex(1);
    EXPECT_FALSE(QFile::exists(previewPath()));
    EXPECT_TRUE(browser().address.isEmpty());
}

TEST_F(PreviewPaneTest, BrowserActionsGoToTheBrowser) {
    const QString page = write(QStringLiteral("links.html"), linkPage(fiveLinks()));
    create({page});
    window->PageControl1()->setCurrentIndex(1);
    browser().calls.clear();
    window->back1()->trigger();
    window->next1()->trigger();
    window->stop1()->trigger();
    window->home1()->trigger();
    EXPECT_EQ(browser().calls, (QStringList{"back", "forward", "stop",
                                            QStringLiteral("navigate:") + previewPath()}));
    EXPECT_TRUE(host.records().empty());
}

TEST_F(PreviewPaneTest, LoadingAnotherPageRenewsTheCopyAndClosingDeletesIt) {
    const QString a = write(QStringLiteral("a.html"), linkPage(fiveLinks()));
    const QString b = write(QStringLiteral("b.html"), linkPage({{"http://x.example/", "X", "x"}}));
    create({a});
    open(b);
    EXPECT_EQ(read(previewPath()), read(b));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(QFile::exists(previewPath()));
}

} // namespace
} // namespace rowquill::testing
