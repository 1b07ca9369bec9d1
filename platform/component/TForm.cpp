// TForm: a dialog window that owns its controls and components as a component.
#include "platform/component/TForm.h"

namespace rowquill {

TForm::TForm(QObject* owner, QWidget* parent)
    : QDialog(parent), TComponent(this, AsComponent(owner)) {}

} // namespace rowquill
