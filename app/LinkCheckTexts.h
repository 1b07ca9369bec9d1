#pragma once

#include "linkcheck/LinkResult.h"

#include <QColor>
#include <QString>

namespace rowquill {

// The window's words for a link check's results: the status ("正常", "移転", "転送", "リンク切れ",
// "エラー", "未確認"), the reason, the address cell's tooltip, and the cell's colour.
QString LinkStatusText(LinkStatus status);
QString LinkReasonText(const LinkResult& result);
// Status and code, the reason, and where the redirects ended, one to a line.
QString LinkCheckToolTip(const LinkResult& result);
// A light background that keeps the cell's text readable.
QColor LinkStatusColor(LinkStatus status);

} // namespace rowquill
