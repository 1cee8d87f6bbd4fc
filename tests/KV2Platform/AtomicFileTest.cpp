/*
 * Checks that CAtomicFile replaces a file as a whole or not at all, and that CFile honours its
 * share modes. A replacement runs from BeginReplace through Write to CommitReplace, and until the
 * commit the target keeps its old content. Each test works in a temporary folder of its own, and
 * counting the files there reveals a temporary file left behind.
 */
#include "AtomicFile.h"
#include "Mfc.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The unnamed stream is closed at the end of the statement, so the content can be read as soon as
// this returns.
void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class AtomicFile : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    // Hidden and System are included so that a temporary file with a dot name and a FIFO count as
    // well; folders do not.
    int FileCount() const { return static_cast<int>(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size()); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(AtomicFile, TheTargetChangesOnlyOnCommitAndKeepsItsPermissions)
{
    const std::string path = Path("target");
    WriteAll(path, "old content");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    CAtomicFile file;
    ASSERT_TRUE(file.BeginReplace(path.c_str()));
    file.Write("new", 3);
    EXPECT_EQ(ReadAll(path), "old content");
    // The target and the replacement being written next to it.
    EXPECT_EQ(FileCount(), 2);
    ASSERT_TRUE(file.CommitReplace());
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(FileCount(), 1);
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // After the commit the object is the target, still locked against other writers.
    CFile other;
    EXPECT_FALSE(other.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
    // Closing gives up the lock, so the open that was just refused now succeeds.
    file.Close();
    EXPECT_TRUE(other.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
}

TEST_F(AtomicFile, AnAbandonedReplacementLeavesTheTargetWholeAndNoTemporaryFile)
{
    const std::string path = Path("target");
    WriteAll(path, "whole");
    {
        // Leaves the block without a commit, so the destructor has to discard the replacement.
        CAtomicFile file;
        ASSERT_TRUE(file.BeginReplace(path.c_str()));
        file.Write("part", 4);
    }
    EXPECT_EQ(ReadAll(path), "whole");
    EXPECT_EQ(FileCount(), 1);
    CAtomicFile aborted;
    ASSERT_TRUE(aborted.BeginReplace(path.c_str()));
    aborted.AbortReplace();
    EXPECT_FALSE(aborted.IsReplacing());
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(AtomicFile, ASymbolicLinkStaysAndItsTargetIsReplaced)
{
    const std::string real = Path("real");
    const std::string link = Path("link");
    WriteAll(real, "before");
    // The link text is relative, so it resolves from the folder of the link and not from the
    // working directory.
    ASSERT_EQ(::symlink("real", link.c_str()), 0);
    ASSERT_TRUE(CAtomicFile::ReplaceFile(link.c_str(), "after", 5));
    struct stat st { };
    // lstat looks at the link itself; stat would follow it and could not tell whether it had been
    // replaced by a file.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadAll(real), "after");
}

TEST_F(AtomicFile, TargetsThatAreNoRegularFileAreRefused)
{
    const std::string folder = Path("folder");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const std::string fifo = Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A directory, a FIFO and a path whose folder does not exist. Each must fail with a cause set
    // and leave nothing behind.
    for (const std::string& path : {folder, fifo, Path("missing/file")}) {
        SCOPED_TRACE(path);
        CFileException error;
        CAtomicFile file;
        EXPECT_FALSE(file.BeginReplace(path.c_str(), &error));
        EXPECT_NE(error.m_cause, CFileException::none);
    }
    EXPECT_EQ(FileCount(), 1); // the FIFO
}

TEST_F(AtomicFile, ANewFileIsCreated)
{
    const std::string path = Path("new");
    ASSERT_TRUE(CAtomicFile::ReplaceFile(path.c_str(), "data", 4));
    EXPECT_EQ(ReadAll(path), "data");
}

TEST(FileSharing, DenyWriteKeepsOtherWritersOutButLetsReadersIn)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("shared").toStdString();
    WriteAll(path, "content");
    CFile writer;
    // The lock works between CFile objects of one process too, which the whole test depends on.
    ASSERT_TRUE(writer.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
    CFile second;
    CFileException error;
    EXPECT_FALSE(second.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // Truncating open of a locked file is refused before it cuts anything.
    EXPECT_FALSE(second.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    EXPECT_EQ(ReadAll(path), "content");
    CFile reader;
    EXPECT_TRUE(reader.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
    writer.Close();
    // The reader is still open here; having denied nothing, it does not stand in the way of a new
    // writer.
    EXPECT_TRUE(second.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
}
