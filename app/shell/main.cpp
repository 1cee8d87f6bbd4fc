// The program's entry point.
#include "CKV2App.h"
#include "CompoundFile.h"
#include "QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    CCompoundFile::Initialize();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KV!! Kelvaro"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvaro2"));
    // Without a locale of the user's, Qt's dialogs speak the program's Japanese, dates too.
    const QLocale language = QtTranslationLocale(QLocale::system());
    if (language != QLocale::system())
        QLocale::setDefault(language);
    InstallQtTranslations(application, language);
    // Installed last, because Qt asks the newest translator first.
    InstallPaperSizeNames(application);
    // Declared after the QApplication, so it is destroyed before it.
    CKV2App app;
    app.ParseCommandLine(QApplication::arguments());
    int exitCode = 0;
    if (app.InitInstance())
        exitCode = QApplication::exec();
    // Runs even when InitInstance failed and the event loop never started. A non-zero code of the
    // loop wins: 0 and 3 give 3, 2 and 3 give 2.
    const int exitInstance = app.ExitInstance();
    return exitCode != 0 ? exitCode : exitInstance;
}
