/*
 * Turns a compound file into an in-memory tree of storages and streams and back, with libgsf
 * handling the format. Reading goes from path to byte buffer, through a signature test and a check
 * of the raw sectors and directory, and only then into libgsf, whose children are copied
 * recursively into a new tree. The element count from the check must match what libgsf delivered.
 * Writing sends the tree through libgsf into a file in memory, runs the same check on the image,
 * and then has the target file replaced. Failures leave as file exceptions.
 */
#include "CompoundFile.h"

#include "AtomicFile.h"
#include "Exceptions.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const BYTE kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Releases a GObject reference at the end of a scope.
template <typename T>
class GRef {
public:
    // Takes over the caller's reference without adding one; null is allowed and releases nothing.
    explicit GRef(T* p = nullptr)
        : m_p(p) { }
    ~GRef()
    {
        if (m_p)
            g_object_unref(m_p);
    }
    // A copy would release the same reference twice.
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
    T* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p;
};

[[noreturn]] void ThrowDamaged(const char* name)
{
    AfxThrowFileException(CFileException::invalidFile, -1, name);
}

void MuteLog(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
}

// Assembling single bytes works at any alignment and host byte order. The casts come before the
// shifts so that a top byte of 0x80 or more does not overflow a signed int.
uint32_t Le32(const BYTE* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint32_t kNoSector = 0xFFFFFFFEu; // end of a chain
constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
// Directory links followed in one descent (children and siblings). libgsf reads the
// directory by recursion and writes siblings as one chain, so this bounds both its stack and
// the elements of one storage.
constexpr int kMaxLinkDepth = 10000;

// Our own pass over the file's allocation table and directory before libgsf reads it: every
// sector in the file, no chain looping, every entry reached once, no stream larger than the
// file, the nesting within bounds. Answers the number of streams and storages below the root.
size_t CheckDirectory(const BYTE* data, size_t size, const char* name)
{
    // 1024 bytes is the smallest header plus one sector. The header reads below reach offset 512
    // at most, so this test has to come first.
    if (size < 1024)
        ThrowDamaged(name);
    // The sector size is stored as a power of two: 9 means 512 bytes, 12 means 4096.
    const unsigned shift = static_cast<unsigned>(data[0x1E] | data[0x1F] << 8);
    if (shift != 9 && shift != 12)
        ThrowDamaged(name);
    const size_t sectorSize = size_t(1) << shift;
    // Whole sectors after the header's; a part sector at the end holds nothing.
    if (size < 2 * sectorSize)
        ThrowDamaged(name);
    // Sector 0 follows the header's sector: a file of 2600 bytes with 512-byte sectors has 2600 /
    // 512 - 1 = 4 sectors, 0 to 3.
    const size_t sectorCount = size / sectorSize - 1;
    // Sectors are reached through this lambda, so an index from the file is checked before it
    // becomes a pointer.
    const auto sector = [&](uint32_t index) -> const BYTE* {
        if (index >= sectorCount)
            ThrowDamaged(name);
        return data + (size_t(index) + 1) * sectorSize;
    };
    const size_t perSector = sectorSize / 4;
    // The sectors of the allocation table, from the header and the chain of its extension.
    const uint32_t fatCount = Le32(data + 0x2C);
    if (fatCount > sectorCount)
        ThrowDamaged(name);
    std::vector<uint32_t> fatSectors;
    // The header has room for 109 table sectors; further ones are listed in the extension sectors.
    for (uint32_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(Le32(data + 0x4C + 4 * i));
    uint32_t difat = Le32(data + 0x44);
    // The last slot of an extension sector links to the next one, so a 512-byte sector lists 127
    // table sectors. The step limit ends a chain that loops.
    for (size_t steps = 0; fatSectors.size() < fatCount; ++steps) {
        if (steps > sectorCount)
            ThrowDamaged(name);
        const BYTE* p = sector(difat);
        for (size_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(Le32(p + 4 * i));
        difat = Le32(p + 4 * (perSector - 1));
    }
    // Entries past the file's last sector name nothing; they are not loaded, so a header
    // claiming many table sectors costs no memory.
    std::vector<uint32_t> fat;
    fat.reserve(sectorCount + perSector);
    // Stops once the table covers the file's sectors, so it exceeds sectorCount by less than one
    // sector's entries, which is what was reserved.
    for (uint32_t s : fatSectors) {
        if (fat.size() >= sectorCount)
            break;
        const BYTE* p = sector(s);
        for (size_t i = 0; i < perSector; ++i)
            fat.push_back(Le32(p + 4 * i));
    }
    // The directory's own chain.
    std::vector<const BYTE*> entries;
    // Shared by the directory, the mini stream, its table and the large streams, so a sector
    // claimed by two of them is refused.
    std::vector<bool> seen(sectorCount, false);
    for (uint32_t s = Le32(data + 0x30); s != kNoSector;) {
        // Tests against the table's size as well, because the table may cover fewer sectors than
        // the file has and fat[s] is read below.
        if (s >= sectorCount || s >= fat.size() || seen[s])
            ThrowDamaged(name);
        seen[s] = true;
        const BYTE* p = sector(s);
        // A directory entry takes 128 bytes, four to a 512-byte sector. The pointers refer into
        // data; nothing is copied.
        for (size_t offset = 0; offset < sectorSize; offset += 128)
            entries.push_back(p + offset);
        s = fat[s];
    }
    // The root has no siblings and a stream no children (libgsf would read them, and lose them).
    if (entries.empty() || entries[0][0x42] != 5 || Le32(entries[0] + 0x44) != kNoEntry || Le32(entries[0] + 0x48) != kNoEntry)
        ThrowDamaged(name);
    // Every element reached once, walking the trees of siblings below each storage.
    struct Step {
        // storageDepth grows only on entering a storage, linkDepth on every link including
        // siblings, as the two have separate limits.
        uint32_t entry;
        int storageDepth;
        int linkDepth;
    };
    std::vector<bool> reached(entries.size(), false);
    std::vector<const BYTE*> streams;
    // An explicit stack instead of recursion, so a long chain of links costs heap memory and not
    // call stack.
    std::vector<Step> pending{{Le32(entries[0] + 0x4C), 1, 1}};
    size_t elements = 0;
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        // An absent link is normal and has to be skipped before the range test, which would refuse
        // its value.
        if (step.entry == kNoEntry)
            continue;
        // Entry 0 is the root, so a link back to it is a loop, as is any entry reached before.
        if (step.entry == 0 || step.entry >= entries.size() || reached[step.entry] || step.linkDepth > kMaxLinkDepth)
            ThrowDamaged(name);
        reached[step.entry] = true;
        const BYTE* e = entries[step.entry];
        const BYTE type = e[0x42];
        // Below the root only storages (1) and streams (2) may appear.
        if (type != 1 && type != 2)
            ThrowDamaged(name);
        if (type == 2 && Le32(e + 0x78) > size)
            ThrowDamaged(name);
        if (type == 2 && Le32(e + 0x4C) != kNoEntry)
            ThrowDamaged(name);
        if (type == 2)
            streams.push_back(e);
        ++elements;
        pending.push_back({Le32(e + 0x44), step.storageDepth, step.linkDepth + 1});
        pending.push_back({Le32(e + 0x48), step.storageDepth, step.linkDepth + 1});
        if (type == 1) {
            // The root's children have depth 1, so a storage at MaxDepth still passes and one
            // below it is refused.
            if (step.storageDepth > CCompoundFile::MaxDepth)
                ThrowDamaged(name);
            pending.push_back({Le32(e + 0x4C), step.storageDepth + 1, step.linkDepth + 1});
        }
    }
    // Each stream's sectors: inside the file, no chain looping, no sector in two chains.
    // Streams below the cut-off live in the mini stream (the root's chain) in small sectors.
    const auto walk = [&](uint32_t start, const std::vector<uint32_t>& table, std::vector<bool>& used, size_t need) {
        // Follows exactly as many links as the stream's size calls for and ignores what the table
        // says after that. With need 0 the start is not looked at.
        uint32_t s = start;
        for (size_t n = 0; n < need; ++n) {
            if (s >= table.size() || s >= used.size() || used[s])
                ThrowDamaged(name);
            used[s] = true;
            s = table[s];
        }
    };
    // Rounds up: 513 bytes in units of 512 take 2 sectors, 0 bytes take none.
    const auto sectorsFor = [](size_t bytes, size_t unit) { return (bytes + unit - 1) / unit; };
    const size_t cutoff = Le32(data + 0x38);
    // The cap on the shift keeps it defined for any header value; a shift of 6 gives small sectors
    // of 64 bytes.
    const size_t miniSize = size_t(1) << std::min<unsigned>(data[0x20] | data[0x21] << 8, 16u);
    const size_t rootSize = Le32(entries[0] + 0x78);
    if (rootSize > size)
        ThrowDamaged(name);
    // The root's own stream is the mini stream. Walking it here marks its sectors before the other
    // streams are checked against them.
    walk(Le32(entries[0] + 0x74), fat, seen, sectorsFor(rootSize, sectorSize));
    std::vector<uint32_t> miniFat;
    const uint32_t miniFatCount = Le32(data + 0x40);
    if (miniFatCount > sectorCount)
        ThrowDamaged(name);
    uint32_t m = Le32(data + 0x3C);
    // Only whole small sectors count: 200 bytes of mini stream in units of 64 give 3.
    const size_t miniSectors = rootSize / miniSize;
    // Ends at the header's count, at the end of the chain or when the mini stream is covered,
    // whichever comes first.
    for (uint32_t n = 0; n < miniFatCount && m != kNoSector && miniFat.size() < miniSectors; ++n) {
        if (m >= sectorCount || m >= fat.size() || seen[m])
            ThrowDamaged(name);
        seen[m] = true;
        const BYTE* p = sector(m);
        for (size_t i = 0; i < perSector; ++i)
            miniFat.push_back(Le32(p + 4 * i));
        m = fat[m];
    }
    // Counts small sectors, which are numbered separately from the file's, so it cannot share the
    // seen vector.
    std::vector<bool> miniUsed(miniSectors, false);
    for (const BYTE* e : streams) {
        const size_t bytes = Le32(e + 0x78);
        // An empty stream owns no sectors, so its start field is not checked.
        if (bytes == 0)
            continue;
        // With a cut-off of 4096 and small sectors of 64, a stream of 100 bytes takes 2 small
        // sectors; one of exactly 4096 uses the file's own sectors.
        if (bytes < cutoff)
            walk(Le32(e + 0x74), miniFat, miniUsed, sectorsFor(bytes, miniSize));
        else
            walk(Le32(e + 0x74), fat, seen, sectorsFor(bytes, sectorSize));
    }
    return elements;
}

// libgsf reports some damage through the default log domain: muted while a file is read.
class MutedDefaultLog {
public:
    // GLib handlers are process-wide, so default-domain messages from other threads are muted too
    // until the destructor removes the handler by its id.
    MutedDefaultLog()
        : m_id(g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), MuteLog, nullptr))
    {
    }
    ~MutedDefaultLog() { g_log_remove_handler(nullptr, m_id); }
    MutedDefaultLog(const MutedDefaultLog&) = delete;
    MutedDefaultLog& operator=(const MutedDefaultLog&) = delete;

private:
    guint m_id;
};

// One instance is passed down the whole recursion, so the byte and element totals cover the file
// and not a single storage.
struct ReadState {
    const char* name;
    size_t fileSize;
    size_t streamBytes = 0;
    size_t elements = 0;
};

void ReadStorage(GsfInfile* infile, CStorage& storage, int depth, ReadState& state)
{
    const int count = gsf_infile_num_children(infile);
    for (int i = 0; i < count; ++i) {
        // The call hands out a new reference, which GRef drops at the end of each round.
        GRef<GsfInput> child(gsf_infile_child_by_index(infile, i));
        if (!child)
            ThrowDamaged(state.name);
        const char* rawName = gsf_input_name(child.get());
        const std::string name = rawName ? rawName : "";
        // Names are the key within a storage, so a repeated one is refused before an element is
        // created for it.
        if (!CStorage::IsValidName(name) || storage.HasElement(name))
            ThrowDamaged(state.name);
        ++state.elements;
        GsfInfile* sub = GSF_IS_INFILE(child.get()) ? GSF_INFILE(child.get()) : nullptr;
        // Being a GsfInfile does not make the child a storage: a negative child count marks a
        // stream, while 0 is an empty storage.
        if (sub && gsf_infile_num_children(sub) >= 0) {
            // Depth is 0 for the root's children here and 1 in CheckDirectory, so >= sets the same
            // limit as the > there.
            if (depth >= CCompoundFile::MaxDepth)
                ThrowDamaged(state.name);
            CStorage* substorage = storage.CreateStorage(name);
            CLSID clsid;
            if (GSF_IS_INFILE_MSOLE(sub) && gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(sub), reinterpret_cast<guint8*>(&clsid)))
                substorage->SetClassID(clsid);
            ReadStorage(sub, *substorage, depth + 1, state);
            continue;
        }
        const gsf_off_t size = gsf_input_size(child.get());
        // Streams sharing or looping sector chains claim more bytes than the file holds.
        if (size < 0 || static_cast<ULONGLONG>(size) > state.fileSize - state.streamBytes)
            ThrowDamaged(state.name);
        // The test above keeps the total at or below fileSize, so the subtraction there cannot
        // wrap: in a file of 10000 bytes with 9000 read, the next stream may claim 1000.
        state.streamBytes += static_cast<size_t>(size);
        std::vector<BYTE> data(static_cast<size_t>(size));
        size_t done = 0;
        while (done < data.size()) {
            // Reads at most 1 MiB at a time; done is the offset already filled.
            const size_t chunk = std::min<size_t>(data.size() - done, 1u << 20);
            if (gsf_input_read(child.get(), chunk, data.data() + done) == nullptr)
                ThrowDamaged(state.name);
            done += chunk;
        }
        storage.CreateStream(name)->SetData(std::move(data));
    }
}

void WriteStorage(GsfOutfile* outfile, const CStorage& storage, int depth)
{
    for (size_t i : storage.GetSortedOrder()) {
        // A null result means that the index belongs to a storage, which is why GetStorageAt is
        // used below without a test.
        if (const CStorageStream* stream = storage.GetStreamAt(i)) {
            GRef<GsfOutput> out(gsf_outfile_new_child(outfile, stream->GetName().c_str(), FALSE));
            if (!out)
                AfxThrowFileException(CFileException::genericException);
            const std::vector<BYTE>& data = stream->GetData();
            size_t done = 0;
            bool ok = true;
            while (ok && done < data.size()) {
                const size_t chunk = std::min<size_t>(data.size() - done, 1u << 20);
                ok = gsf_output_write(out.get(), chunk, data.data() + done);
                done += chunk;
            }
            // Closing stands first in the condition so that it also happens after a failed write.
            if (!gsf_output_close(out.get()) || !ok)
                AfxThrowFileException(CFileException::genericException);
            continue;
        }
        const CStorage* sub = storage.GetStorageAt(i);
        // Matches the limit in ReadStorage, so a tree nested too deeply fails here and not when
        // the file is next opened.
        if (depth >= CCompoundFile::MaxDepth)
            AfxThrowFileException(CFileException::invalidFile);
        GRef<GsfOutput> out(gsf_outfile_new_child(outfile, sub->GetName().c_str(), TRUE));
        if (!out)
            AfxThrowFileException(CFileException::genericException);
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(out.get()), reinterpret_cast<const guint8*>(&sub->GetClassID()));
        // The children are written and closed within this call, before their parent is closed
        // below.
        WriteStorage(GSF_OUTFILE(out.get()), *sub, depth + 1);
        if (!gsf_output_close(out.get()))
            AfxThrowFileException(CFileException::genericException);
    }
}

} // namespace

void CCompoundFile::Initialize()
{
    // Later and concurrent calls wait for the first to finish and then do nothing. The handlers
    // are never removed.
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        // A damaged file is reported by the exception; libgsf's own warnings add nothing.
        for (const char* domain : {"libgsf:msole", "libgsf"})
            g_log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG), MuteLog, nullptr);
    });
}

bool CCompoundFile::HasSignature(const BYTE* data, size_t size)
{
    // The size is tested first so that memcmp does not run past a short buffer.
    return size >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

BOOL CCompoundFile::IsStorageFile(const char* lpszPath)
{
    const int fd = ::open(lpszPath ? lpszPath : "", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FALSE;
    BYTE head[sizeof(kSignature)];
    struct stat st { };
    // The tests run in order, so nothing is read from a directory or device, and a file shorter
    // than the signature fails on the byte count.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, head, sizeof(head)) == static_cast<ssize_t>(sizeof(head));
    ::close(fd);
    return ok && HasSignature(head, sizeof(head));
}

void CCompoundFile::ReadFile(const char* lpszPath, CStorage& root)
{
    const char* path = lpszPath ? lpszPath : "";
    // Not blocking: a FIFO would wait for a writer before it is seen to be no file.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, path);
    std::vector<BYTE> bytes;
    struct stat st { };
    // The size limit is applied before the buffer is allocated.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || static_cast<ULONGLONG>(st.st_size) > MaxFileSize) {
        ::close(fd);
        ThrowDamaged(path);
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the read before any data arrived; try again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved first, because close may overwrite errno.
            const int error = n < 0 ? errno : 0;
            ::close(fd);
            if (error != 0)
                AfxThrowFileException(CFileException::OsErrorToException(error), error, path);
            ThrowDamaged(path); // the file shrank while it was read
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    ReadMemory(bytes.data(), bytes.size(), root, path);
}

void CCompoundFile::ReadMemory(const BYTE* data, size_t size, CStorage& root, const char* lpszName)
{
    Initialize();
    if (data == nullptr || !HasSignature(data, size) || size > MaxFileSize)
        ThrowDamaged(lpszName);
    // Has to precede libgsf's own reading, whose recursion over the directory relies on the bounds
    // checked here.
    const size_t elements = CheckDirectory(data, size, lpszName);
    const MutedDefaultLog muted;
    // FALSE leaves the buffer with the caller, so data must outlive the input and everything
    // opened on it.
    GRef<GsfInput> input(gsf_input_memory_new(data, static_cast<gsf_off_t>(size), FALSE));
    if (!input)
        ThrowDamaged(lpszName);
    GError* error = nullptr;
    GRef<GsfInfile> infile(gsf_infile_msole_new(input.get(), &error));
    // The exception carries no text from libgsf, so its error is only freed.
    if (error)
        g_error_free(error);
    if (!infile)
        ThrowDamaged(lpszName);
    // Built apart from root, so the caller's tree stays as it was when any step before the final
    // move throws.
    CStorage tree;
    CLSID clsid;
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(infile.get()), reinterpret_cast<guint8*>(&clsid)))
        tree.SetClassID(clsid);
    ReadState state{lpszName, size};
    ReadStorage(infile.get(), tree, 0, state);
    // An element that libgsf passed over is damage, not something to drop silently.
    if (state.elements != elements)
        ThrowDamaged(lpszName);
    tree.SortElements();
    root = std::move(tree);
}

std::vector<BYTE> CCompoundFile::WriteMemory(const CStorage& root)
{
    Initialize();
    // libgsf's memory output grows in small steps, copying all it holds each time; a file in
    // memory grows in pages.
    const int fd = ::memfd_create("kv2-compound", MFD_CLOEXEC);
    // On success the FILE owns the descriptor and fclose closes both; only when fdopen fails is
    // the descriptor closed separately.
    FILE* memory = fd >= 0 ? ::fdopen(fd, "w+b") : nullptr;
    if (memory == nullptr) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        AfxThrowFileException(CFileException::OsErrorToException(error), error);
    }
    std::vector<BYTE> result;
    try {
        {
            // TRUE keeps the FILE open when the sink goes. The inner block releases the libgsf
            // objects before the size is taken below.
            GRef<GsfOutput> sink(gsf_output_stdio_new_FILE("", memory, TRUE));
            if (!sink)
                AfxThrowFileException(CFileException::genericException);
            GRef<GsfOutfile> outfile(gsf_outfile_msole_new(sink.get()));
            if (!outfile)
                AfxThrowFileException(CFileException::genericException);
            gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(outfile.get()), reinterpret_cast<const guint8*>(&root.GetClassID()));
            WriteStorage(outfile.get(), root, 0);
            if (!gsf_output_close(GSF_OUTPUT(outfile.get())))
                AfxThrowFileException(CFileException::genericException);
        }
        struct stat st { };
        // Without the flush, bytes still in the stdio buffer would be missing from the size and
        // from what pread sees.
        if (::fflush(memory) != 0 || ::fstat(fd, &st) != 0 || st.st_size < 0)
            AfxThrowFileException(CFileException::OsErrorToException(errno), errno);
        result.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < result.size()) {
            // Reads at explicit offsets, so the position left by the writing does not matter.
            const ssize_t n = ::pread(fd, result.data() + done, result.size() - done, static_cast<off_t>(done));
            // A read of 0 bytes before the expected size counts as an error too, reported with -1
            // as there is no errno for it.
            if (n <= 0)
                AfxThrowFileException(CFileException::hardIO, n < 0 ? errno : -1);
            done += static_cast<size_t>(n);
        }
    } catch (...) {
        ::fclose(memory);
        throw;
    }
    ::fclose(memory);
    // Never a file that the reader would refuse (a storage with too many elements).
    CheckDirectory(result.data(), result.size(), nullptr);
    return result;
}

void CCompoundFile::WriteFile(const char* lpszPath, const CStorage& root)
{
    // The whole image is built and checked before the target path is touched, so a failure up to
    // here leaves an existing file as it was.
    const std::vector<BYTE> bytes = WriteMemory(root);
    // Receives the cause and system error from ReplaceFile, which are thrown again together with
    // the path.
    CFileException error;
    if (!CAtomicFile::ReplaceFile(lpszPath, bytes.data(), bytes.size(), &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, lpszPath);
}
