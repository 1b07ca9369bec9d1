#include "app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rowquill {

void SetUpApplication(QApplication& app, QTranslator& qtTexts) {
    // The name only: a display name would be appended to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Rowquill"));
    // The help file's name; help opens the HTML manual beside the executable of that name.
    app.setProperty("helpFile", QStringLiteral("ROWQUILL.HLP"));
    if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
}

} // namespace rowquill
