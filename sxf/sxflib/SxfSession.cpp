/*
 * Runs one drawing file at a time, for reading or for writing, with the whole content held in a
 * model in memory. For reading, Open parses and checks everything, and the read calls then walk
 * the tables, the assemblies and the features of the current assembly by cursors. For writing, the
 * write calls check and copy records into the model, and only Close serialises it and replaces the
 * target file. Each call first checks the session state where it needs an open file. Refusals are
 * queued as messages for PopMessage and also go to the log when one is open.
 */
#include "SxfSession.h"

#include "AtomicFile.h"
#include "Cp932.h"
#include "Exceptions.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// When this many messages wait, the next one pushes out the oldest.
constexpr size_t kMaxMessages = 256;
// One GiB, 1073741824 bytes; a file of exactly this size is still read.
constexpr long long kMaxFileSize = 1LL << 30;

// Shared by all sessions of the process; while it is empty the clock is used.
std::string g_timeStampForTesting;

// Copies a CP932 text into a buffer of the given size, cut at a character boundary.
void CopyCut(char* buffer, size_t size, std::string_view text)
{
    // A size of 0 must stop here, or size - 1 below would wrap to a huge limit.
    if (buffer == nullptr || size == 0)
        return;
    size_t length = 0;
    for (size_t i = 0; i < text.size();) {
        // A lead byte takes its trail byte along. With size 5, four bytes are usable: "A" and two
        // double-byte characters stop after 3 bytes, because the second pair would need a fifth. A
        // lead byte at the very end of the text counts as one byte.
        const size_t width = IsCp932LeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + width > size - 1)
            break;
        i += width;
        length = i;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

std::string Bounded(const char* text, size_t size)
{
    // Reads at most size - 1 bytes, so a caller's buffer without a terminator is not overrun. Null
    // gives an empty text.
    return text != nullptr ? std::string(text, strnlen(text, size - 1)) : std::string();
}

std::string TimeStampNow()
{
    if (!g_timeStampForTesting.empty())
        return g_timeStampForTesting;
    const std::time_t now = std::time(nullptr);
    std::tm local { };
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof(buffer), "%Y-%m-%dT%H:%M:%S", &local);
    return buffer;
}

// The file's own name: what follows the last '/' or '\'.
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& fault)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; such a file is then
    // turned away by the S_ISREG test.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fault = "ファイルを開けません: " + std::string(std::strerror(errno));
        return false;
    }
    struct stat st { };
    // Asking the descriptor rather than the path ensures that type and size belong to the file
    // that was opened.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fault = "通常のファイルではありません";
        return false;
    }
    if (st.st_size > kMaxFileSize) {
        ::close(fd);
        fault = "ファイルが大きすぎます";
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // read may return fewer bytes than asked for, so it is repeated from where it stopped, and a
    // call interrupted by a signal is tried again. Bytes appended after the fstat are not read.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done); // a file cut while it was read is read as cut
    return true;
}

// "#n LINE: ", "#n 表 1: ", "#n 集合 3: ": where a fault of a file lies.
std::string Instance(long long number, SxfRecordKind kind)
{
    std::string where(1, '#');
    where += std::to_string(number);
    where += ' ';
    // The order of the tests decides the wording: the feature name is null for tables and
    // assemblies, and the table code is 0 for assemblies. Instance 12 of kind UserColour has no
    // feature name but table code 3, which gives "#12 表 3: ".
    if (const char* feature = SxfFeatureNameOf(kind))
        where += feature;
    else if (const int table = SxfTableCodeOf(kind))
        where += "表 " + std::to_string(table);
    else
        where += "集合 " + std::to_string(SxfAssemblyTypeOf(kind));
    return where + ": ";
}

} // namespace

// Takes over the flavour, which must not be null: even reporting a refusal calls it for the
// operation's name.
SxfSession::SxfSession(std::unique_ptr<SxfFlavour> flavour)
    : m_flavour(std::move(flavour))
{
}

// A file still being written is dropped here without being saved, since only Close writes it.
SxfSession::~SxfSession()
{
    CloseLog();
}

// Null or an empty stamp goes back to the clock.
void SxfSession::SetTimeStampForTesting(const char* stamp)
{
    g_timeStampForTesting = stamp != nullptr ? stamp : "";
}

// ---- messages and log ----

bool SxfSession::Push(SxfOperation operation, int number, const std::string& utf8Text)
{
    // Returns false in every case, so that a bool check can report and fail in one statement. The
    // text comes in as UTF-8 and is converted once, for both the log and the queue.
    Message message;
    message.where = m_flavour->OperationName(operation);
    message.number = number;
    message.text = CStringFromUtf8(utf8Text).str();
    if (m_log >= 0) {
        std::string line = message.where + " " + std::to_string(number) + " " + message.text + "\r\n";
        // The result is deliberately ignored: a log that can't be written must not change the
        // outcome of the operation.
        [[maybe_unused]] const ssize_t written = ::write(m_log, line.data(), line.size());
    }
    m_messages.push_back(std::move(message));
    if (m_messages.size() > kMaxMessages)
        m_messages.pop_front();
    return false;
}

// The -1 is the failure value of the public calls, so they can report and return in one statement.
int SxfSession::Refuse(SxfOperation operation, int number, const std::string& utf8Text)
{
    Push(operation, number, utf8Text);
    return -1;
}

// Hands out the newest message first and removes it; with none left it blanks the outputs and
// returns -1. Both text buffers must hold kSxfMessageSize bytes, and any of the three pointers may
// be null.
int SxfSession::PopMessage(char* where, int* number, char* message)
{
    if (m_messages.empty()) {
        CopyCut(where, kSxfMessageSize, "");
        CopyCut(message, kSxfMessageSize, "");
        if (number != nullptr)
            *number = 0;
        return -1;
    }
    // This refers into the queue, so everything must be copied out before pop_back.
    const Message& newest = m_messages.back();
    CopyCut(where, kSxfMessageSize, newest.where);
    CopyCut(message, kSxfMessageSize, newest.text);
    if (number != nullptr)
        *number = newest.number;
    m_messages.pop_back();
    return 0;
}

// Without a folder, or when the file can't be opened, m_log stays negative and Push skips the log;
// opening the session goes on regardless. An earlier out.log is emptied.
void SxfSession::OpenLog(const char* folder)
{
    CloseLog();
    if (folder == nullptr || folder[0] == '\0')
        return;
    const std::string path = std::string(folder) + "/out.log";
    // A link planted under the log's name is not followed.
    m_log = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void SxfSession::CloseLog()
{
    if (m_log >= 0)
        ::close(m_log);
    // The -1 makes a second close harmless and keeps Push from writing to a descriptor number that
    // may have been reused.
    m_log = -1;
}

// ---- open and close ----

void SxfSession::Reset()
{
    // Messages and log are left alone on purpose: callers reset first and then report why, and
    // that report must still be readable.
    m_state = State::Closed;
    m_model.Clear();
    m_book.Reset();
    m_path.clear();
    for (size_t& cursor : m_tableCursor)
        cursor = 0;
    for (auto& list : m_assembliesOfType)
        list.clear();
    for (size_t& cursor : m_assemblyCursor)
        cursor = 0;
    // -1 means that no assembly is current, which ReadNextFeature refuses.
    m_current = -1;
    m_memberCursor = 0;
    m_sheetWritten = false;
    for (int& count : m_writtenOfType)
        count = 0;
}

// Returns 0 or -1. The four texts are outputs when reading (rwFlag 0), each with room for
// kSxfHeaderTextSize bytes; when writing (rwFlag 1) the first three are inputs for the header.
int SxfSession::Open(const char* path, int rwFlag, double tolerance, double angleTolerance, double reserved, int level,
    int mode, char* text1, char* text2, char* text3, char* text4, const char* logFolder)
{
    (void)tolerance;
    (void)angleTolerance;
    (void)reserved;
    // Whatever was open before is discarded, including a drawing not yet written by Close. The log
    // is opened before the arguments are checked so that their refusals reach it.
    Reset();
    m_messages.clear();
    OpenLog(logFolder);
    if (path == nullptr || path[0] == '\0')
        return Refuse(SxfOperation::Open, SxfMessageArgument, "ファイル名がありません");
    if (rwFlag != 0 && rwFlag != 1)
        return Refuse(SxfOperation::Open, SxfMessageArgument, "読み書きの指定が不正です");
    if (level != 1 && level != 2)
        return Refuse(SxfOperation::Open, SxfMessageArgument, "レベルの指定が不正です");
    if (mode != m_flavour->Mode())
        return Refuse(SxfOperation::Open, SxfMessageArgument, "モードの指定が不正です");

    if (rwFlag == 0) {
        // Blanked first, so that the caller finds empty texts, not old contents, if the reading
        // fails.
        for (char* text : {text1, text2, text3, text4})
            CopyCut(text, kSxfHeaderTextSize, "");
        std::string bytes, fault;
        if (!ReadWholeFile(path, bytes, fault))
            return Refuse(SxfOperation::Open, SxfMessageFile, fault);
        // StartReading has already queued its message and reset the session, so nothing is added
        // here.
        if (StartReading(std::move(bytes), SxfOperation::Open) < 0)
            return -1;
        m_path = path;
        CopyCut(text1, kSxfHeaderTextSize, m_model.header.author);
        CopyCut(text2, kSxfHeaderTextSize, m_model.header.organisation);
        CopyCut(text3, kSxfHeaderTextSize, m_model.header.translator);
        CopyCut(text4, kSxfHeaderTextSize, m_model.header.timeStamp);
        return 0;
    }

    // Nothing is written before the close, but a target that can never be replaced is
    // refused now.
    {
        CAtomicFile probe;
        CFileException error;
        // The fallback to EINVAL gives strerror a real error number when the exception carries
        // none.
        if (!probe.BeginReplace(path, &error))
            return Refuse(SxfOperation::Open, SxfMessageFile, "ファイルに書き込めません: " + std::string(std::strerror(error.m_lOsError > 0 ? error.m_lOsError : EINVAL)));
        probe.AbortReplace();
    }
    m_path = path;
    m_model.header.fileName = BaseName(m_path);
    m_model.header.author = Bounded(text1, kSxfWriteTextSize);
    m_model.header.organisation = Bounded(text2, kSxfWriteTextSize);
    m_model.header.translator = Bounded(text3, kSxfWriteTextSize);
    (void)text4;
    // Set last, so any refusal above leaves the session closed. The fourth text is not used
    // because Close sets the time stamp.
    m_state = State::Writing;
    return 0;
}

// Reads a drawing already in memory; it keeps no path and hands back no header texts.
int SxfSession::OpenBytes(std::string bytes, const char* logFolder)
{
    Reset();
    m_messages.clear();
    OpenLog(logFolder);
    return StartReading(std::move(bytes), SxfOperation::Open);
}

// Parses, checks and indexes the model, and only then opens it to the read calls. Either failure
// resets the session before reporting, so no half-filled model stays behind.
int SxfSession::StartReading(std::string bytes, SxfOperation operation)
{
    std::string fault;
    if (!m_flavour->Parse(bytes, m_model, fault)) {
        Reset();
        return Refuse(operation, SxfMessageSyntax, fault);
    }
    if (!CheckModel(fault)) {
        Reset();
        return Refuse(operation, SxfMessageContent, fault);
    }
    // ReadAssemblyName walks one type at a time, so positions are grouped by type in file order:
    // types 2, 3, 2, 1 give type 2 the positions 0 and 2.
    for (size_t i = 0; i < m_model.assemblies.size(); ++i)
        m_assembliesOfType[m_model.assemblies[i].type].push_back(i);
    // Notes become messages but don't fail the opening, so a successful Open can still leave
    // messages to fetch.
    for (const std::string& note : m_model.notes)
        Push(operation, SxfMessageSkipped, note);
    m_model.notes.clear();
    m_state = State::Reading;
    return 0;
}

bool SxfSession::CheckModel(std::string& fault)
{
    // The order matters: all tables are entered in the book before assemblies and features are
    // checked against it. The first fault ends the check, with its place put before the text.
    m_book.Reset();
    SxfRecordChecker checker(m_book);
    for (int table = SxfTableLayer; table <= SxfTableTextFont; ++table) {
        const SxfRecordKind kind = SxfKindOfTable(table);
        for (SxfTableEntry& entry : m_model.tables[table]) {
            std::string what;
            if (!checker.Check(kind, entry.record.Get(), what)) {
                fault = Instance(entry.instance, kind) + what;
                return false;
            }
            // The code kept here is what ReadTable later returns. 0 is never a valid code; it
            // reports that the book refused the entry.
            entry.code = m_book.Assign(table, entry.record.Get(), what);
            if (entry.code == 0) {
                fault = Instance(entry.instance, kind) + what;
                return false;
            }
        }
    }
    // Four slots let types 1 to 3 index directly; slot 0 stays unused.
    int counts[4] = {};
    for (SxfAssemblyEntry& assembly : m_model.assemblies) {
        // Numbers run from 1 within each type: types 2, 3, 2 become 1, 1, 2.
        assembly.index = ++counts[assembly.type];
        if (assembly.type == SxfAssemblyCurve)
            m_book.AddCurve();
    }
    // A separate pass, so that every curve is in the book before the first assembly is checked,
    // wherever the curve stands in the file.
    for (const SxfAssemblyEntry& assembly : m_model.assemblies) {
        std::string what;
        if (!checker.Check(assembly.record.Kind(), assembly.record.Get(), what)) {
            fault = Instance(assembly.instance, assembly.record.Kind()) + what;
            return false;
        }
        // A member without a record is known by name only and has nothing to check.
        for (const SxfFeatureEntry& member : assembly.members)
            if (member.record && !checker.Check(member.record.Kind(), member.record.Get(), what)) {
                fault = Instance(member.instance, member.record.Kind()) + what;
                return false;
            }
    }
    // Entities passed by name may trail (a drawing attribute after the sheet); features may not.
    for (const SxfFeatureEntry& entry : m_model.pending)
        if (entry.record) {
            fault = Instance(entry.instance, entry.record.Kind()) + "どの集合にも属さない要素です";
            return false;
        }
    m_model.pending.clear();
    if (counts[SxfAssemblySheet] == 0) {
        fault = "図面 (drawing_sheet_feature) がありません";
        return false;
    }
    return true;
}

// Ends the session whatever the result: reading just drops the model, writing produces the file. A
// failed write can't be retried by calling Close again, since the model is gone by then.
int SxfSession::Close()
{
    if (m_state == State::Closed)
        return Refuse(SxfOperation::Close, SxfMessageState, "ファイルが開かれていません");
    if (m_state == State::Reading) {
        Reset();
        CloseLog();
        return 0;
    }
    if (!m_sheetWritten) {
        // The refusal comes after the reset but before CloseLog, so that it still gets into the
        // log.
        Reset();
        const int result = Refuse(SxfOperation::Close, SxfMessageOrder, "図面 (用紙) が書かれていません");
        CloseLog();
        return result;
    }
    m_model.header.timeStamp = TimeStampNow();
    // Bytes and path are taken out before Reset clears the model and m_path; the file is then
    // replaced from these copies.
    const std::string bytes = m_flavour->Serialize(m_model);
    const std::string path = m_path;
    Reset();
    CFileException error;
    if (!CAtomicFile::ReplaceFile(path.c_str(), bytes.data(), bytes.size(), &error)) {
        const int os = error.m_lOsError > 0 ? error.m_lOsError : EIO;
        const int result = Refuse(SxfOperation::Close, SxfMessageFile, "ファイルを書き込めません: " + std::string(std::strerror(os)));
        CloseLog();
        return result;
    }
    CloseLog();
    return 0;
}

// Returns true, or false with a message already queued, so callers just return -1. The message
// depends on the actual state: nothing open, or open in the other direction.
bool SxfSession::CheckState(SxfOperation operation, State wanted)
{
    if (m_state == wanted)
        return true;
    return Push(operation, SxfMessageState,
        m_state == State::Closed ? "ファイルが開かれていません"
                                 : (wanted == State::Reading ? "書き込み用に開かれています" : "読み込み用に開かれています"));
}

// ---- reading ----

int SxfSession::ReadTable(int table, void* record, int* end)
{
    // Returns the entry's code with *end 0, 0 with *end 1 after the last entry, or -1 on refusal.
    // Each table has its own cursor, so tables can be read in any order or interleaved, but none
    // can be rewound without reopening.
    if (!CheckState(SxfOperation::ReadTable, State::Reading))
        return -1;
    const SxfRecordKind kind = SxfKindOfTable(table);
    if (kind == SxfRecordKind::None || record == nullptr || end == nullptr)
        return Refuse(SxfOperation::ReadTable, SxfMessageArgument, "引数が不正です");
    std::vector<SxfTableEntry>& entries = m_model.tables[table];
    size_t& cursor = m_tableCursor[table];
    if (cursor >= entries.size()) {
        *end = 1;
        return 0;
    }
    const SxfTableEntry& entry = entries[cursor++];
    // The caller's record is overwritten in place and must be of the type that belongs to this
    // table; the model keeps its own.
    SxfAssignRecord(kind, record, entry.record.Get());
    *end = 0;
    return entry.code;
}

// Makes the next assembly of this type current and returns its number. Its record passes to the
// caller, who frees it with DeleteAssembly and the same type. The end also returns -1, unlike in
// ReadTable, but with *end 1 and no message.
int SxfSession::ReadAssemblyName(int type, void** record, int* end)
{
    if (!CheckState(SxfOperation::ReadAssemblyName, State::Reading))
        return -1;
    if (SxfKindOfAssembly(type) == SxfRecordKind::None || record == nullptr || end == nullptr)
        return Refuse(SxfOperation::ReadAssemblyName, SxfMessageArgument, "引数が不正です");
    *record = nullptr;
    // Cleared before the end test, so features of the previous assembly can't be read on after the
    // end is reached.
    m_current = -1;
    m_memberCursor = 0;
    const std::vector<size_t>& list = m_assembliesOfType[type];
    size_t& cursor = m_assemblyCursor[type];
    if (cursor >= list.size()) {
        *end = 1;
        return -1;
    }
    m_current = static_cast<long>(list[cursor++]);
    SxfAssemblyEntry& assembly = m_model.assemblies[static_cast<size_t>(m_current)];
    *record = assembly.record.Release();
    *end = 0;
    return assembly.index;
}

// Returns 1 with a feature, 0 with *end 1 after the last one, or -1 on refusal. The name buffer
// must hold kSxfFeatureNameSize bytes, and the record passes to the caller, to be freed by
// DeleteFeature under that name.
int SxfSession::ReadNextFeature(char* name, void** record, int* end)
{
    if (!CheckState(SxfOperation::ReadNextFeature, State::Reading))
        return -1;
    if (name == nullptr || record == nullptr || end == nullptr)
        return Refuse(SxfOperation::ReadNextFeature, SxfMessageArgument, "引数が不正です");
    name[0] = '\0';
    *record = nullptr;
    if (m_current < 0)
        return Refuse(SxfOperation::ReadNextFeature, SxfMessageOrder, "集合が読まれていません");
    std::vector<SxfFeatureEntry>& members = m_model.assemblies[static_cast<size_t>(m_current)].members;
    if (m_memberCursor >= members.size()) {
        *end = 1;
        return 0;
    }
    SxfFeatureEntry& member = members[m_memberCursor++];
    if (member.record) {
        CopyCut(name, kSxfFeatureNameSize, SxfFeatureNameOf(member.record.Kind()));
        *record = member.record.Release();
    } else {
        // The caller gets a name and a null record here, so the record must be tested before use.
        CopyCut(name, kSxfFeatureNameSize, member.passedName);
    }
    *end = 0;
    return 1;
}

// The name alone selects the type to delete, so it must be the one that came with the record. No
// open file is needed: records handed out earlier outlive Close. A null record or unknown name
// does nothing and still returns 0.
int SxfSession::DeleteFeature(const char* name, void* record)
{
    const SxfRecordKind kind = SxfKindOfFeatureName(name);
    if (record != nullptr && kind != SxfRecordKind::None)
        SxfDeleteRecord(kind, record);
    return 0;
}

// The type must be the one the record was read with, as it selects the destructor.
int SxfSession::DeleteAssembly(int type, void* record)
{
    const SxfRecordKind kind = SxfKindOfAssembly(type);
    if (record != nullptr && kind != SxfRecordKind::None)
        SxfDeleteRecord(kind, record);
    return 0;
}

// ---- writing ----

int SxfSession::WriteTable(int table, const void* record)
{
    // Returns the code assigned to the entry, or -1.
    if (!CheckState(SxfOperation::WriteTable, State::Writing))
        return -1;
    const SxfRecordKind kind = SxfKindOfTable(table);
    if (kind == SxfRecordKind::None || record == nullptr)
        return Refuse(SxfOperation::WriteTable, SxfMessageArgument, "引数が不正です");
    std::string fault;
    SxfRecordChecker checker(m_book);
    if (!checker.Check(kind, record, fault))
        return Refuse(SxfOperation::WriteTable, SxfMessageRecord, "表 " + std::to_string(table) + ": " + fault);
    // Assigned only after the record has passed its check, so a faulty one takes up no code.
    const int code = m_book.Assign(table, record, fault);
    if (code == 0)
        return Refuse(SxfOperation::WriteTable, SxfMessageLimit, "表 " + std::to_string(table) + ": " + fault);
    SxfTableEntry entry;
    entry.code = code;
    // The model keeps a copy, so the caller can reuse or free the record at once.
    entry.record = SxfRecordPtr::Copy(kind, record);
    m_model.tables[table].push_back(std::move(entry));
    return code;
}

// Starts a new assembly, which receives the features written from here on, and returns its number
// within its type.
int SxfSession::WriteAssemblyName(int type, const void* record)
{
    if (!CheckState(SxfOperation::WriteAssemblyName, State::Writing))
        return -1;
    const SxfRecordKind kind = SxfKindOfAssembly(type);
    if (kind == SxfRecordKind::None || record == nullptr)
        return Refuse(SxfOperation::WriteAssemblyName, SxfMessageArgument, "引数が不正です");
    // The sheet has to be the last assembly; features can still be added to it.
    if (m_sheetWritten)
        return Refuse(SxfOperation::WriteAssemblyName, SxfMessageOrder, "図面の後に集合は書けません");
    std::string fault;
    SxfRecordChecker checker(m_book);
    if (!checker.Check(kind, record, fault))
        return Refuse(SxfOperation::WriteAssemblyName, SxfMessageRecord, "集合 " + std::to_string(type) + ": " + fault);
    // Curves are numbered by the book, other types by the counter here, so two figures get 1 and
    // 2. A refused record has already returned and uses no number.
    const int index = type == SxfAssemblyCurve ? m_book.AddCurve() : ++m_writtenOfType[type];
    SxfAssemblyEntry entry;
    entry.type = type;
    entry.index = index;
    entry.record = SxfRecordPtr::Copy(kind, record);
    m_model.assemblies.push_back(std::move(entry));
    m_sheetWritten = type == SxfAssemblySheet;
    return index;
}

// Adds a copy of the feature to the assembly written last and returns 0; earlier assemblies can't
// be extended.
int SxfSession::WriteNextFeature(const char* name, const void* record)
{
    if (!CheckState(SxfOperation::WriteNextFeature, State::Writing))
        return -1;
    const SxfRecordKind kind = SxfKindOfFeatureName(name);
    // Bounded copes with a null name. Past this point the name is known to be non-null, because
    // null maps to None, so the messages below can build a string from it.
    if (kind == SxfRecordKind::None || record == nullptr)
        return Refuse(SxfOperation::WriteNextFeature, SxfMessageArgument, "書けない要素です: " + Bounded(name, kSxfFeatureNameSize));
    if (m_model.assemblies.empty())
        return Refuse(SxfOperation::WriteNextFeature, SxfMessageOrder, std::string(name) + ": 集合が開かれていません");
    std::string fault;
    SxfRecordChecker checker(m_book);
    // The flavour is asked only about a record that passed the general check; whichever test fails
    // supplies the fault text.
    if (!checker.Check(kind, record, fault) || !m_flavour->AcceptsFeature(m_model, kind, record, fault))
        return Refuse(SxfOperation::WriteNextFeature, SxfMessageRecord, std::string(name) + ": " + fault);
    SxfFeatureEntry entry;
    entry.record = SxfRecordPtr::Copy(kind, record);
    m_model.assemblies.back().members.push_back(std::move(entry));
    return 0;
}
