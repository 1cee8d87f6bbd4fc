#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QLocale QtTranslationLocale(const QLocale& userLocale)
{
    if (userLocale.language() == QLocale::C)
        return QLocale(QLocale::Japanese, QLocale::Japan);
    return userLocale;
}

bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale, const QString& folder)
{
    const QString path = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), path) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
