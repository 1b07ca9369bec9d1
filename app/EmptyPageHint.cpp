/*
 * Shows a centred, word-wrapped hint in place of the grid, and keeps its own visibility the
 * opposite of the grid's by filtering the grid's show and hide events.
 */
#include "app/EmptyPageHint.h"

#include <QEvent>

namespace rowquill {
namespace {

const char* const kHint = "ページが開かれていません。\n\n"
                          "「開く」(Ctrl+O) でリンクページを開くか、"
                          "「新規作成」(Ctrl+N) で新しいページを作ります。\n"
                          "HTML ファイルをここへドロップしても開けます。";

} // namespace

TEmptyPageHint::TEmptyPageHint(QWidget* grid, QWidget* parent)
    : QLabel(QString::fromUtf8(kHint), parent), grid_(grid) {
    setObjectName(QStringLiteral("EmptyPageHint"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(24);
    setForegroundRole(QPalette::PlaceholderText);
    // The filter only sees later events, so the starting state is read here.
    setVisible(grid_->isHidden());
    grid_->installEventFilter(this);
}

bool TEmptyPageHint::eventFilter(QObject* watched, QEvent* event) {
    // A grid hidden with its window still counts as shown: only its own state decides.
    if (watched == grid_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
         event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent))
        setVisible(grid_->isHidden());
    // The event is passed on and never consumed, so the grid still handles it.
    return QLabel::eventFilter(watched, event);
}

} // namespace rowquill
