#pragma once

// A small folder tree made for each test, and a namespace whose one volume is that tree:
//   root/  a/b/c/  a/.hidden/  a/file.txt  home/Documents/  sendto/
#include "platform/shell/ShellNamespace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace rowquill::testing {

struct ShellFixture {
    QTemporaryDir dir;
    QString root;
    std::unique_ptr<ShellNamespace> ns;

    ShellFixture() {
        root = QDir(dir.path()).canonicalPath();
        for (const char* folder :
             {"a/b/c", "a/.hidden", "a/B2", "a/b10", "home/Documents", "sendto"})
            QDir(root).mkpath(QLatin1String(folder));
        write("a/file.txt", "hello");
        ShellLocations loc;
        loc.desktop = root + "/home/Desktop";
        loc.home = root + "/home";
        loc.userFolders = {root + "/home/Documents"};
        loc.volumes = {{root, QStringLiteral("Fixture")}};
        loc.sendTo = root + "/sendto";
        ns = std::make_unique<ShellNamespace>(loc);
    }

    QString path(const QString& relative) const { return root + "/" + relative; }

    void write(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

} // namespace rowquill::testing
