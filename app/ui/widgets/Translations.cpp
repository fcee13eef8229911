/*
 * Installs Qt's own Polish qtbase translations, loaded from Qt's translation folder, into the
 * application, which then owns the translator.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kes {

bool installPolishTranslations(QCoreApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(&app);
    // The locale's names are tried in turn, as qtbase_pl_PL and then qtbase_pl. A translator that
    // found no file is deleted, so nothing is installed.
    if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace kes
