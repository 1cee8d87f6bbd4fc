// A test fixture that runs its tests under a locale whose decimal mark is a comma.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// Switches LC_NUMERIC to a locale whose decimal mark is a comma for the test's lifetime. The
// locale is compiled into a temporary folder (once per process), so that no installed locale is
// needed.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        m_saved = current ? current : "C";
        if (!Activate())
            GTEST_SKIP() << "no locale with a decimal comma can be made here";
    }
    void TearDown() override
    {
        std::setlocale(LC_NUMERIC, m_saved.c_str());
        if (m_hadLocPath)
            setenv("LOCPATH", m_savedLocPath.c_str(), 1);
        else
            unsetenv("LOCPATH");
    }

private:
    static bool DecimalMarkIsComma()
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
        return std::string(buffer) == "0,5";
    }

    bool Activate()
    {
        const char* locPath = std::getenv("LOCPATH");
        m_hadLocPath = locPath != nullptr;
        if (locPath)
            m_savedLocPath = locPath;
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"}) {
            if (std::setlocale(LC_NUMERIC, name) && DecimalMarkIsComma())
                return true;
        }
        const std::string& folder = CompiledFolder();
        if (folder.empty())
            return false;
        setenv("LOCPATH", folder.c_str(), 1);
        return std::setlocale(LC_NUMERIC, "kv2comma") != nullptr && DecimalMarkIsComma();
    }

    // The folder with the compiled locale, made once per test process; empty when it fails.
    static const std::string& CompiledFolder()
    {
        static QTemporaryDir folder;
        static const std::string path = [] {
            if (!folder.isValid())
                return std::string();
            {
                std::ofstream source(folder.filePath("comma.def").toStdString());
                source << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\n"
                          "END LC_NUMERIC\n";
            }
            QProcess localedef;
            localedef.setProcessChannelMode(QProcess::MergedChannels);
            localedef.start("localedef", {"-c", "-i", folder.filePath("comma.def"), "-f", "UTF-8", folder.filePath("kv2comma")});
            if (!localedef.waitForFinished(60000))
                return std::string();
            return folder.path().toStdString();
        }();
        return path;
    }

    std::string m_saved;
    std::string m_savedLocPath;
    bool m_hadLocPath = false;
};
