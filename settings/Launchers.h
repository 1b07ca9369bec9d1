#pragma once

#include <QString>

#include <functional>

namespace rowquill {

// The two ways the about box and help reach outside programs: a web page (or local file) in the
// default browser, and a new mail in the mail program. Neither waits nor reports a failure.
struct TLaunchers {
    std::function<void(const QString& url)> OpenInBrowser;
    // `mailto` is "mailto:" + address + "?"; the mail opens with the subject
    // 『Rowquill』について and a body of one space.
    std::function<void(const QString& mailto)> ComposeMail;
};

// The desktop's own: QDesktopServices with the URL, and a mailto URL whose subject and body are
// UTF-8 percent-encoded as mail programs expect.
TLaunchers DesktopLaunchers();

// The mailto URL ComposeMail hands on for `mailto`.
QString MailtoWithSubject(const QString& mailto);

} // namespace rowquill
