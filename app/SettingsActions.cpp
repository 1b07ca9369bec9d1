// The operations menu's settings action.
#include "app/main.h"

#include "settings/init.h"

namespace rowquill {

void TfMain::InitExecute() {
    TfInit form(nullptr, settings_, dialogs(), winDir_, this);
    dialogs().execDialog(form);
}

} // namespace rowquill
