// Qt's own texts (standard buttons, file dialogs, window menus) in the user's language, and
// the program's Japanese names of the standard paper sizes, in its own lists and in Qt's.
#pragma once

#include <QLocale>
#include <QPageSize>
#include <QString>

class QCoreApplication;

/// The language of Qt's own texts: the user's locale, or Japanese, the program's own
/// language, when the user has set none (the "C" locale).
QLocale QtTranslationLocale(const QLocale& userLocale);

/// Loads Qt's translations of the base libraries ("qtbase_<language>.qm") for the locale from
/// the folder (Qt's translation folder when empty) and installs them in the application; the
/// translator stays with the application. False when there is none for the locale.
bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale, const QString& folder = QString());

/// The Japanese name of a standard paper size; empty for QPageSize::Custom.
QString GetPaperSizeName(QPageSize::PageSizeId id);

/// Installs in the application the Japanese names of every standard paper size, so that Qt's
/// own dialogs list them too (QPageSize::name); they take precedence over the translations
/// installed before. The translator stays with the application.
void InstallPaperSizeNames(QCoreApplication& application);
