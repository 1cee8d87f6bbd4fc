// The state behind one set of SXF library operations: one file open at a time.
#pragma once

#include "SxfFlavour.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// Buffer sizes of the operations' text arguments.
constexpr int kSxfHeaderTextSize = 264; // header texts filled on read
constexpr int kSxfWriteTextSize = 260; // author, organisation, translator given on write
constexpr int kSxfFeatureNameSize = 64; // the feature-name buffer of SXFread_next_feature
constexpr int kSxfMessageSize = 512; // the where and message buffers of SXFPopMsg

// Message numbers, as SXFPopMsg returns them.
enum SxfMessageNo : int {
    SxfMessageArgument = 1, // a null or out-of-range argument
    SxfMessageState = 2, // no file open, or an operation of the other direction
    SxfMessageFile = 3, // the file cannot be read or written
    SxfMessageSyntax = 4, // the file is not a well-formed exchange file
    SxfMessageContent = 5, // a record of the file breaks a rule
    SxfMessageRecord = 6, // a record given to a write breaks a rule
    SxfMessageLimit = 7, // a table is full
    SxfMessageOrder = 8, // a feature with no assembly open, an assembly after the sheet
    SxfMessageSkipped = 9, // an entity of a file that opened was skipped
};

/// The operations of one flavour over one file at a time; the flavour's free functions (for
/// feature comments SXFopen_part21 …, SxfFeatureComment.h) forward to one static session.
///
/// Reading, Open parses the whole file, numbers its tables, checks every record and the
/// assembly structure, and only then succeeds; the reads serve the tables, then assemblies of
/// a type in file order, each followed by its members. A read record is handed over: the
/// caller frees it with DeleteFeature or DeleteAssembly. Writing, every record is checked and
/// copied as it comes; Close lays the file out and writes it in one replacement, so a failed
/// close leaves no file and an existing target whole.
///
/// Every failure pushes a message (where, number, text in CP932) for PopMessage and, when the
/// open named a log folder, a line in "out.log" there.
class SxfSession {
public:
    explicit SxfSession(std::unique_ptr<SxfFlavour> flavour);
    ~SxfSession();
    SxfSession(const SxfSession&) = delete;
    SxfSession& operator=(const SxfSession&) = delete;

    /// rwFlag 0 reads, 1 writes. The tolerances and the reserved real are accepted and not
    /// used (records pass at full precision); level is 1 or 2; mode must be the flavour's. Reading fills text1 to text4 (264 bytes each, any may be
    /// null) with the file's author, organisation, translator and time stamp; writing takes
    /// the author, organisation and translator from text1 to text3 (260 bytes each, null for
    /// none). logFolder: where "out.log" goes; null or empty for no log. A file already open is
    /// dropped first (a write unwritten). 0, or -1 with a message.
    int Open(const char* path, int rwFlag, double tolerance, double angleTolerance, double reserved, int level,
        int mode, char* text1, char* text2, char* text3, char* text4, const char* logFolder = nullptr);
    /// Open for reading from bytes in memory (the fuzz harness and tests).
    int OpenBytes(std::string bytes, const char* logFolder = nullptr);

    /// The next entry of table 1 to 7, copied into the caller's record of that table's type.
    /// Returns its code with end 0; when the table is exhausted, 0 with end 1.
    int ReadTable(int table, void* record, int* end);
    /// Checks and keeps a table entry; returns the code features use for it.
    int WriteTable(int table, const void* record);
    /// The next assembly of type 1 to 3: its index (for curves, the id hatches use), the
    /// record handed over, end 0; when none is left, -1, a null record and end 1. Its members
    /// follow through ReadNextFeature.
    int ReadAssemblyName(int type, void** record, int* end);
    /// Opens the assembly that the next features belong to; returns its index among the
    /// assemblies of its type, 1 up (for curves, the id hatches give). Nothing follows the
    /// sheet.
    int WriteAssemblyName(int type, const void* record);
    /// The next member of the assembly read last: 1, its name (at most 63 bytes) and its record
    /// handed over, end 0; an entity passed by name only comes with a null record. When the
    /// members are exhausted: 0, an empty name, a null record and end 1.
    int ReadNextFeature(char* name, void** record, int* end);
    /// Checks and keeps a feature of the open assembly: 0, or -1 with a message.
    int WriteNextFeature(const char* name, const void* record);
    /// Free records handed over by the reads; a null record or an unknown name does nothing.
    int DeleteFeature(const char* name, void* record);
    int DeleteAssembly(int type, void* record);
    /// Ends the file: reading drops what is left; writing lays out and writes the file (a file
    /// without a sheet is refused). 0, or -1 with a message.
    int Close();
    /// Pops the newest message: 0 and its texts cut to 511 bytes (buffers of 512; any may be
    /// null); -1 and empty texts when there is none.
    int PopMessage(char* where, int* number, char* message);

    /// Test hook: the time stamp written into files ("2024-01-31T12:00:00"); null: the clock.
    static void SetTimeStampForTesting(const char* stamp);

private:
    enum class State { Closed, Reading, Writing };

    bool Push(SxfOperation operation, int number, const std::string& utf8Text);
    int Refuse(SxfOperation operation, int number, const std::string& utf8Text);
    bool CheckState(SxfOperation operation, State wanted);
    int StartReading(std::string bytes, SxfOperation operation);
    bool CheckModel(std::string& fault);
    void Reset();
    void OpenLog(const char* folder);
    void CloseLog();

    std::unique_ptr<SxfFlavour> m_flavour;
    State m_state = State::Closed;
    SxfModel m_model;
    SxfCodeBook m_book;
    std::string m_path;

    // Reading: cursors per table and per assembly type, the assembly read last.
    size_t m_tableCursor[8] = {};
    std::vector<size_t> m_assembliesOfType[4];
    size_t m_assemblyCursor[4] = {};
    long m_current = -1;
    size_t m_memberCursor = 0;
    // Writing: whether the sheet is open, and the assemblies written of each type.
    bool m_sheetWritten = false;
    int m_writtenOfType[4] = {};

    struct Message {
        std::string where;
        int number;
        std::string text; // CP932
    };
    std::deque<Message> m_messages;
    int m_log = -1;
};
