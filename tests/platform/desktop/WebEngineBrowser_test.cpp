// The real preview browser: its engine starts only when the preview is first shown, and then
// shows the page it was last given.
#include "platform/desktop/WebEngineBrowser.h"

#include "tests/QtTestApplication.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>

#include <gtest/gtest.h>

namespace rowquill {
namespace {

class WebEngineBrowserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        testing::ensureApplication();
    }
    void SetUp() override {
        parent = std::make_unique<QWidget>();
        browser = std::make_unique<TWebEngineBrowser>(parent.get());
    }
    void TearDown() override {
        browser.reset();
        parent.reset();
    }
    std::unique_ptr<QWidget> parent;
    std::unique_ptr<TWebEngineBrowser> browser;
};

TEST_F(WebEngineBrowserTest, TheEngineStartsWhenFirstShownOnTheLastPageGiven) {
    browser->Navigate(QStringLiteral("/tmp/first.html"));
    browser->Navigate(QStringLiteral("/tmp/my page.html"));
    // Steps with nowhere to go do nothing before the engine runs.
    browser->GoBack();
    browser->GoForward();
    browser->Stop();
    EXPECT_EQ(browser->view(), nullptr);
    EXPECT_TRUE(parent->findChildren<QWebEngineView*>().isEmpty());

    parent->show();
    QWebEngineView* view = browser->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), browser->widget());
    EXPECT_EQ(view->url(), QUrl::fromLocalFile(QStringLiteral("/tmp/my page.html")));

    // Shown again, the same view stays; later pages go to it at once.
    parent->hide();
    parent->show();
    EXPECT_EQ(browser->view(), view);
    browser->Navigate(QString());
    EXPECT_EQ(view->url(), QUrl(QStringLiteral("about:blank")));
    browser->Navigate(QStringLiteral("http://example.jp/a"));
    EXPECT_EQ(view->url(), QUrl(QStringLiteral("http://example.jp/a")));
}

} // namespace
} // namespace rowquill
