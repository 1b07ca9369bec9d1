#pragma once

#include <QString>

namespace rowquill {

struct DocumentResult;

// The Japanese message the main window shows for a failed open or save of a page: what failed,
// the file, and the system's reason where there is one.
QString DocumentFailureMessage(const DocumentResult& result);

} // namespace rowquill
