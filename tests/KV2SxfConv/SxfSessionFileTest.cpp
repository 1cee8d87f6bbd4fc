// The file and the log of the operations: written whole at the close or not at all, the log
// only in the folder the caller names.
#include "SxfFixtures.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace sxftest;

namespace {

class SxfSessionFile : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    // Hidden and system entries are listed too, so a temporary file left under a dotted name would
    // also be noticed.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    // The write fault is static and outlives the test object. Clearing it here keeps it from
    // reaching later tests when an ASSERT leaves a test early.
    void TearDown() override { CAtomicFile::SetWriteFaultForTesting(-1); }
    QTemporaryDir dir;
};

// Runs with another current folder, restored afterwards.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString& folder)
    {
        char buffer[4096];
        // The name is copied out of the local buffer; if getcwd fails, the root serves as the
        // folder to return to.
        m_saved = getcwd(buffer, sizeof(buffer)) ? buffer : "/";
        EXPECT_EQ(chdir(folder.toLocal8Bit().constData()), 0);
    }
    ~CurrentFolder() { EXPECT_EQ(chdir(m_saved.c_str()), 0); }

private:
    std::string m_saved;
};

} // namespace

TEST_F(SxfSessionFile, NothingReachesTheDiskBeforeTheClose)
{
    const std::string path = Path("drawing.sfc");
    ASSERT_EQ(OpenForWriting(path), 0);
    WriteContent(SampleOfEveryKind("x"));
    // The whole sample has been accepted by now and the folder is still empty, without even a
    // temporary file.
    EXPECT_TRUE(Files().isEmpty()) << Files().join(",").toStdString();
    ASSERT_EQ(SXFclose_part21(), 0);
    EXPECT_EQ(Files(), QStringList{"drawing.sfc"});
}

TEST_F(SxfSessionFile, AFailedCloseLeavesNoFileAndAnExistingTargetWhole)
{
    // Both rounds share one folder. The first must leave nothing behind, or the count of one file
    // in the second would fail.
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing target" : "new target");
        const std::string path = Path(existing ? "old.sfc" : "new.sfc");
        if (existing)
            WriteFile(path, "the old drawing");
        ASSERT_EQ(OpenForWriting(path), 0);
        WriteContent(SampleOfEveryKind("x"));
        // Set after the content is written, because the disk is first touched at the close. The
        // sample must stay larger than 1000 bytes for the fault to strike midway.
        CAtomicFile::SetWriteFaultForTesting(1000); // the disk fills after 1000 bytes
        EXPECT_LT(SXFclose_part21(), 0);
        CAtomicFile::SetWriteFaultForTesting(-1);
        EXPECT_NE(PopAllMessages().find("SXFclose_part21"), std::string::npos);
        // An existing target keeps its old bytes, so it can't have been truncated or partly
        // overwritten.
        if (existing)
            EXPECT_EQ(ReadFile(path), "the old drawing");
        else
            EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
        // Counts every file, so a temporary one left by the failed write would show: 0 are
        // expected for a new target, 1 for an existing one.
        EXPECT_EQ(Files().size(), existing ? 1 : 0) << Files().join(",").toStdString();
    }
}

TEST_F(SxfSessionFile, AFolderOrAMissingFolderIsRefusedAtTheOpen)
{
    EXPECT_LT(OpenForWriting(dir.path().toStdString()), 0);
    // Popping also empties the queue, so the check at the end sees messages of the later opens
    // alone.
    EXPECT_NE(PopAllMessages().find("SXFopen_part21"), std::string::npos);
    EXPECT_LT(OpenForWriting(Path("missing/drawing.sfc")), 0);
    EXPECT_LT(OpenForReading(Path("missing.sfc")), 0);
    EXPECT_LT(OpenForReading(dir.path().toStdString()), 0);
    EXPECT_FALSE(PopAllMessages().empty());
}

TEST_F(SxfSessionFile, TheLogLandsOnlyInTheFolderGiven)
{
    // Drawing, current folder and logs lie in three separate folders, so a log in the wrong place
    // can be told from one in the right place.
    QTemporaryDir current;
    QTemporaryDir logs;
    const std::string damaged = Path("damaged.sfc");
    // Begins like a Part 21 file but stops inside the header, so the open fails and has something
    // to log.
    WriteFile(damaged, "ISO-10303-21;\nHEADER;\n");
    // Declared after the folder it enters, so it is destroyed first and the process has left that
    // folder before it is removed.
    CurrentFolder inside(current.path());

    EXPECT_LT(OpenForReading(damaged, logs.path().toLocal8Bit().constData()), 0);
    const std::string log = ReadFile(QDir(logs.path()).filePath("out.log").toStdString());
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test for the prefix.
    EXPECT_EQ(log.rfind("SXFopen_part21 ", 0), 0u) << log;
    EXPECT_NE(log.find("\r\n"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QDir(current.path()).filePath("out.log")));

    // No folder: no log anywhere.
    EXPECT_LT(OpenForReading(damaged), 0);
    EXPECT_FALSE(QFile::exists(QDir(current.path()).filePath("out.log")));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("out.log")));
}

TEST_F(SxfSessionFile, ALinkPlantedAtTheLogIsNotFollowed)
{
    QTemporaryDir logs;
    const std::string victim = Path("victim");
    WriteFile(victim, "keep me");
    // The link stands exactly where the log would go and points into another folder; writing
    // through it would change the victim.
    ASSERT_EQ(symlink(victim.c_str(), QDir(logs.path()).filePath("out.log").toLocal8Bit().constData()), 0);
    const std::string damaged = Path("damaged.sfc");
    WriteFile(damaged, "damaged");
    EXPECT_LT(OpenForReading(damaged, logs.path().toLocal8Bit().constData()), 0);
    EXPECT_EQ(ReadFile(victim), "keep me");
}

TEST_F(SxfSessionFile, OperationsOutOfTheirStateAreRefused)
{
    // The session is shared by the whole process. This close brings it to the closed state
    // whatever came before, so its result doesn't matter.
    SXFclose_part21();
    int end = 0;
    SxfLayerRecord layer;
    EXPECT_LT(SXFread_table(SxfTableLayer, &layer, &end), 0);
    EXPECT_LT(SXFwrite_table(SxfTableLayer, &layer), 0);
    EXPECT_LT(SXFclose_part21(), 0);
    EXPECT_FALSE(PopAllMessages().empty());

    ASSERT_EQ(OpenForWriting(Path("state.sfc")), 0);
    EXPECT_LT(SXFread_table(SxfTableLayer, &layer, &end), 0);
    // Table numbers run from 1 to 7, so 8 is the first one past the end.
    EXPECT_LT(SXFwrite_table(8, &layer), 0);
    EXPECT_LT(SXFwrite_table(SxfTableLayer, nullptr), 0);
    SXFclose_part21();

    WriteFile(Path("read.sfc"), HandWrittenFixture());
    ASSERT_EQ(OpenForReading(Path("read.sfc")), 0);
    EXPECT_LT(SXFwrite_table(SxfTableLayer, &layer), 0);
    char name[kSxfFeatureNameSize];
    void* record = nullptr;
    EXPECT_LT(SXFread_next_feature(name, &record, &end), 0); // no assembly read yet
    // The close succeeds, so the refused calls before it left the reading session usable.
    EXPECT_EQ(SXFclose_part21(), 0);
}

TEST_F(SxfSessionFile, TheOpenChecksItsArguments)
{
    WriteFile(Path("read.sfc"), HandWrittenFixture());
    const std::string path = Path("read.sfc");
    char texts[4][kSxfHeaderTextSize];
    // Each refused call departs in one argument from the accepted call at the end, so each refusal
    // has a single cause.
    EXPECT_LT(SXFopen_part21(path.c_str(), 2, 0, 0, 0, 2, 1, texts[0], texts[1], texts[2], texts[3]), 0);
    EXPECT_LT(SXFopen_part21(path.c_str(), 0, 0, 0, 0, 2, 2, texts[0], texts[1], texts[2], texts[3]), 0); // the AP202 mode
    EXPECT_LT(SXFopen_part21(path.c_str(), 0, 0, 0, 0, 3, 1, texts[0], texts[1], texts[2], texts[3]), 0);
    EXPECT_LT(SXFopen_part21(nullptr, 0, 0, 0, 0, 2, 1, texts[0], texts[1], texts[2], texts[3]), 0);
    // Null header buffers are accepted: a caller that doesn't want the texts needn't supply room
    // for them.
    EXPECT_EQ(SXFopen_part21(path.c_str(), 0, 0, 0, 0, 2, 1, nullptr, nullptr, nullptr, nullptr), 0);
    SXFclose_part21();
}
