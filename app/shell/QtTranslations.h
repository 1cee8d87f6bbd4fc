// Qt's own texts (standard buttons, file dialogs, window menus) in the user's language.
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

/// The language of Qt's own texts: the user's locale, or Japanese, the program's own
/// language, when the user has set none (the "C" locale).
QLocale QtTranslationLocale(const QLocale& userLocale);

/// Loads Qt's translations of the base libraries ("qtbase_<language>.qm") for the locale from
/// the folder (Qt's translation folder when empty) and installs them in the application; the
/// translator stays with the application. False when there is none for the locale.
bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale, const QString& folder = QString());
