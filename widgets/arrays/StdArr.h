#pragma once

// TArEdit (unit StdArr): a control array of edits whose new members are TRetEdit.
#include "widgets/arrays/ArrCtrl.h"
#include "widgets/arrays/RetEdit.h"

namespace rowquill {

// A control array of edits whose new members are TRetEdit. A plain TEdit is accepted too, so
// Members answers it as a TEdit.
class TArEdit : public TArSub1 {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TArEdit(QObject* owner = nullptr);
    TEdit* Members(int index) const { return qobject_cast<TEdit*>(TArSub1::Members(index)); }
};

} // namespace rowquill
