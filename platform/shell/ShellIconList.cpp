// ShellIconList: the one icon list of the namespace's views, icons from the theme by MIME type.
#include "platform/shell/ShellIconList.h"

#include <QDir>
#include <QFileIconProvider>
#include <QPainter>
#include <QPixmap>

namespace rowquill {

ShellIconList& ShellIconList::instance() {
    // The list is made on the first call, so the constructor's theme choice runs before any icon
    // is looked up through instance().
    static ShellIconList list;
    return list;
}

ShellIconList::ShellIconList() {
    // Without a desktop session Qt names no icon theme (or only the bare fallback one); use an
    // installed full theme then, so folders and files get their usual pictures.
    const QString current = QIcon::themeName();
    // The theme is replaced only when none is named or only "hicolor" is; the first of the three
    // theme folders that exists wins, and if none exists the theme stays as it was.
    if (current.isEmpty() || current == QLatin1String("hicolor")) {
        for (const char* theme : {"Adwaita", "breeze", "gnome"}) {
            if (QDir(QStringLiteral("/usr/share/icons/") + QLatin1String(theme)).exists()) {
                QIcon::setThemeName(QLatin1String(theme));
                break;
            }
        }
    }
}

int ShellIconList::indexOf(const QString& name, QAbstractFileIconProvider::IconType fallback) {
    // The key holds the fallback as well as the name, so the same theme name asked with two
    // fallbacks gets two entries, which can differ when the theme lacks the name.
    const QString key = name + QLatin1Char('|') + QString::number(fallback);
    const auto found = byName_.constFind(key);
    if (found != byName_.constEnd())
        return *found;
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull()) {
        static QFileIconProvider provider;
        icon = provider.icon(fallback);
    }
    icons_.push_back(icon);
    // Icons are only ever appended, so an index handed out stays valid for the life of the list.
    const int index = static_cast<int>(icons_.size()) - 1;
    byName_.insert(key, index);
    return index;
}

QIcon ShellIconList::icon(int index) const {
    if (index < 0 || index >= count())
        return {};
    return icons_[static_cast<std::size_t>(index)];
}

QIcon ShellIconList::pairIcon(int normal, int selected) {
    // Equal indexes need no pair, so the plain icon is returned and nothing is cached.
    if (normal == selected)
        return icon(normal);
    // Normal goes in the high 32 bits and selected in the low ones; normal 3 with selected 5 gives
    // 0x0000000300000005, and the quint32 cast keeps selected from sign-extending over the high
    // half.
    const qint64 key = (static_cast<qint64>(normal) << 32) | static_cast<quint32>(selected);
    const auto found = pairs_.constFind(key);
    if (found != pairs_.constEnd())
        return *found;
    QIcon pair;
    const QIcon closed = icon(normal), open = icon(selected);
    // Pixmaps are added at each common small size, so a view asking any of them gets the closed
    // picture normally and the open one in Selected mode.
    for (int size : {16, 22, 24, 32}) {
        pair.addPixmap(closed.pixmap(size, size), QIcon::Normal);
        pair.addPixmap(open.pixmap(size, size), QIcon::Selected);
    }
    pairs_.insert(key, pair);
    return pair;
}

QIcon ShellIconList::linkIcon(int index) {
    const auto found = linked_.constFind(index);
    if (found != linked_.constEnd())
        return *found;
    QPixmap pixmap = icon(index).pixmap(16, 16);
    // An out-of-range index yields a null icon and so a null pixmap; a transparent 16x16 canvas
    // still lets the mark be drawn.
    if (pixmap.isNull()) {
        pixmap = QPixmap(16, 16);
        pixmap.fill(Qt::transparent);
    }
    {
        // The painter is scoped so it finishes before the pixmap is wrapped in a QIcon.
        QPainter painter(&pixmap);
        const QIcon mark = QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"));
        if (!mark.isNull()) {
            // The theme's emblem fills the bottom-left 8x8 quarter.
            mark.paint(&painter, QRect(0, 8, 8, 8));
        } else {
            // Without the emblem, a white box with a black frame and a diagonal stroke is drawn in
            // the same corner.
            painter.fillRect(QRect(0, 9, 7, 7), Qt::white);
            painter.setPen(Qt::black);
            painter.drawRect(QRect(0, 9, 6, 6));
            painter.drawLine(2, 13, 5, 10);
        }
    }
    QIcon linked(pixmap);
    linked_.insert(index, linked);
    return linked;
}

} // namespace rowquill
