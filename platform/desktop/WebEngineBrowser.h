#pragma once

#include "platform/desktop/PreviewBrowser.h"

class QWebEngineView;

namespace rowquill {

// The real preview browser: a QWebEngineView.
class TWebEngineBrowser : public TPreviewBrowser {
public:
    explicit TWebEngineBrowser(QWidget* parent);
    QWidget* widget() override;
    void Navigate(const QString& address) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;

    static std::unique_ptr<TPreviewBrowser> create(QWidget* parent);

private:
    QWebEngineView* view_;
};

} // namespace rowquill
