#pragma once

// TForm: a dialog window that owns its controls and components as a component.
#include "platform/component/TComponent.h"

#include <QDialog>

namespace rowquill {

// A form: a dialog window that owns its controls and components as a component.
class TForm : public QDialog, public TComponent {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TForm(QObject* owner = nullptr, QWidget* parent = nullptr);
};

} // namespace rowquill
