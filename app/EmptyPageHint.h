#pragma once

#include <QLabel>

namespace rowquill {

// What the link table's page shows while no page is open: how to open or make one. It stands in
// for the grid, shown exactly while the grid is hidden.
class TEmptyPageHint : public QLabel {
    Q_OBJECT
public:
    // `grid` is watched for being shown and hidden; it must outlive the hint or share its parent.
    TEmptyPageHint(QWidget* grid, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* grid_;
};

} // namespace rowquill
