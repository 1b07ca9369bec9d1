#pragma once

#include "platform/desktop/PreviewBrowser.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace rowquill {

// A browser for tests: a plain widget, and a record of every call in order
// ("navigate:<address>", "back", "forward", "stop").
class FakePreviewBrowser : public TPreviewBrowser {
public:
    explicit FakePreviewBrowser(QWidget* parent = nullptr);
    ~FakePreviewBrowser() override;

    QWidget* widget() override { return widget_; }
    void Navigate(const QString& address) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;

    QStringList calls;
    QString address;

private:
    QPointer<QWidget> widget_;
};

} // namespace rowquill
