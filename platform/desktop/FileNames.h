#pragma once

// FileAge and LongFileName: a file's modification time as its age stamp, and the stored spelling of
// each part of a path.
#include <QString>

namespace rowquill {

// The file's age stamp: its modification time in nanoseconds since the epoch, or -1 when
// `path` names no regular file. Two stamps differ whenever the file was rewritten or replaced.
long long FileAge(const QString& path);

// `path` with every component spelled as the file system stores it: per component an exact
// match, else the first entry of the folder matching without regard to letter case, else the
// component as given. A trailing delimiter is dropped ("/a/b/" gives "/a/b").
QString LongFileName(const QString& path);

} // namespace rowquill
