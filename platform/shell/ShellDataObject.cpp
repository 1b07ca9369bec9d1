// The data of namespace items handed to the clipboard or a drag: file URLs and the file managers'
// copied-files format.
#include "platform/shell/ShellDataObject.h"

#include <QMimeData>

namespace rowquill {

QMimeData* MakeShellDataObject(const QStringList& paths) {
    QList<QUrl> urls;
    QByteArray copied("copy");
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        urls.push_back(QUrl::fromLocalFile(path));
        copied += '\n' + urls.back().toEncoded();
    }
    if (urls.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

QStringList LocalFilesOf(const QMimeData* data) {
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile());
    return files;
}

} // namespace rowquill
