#include "platform/component/TForm.h"

namespace rowquill {

TForm::TForm(QObject* owner, QWidget* parent)
    : QDialog(parent), TComponent(this, AsComponent(owner)) {}

} // namespace rowquill
