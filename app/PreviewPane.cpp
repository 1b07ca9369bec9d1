// The preview pane: the preview copy of the page, written when the browser page is chosen, and
// the browser's four actions.
#include "app/main.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace rowquill {

void TfMain::CreatePreviewKeys(QMenu* browse) {
    // The grid takes Tab and the page keys for its cells: these reach the other page from
    // anywhere in the window.
    switchPage1_ = new QAction(QStringLiteral("リンク テーブル／簡易ブラウザ切替(&T)"), this);
    switchPage1_->setObjectName(QStringLiteral("SwitchPage1"));
    switchPage1_->setStatusTip(QStringLiteral("リンク テーブルと簡易ブラウザを切り替えます"));
    switchPage1_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
         QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::Key_F6)});
    addAction(switchPage1_);
    connect(switchPage1_, &QAction::triggered, this,
            [this] { pageControl1_->setCurrentIndex(pageControl1_->currentIndex() == 0 ? 1 : 0); });
    browse->addSeparator();
    browse->addAction(switchPage1_);
    // A browser's own keys; the actions are enabled on the browser page only.
    back1_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    next1_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    home1_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    stop1_->setShortcut(QKeySequence(Qt::Key_Escape));
}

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
