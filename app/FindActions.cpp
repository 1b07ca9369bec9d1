// Finding and replacing in the link rows: the find bar over the grid and its actions.
#include "app/main.h"

#include "app/FindBar.h"
#include "app/LinkGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>

namespace rowquill {

void TfMain::CreateFindBar(QMenu* edit) {
    FindBar = new TFindBar(LinkGrid, document_.get(), TabSheet1);
    if (auto* layout = qobject_cast<QBoxLayout*>(TabSheet1->layout()))
        layout->insertWidget(0, FindBar);
    FindBar->OnBeforeChange = [this] { CommitEdit(); };
    FindBar->OnBeep = [this] { dialogs().beep(); };

    struct Spec {
        QAction** target;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    const Spec specs[] = {
        {&Find1, "Find1", "検索(&F)...", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {&FindNext1, "FindNext1", "次を検索", QKeySequence(Qt::Key_F3)},
        {&FindPrevious1, "FindPrevious1", "前を検索", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {&Replace1, "Replace1", "置換(&R)...", QKeySequence(Qt::CTRL | Qt::Key_H)},
    };
    edit->addSeparator();
    for (const Spec& s : specs) {
        auto* a = new QAction(QString::fromUtf8(s.caption), this);
        a->setObjectName(QLatin1String(s.name));
        a->setShortcut(s.shortcut);
        a->setEnabled(false);
        addAction(a);
        edit->addAction(a);
        *s.target = a;
    }
    connect(Find1, &QAction::triggered, this, [this] { FindBar->Open(false); });
    connect(Replace1, &QAction::triggered, this, [this] { FindBar->Open(true); });
    connect(FindNext1, &QAction::triggered, this, [this] {
        if (FindBar->FindEdit->text().isEmpty())
            FindBar->Open(false);
        else
            FindBar->FindNext(true);
    });
    connect(FindPrevious1, &QAction::triggered, this, [this] {
        if (FindBar->FindEdit->text().isEmpty())
            FindBar->Open(false);
        else
            FindBar->FindNext(false);
    });
}

void TfMain::UpdateFindActions(bool tablePage) {
    if (!Find1)
        return;
    const bool on = tablePage && DocumentOpen();
    for (QAction* a : {Find1, FindNext1, FindPrevious1, Replace1})
        a->setEnabled(on);
    if (!on)
        FindBar->hide();
}

} // namespace rowquill
