// The operations menu's settings action.
#include "app/main.h"

#include "settings/init.h"

#include <QAction>

namespace rowquill {

void TfMain::InitExecute() {
    TfInit form(nullptr, settings_, dialogs(), winDir_, this);
    dialogs().execDialog(form);
    // The programs set are used from now on: their actions follow at once.
    UpdateProgramActions();
}

void TfMain::UpdateProgramActions() {
    ieExecute_->setEnabled(!settings_.IE.empty());
    nsExecute_->setEnabled(!settings_.NS.empty());
    editer_->setEnabled(!settings_.editer.empty());
}

} // namespace rowquill
