// The one GUI application of a benchmark process, offscreen unless a platform is set: Qt's font
// metrics need it.
#pragma once

#include <QGuiApplication>

inline void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "KV2CoreBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
