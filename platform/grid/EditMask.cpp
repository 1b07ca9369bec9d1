// Edit masks in the form library's syntax, translated into Qt input masks, and the masked text
// turned back into a cell's text.
#include "platform/grid/EditMask.h"

#include <algorithm>

namespace rowquill {

namespace {

// Characters with a meaning in Qt's input masks; as literals they need a backslash.
bool isQtMaskSpecial(QChar c) {
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    return special.contains(c);
}

QChar qtClass(QChar c) {
    switch (c.unicode()) {
    case 'L':
        return u'A';
    case 'l':
        return u'a';
    case 'A':
        return u'N';
    case 'a':
        return u'n';
    case 'C':
        return u'X';
    case 'c':
        return u'x';
    case '0':
        return u'9';
    case '9':
        return u'0';
    case '#':
        return u'#';
    default:
        return QChar();
    }
}

} // namespace

TEditMaskInfo translateEditMask(const QString& vclMask) {
    TEditMaskInfo info;
    // The mask field ends at the first ';' that is not escaped.
    int end = 0;
    while (end < vclMask.size() && vclMask[end] != u';') {
        if (vclMask[end] == u'\\')
            ++end;
        ++end;
    }
    end = std::min<int>(end, vclMask.size());
    const QString fields = vclMask.mid(end);
    if (fields.size() >= 2) {
        info.saveLiterals = fields[1] != u'0';
        const int second = fields.indexOf(u';', 1);
        if (second >= 0 && second + 1 < fields.size())
            info.blank = fields[second + 1];
    }

    QString out;
    auto literal = [&](QChar c) {
        if (isQtMaskSpecial(c))
            out += u'\\';
        out += c;
        info.literal.push_back(true);
    };
    for (int i = 0; i < end; ++i) {
        const QChar c = vclMask[i];
        if (c == u'\\') {
            if (i + 1 < end)
                literal(vclMask[++i]);
        } else if (c == u'<' && i + 1 < end && vclMask[i + 1] == u'>') {
            out += u'!';
            ++i;
        } else if (c == u'<' || c == u'>') {
            out += c;
        } else if (c == u'!') {
            // Leading-blank mode has no counterpart; the mask works without it.
        } else if (c == u'_') {
            literal(u' ');
        } else if (const QChar q = qtClass(c); !q.isNull()) {
            out += q;
            info.literal.push_back(false);
        } else {
            literal(c);
        }
    }
    if (info.literal.empty()) {
        info.literal.clear();
        return info; // only case switches: no mask at all
    }
    info.inputMask = out + u';' + info.blank;
    return info;
}

QString maskedTextToCell(const TEditMaskInfo& mask, const QString& displayText) {
    if (mask.inputMask.isEmpty())
        return displayText;
    QString out;
    int keep = 0; // length of `out` up to its last character that is not an unfilled blank
    const int n = std::min<int>(displayText.size(), static_cast<int>(mask.literal.size()));
    for (int i = 0; i < n; ++i) {
        const QChar c = displayText[i];
        if (mask.literal[static_cast<std::size_t>(i)]) {
            if (mask.saveLiterals) {
                out += c;
                keep = out.size();
            }
        } else if (c != mask.blank) {
            out += c;
            keep = out.size();
        } else if (mask.saveLiterals) {
            out += u' '; // keeps the literals at their positions
        }
    }
    out.truncate(keep);
    return out;
}

} // namespace rowquill
