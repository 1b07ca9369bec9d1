// The questions asked when the application becomes active, on a desktop of the test's own
// (Xvfb and openbox): a Rowquill window in a program of its own and another application, driven
// from outside with xdotool as a user would.
#include "DesktopSession.h"
#include "MainWindowFixture.h"
#include "ReportingProgram.h"

#include "app/ActivationGate.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QWindow>

namespace rowquill::testing {
namespace {

class ActivationGateTest : public ::testing::Test {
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

    // Activates the window `id` as a click on it would, and waits until the window manager has.
    static void activate(const QString& id) {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    }
    // Presses Pause and waits until the window program has it: every event before it (a new
    // activation among them) has been handled by then.
    static void settle(ReportingProgram& window, const QString& id) {
        ASSERT_TRUE(
            WaitUntil([&] { return xdotool({QStringLiteral("getactivewindow")}) == id; }, kWaitMs));
        xdotool({QStringLiteral("key"), QStringLiteral("Pause")});
        ASSERT_TRUE(window.next(QStringLiteral("key"))) << window.passed.join(u'|').toStdString();
    }
    static int questions(const QStringList& lines) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const QString& l) {
            return l.startsWith(QStringLiteral("question"));
        }));
    }

    static QTemporaryDir* tmp;
    static QString root;
    static DesktopSession* session;
};

// The gate alone, told the states and focus changes a window system reports.
TEST(ActivationGate, AfterAQuestionOnlyAReturnFromAShownWindowCountsAsAnActivation) {
    ensureApplication();
    int runs = 0;
    bool asks = true;
    TActivationGate* gate = nullptr;
    QObject owner;
    gate = new TActivationGate(
        [&] {
            ++runs;
            // The box's own comings and goings while it is open.
            gate->StateChanged(Qt::ApplicationInactive);
            gate->StateChanged(Qt::ApplicationActive);
            return asks;
        },
        &owner);
    QWindow main;
    main.resize(100, 100);
    main.show();
    auto box = std::make_unique<QWindow>();
    box->show();

    gate->FocusWindowChanged(&main);
    gate->StateChanged(Qt::ApplicationActive);
    EXPECT_EQ(runs, 1);
    // The box closes and gives the focus back: no new activation.
    gate->FocusWindowChanged(box.get());
    box->hide();
    gate->StateChanged(Qt::ApplicationInactive);
    gate->FocusWindowChanged(nullptr);
    gate->FocusWindowChanged(&main);
    gate->StateChanged(Qt::ApplicationActive);
    EXPECT_EQ(runs, 1);
    // Nor when the box is gone altogether.
    gate->FocusWindowChanged(box.get());
    box.reset();
    gate->StateChanged(Qt::ApplicationInactive);
    gate->StateChanged(Qt::ApplicationActive);
    EXPECT_EQ(runs, 1);
    // The user leaves from the window and comes back.
    gate->FocusWindowChanged(&main);
    gate->StateChanged(Qt::ApplicationInactive);
    gate->StateChanged(Qt::ApplicationActive);
    EXPECT_EQ(runs, 2);
    // An activation that asked nothing lets the next one through.
    asks = false;
    gate->StateChanged(Qt::ApplicationInactive);
    gate->StateChanged(Qt::ApplicationActive);
    EXPECT_EQ(runs, 3);
    gate->StateChanged(Qt::ApplicationActive);
    EXPECT_EQ(runs, 4);
}

QTemporaryDir* ActivationGateTest::tmp = nullptr;
QString ActivationGateTest::root;
DesktopSession* ActivationGateTest::session = nullptr;

// "No" to the reload question: it is not asked again when its own box gives the focus back,
// only when the user has left the application and come back, and then once.
TEST_F(ActivationGateTest, ReloadQuestionComesOncePerReturnOfTheUser) {
    const QString page = root + QStringLiteral("/links.html");
    const std::string before = linkPage(fiveLinks());
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before.data(), static_cast<qint64>(before.size()));
    }
    // Another application: a small window program of its own.
    ReportingProgram other(QStringLiteral(ROWQUILL_DRAG_SOURCE), {});
    const std::optional<QStringList> otherShown = other.next(QStringLiteral("window"));
    ASSERT_TRUE(otherShown);
    const QString otherId = otherShown->value(1);

    ReportingProgram window(QStringLiteral(ROWQUILL_TEST_WINDOW),
                            {root + QStringLiteral("/rowquill.ini"), page});
    const std::optional<QStringList> shown = window.next(QStringLiteral("window"));
    ASSERT_TRUE(shown);
    const QString mainId = shown->value(1);
    activate(mainId);
    settle(window, mainId);

    // The file changes while the other application is active.
    activate(otherId);
    ASSERT_TRUE(window.next(QStringLiteral("inactive")));
    const std::string outside = linkPage({{"http://z.example/", "Outside", "edit"}});
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(outside.data(), static_cast<qint64>(outside.size()));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }

    // Back in Rowquill: the question; "いいえ" clicked with the mouse.
    xdotool({QStringLiteral("windowactivate"), mainId});
    std::optional<QStringList> question = window.next(QStringLiteral("question"));
    ASSERT_TRUE(question) << window.passed.join(u'|').toStdString();
    window.passed.clear();
    xdotool({QStringLiteral("mousemove"), question->value(2), question->value(3),
             QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(window.next(QStringLiteral("answered no")));
    settle(window, mainId);
    EXPECT_EQ(questions(window.passed), 0) << window.passed.join(u'|').toStdString();

    // The user leaves and comes back: asked once more, answered from the keyboard.
    activate(otherId);
    ASSERT_TRUE(window.next(QStringLiteral("inactive")));
    xdotool({QStringLiteral("windowactivate"), mainId});
    question = window.next(QStringLiteral("question"));
    ASSERT_TRUE(question) << window.passed.join(u'|').toStdString();
    EXPECT_EQ(question->value(1), QStringLiteral("2"));
    window.passed.clear();
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(window.next(QStringLiteral("answered no")));
    settle(window, mainId);
    EXPECT_EQ(questions(window.passed), 0) << window.passed.join(u'|').toStdString();

    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), outside) << "No leaves the other program's page alone";
}

} // namespace
} // namespace rowquill::testing
