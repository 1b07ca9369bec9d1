// FileAge and LongFileName: a file's modification time as its age stamp, and the stored spelling of
// each part of a path.
#include "platform/desktop/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace rowquill {
namespace {

// The stored spelling of `name` inside `folder` (which ends with a delimiter).
QString storedName(const QString& folder, const QString& name) {
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return name;
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList entries = dir.entryList(all, QDir::Name);
    if (entries.contains(name))
        return name;
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

} // namespace

long long FileAge(const QString& path) {
    if (path.isEmpty())
        return -1;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

QString LongFileName(const QString& path) {
    if (path == QLatin1String("/"))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? path.left(slash) : QString();
    const QString name = path.mid(slash + 1);
    if (name.isEmpty())
        return folder.isEmpty() ? QStringLiteral("/") : LongFileName(folder);
    if (slash < 0)
        return storedName(QString(), name);
    QString longFolder = folder.isEmpty() ? QString() : LongFileName(folder);
    if (!longFolder.endsWith(QLatin1Char('/')))
        longFolder += QLatin1Char('/');
    return longFolder + storedName(longFolder, name);
}

} // namespace rowquill
