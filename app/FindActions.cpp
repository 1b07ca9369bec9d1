// Finding and replacing in the link rows: the find bar over the grid and its actions.
#include "app/main.h"

#include "app/FindBar.h"
#include "app/LinkGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

namespace rowquill {
namespace {

// How long a find or replace message stays in the status bar: six seconds.
constexpr int kFindMessageShownMs = 6000;

} // namespace

// Builds the find bar above the grid and the four find actions, which start disabled.
// UpdateFindActions does nothing until this has run, because it returns while find1_ is null.
void TfMain::CreateFindBar(QMenu* edit) {
    findBar_ = new TFindBar(linkGrid_, document_.get(), tabSheet1_);
    if (auto* layout = qobject_cast<QBoxLayout*>(tabSheet1_->layout()))
        layout->insertWidget(0, findBar_);
    // Commits a cell still being edited before any find or replace, so its current text is the
    // text searched and replaced.
    findBar_->OnBeforeChange = [this] { CommitEdit(); };
    findBar_->OnBeep = [this] { dialogs().beep(); };
    findBar_->OnAsk = [this](const QString& question) {
        return dialogs().questionYesNo(this, question);
    };
    // The bar's message shows in the status bar too, where it is seen when the bar is closed.
    findBar_->OnResult = [this](const QString& text) {
        // An empty result clears the status bar only if it still shows the last find message, so a
        // message posted since by other code stays.
        if (!text.isEmpty())
            statusBar1_->showMessage(text, kFindMessageShownMs);
        else if (statusBar1_->currentMessage() == shownFindMessage_)
            statusBar1_->clearMessage();
        shownFindMessage_ = text;
    };

    struct Spec {
        QAction** target;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    const Spec specs[] = {
        {&find1_, "Find1", "検索(&F)...", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {&findNext1_, "FindNext1", "次を検索", QKeySequence(Qt::Key_F3)},
        {&findPrevious1_, "FindPrevious1", "前を検索", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {&replace1_, "Replace1", "置換(&R)...", QKeySequence(Qt::CTRL | Qt::Key_H)},
    };
    edit->addSeparator();
    for (const Spec& s : specs) {
        auto* a = new QAction(QString::fromUtf8(s.caption), this);
        a->setObjectName(QLatin1String(s.name));
        a->setShortcut(s.shortcut);
        a->setEnabled(false);
        // Adding the action to the window as well keeps its shortcut working while the menu is
        // closed.
        addAction(a);
        edit->addAction(a);
        *s.target = a;
    }
    connect(find1_, &QAction::triggered, this, [this] { findBar_->Open(false); });
    connect(replace1_, &QAction::triggered, this, [this] { findBar_->Open(true); });
    // F3 and Shift+F3 with an empty find field open the bar instead of searching, since FindCell
    // finds nothing for empty text.
    connect(findNext1_, &QAction::triggered, this, [this] {
        if (findBar_->FindEdit->text().isEmpty())
            findBar_->Open(false);
        else
            findBar_->FindNext(true);
    });
    connect(findPrevious1_, &QAction::triggered, this, [this] {
        if (findBar_->FindEdit->text().isEmpty())
            findBar_->Open(false);
        else
            findBar_->FindNext(false);
    });
}

void TfMain::UpdateFindActions(bool tablePage) {
    if (!find1_)
        return;
    // The actions work only on the table page with a document open; otherwise the bar is also
    // hidden, so it does not stay over a page it cannot search.
    const bool on = tablePage && DocumentOpen();
    for (QAction* a : {find1_, findNext1_, findPrevious1_, replace1_})
        a->setEnabled(on);
    if (!on)
        findBar_->hide();
}

} // namespace rowquill
