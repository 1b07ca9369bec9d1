/*
 * Builds the desktop launchers. Existing local paths open in the browser as file URLs and anything
 * else goes through Qt's user-input parsing, while mail links are rebuilt around a fixed subject
 * and body.
 */
#include "settings/Launchers.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

namespace rowquill {

QString MailtoWithSubject(const QString& mailto) {
    QString address = mailto;
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    // Any query already on the link is cut off, so "mailto:a@b?" gives the address "a@b", and only
    // the fixed items reach the mail program.
    const qsizetype query = address.indexOf(QLatin1Char('?'));
    if (query >= 0)
        address.truncate(query);
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), QStringLiteral("『Rowquill』について"));
    q.addQueryItem(QStringLiteral("body"), QStringLiteral(" "));
    url.setQuery(q);
    // toEncoded percent-encodes the non-ASCII subject, so the Latin-1 text holds it whole.
    return QString::fromLatin1(url.toEncoded());
}

TLaunchers DesktopLaunchers() {
    TLaunchers l;
    l.OpenInBrowser = [](const QString& url) {
        const QUrl target =
            QFileInfo::exists(url) ? QUrl::fromLocalFile(url) : QUrl::fromUserInput(url);
        QDesktopServices::openUrl(target);
    };
    l.ComposeMail = [](const QString& mailto) {
        QDesktopServices::openUrl(QUrl(MailtoWithSubject(mailto), QUrl::StrictMode));
    };
    return l;
}

} // namespace rowquill
