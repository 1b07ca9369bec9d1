// The real ProcessLauncher: QProcess::startDetached with an argument vector, never a shell.
#include "platform/desktop/ProcessLauncher.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace rowquill {

bool QtProcessLauncher::StartDetached(const std::vector<std::string>& argv, long long* pid) {
    // An empty vector or an empty program name fails here, before Qt is asked, so false also
    // covers "nothing to start".
    if (argv.empty() || argv.front().empty())
        return false;
    QStringList args;
    for (std::size_t i = 1; i < argv.size(); ++i)
        args << QFile::decodeName(QByteArray::fromStdString(argv[i]));
    qint64 started = 0;
    // The empty working directory leaves the started program in Rowquill's current folder; `pid`
    // is written only when the start succeeded.
    const bool ok = QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(argv[0])),
                                            args, QString(), &started);
    if (ok && pid)
        *pid = started;
    return ok;
}

} // namespace rowquill
