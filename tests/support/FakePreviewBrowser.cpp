/*
 * Records each browser call as one entry in `calls`, and Navigate also keeps the address it was
 * given.
 */
#include "tests/support/FakePreviewBrowser.h"

namespace rowquill {

// widget_ is a QPointer, so it turns null if the parent deletes the widget first, and the
// destructor then skips the delete.
FakePreviewBrowser::FakePreviewBrowser(QWidget* parent) : widget_(new QWidget(parent)) {}

FakePreviewBrowser::~FakePreviewBrowser() {
    // The widget belongs to its parent once it has one.
    if (widget_ && !widget_->parent())
        delete widget_;
}

void FakePreviewBrowser::Navigate(const QString& to) {
    address = to;
    calls << QStringLiteral("navigate:") + to;
}

void FakePreviewBrowser::GoBack() {
    calls << QStringLiteral("back");
}
void FakePreviewBrowser::GoForward() {
    calls << QStringLiteral("forward");
}
void FakePreviewBrowser::Stop() {
    calls << QStringLiteral("stop");
}

} // namespace rowquill
