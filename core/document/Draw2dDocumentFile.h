// The old flat drawing file that a document keeps open.
#pragma once

#include "KV2FileVersion.h"
#include "Mfc.h"

#include <array>
#include <memory>
#include <vector>

// How a flat file is open.
enum FileAccessType : int {
    FileAccessNone = 0, // before a successful open
    FileAccessReadOnly = 1,
    FileAccessReadWrite = 2,
};

/// One flat drawing file: the open file, its access, path and version record, and the
/// directory of its sections. Layout: the version record (old form), an int32 entry count,
/// that many 24-byte entries (GUID, int32 offset, int32 length; length 0 = absent), then the
/// sections. Entry i is section i; the GUIDs only label them.
class Draw2dDocumentFile : public CObject {
    DECLARE_DYNAMIC(Draw2dDocumentFile)
public:
    enum : int {
        SectionCount = 24,
        EntrySize = 24,
    };

    struct SectionEntry {
        std::array<BYTE, 16> guid{};
        int32_t offset = 0;
        int32_t length = 0;
    };

    Draw2dDocumentFile();
    ~Draw2dDocumentFile() override;

    /// Opens the file (read-write locked against other writers for access 2, falling back to
    /// read-only when another writer holds it; else read-only), reads its version record and
    /// directory: 1. 0 when a file is open already, the file cannot be opened or the directory
    /// is longer than the file. A foreign or newer file raises CKV2ArchiveException, and the
    /// file is closed again.
    int Open(const CString& path, FileAccessType access);
    /// 1 when a file was open.
    int Close();
    int IsOpen() const { return m_file && m_file->IsOpen() ? 1 : 0; }

    /// The directory of a new file: the 24 section GUIDs with offset and length 0.
    static std::vector<SectionEntry> MakeDirectory();
    static void WriteDirectory(CArchive& ar, const std::vector<SectionEntry>& directory);

    std::unique_ptr<CFile> m_file;
    FileAccessType m_accessType;
    CString m_path;
    KV2FileVersion m_version;
    std::vector<SectionEntry> m_directory;
};
