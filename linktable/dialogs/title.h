#pragma once

// The new-page dialog (unit title): the page title, the heading of the link collection and whether
// to write them.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rowquill {

// The new-page dialog: asks for the page title, the heading of the link collection and whether
// the heading is centred. It has no logic of its own; the caller reads the controls after OK.
class TfTitle : public QDialog {
    Q_OBJECT
public:
    explicit TfTitle(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QCheckBox* center;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* StaticText1;
};

} // namespace rowquill
