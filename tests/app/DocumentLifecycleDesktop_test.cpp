// Pages dropped on the window from another program, on a desktop of the test's own (Xvfb and
// openbox), dragged with the mouse through xdotool as a user would.
#include "DesktopSession.h"
#include "MainWindowFixture.h"
#include "ReportingProgram.h"

namespace rowquill::testing {
namespace {

class DocumentLifecycleDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ensureApplication();
        tmp = new QTemporaryDir();
        root = QDir(tmp->path()).canonicalPath();
        session = new DesktopSession(root + QStringLiteral("/home"));
    }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
        delete tmp;
        tmp = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(session->ok())
            << "the test desktop could not be set up: " << session->error.toStdString();
    }
    static QString page(const QString& name, const std::vector<Link>& links) {
        const QString path = root + QLatin1Char('/') + name;
        const std::string text = linkPage(links);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    // Presses the mouse on `from`, moves it in steps as a hand would and lets go on `to`.
    static void drag(const QStringList& from, const QStringList& to) {
        xdotool({QStringLiteral("mousemove"), from[0], from[1], QStringLiteral("mousedown"),
                 QStringLiteral("1")});
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            const int x = from[0].toInt() + (to[0].toInt() - from[0].toInt()) * i / steps;
            const int y = from[1].toInt() + (to[1].toInt() - from[1].toInt()) * i / steps;
            xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
        }
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    static QTemporaryDir* tmp;
    static QString root;
    static DesktopSession* session;
};

QTemporaryDir* DocumentLifecycleDesktopTest::tmp = nullptr;
QString DocumentLifecycleDesktopTest::root;
DesktopSession* DocumentLifecycleDesktopTest::session = nullptr;

// A page dragged from a file list opens; with changes in the open page the save question comes
// first.
TEST_F(DocumentLifecycleDesktopTest, APageDroppedFromAnotherProgramOpensAfterTheSaveQuestion) {
    const QString first = page(QStringLiteral("first.html"), fiveLinks());
    const QString dropped = page(QStringLiteral("dropped.html"), {{"http://d.example/", "D", "d"}});
    ReportingProgram window(QStringLiteral(ROWQUILL_TEST_WINDOW),
                            {root + QStringLiteral("/rowquill.ini"), first});
    const std::optional<QStringList> shown = window.next(QStringLiteral("window"));
    ASSERT_TRUE(shown);
    const QString mainId = shown->value(1);
    ReportingProgram source(QStringLiteral(ROWQUILL_DRAG_SOURCE), {dropped});
    const std::optional<QStringList> sourceShown = source.next(QStringLiteral("window"));
    ASSERT_TRUE(sourceShown);
    const QString sourceId = sourceShown->value(1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QStringLiteral("^drag source$")})
                        .isEmpty();
        },
        kWaitMs));

    // Side by side, as a user lays them out: the window at the left, the file list beside it.
    xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), mainId, QStringLiteral("0"),
             QStringLiteral("0")});
    xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), sourceId,
             QStringLiteral("990"), QStringLiteral("660")});

    // A change typed into the open page.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainId});
    xdotool({QStringLiteral("type"), QStringLiteral("http://typed.example/")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    drag(windowCentre(sourceId), windowCentre(mainId));
    const std::optional<QStringList> question = window.next(QStringLiteral("question"));
    ASSERT_TRUE(question) << window.passed.join(u'|').toStdString();
    xdotool({QStringLiteral("mousemove"), question->value(2), question->value(3),
             QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(window.next(QStringLiteral("answered no")));
    const std::optional<QStringList> opened = window.next(QStringLiteral("page"));
    ASSERT_TRUE(opened) << window.passed.join(u'|').toStdString();
    EXPECT_EQ(opened->mid(1).join(u' '), dropped);
    const std::optional<QStringList> ended = source.next(QStringLiteral("dropped"));
    ASSERT_TRUE(ended);
    EXPECT_NE(ended->value(1), QStringLiteral("0")) << "the drop was taken";
    EXPECT_EQ(QFile(first).size(), static_cast<qint64>(linkPage(fiveLinks()).size()))
        << "No saves nothing";
}

} // namespace
} // namespace rowquill::testing
