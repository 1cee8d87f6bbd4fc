/*
 * Checks the storage tree and the compound files it is written to and read from. SampleTree
 * supplies a tree with nested storages and streams of telling sizes, which the tests write, read
 * back, damage or write over existing files. Errors arrive as CFileException pointers that the
 * catcher must Delete, so small helpers turn them into a cause or a bool. A failed read must leave
 * the caller's tree alone, and a failed write the old file.
 */
#include "AtomicFile.h"
#include "CompoundFile.h"
#include "Exceptions.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<BYTE>;

// i * 131 alone repeats every 256 bytes and would make all 512-byte sectors alike. Adding i >> 9
// shifts the values by one per sector, so sectors read in the wrong order are noticed; seed tells
// the streams apart.
Bytes Pattern(size_t size, unsigned seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return bytes;
}

// Only the first field varies, which is enough to tell the storages of the sample tree apart.
CLSID MakeClsid(uint32_t first)
{
    CLSID clsid;
    clsid.Data1 = first;
    clsid.Data2 = 0x1234;
    clsid.Data3 = 0x5678;
    for (int i = 0; i < 8; ++i)
        clsid.Data4[i] = static_cast<uint8_t>(0xA0 + i);
    return clsid;
}

// The tree of a drawing file with an embedded object and streams around the sector sizes.
CStorage SampleTree()
{
    CStorage root;
    root.SetClassID(MakeClsid(0x11111111));
    root.CreateStream("KV2Document")->SetData(Pattern(1 << 20, 1));
    CStorage* embedding = root.CreateStorage("Embedding 1");
    embedding->SetClassID(MakeClsid(0x22222222));
    embedding->CreateStream("\001Ole")->SetData(Pattern(20, 2));
    CStorage* nested = embedding->CreateStorage("Nested");
    nested->SetClassID(MakeClsid(0x33333333));
    unsigned seed = 3;
    // An empty stream, a single byte, the two sides of the 4096-byte limit and a longer one: 4095
    // bytes still go into the mini stream, while 4096 take ordinary sectors.
    for (size_t size : {0u, 1u, 4095u, 4096u, 70000u})
        nested->CreateStream("Size " + std::to_string(size))->SetData(Pattern(size, seed++));
    root.CreateStream("\005SummaryInformation")->SetData(Pattern(300, 9));
    return root;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The reader's answer: the cause of its CFileException, or -1 when it read the bytes.
int ReadCause(const Bytes& bytes, CStorage& tree)
{
    try {
        CCompoundFile::ReadMemory(bytes.data(), bytes.size(), tree);
    } catch (CFileException* e) {
        // Copied first, because Delete frees the exception.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// Offset of the directory entry named name (UTF-16), or npos.
size_t FindEntry(const Bytes& bytes, const std::string& name)
{
    // Directory names are UTF-16 in little-endian order, so an ASCII name becomes each letter
    // followed by a zero byte.
    Bytes pattern;
    for (char c : name) {
        pattern.push_back(static_cast<BYTE>(c));
        pattern.push_back(0);
    }
    // Directory entries are 128 bytes long and start at multiples of 128, so other offsets need no
    // look. Only the beginning is compared: a name that is the start of another one finds
    // whichever entry comes first.
    for (size_t pos = 0; pos + 128 <= bytes.size(); pos += 128)
        if (std::equal(pattern.begin(), pattern.end(), bytes.begin() + static_cast<long>(pos)))
            return pos;
    return std::string::npos;
}

// Gives each test an empty folder that is removed afterwards; FileCount includes hidden files, so
// a leftover temporary file is seen.
class CompoundFile : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    int FileCount() const { return static_cast<int>(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size()); }
    QTemporaryDir dir;
};

} // namespace

TEST(StorageTree, NamesAreFoundWithoutRegardToCaseAndKeepTheirSpelling)
{
    CStorage root;
    root.CreateStream("KV2Document")->SetData({1, 2});
    root.CreateStorage("Embedding 1");
    ASSERT_NE(root.FindStream("kv2DOCUMENT"), nullptr);
    EXPECT_EQ(root.FindStream("kv2DOCUMENT")->GetName(), "KV2Document");
    EXPECT_NE(root.FindStorage("EMBEDDING 1"), nullptr);
    EXPECT_EQ(root.FindStream("Embedding 1"), nullptr); // a storage, not a stream
    // Non-ASCII letters fold too.
    root.CreateStream("Ärger");
    EXPECT_NE(root.FindStream("ärger"), nullptr);

    // A new element of an existing name takes its place and its new spelling.
    root.CreateStorage("kv2document");
    // The storage has replaced the stream at index 0, across the difference in kind and in case.
    // With "Embedding 1" and "Ärger" that makes three elements.
    EXPECT_EQ(root.GetElementCount(), 3u);
    EXPECT_EQ(root.GetStorageAt(0)->GetName(), "kv2document");
    EXPECT_TRUE(root.DestroyElement("KV2DOCUMENT"));
    EXPECT_FALSE(root.DestroyElement("KV2DOCUMENT"));

    // A directory entry has room for 32 UTF-16 units including the closing zero, so 31 letters are
    // the most a name can have. The characters / and ! are not allowed in names by the format.
    for (const std::string& bad : {std::string(), std::string(32, 'a'), std::string("a/b"), std::string("a!b")})
        EXPECT_EQ(root.CreateStream(bad), nullptr) << bad;
    EXPECT_NE(root.CreateStream(std::string(31, 'a')), nullptr);
}

TEST(CompoundFileTree, WritesAndReadsBackEqualAndRewritesTheSameBytes)
{
    const CStorage tree = SampleTree();
    const Bytes bytes = CCompoundFile::WriteMemory(tree);
    ASSERT_TRUE(CCompoundFile::HasSignature(bytes.data(), bytes.size()));
    CStorage read;
    ASSERT_EQ(ReadCause(bytes, read), -1);
    ASSERT_NE(read.FindStream("kv2document"), nullptr);
    EXPECT_EQ(read.FindStream("kv2document")->GetName(), "KV2Document");
    const CStorage* embedding = read.FindStorage("Embedding 1");
    ASSERT_NE(embedding, nullptr);
    EXPECT_EQ(embedding->GetClassID(), MakeClsid(0x22222222));
    ASSERT_NE(embedding->FindStorage("Nested"), nullptr);
    EXPECT_EQ(embedding->FindStorage("Nested")->GetClassID(), MakeClsid(0x33333333));
    // Compares the whole trees; the checks above only make it easier to see what went wrong.
    EXPECT_TRUE(read == tree);
    // Holds only while the output depends on nothing but the tree. A time stamp or an order that
    // varies between runs would break it.
    EXPECT_EQ(CCompoundFile::WriteMemory(read), bytes);
}

TEST(CompoundFileTree, ManyElementsInOneStorageReadBack)
{
    CStorage root;
    // 1500 entries of 128 bytes spread the directory over many sectors. The one-byte contents
    // repeat after 256 streams, so the names have to match as well.
    for (int i = 0; i < 1500; ++i)
        root.CreateStream("S" + std::to_string(i))->SetData({static_cast<BYTE>(i)});
    CStorage read;
    ASSERT_EQ(ReadCause(CCompoundFile::WriteMemory(root), read), -1);
    EXPECT_TRUE(read == root);
}

TEST(CompoundFileTree, AWriterRefusesStoragesNestedTooDeep)
{
    CStorage root;
    CStorage* storage = &root;
    // Afterwards storage is the deepest level, MaxDepth storages below the root. That depth, with
    // a stream in it, must still be written and read; one more storage must be refused.
    for (int depth = 0; depth < CCompoundFile::MaxDepth; ++depth)
        storage = storage->CreateStorage("Level");
    storage->CreateStream("Leaf");
    CStorage read;
    ASSERT_EQ(ReadCause(CCompoundFile::WriteMemory(root), read), -1);
    EXPECT_TRUE(read == root);
    storage->CreateStorage("Level");
    // EXPECT_THROW would drop a thrown pointer without freeing it. The inner catch therefore
    // deletes the exception and throws an int in its place, which also proves that it was a
    // CFileException.
    EXPECT_THROW(
        {
            try {
                CCompoundFile::WriteMemory(root);
            } catch (CFileException* e) {
                e->Delete();
                throw 1;
            }
        },
        int);
}

TEST_F(CompoundFile, TheStorageTestLooksAtTheSignature)
{
    WriteAll(Path("text.kvc"), "This is plain text, not a drawing.\n");
    WriteAll(Path("empty.kvc"), "");
    // The signature has eight bytes; with only seven of them the file is too short to be a
    // storage.
    WriteAll(Path("seven.kvc"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A", 7));
    for (const char* name : {"text.kvc", "empty.kvc", "seven.kvc", "missing.kvc"})
        EXPECT_FALSE(CCompoundFile::IsStorageFile(Path(name).c_str())) << name;
    EXPECT_FALSE(CCompoundFile::IsStorageFile(dir.path().toUtf8().constData()));
    // A FIFO is no file, and asking must not wait for a writer.
    ASSERT_EQ(::mkfifo(Path("fifo.kvc").c_str(), 0600), 0);
    EXPECT_FALSE(CCompoundFile::IsStorageFile(Path("fifo.kvc").c_str()));
    CStorage tree;
    // Reading a FIFO must fail at once as well, not wait for a writer.
    EXPECT_THROW(
        {
            try {
                CCompoundFile::ReadFile(Path("fifo.kvc").c_str(), tree);
            } catch (CFileException* e) {
                e->Delete();
                throw 1;
            }
        },
        int);
    CCompoundFile::WriteFile(Path("drawing.kvc").c_str(), SampleTree());
    EXPECT_TRUE(CCompoundFile::IsStorageFile(Path("drawing.kvc").c_str()));
}

TEST(CompoundFileTree, DamagedFilesAreRefusedWithoutAPartialTree)
{
    const Bytes good = CCompoundFile::WriteMemory(SampleTree());
    std::vector<std::pair<std::string, Bytes>> cases;
    cases.emplace_back("cut at half", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
    cases.emplace_back("header only", Bytes(good.begin(), good.begin() + 512));
    {
        Bytes big = good;
        // The size field is at 0x78 in the entry. The bytes 00 00 00 10 make it 0x10000000, which
        // is 256 MiB in a file of little more than 1 MiB.
        const size_t entry = FindEntry(big, "KV2Document");
        ASSERT_NE(entry, std::string::npos);
        // The stream's size field claims far more than the file holds.
        for (int i = 0; i < 4; ++i)
            big[entry + 0x78 + static_cast<size_t>(i)] = i == 3 ? 0x10 : 0x00;
        cases.emplace_back("stream larger than the file", big);
    }
    {
        // Two streams on one sector chain: the sizes alone fit the file.
        Bytes shared = good;
        const size_t a = FindEntry(shared, "Size 70000");
        const size_t b = FindEntry(shared, "Size 4096");
        ASSERT_NE(a, std::string::npos);
        ASSERT_NE(b, std::string::npos);
        // 0x74 holds the first sector of a stream. Both streams have at least 4096 bytes, so both
        // numbers refer to ordinary sectors, and the shorter stream now starts on the chain of the
        // longer one.
        std::copy_n(shared.begin() + static_cast<long>(a + 0x74), 4, shared.begin() + static_cast<long>(b + 0x74));
        cases.emplace_back("shared chain", shared);
    }
    {
        // Nested one level more than the reader takes, written by libgsf directly.
        CCompoundFile::Initialize();
        // WriteMemory refuses such a tree itself, so it cannot produce this case. The loop runs to
        // MaxDepth inclusive and so makes MaxDepth + 1 levels.
        GsfOutput* sink = gsf_output_memory_new();
        GsfOutfile* root = gsf_outfile_msole_new(sink);
        std::vector<GsfOutput*> chain;
        GsfOutfile* parent = root;
        for (int depth = 0; depth <= CCompoundFile::MaxDepth; ++depth) {
            GsfOutput* child = gsf_outfile_new_child(parent, "Level", TRUE);
            chain.push_back(child);
            parent = GSF_OUTFILE(child);
        }
        // The children are closed before their parents, the deepest first, and the root after all
        // of them.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            gsf_output_close(*it);
            g_object_unref(*it);
        }
        gsf_output_close(GSF_OUTPUT(root));
        g_object_unref(root);
        const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        // The bytes belong to sink, so they have to be copied before it is released.
        cases.emplace_back("too deep", Bytes(data, data + gsf_output_size(sink)));
        g_object_unref(sink);
    }
    cases.emplace_back("no signature", Bytes(100, 0x20));
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        CStorage tree;
        // Gives the tree some content beforehand. After a refused read exactly this one stream
        // must be left, neither cleared nor joined by parts of the damaged file.
        tree.CreateStream("Before");
        EXPECT_EQ(ReadCause(bytes, tree), CFileException::invalidFile);
        EXPECT_EQ(tree.GetElementCount(), 1u);
        EXPECT_NE(tree.FindStream("Before"), nullptr);
    }
}

TEST_F(CompoundFile, ReadingAFileChecksItBeforeReadingIt)
{
    CStorage tree;
    // Returns the cause, or -1 after a successful read, and checks on each failure that the
    // exception names the file. It reads into the shared tree, which is compared after the last
    // call.
    const auto cause = [&](const std::string& path) {
        try {
            CCompoundFile::ReadFile(path.c_str(), tree);
        } catch (CFileException* e) {
            const int c = e->m_cause;
            EXPECT_EQ(std::string(e->m_strFileName), path);
            e->Delete();
            return c;
        }
        return -1;
    };
    EXPECT_EQ(cause(Path("missing.kvc")), CFileException::fileNotFound);
    // Larger than a file may be: refused before anything is read (a sparse file).
    const std::string huge = Path("huge.kvc");
    WriteAll(huge, "");
    // Lengthens the empty file to one byte over the limit without writing data, so it takes hardly
    // any room on the disk.
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(CCompoundFile::MaxFileSize + 1)), 0);
    EXPECT_EQ(cause(huge), CFileException::invalidFile);
    const std::string good = Path("good.kvc");
    CCompoundFile::WriteFile(good.c_str(), SampleTree());
    EXPECT_EQ(cause(good), -1);
    EXPECT_TRUE(tree == SampleTree());
}

TEST_F(CompoundFile, WritingReplacesTheFileAtomically)
{
    const std::string path = Path("drawing.kvc");
    WriteAll(path, "old");
    // The mode is set explicitly so that the check after the write shows whether the new file took
    // it over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    CCompoundFile::WriteFile(path.c_str(), SampleTree());
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(FileCount(), 1);

    // A symbolic link stays; the file it names is replaced.
    const std::string link = Path("link.kvc");
    ASSERT_EQ(::symlink("drawing.kvc", link.c_str()), 0);
    CStorage small;
    small.CreateStream("KV2Document")->SetData({7});
    CCompoundFile::WriteFile(link.c_str(), small);
    // Looks at the link itself; stat would report the drawing it points to.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    CStorage read;
    // Reads through the real name, which shows that the write through the link reached the file
    // behind it.
    CCompoundFile::ReadFile(path.c_str(), read);
    EXPECT_TRUE(read == small);
}

TEST_F(CompoundFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const std::string path = Path("drawing.kvc");
    const std::string folderPath = Path("sub");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folderPath)));
    const std::string inFolder = folderPath + "/drawing.kvc";
    WriteAll(path, "old bytes");
    WriteAll(inFolder, "old bytes");
    // Only a CFileException counts as the expected failure; anything else thrown leaves the lambda
    // and fails the test.
    const auto fails = [](const std::string& target) {
        try {
            CCompoundFile::WriteFile(target.c_str(), SampleTree());
        } catch (CFileException* e) {
            e->Delete();
            return true;
        }
        return false;
    };

    // The sample's main stream alone has 1 MiB, so a fault at 100000 strikes in the middle of the
    // output. The setting is static and must go back to -1, or it would stay in force for later
    // writes.
    CAtomicFile::SetWriteFaultForTesting(100000);
    EXPECT_TRUE(fails(path));
    CAtomicFile::SetWriteFaultForTesting(-1);
    EXPECT_EQ(ReadAll(path), "old bytes");

    // The folder's permissions are no obstacle to root, who runs some CI hosts.
    ASSERT_EQ(::chmod(folderPath.c_str(), 0500), 0);
    // Asks for the actual right instead of trusting the mode bits. In a folder without write
    // permission no new file can be created, so the replacement fails although the old file itself
    // may be writable.
    if (::access(folderPath.c_str(), W_OK) != 0) {
        EXPECT_TRUE(fails(inFolder));
        EXPECT_EQ(ReadAll(inFolder), "old bytes");
    }
    // Restores the rights before the folder is listed, and so that the temporary folder can be
    // removed at the end.
    ASSERT_EQ(::chmod(folderPath.c_str(), 0700), 0);
    EXPECT_EQ(QDir(QString::fromStdString(folderPath)).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A target that is no regular file is refused.
    EXPECT_TRUE(fails(folderPath));
    // Only drawing.kvc is counted: sub is a folder, and the file inside it was checked above.
    EXPECT_EQ(FileCount(), 1);
}
