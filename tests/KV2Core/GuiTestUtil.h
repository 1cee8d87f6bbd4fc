#pragma once

// A GUI application for the test suites that need fonts; the offscreen platform needs no
// display. A suite makes one when none exists and deletes what it made.

#include <gtest/gtest.h>

#include <QGuiApplication>

class GuiApplicationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "KV2CoreTests";
        static char* argv[] = {name, nullptr};
        s_app = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
    }

private:
    static inline QGuiApplication* s_app = nullptr;
};
