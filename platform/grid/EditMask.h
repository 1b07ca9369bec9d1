#pragma once

// Edit masks in the form library's syntax, translated into Qt input masks, and the masked text
// turned back into a cell's text.
#include <QChar>
#include <QString>

#include <vector>

namespace rowquill {

// An edit mask in the form library's syntax ("!>LL00;1;_": mask, save-literals flag, blank
// character) translated to a QLineEdit input mask.
struct TEditMaskInfo {
    QString inputMask;        // Qt input mask with its blank character; empty when there is none
    bool saveLiterals = true; // false: the stored text leaves out the mask's literal characters
    QChar blank = u'_';
    std::vector<bool> literal; // per position of the edited text: true for a literal character
};

// Translates a mask. Letter classes map to Qt's (L→A, l→a, A→N, a→n, C→X, c→x, 0→9, 9→0, #→#),
// case switches map (>, <, <>→!), ':' '/' are literal separators, '_' a literal blank, '!' is
// dropped (Qt has no leading-blank mode) and every other character is a literal.
TEditMaskInfo translateEditMask(const QString& vclMask);

// The text a cell stores from an editor's full display text (literals and blanks included).
QString maskedTextToCell(const TEditMaskInfo& mask, const QString& displayText);

} // namespace rowquill
