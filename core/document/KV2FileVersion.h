// The file version record at the head of every drawing file.
#pragma once

#include "Mfc.h"

// Says that a file is a drawing of this system, which format version it is written in and
// which product version is needed to open it. Serialize is the form of the native archive;
// SerializeOld the form of the old flat file. Both readers raise CKV2ArchiveException:
// cause 1 for a foreign file, cause 2 for a version above 2.0.
class KV2FileVersion : public CObject {
public:
    KV2FileVersion();
    ~KV2FileVersion() override;
    KV2FileVersion(const KV2FileVersion& other);
    KV2FileVersion& operator=(const KV2FileVersion& other);

    CString GetFileString() const { return m_fileString; }
    DWORD GetMajorVersion() const { return m_majorVersion; }
    DWORD GetMinorVersion() const { return m_minorVersion; }
    // (major & 0xFFFF) << 16 | (minor & 0xFFFF).
    DWORD GetVersionNumber() const;

    static DWORD MakeFileVersion(WORD major, WORD minor);
    static void GetCurrentFileVersion(KV2FileVersion& version);
    // The signature's length plus the two version numbers.
    static int GetVersionSize();

    BOOL IsKV2DrawFile() const;
    BOOL IsUnknownVersion() const;

    void GetRequiredProductVersion(DWORD& major, DWORD& minor, DWORD& build) const;
    CString GetRequiredProductName() const { return m_requiredProductName; }

    void Serialize(CArchive& ar) override;
    void SerializeOld(CArchive& ar);

    // The signature of every drawing file of this system.
    static const char* const kSignature;
    // Version 2.0: the newest format this library reads and the one it writes.
    static constexpr DWORD kCurrentVersion = 0x20000;

private:
    void LoadSignatureUtf16(CArchive& ar);
    void ReadRequiredProduct(CArchive& ar);
    void WriteRequiredProduct(CArchive& ar) const;

    CString m_fileString;
    DWORD m_majorVersion;
    DWORD m_minorVersion;
    DWORD m_requiredMajor;
    DWORD m_requiredMinor;
    DWORD m_requiredBuild;
    CString m_requiredProductName;
};
