#pragma once

// The data of namespace items handed to the clipboard or a drag: file URLs and the file managers'
// copied-files format.
#include <QList>
#include <QString>
#include <QUrl>

class QMimeData;

namespace rowquill {

// The data of namespace items handed to the clipboard or a drag: their file URLs as
// text/uri-list, GNOME's copied-files list (which file managers read for paste) and the paths
// as plain text. nullptr when no item has a file-system path. The caller owns the result.
QMimeData* MakeShellDataObject(const QStringList& paths);

// The local files named by clipboard or drop data; empty when there are none.
QStringList LocalFilesOf(const QMimeData* data);

} // namespace rowquill
