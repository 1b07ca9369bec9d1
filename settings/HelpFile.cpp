/*
 * Derives the manual's path from the executable's path, and looks for it first beside the
 * executable and then in the installed documentation folder.
 */
#include "settings/HelpFile.h"

#include <QDir>
#include <QFileInfo>

namespace rowquill {

QString HelpFileFor(const QString& executablePath) {
    const QFileInfo exe(executablePath);
    const QString base = exe.fileName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a name that only begins with a dot whole, so ".rq" gives ".rq.html", while
    // "a.b.exe" gives "a.b.html".
    const QString stem = dot > 0 ? base.left(dot) : base;
    return exe.dir().filePath(stem + QStringLiteral(".html"));
}

QString FindHelpFile(const QString& executablePath) {
    const QString beside = HelpFileFor(executablePath);
    if (QFileInfo(beside).isFile())
        return beside;
    const QFileInfo exe(executablePath);
    const QString installed =
        QDir(exe.absolutePath())
            .filePath(QStringLiteral("../share/doc/rowquill/") + QFileInfo(beside).fileName());
    if (QFileInfo(installed).isFile())
        return QDir::cleanPath(installed);
    return {};
}

} // namespace rowquill
