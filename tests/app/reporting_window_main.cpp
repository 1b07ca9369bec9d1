// A Rowquill main window on the real window system for the desktop tests, with the real
// message boxes. It reports on standard output, one line each, what the test waits on:
// "window ID" when shown, "active" and "inactive" as the application's state changes, "question
// N X Y" when the N-th question box shows (X, Y: the centre of its No button on the screen),
// "answered yes|no" when it closes, "key" for each Pause key pressed anywhere in it, and "page
// PATH" whenever another page is open.
#include "app/main.h"
#include "tests/support/FakePreviewBrowser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The real boxes, each question told as it shows and when it closes.
class ReportingDialogHost : public rowquill::QtDialogHost {
public:
    bool questionYesNo(QWidget* parent, const QString& text) override {
        tellWhenShown(++questions_);
        const bool yes = QtDialogHost::questionYesNo(parent, text);
        say(yes ? QStringLiteral("answered yes") : QStringLiteral("answered no"));
        return yes;
    }
    // Told once the box is on the screen with its buttons laid out.
    static void tellWhenShown(int number) {
        auto* poll = new QTimer;
        auto last = std::make_shared<QPoint>(-1, -1);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, number, last] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Placed by the window manager and given the focus: where the user sees it.
            if (!box || !box->isVisible() || !box->isActiveWindow())
                return;
            QAbstractButton* no = box->button(QMessageBox::No);
            const QPoint at = no->mapToGlobal(no->rect().center());
            if (at != *last) {
                *last = at; // told once it stays in place
                return;
            }
            say(QStringLiteral("question %1 %2 %3").arg(number).arg(at.x()).arg(at.y()));
            poll->deleteLater();
        });
        poll->start(20);
    }

    std::optional<bool> questionYesNoCancel(QWidget* parent, const QString& text) override {
        tellWhenShown(++questions_);
        const std::optional<bool> answer = QtDialogHost::questionYesNoCancel(parent, text);
        say(!answer   ? QStringLiteral("answered cancel")
            : *answer ? QStringLiteral("answered yes")
                      : QStringLiteral("answered no"));
        return answer;
    }

private:
    int questions_ = 0;
};

class PauseKeys : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Pause && watched->isWindowType())
            say(QStringLiteral("key"));
        return QObject::eventFilter(watched, event);
    }
};

std::unique_ptr<rowquill::TPreviewBrowser> plainBrowser(QWidget* parent) {
    return std::make_unique<rowquill::FakePreviewBrowser>(parent);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ReportingDialogHost dialogs;
    rowquill::TfMainServices services;
    services.dialogs = &dialogs;
    services.makeBrowser = &plainBrowser;
    services.iniPath = argv[1];
    for (int i = 2; i < argc; ++i)
        services.pages << QString::fromLocal8Bit(argv[i]);
    rowquill::TfMain window(services);
    // Connected after the window's own handler: a question it asks is told first.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged,
                     [](Qt::ApplicationState state) {
                         say(state == Qt::ApplicationActive ? QStringLiteral("active")
                                                            : QStringLiteral("inactive"));
                     });
    PauseKeys keys;
    app.installEventFilter(&keys);
    window.show();
    say(QStringLiteral("window %1").arg(window.winId()));
    QString shownPage = window.FileName();
    QTimer pages;
    QObject::connect(&pages, &QTimer::timeout, &pages, [&] {
        if (window.FileName() != shownPage)
            say(QStringLiteral("page ") + (shownPage = window.FileName()));
    });
    pages.start(50);
    return QApplication::exec();
}
