// ShellServices: what the namespace's verbs reach outside the process through (opener, trash,
// dialogs), faked in tests.
#include "platform/shell/ShellServices.h"

#include "platform/desktop/DialogHost.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace rowquill {
namespace {

// Moves `path` to the user's trash. Qt moves a file it cannot trash into a "files" folder of the
// working folder instead: the trash is made first, and without it nothing moves.
bool moveToUserTrash(const QString& path) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || QDir::isRelativePath(data))
        return false;
    const QString trash = data + QStringLiteral("/Trash");
    if (!QDir().mkpath(trash + QStringLiteral("/files")) ||
        !QDir().mkpath(trash + QStringLiteral("/info")))
        return false;
    return QFile::moveToTrash(path);
}

} // namespace

ShellServices& ShellServices::standard() {
    static QtDialogHost host;
    static ShellServices services{
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
        moveToUserTrash,
        &host,
    };
    return services;
}

} // namespace rowquill
