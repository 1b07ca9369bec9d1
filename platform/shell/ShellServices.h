#pragma once

// ShellServices: what the namespace's verbs reach outside the process through (opener, trash,
// dialogs), faked in tests.
#include <QString>
#include <QUrl>

#include <functional>

namespace rowquill {

class DialogHost;

// What the namespace's verbs reach outside the process through: the opener, the desktop's
// trash and the dialog host. The real ones are the defaults; tests put fakes in their place.
struct ShellServices {
    std::function<bool(const QUrl&)> openUrl;             // open with the default application
    std::function<bool(const QString& path)> moveToTrash; // delete to the desktop's trash
    DialogHost* dialogs = nullptr;                        // questions, messages, properties

    // QDesktopServices, QFile::moveToTrash and a Qt dialog host.
    static ShellServices& standard();
};

} // namespace rowquill
