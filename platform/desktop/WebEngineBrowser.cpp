// TWebEngineBrowser: the real preview browser, a QWebEngineView made when the preview is first
// shown.
#include "platform/desktop/WebEngineBrowser.h"

#include <QEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace rowquill {

// The holder is an empty, margin-free container handed to the window at once; the filter installed
// on it waits for its first Show before building the engine's view inside it.
TWebEngineBrowser::TWebEngineBrowser(QWidget* parent) : holder_(new QWidget(parent)) {
    auto* layout = new QVBoxLayout(holder_);
    layout->setContentsMargins(0, 0, 0, 0);
    holder_->installEventFilter(this);
}

QWidget* TWebEngineBrowser::widget() {
    return holder_;
}

bool TWebEngineBrowser::eventFilter(QObject* watched, QEvent* event) {
    // Only the first Show builds the view; later ones pass straight through because `view_` is
    // then set. The event itself is never swallowed.
    if (watched == holder_ && event->type() == QEvent::Show && !view_)
        createView();
    return QObject::eventFilter(watched, event);
}

void TWebEngineBrowser::createView() {
    view_ = new QWebEngineView(holder_);
    holder_->layout()->addWidget(view_);
    view_->show();
    // Loads the last address given to Navigate before the view existed; none given yet leaves
    // `pending_` empty, which shows a blank page.
    load(pending_);
}

void TWebEngineBrowser::Navigate(const QString& address) {
    pending_ = address;
    if (view_)
        load(address);
}

void TWebEngineBrowser::load(const QString& address) {
    if (address.isEmpty())
        view_->setUrl(QUrl(QStringLiteral("about:blank")));
    else if (address.contains(QLatin1String("://")))
        view_->setUrl(QUrl(address));
    else
        view_->setUrl(QUrl::fromLocalFile(address));
}

// Before the view is made there is no history and nothing loading.
void TWebEngineBrowser::GoBack() {
    if (view_)
        view_->back();
}
void TWebEngineBrowser::GoForward() {
    if (view_)
        view_->forward();
}
void TWebEngineBrowser::Stop() {
    if (view_)
        view_->stop();
}

std::unique_ptr<TPreviewBrowser> TWebEngineBrowser::create(QWidget* parent) {
    return std::make_unique<TWebEngineBrowser>(parent);
}

} // namespace rowquill
