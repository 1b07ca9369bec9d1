#include "platform/desktop/WebEngineBrowser.h"

#include <QUrl>
#include <QWebEngineView>

namespace rowquill {

TWebEngineBrowser::TWebEngineBrowser(QWidget* parent) : view_(new QWebEngineView(parent)) {}

QWidget* TWebEngineBrowser::widget() {
    return view_;
}

void TWebEngineBrowser::Navigate(const QString& address) {
    if (address.isEmpty())
        view_->setUrl(QUrl(QStringLiteral("about:blank")));
    else if (address.contains(QLatin1String("://")))
        view_->setUrl(QUrl(address));
    else
        view_->setUrl(QUrl::fromLocalFile(address));
}

void TWebEngineBrowser::GoBack() {
    view_->back();
}
void TWebEngineBrowser::GoForward() {
    view_->forward();
}
void TWebEngineBrowser::Stop() {
    view_->stop();
}

std::unique_ptr<TPreviewBrowser> TWebEngineBrowser::create(QWidget* parent) {
    return std::make_unique<TWebEngineBrowser>(parent);
}

} // namespace rowquill
