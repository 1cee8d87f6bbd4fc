#include "FileTool.h"

#include "Cp932.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class FileToolFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kv2filetool.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(m_dir, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }
    std::string Touch(const std::string& name)
    {
        const std::string path = (m_dir / name).string();
        std::ofstream(path) << "x";
        return path;
    }
    CString Path(const std::string& name) const { return CString((m_dir / name).string().c_str()); }

    fs::path m_dir;
};

} // namespace

TEST(FileTool, FileTypeByExtension)
{
    struct Case {
        const char* path;
        int type;
    };
    const Case cases[] = {
        {"C:\\work\\PLAN.KVC", 0},
        {"plan.Kv2", 1},
        {"a.kvt", 2},
        {"a.kvb", 3},
        {"a.kvr", 4},
        {"a.dxf", 10},
        {"a.DWG", 11},
        {"a.jwc", 12},
        {"a.jwk", 13},
        {"/home/u/x.jww", 14},
        {"a.sfc", 15},
        {"a.P21", 16},
        {"a.bmp", 20},
        {"a.jpg", 21},
        {"image.JPEG", 21},
        {"a.png", 22},
        {"a.tif", 23},
        {"a.TIFF", 23},
        {"noextension", -1},
        {"plan.kvc.bak", -1},
        {"folder.kvc/plan", -1},
        {"folder.kvc\\plan", -1},
        {"plan.", -1},
        {"", -1},
        {"a.kv", -1},
        {"a.kvcx", -1},
        // File-system names are UTF-8: a byte of a character there may look like a CP932 lead byte.
        {"/図面/あ.sfc", 15},
        {"/home/u/한국.jww", 14},
        {"/home/u/한.jwk", 13},
        // CP932 names whose trail byte is a backslash.
        {"\x95\x5C.kvc", 0},
        {"a.k\x95\x5C", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileTool::GetFileType(c.path), c.type) << c.path;
    EXPECT_EQ(FileTool::GetFileType(nullptr), -1);
}

TEST(FileTool, SplitFileName)
{
    // 0x95 0x5C is a double-byte character whose trail byte is the backslash.
    const char* const kanji = "\x95\x5C";
    const std::string kanjiPath = std::string("d\\") + kanji + "\\" + kanji + ".kvc";
    struct Case {
        std::string path;
        DWORD mask;
        std::string result;
    };
    const Case cases[] = {
        {"C:\\a\\b.c.kvc", 16, "kvc"},
        {"C:\\a\\b.c.kvc", 8, ".kvc"},
        {"C:\\a\\b.c.kvc", 4, "b.c"},
        {"C:\\a\\b.c.kvc", 2, "\\a\\"},
        {"C:\\a\\b.c.kvc", 1, "C:"},
        {"C:\\a\\b.c.kvc", 8 | 16, ".kvc"},
        {"C:\\a\\b.c.kvc", 4 | 16, "b.c.kvc"},
        {"C:\\a\\b.c.kvc", 1 | 2, "C:\\a\\"},
        {"C:\\a\\b.c.kvc", 31, "C:\\a\\b.c.kvc"},
        {"C:\\a\\b.c.kvc", 0, ""},
        {"/home/u/plan.kvc", 2, "/home/u/"},
        {"/home/u/plan.kvc", 1, ""},
        {"a/b\\c.txt", 2, "a/b\\"},
        {"a/b\\c.txt", 4, "c"},
        {"dir.x/name", 8, ""},
        {"dir.x/name", 4, "name"},
        {"name.", 8, "."},
        {"name.", 16, ""},
        {"x:name.kvc", 1 | 4, "x:name"},
        {"a:", 1, "a:"},
        {kanjiPath, 2, std::string("d\\") + kanji + "\\"},
        {kanjiPath, 4, kanji},
        {std::string(kanji) + ".jww", 4, kanji},
        {std::string(kanji) + ".jww", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FileTool::SplitFileName(c.path.c_str(), c.mask), c.result.c_str()) << c.path << " mask " << c.mask;
    EXPECT_STREQ(FileTool::SplitFileName(nullptr, 31), "");
}

TEST_F(FileToolFolder, IsFileExistTestsTheExactName)
{
    Touch("plan.kvc");
    fs::create_directory(m_dir / "sub");
    EXPECT_TRUE(FileTool::IsFileExist(Path("plan.kvc")));
    EXPECT_TRUE(FileTool::IsFileExist(Path("sub")));
    EXPECT_FALSE(FileTool::IsFileExist(Path("other.kvc")));
    EXPECT_FALSE(FileTool::IsFileExist(Path("*.kvc")));
    EXPECT_FALSE(FileTool::IsFileExist(Path("plan.kv?")));
    EXPECT_FALSE(FileTool::IsFileExist(CString("")));

    // A CP932 name reaches the file system as UTF-8.
    Touch("\xE5\x9B\xB3\xE9\x9D\xA2.kvc"); // 図面.kvc
    EXPECT_TRUE(FileTool::IsFileExist(CString((m_dir.string() + "/").c_str()) + CStringFromUtf8("図面.kvc")));
}

TEST_F(FileToolFolder, IsWritableFile)
{
    Touch("plan.kvc");
    fs::create_directory(m_dir / "sub");
    EXPECT_EQ(FileTool::IsWritableFile(Path("missing.kvc")), 1);
    EXPECT_EQ(FileTool::IsWritableFile(Path("plan.kvc")), 1);
    EXPECT_EQ(FileTool::IsWritableFile(Path("sub")), 0);
    // A file the user may not write. Root may write anything, so as root the check runs
    // in a child process that has given up its privileges.
    ::chmod(Touch("locked.kvc").c_str(), 0444);
    if (::geteuid() != 0) {
        EXPECT_EQ(FileTool::IsWritableFile(Path("locked.kvc")), 0);
    } else {
        ::chmod(m_dir.string().c_str(), 0755);
        const CString locked = Path("locked.kvc");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            ::_exit(dropped ? FileTool::IsWritableFile(locked) : 99);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // The test itself must not open the file: the content stays.
    std::ifstream in((m_dir / "plan.kvc").string());
    std::string content;
    in >> content;
    EXPECT_EQ(content, "x");
}

TEST_F(FileToolFolder, IsWritableFileDoesNotBlockOnAFifo)
{
    const std::string fifo = (m_dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CString path(fifo.c_str());
    auto result = std::async(std::launch::async, [path] { return FileTool::IsWritableFile(path); });
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Free the blocked writer so that the test can end, then report.
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        result.wait();
        if (fd >= 0)
            ::close(fd);
        FAIL() << "IsWritableFile blocked on a FIFO";
    }
    EXPECT_EQ(result.get(), 1);
}

TEST_F(FileToolFolder, IsFolderExists)
{
    Touch("plan.kvc");
    fs::create_directory(m_dir / "sub");
    fs::create_directory(m_dir / "ro");
    ::chmod((m_dir / "ro").string().c_str(), 0555);
    const std::string sub = (m_dir / "sub").string();
    struct Case {
        std::string path;
        int result;
    };
    const Case cases[] = {
        {sub, 1},
        {sub + "/", 1},
        {sub + "\\", 1},
        {(m_dir / "ro").string(), 1}, // read-only: the directory bit alone decides
        {(m_dir / "plan.kvc").string(), 0},
        {(m_dir / "plan.kvc").string() + "/", 0},
        {(m_dir / "missing").string(), 0},
        {"/", 1},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileTool::IsFolderExists(c.path.c_str()), c.result) << c.path;
    EXPECT_EQ(FileTool::IsFolderExists(nullptr), 0);

    // A folder whose name ends in a double-byte character with trail byte 0x5C: the last
    // byte is no separator, so it must not be removed.
    const std::string sjisName = "\x95\x5C";      // 表 in CP932
    fs::create_directory(m_dir / "\xE8\xA1\xA8"); // 表 in UTF-8
    EXPECT_EQ(FileTool::IsFolderExists((m_dir.string() + "/" + sjisName).c_str()), 1);
    EXPECT_EQ(FileTool::IsFolderExists((m_dir.string() + "/" + sjisName + "\\").c_str()), 1);
}

TEST_F(FileToolFolder, GetDiskFreeSpace)
{
    ULONGLONG caller = 0, total = 0, free = 0;
    ASSERT_TRUE(FileTool::GetDiskFreeSpaceA(CString(m_dir.string().c_str()), &caller, &total, &free));
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    EXPECT_LE(caller, free);

    // A file still to be written: the free space of its folder.
    ULONGLONG total2 = 0;
    ASSERT_TRUE(FileTool::GetDiskFreeSpaceA(Path("new.kv2"), nullptr, &total2, nullptr));
    EXPECT_EQ(total2, total);

    EXPECT_FALSE(FileTool::GetDiskFreeSpaceA(Path("missing/deeper/new.kv2"), &caller, &total, &free));
}
