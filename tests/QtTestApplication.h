#pragma once

// The one QApplication a widget test program needs, made on first use.
#include <QApplication>

namespace rowquill::testing {

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "rowquill-test";
    static char* argv[] = {name, nullptr};
    // Left alive to the end of the process: destroying it among the exit-time destructors runs
    // after Qt's own globals are gone and crashes the test program at its end.
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

} // namespace rowquill::testing
