// The program's entry point.
#include "CKV2App.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KV!! Kelvaro"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    CKV2App app;
    app.ParseCommandLine(QApplication::arguments());
    int exitCode = 0;
    if (app.InitInstance())
        exitCode = QApplication::exec();
    const int exitInstance = app.ExitInstance();
    return exitCode != 0 ? exitCode : exitInstance;
}
