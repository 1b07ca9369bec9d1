#pragma once

// ShellIconList: the one icon list of the namespace's views, icons from the theme by MIME type.
#include <QAbstractFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QString>

#include <vector>

namespace rowquill {

// The one icon list of the namespace's views, standing for the system image list: icons from
// the desktop's icon theme by name, each loaded once and then known by its index.
class ShellIconList {
public:
    static ShellIconList& instance();

    // The index of the theme icon `name`; when the theme has none, the style's icon of
    // `fallback`.
    int indexOf(const QString& name, QAbstractFileIconProvider::IconType fallback);
    // The icon at `index`; a null icon for an index out of range.
    QIcon icon(int index) const;
    // The icon at `normal`, showing the one at `selected` while its item is selected.
    QIcon pairIcon(int normal, int selected);
    // The icon at `index` with the shortcut mark in its corner.
    QIcon linkIcon(int index);
    int count() const { return static_cast<int>(icons_.size()); }

private:
    ShellIconList();
    std::vector<QIcon> icons_;
    QHash<QString, int> byName_;
    QHash<int, QIcon> linked_;
    QHash<qint64, QIcon> pairs_;
};

} // namespace rowquill
