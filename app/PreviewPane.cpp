// The preview pane: the preview copy of the page, written when the browser page is chosen, and
// the browser's four actions.
#include "app/main.h"

#include <QTabWidget>

namespace rowquill {

void TfMain::PageControl1Changing(int leavingPage) {
    if (!DocumentOpen() || leavingPage != 0)
        return;
    CommitEdit();
    WritePreviewCopy();
    browser_->Navigate(tempFile_);
}

void TfMain::PageControl1Change() {
    UpdateActions();
}

// The browser raises no errors of its own here; a step that has nowhere to go does nothing.
void TfMain::home1Execute() {
    browser_->Navigate(tempFile_);
}
void TfMain::back1Execute() {
    browser_->GoBack();
}
void TfMain::next1Execute() {
    browser_->GoForward();
}
void TfMain::stop1Execute() {
    browser_->Stop();
}

} // namespace rowquill
