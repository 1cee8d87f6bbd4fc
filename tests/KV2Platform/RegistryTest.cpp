/*
 * Checks a registry-style store that keeps its keys and typed values in an INI file. The fixture
 * points XDG_CONFIG_HOME at a fresh temporary folder before it sets the profile, so the profile
 * file lies inside that folder. Tests then work from two sides: they write through one RegistryKey
 * and read through another, or they write or read the raw file text and compare it with what the
 * key methods report. The profile is set through a static call and the environment belongs to the
 * whole process, so both are put back after each test.
 */
#include "Registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <vector>

namespace {

const char kOptions[] = "Software\\VARNEL\\KV!! Kelvaro\\2.0\\Options";

// The profile in a temporary configuration folder.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // qgetenv returns an empty array both for an unset variable and for one set to nothing, so
        // this flag is what lets TearDown tell the two apart and unset the variable again.
        m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
        RegistryKey::SetProfile("VARNEL", "KV!! Kelvaro\\2.0");
    }
    void TearDown() override
    {
        // A test may have changed the profile, as the one with an empty vendor does. Setting it
        // again keeps that change from reaching later tests.
        RegistryKey::SetProfile("VARNEL", "KV!! Kelvaro\\2.0");
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    // Gives an empty string when the file can't be opened, so a missing file shows up as failed
    // contains checks in the caller.
    QString FileText() const
    {
        QFile file(RegistryKey::ProfileFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Writes the file as another program would.
    void WriteFile(const QByteArray& text) const
    {
        const QString path = RegistryKey::ProfileFilePath();
        // The vendor folder may not exist yet, since a test can call this before any key has been
        // created. QFile creates a missing file but not a missing folder. A failed ASSERT here
        // leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The write may stay in QFile's buffer. The destructor closes the file at the end of the
        // method, so the text is on disk before the caller queries a key.
        file.write(text);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    bool m_hadConfig = false;
};

} // namespace

TEST_F(RegistryTest, FileLiesInTheVendorFolderOfTheConfigurationFolder)
{
    // The backslash in the program part of the profile turns into a space in the file name, so no
    // further folder level appears.
    EXPECT_EQ(RegistryKey::ProfileFilePath(), m_dir.filePath("VARNEL/KV!! Kelvaro 2.0.ini"));
    // With an empty vendor both paths lose a level: the file lies directly in the configuration
    // folder, and keys start at Software followed by the program. The path with the vendor is then
    // outside the profile and Create refuses it.
    RegistryKey::SetProfile("", "KV!! Kelvaro\\2.0");
    EXPECT_EQ(RegistryKey::ProfileFilePath(), m_dir.filePath("KV!! Kelvaro 2.0.ini"));
    RegistryKey key;
    EXPECT_TRUE(key.Create("Software\\KV!! Kelvaro\\2.0\\Options"));
    EXPECT_FALSE(key.Create(kOptions));
}

TEST_F(RegistryTest, EachValueKeepsItsKindAndTheFileStaysReadable)
{
    RegistryKey key;
    ASSERT_TRUE(key.Create(kOptions));
    const BYTE bytes[] = {0x00, 0x01, 0xFF, 0x7F};
    ASSERT_TRUE(key.SetDWORD("Count", 10));
    ASSERT_TRUE(key.SetBinary("Data", bytes, sizeof bytes));
    ASSERT_TRUE(key.SetString("Text", "plain text"));
    // Texts that look like another kind stay texts.
    ASSERT_TRUE(key.SetString("Lookalike", "dword:00000005"));
    ASSERT_TRUE(key.SetString("Escaped", "sz:x"));
    ASSERT_TRUE(key.SetString("At", "@ByteArray(AB)"));

    // Looks at the raw text, which fixes the stored form: 10 becomes eight lower-case hex digits
    // after "dword:", and plain text stands without a prefix.
    const QString text = FileText();
    EXPECT_TRUE(text.contains("[Options]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Count=dword:0000000a")) << text.toStdString();
    EXPECT_TRUE(text.contains("Data=@ByteArray(")) << text.toStdString();
    EXPECT_TRUE(text.contains("Text=plain text")) << text.toStdString();

    // A second key object opened by path has to get kinds and values from the store, not from
    // anything the writing object remembers.
    RegistryKey reader;
    ASSERT_TRUE(reader.Open(kOptions));
    struct Case {
        const char* name;
        RegistryValueKind kind;
    };
    const Case cases[] = {
        {"Count", RegistryValueKind::DWord},
        {"Data", RegistryValueKind::Binary},
        {"Text", RegistryValueKind::String},
        {"Lookalike", RegistryValueKind::String},
        {"Missing", RegistryValueKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reader.QueryKind(c.name), c.kind);
        // The three outputs start with marker values. A query of the wrong kind must return false
        // and leave its marker alone: for "Text", number stays 77 and data stays {9}, while string
        // is overwritten.
        DWORD number = 77;
        std::vector<BYTE> data{9};
        CString string("unchanged");
        EXPECT_EQ(reader.QueryDWORD(c.name, number), c.kind == RegistryValueKind::DWord);
        EXPECT_EQ(reader.QueryBinary(c.name, data), c.kind == RegistryValueKind::Binary);
        EXPECT_EQ(reader.QueryString(c.name, string), c.kind == RegistryValueKind::String);
        if (c.kind != RegistryValueKind::DWord) {
            EXPECT_EQ(number, 77u);
        }
        if (c.kind != RegistryValueKind::Binary) {
            EXPECT_EQ(data, std::vector<BYTE>{9});
        }
        if (c.kind != RegistryValueKind::String) {
            EXPECT_EQ(string, "unchanged");
        }
    }
    DWORD number = 0;
    EXPECT_TRUE(reader.QueryDWORD("Count", number));
    EXPECT_EQ(number, 10u);
    std::vector<BYTE> data;
    EXPECT_TRUE(reader.QueryBinary("Data", data));
    EXPECT_EQ(data, std::vector<BYTE>(bytes, bytes + sizeof bytes));
    CString string;
    EXPECT_TRUE(reader.QueryString("Lookalike", string));
    EXPECT_EQ(string, "dword:00000005");
    EXPECT_TRUE(reader.QueryString("Escaped", string));
    EXPECT_EQ(string, "sz:x");
    EXPECT_TRUE(reader.QueryString("At", string));
    EXPECT_EQ(string, "@ByteArray(AB)");
}

TEST_F(RegistryTest, DamagedValuesCountAsMissing)
{
    // One good value stands beside the damaged ones, so a reader that rejects the whole file would
    // fail too. "Good" also covers upper-case digits and a number above the signed 32-bit range.
    // The others have a non-hex character, nine digits, no digits, and a byte array without its
    // closing bracket.
    WriteFile("[Options]\n"
              "Good=dword:FFFFFFFE\n"
              "NotHex=dword:12zz\n"
              "TooLong=dword:123456789\n"
              "Empty=dword:\n"
              "Cut=@ByteArray(abc\n");
    RegistryKey key;
    ASSERT_TRUE(key.Open(kOptions));
    DWORD value = 5;
    EXPECT_TRUE(key.QueryDWORD("Good", value));
    EXPECT_EQ(value, 0xFFFFFFFEu);
    for (const char* name : {"NotHex", "TooLong", "Empty"}) {
        // Reset for each name, so a value changed by one failed query can't hide behind the next.
        value = 5;
        EXPECT_FALSE(key.QueryDWORD(name, value)) << name;
        EXPECT_EQ(value, 5u) << name;
    }
    std::vector<BYTE> data;
    EXPECT_FALSE(key.QueryBinary("Cut", data));
}

TEST_F(RegistryTest, KeysAreOpenedCreatedListedAndDeletedWithTheirSubKeys)
{
    RegistryKey key;
    EXPECT_FALSE(key.Open("Software\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery"));
    EXPECT_FALSE(key.Open("Software\\Other\\Program"));
    // Create fails too, so a path outside the profile is refused and not merely missing.
    EXPECT_FALSE(key.Create("Software\\Other\\Program"));

    RegistryKey recovery;
    ASSERT_TRUE(recovery.Create("Software\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery"));
    // Created out of order on purpose: EnumSubKeys must still list them as 1, 2, 3.
    for (const char* name : {"3", "1", "2"}) {
        RegistryKey entry;
        ASSERT_TRUE(entry.CreateSubKey(recovery, name));
        ASSERT_TRUE(entry.SetString("RecoveryFilePath", CString("/tmp/") + name));
    }
    RegistryKey nested;
    // Create is given a path two levels below DocumentRecovery. The later delete of "2" must take
    // this Inner key with it.
    ASSERT_TRUE(nested.Create("Software\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery\\2\\Inner"));
    ASSERT_TRUE(nested.SetDWORD("Deep", 1));
    // A value that shares a sub-key's name.
    ASSERT_TRUE(recovery.SetDWORD("1", 7));

    // The design's path form, upper-case and with its trailing backslash, names the same key.
    ASSERT_TRUE(key.Open("SOFTWARE\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery\\"));
    std::vector<CString> names = key.EnumSubKeys();
    EXPECT_EQ(names, (std::vector<CString>{"1", "2", "3"}));

    EXPECT_TRUE(key.DeleteSubKey("2"));
    // The second delete of the same name reports false, so the result tells whether there was
    // anything to delete.
    EXPECT_FALSE(key.DeleteSubKey("2"));
    EXPECT_FALSE(nested.Open("Software\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery\\2\\Inner"));
    EXPECT_EQ(key.EnumSubKeys(), (std::vector<CString>{"1", "3"}));

    // Value "1" and sub-key "1" are separate things: deleting the value must leave the sub-key and
    // its RecoveryFilePath in place, which the next lines check.
    EXPECT_TRUE(key.DeleteValue("1"));
    EXPECT_FALSE(key.DeleteValue("1"));
    RegistryKey one;
    ASSERT_TRUE(one.OpenSubKey(key, "1"));
    CString path;
    EXPECT_TRUE(one.QueryString("RecoveryFilePath", path));
    EXPECT_EQ(path, "/tmp/1");

    EXPECT_TRUE(RegistryKey::DeleteKey("Software\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery"));
    EXPECT_FALSE(key.Open("Software\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery"));
    EXPECT_FALSE(RegistryKey::DeleteKey("Software\\VARNEL\\KV!! Kelvaro\\2.0\\DocumentRecovery"));
}

TEST_F(RegistryTest, AnotherInstancesWritesAreSeen)
{
    RegistryKey key;
    ASSERT_TRUE(key.Create(kOptions));
    ASSERT_TRUE(key.SetDWORD("SnapType", 1));
    // The other instance rewrites the file behind this one's back.
    WriteFile("[Options]\nSnapType=dword:00000003\nPaperColor=dword:00ffffff\n");
    DWORD value = 0;
    // The key has stayed open since before the file was replaced, so a value cached at Create or
    // SetDWORD would give 1 here.
    EXPECT_TRUE(key.QueryDWORD("SnapType", value));
    EXPECT_EQ(value, 3u);
    EXPECT_TRUE(key.QueryDWORD("PaperColor", value));
    EXPECT_EQ(value, 0xFFFFFFu);
    // And this one's writes reach the file at once.
    ASSERT_TRUE(key.SetDWORD("SnapType", 0x1F));
    // A separate QSettings reads the file while key is still open, so the write can't be waiting
    // for the key to close.
    QSettings other(RegistryKey::ProfileFilePath(), QSettings::IniFormat);
    EXPECT_EQ(other.value("Options/SnapType").toString(), "dword:0000001f");
}
