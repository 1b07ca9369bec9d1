#pragma once

// TPreviewBrowser: the interface of the preview pane's embedded browser; the real one is
// TWebEngineBrowser, the fake in tests/support.
#include <QString>

#include <memory>

class QWidget;

namespace rowquill {

// The embedded browser of the preview pane: the four operations the main window uses, and the
// widget that shows the page. An empty address shows a blank page; a file path is taken as a
// local file.
class TPreviewBrowser {
public:
    virtual ~TPreviewBrowser() = default;
    virtual QWidget* widget() = 0;
    virtual void Navigate(const QString& address) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
};

// Makes the browser for a window; the widget it returns gets `parent`.
using PreviewBrowserFactory = std::unique_ptr<TPreviewBrowser> (*)(QWidget* parent);

} // namespace rowquill
