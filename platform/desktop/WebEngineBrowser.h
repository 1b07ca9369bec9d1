#pragma once

// TWebEngineBrowser: the real preview browser, a QWebEngineView made when the preview is first
// shown.
#include "platform/desktop/PreviewBrowser.h"

#include <QObject>
#include <QString>

class QWebEngineView;

namespace rowquill {

// The real preview browser: a QWebEngineView, made when its widget is first shown. Until then
// the browser engine is not started and a page to show is only noted, so a window whose preview
// is never opened costs neither the engine nor the loading of its page.
class TWebEngineBrowser : public QObject, public TPreviewBrowser {
public:
    explicit TWebEngineBrowser(QWidget* parent);
    QWidget* widget() override;
    void Navigate(const QString& address) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;

    // The engine's view; null until the widget has been shown.
    QWebEngineView* view() const { return view_; }

    static std::unique_ptr<TPreviewBrowser> create(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createView();
    void load(const QString& address);

    QWidget* holder_;
    QWebEngineView* view_ = nullptr;
    QString pending_; // the page shown once the view is made
};

} // namespace rowquill
