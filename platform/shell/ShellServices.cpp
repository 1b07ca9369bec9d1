// ShellServices: what the namespace's verbs reach outside the process through (opener, trash,
// dialogs), faked in tests.
#include "platform/shell/ShellServices.h"

#include "platform/desktop/DialogHost.h"

#include <QDesktopServices>
#include <QFile>

namespace rowquill {

ShellServices& ShellServices::standard() {
    static QtDialogHost host;
    static ShellServices services{
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
        [](const QString& path) { return QFile::moveToTrash(path); },
        &host,
    };
    return services;
}

} // namespace rowquill
