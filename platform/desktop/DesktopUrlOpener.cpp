// The real UrlOpener: the desktop's "open" through QDesktopServices.
#include "platform/desktop/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace rowquill {

bool DesktopUrlOpener::Open(const std::string& address) {
    // A plain path is taken as a local file; anything else must be a valid URL.
    const QString text = QString::fromUtf8(address);
    const QUrl url = QUrl::fromUserInput(text, QString(), QUrl::AssumeLocalFile);
    if (!url.isValid() || url.isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace rowquill
