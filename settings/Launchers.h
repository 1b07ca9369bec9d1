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

} // namespace rowquill
