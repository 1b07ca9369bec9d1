#pragma once

#include <QString>

namespace rowquill {

// The help file's name for an executable: its path with the extension (if any) replaced by
// ".html" ("/opt/rowquill/rowquill" -> "/opt/rowquill/rowquill.html").
QString HelpFileFor(const QString& executablePath);

// Where the manual is: beside the executable (a build or a copied folder), else in the
// installed documentation folder `<prefix>/share/doc/rowquill/` of an executable in
// `<prefix>/bin`. Empty when neither exists.
QString FindHelpFile(const QString& executablePath);

} // namespace rowquill
