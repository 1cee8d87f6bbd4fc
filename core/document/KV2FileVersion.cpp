/*
 * Reads and writes the version record in two layouts that share the version numbers and the
 * required-product part but differ in the signature: raw UTF-16LE bytes in Serialize, an archive
 * string in SerializeOld. Both loads go in stream order, signature first and then version, and
 * throw before they read anything that depends on the failed check. After a throw the archive has
 * moved past what was read and the record may be partly filled. A new or freshly reset record
 * describes the current format.
 */
#include "KV2FileVersion.h"

#include "KV2ArchiveException.h"

#include <cstring>
#include <vector>

const char* const KV2FileVersion::kSignature = "Varnel KV2 Draw";

namespace {

// The native archive stores the signature as UTF-16LE with its terminating zero. The
// signature is ASCII, so each byte widens to one UTF-16 unit.
std::vector<BYTE> SignatureUtf16()
{
    const size_t length = std::strlen(KV2FileVersion::kSignature);
    // The zero fill supplies both the high byte of each unit and the two-byte terminator, so the
    // loop writes only the even offsets. The 15 characters give (15 + 1) * 2 = 32 bytes, beginning
    // 56 00 for V.
    std::vector<BYTE> bytes((length + 1) * 2, 0);
    for (size_t i = 0; i < length; ++i)
        bytes[i * 2] = static_cast<BYTE>(KV2FileVersion::kSignature[i]);
    return bytes;
}

[[noreturn]] void ThrowKV2ArchiveException(int cause)
{
    throw new CKV2ArchiveException(cause, nullptr);
}

} // namespace

KV2FileVersion::KV2FileVersion()
    : m_majorVersion(0), m_minorVersion(0), m_requiredMajor(0), m_requiredMinor(0), m_requiredBuild(0)
{
    // The zeros above are replaced at once, so storing an untouched record writes version 2.0.
    GetCurrentFileVersion(*this);
}

KV2FileVersion::~KV2FileVersion() = default;

KV2FileVersion::KV2FileVersion(const KV2FileVersion& other)
    : CObject()
{
    *this = other;
}

KV2FileVersion& KV2FileVersion::operator=(const KV2FileVersion& other)
{
    m_fileString = other.m_fileString;
    m_majorVersion = other.m_majorVersion;
    m_minorVersion = other.m_minorVersion;
    m_requiredMajor = other.m_requiredMajor;
    m_requiredMinor = other.m_requiredMinor;
    m_requiredBuild = other.m_requiredBuild;
    m_requiredProductName = other.m_requiredProductName;
    return *this;
}

DWORD KV2FileVersion::GetVersionNumber() const
{
    return MakeFileVersion(static_cast<WORD>(m_majorVersion & 0xFFFF), static_cast<WORD>(m_minorVersion & 0xFFFF));
}

DWORD KV2FileVersion::MakeFileVersion(WORD major, WORD minor)
{
    return (static_cast<DWORD>(major) << 16) | minor;
}

void KV2FileVersion::GetCurrentFileVersion(KV2FileVersion& version)
{
    version.m_fileString = kSignature;
    version.m_majorVersion = 2;
    version.m_minorVersion = 0;
    version.m_requiredMajor = 2;
    version.m_requiredMinor = 0;
    version.m_requiredBuild = 0;
    version.m_requiredProductName = "KV!! Ver2.0";
}

int KV2FileVersion::GetVersionSize()
{
    // 15 + 8 = 23: one byte for each signature character and two DWORDs, without a terminator or
    // the required-product fields.
    return static_cast<int>(std::strlen(kSignature)) + 8;
}

BOOL KV2FileVersion::IsKV2DrawFile() const
{
    return m_fileString.Compare(kSignature) == 0;
}

BOOL KV2FileVersion::IsUnknownVersion() const
{
    // The packed compare weighs major before minor: 2.0 is 0x20000 and passes, 2.1 is 0x20001 and
    // is unknown. Older versions pass too.
    return GetVersionNumber() > kCurrentVersion;
}

void KV2FileVersion::GetRequiredProductVersion(DWORD& major, DWORD& minor, DWORD& build) const
{
    major = m_requiredMajor;
    minor = m_requiredMinor;
    build = m_requiredBuild;
}

void KV2FileVersion::ReadRequiredProduct(CArchive& ar)
{
    // The order must match WriteRequiredProduct, since the archive stores no field names: three
    // DWORDs, then the name.
    ar >> m_requiredMajor >> m_requiredMinor >> m_requiredBuild;
    ar >> m_requiredProductName;
}

void KV2FileVersion::WriteRequiredProduct(CArchive& ar) const
{
    ar << m_requiredMajor << m_requiredMinor << m_requiredBuild;
    ar << m_requiredProductName;
}

void KV2FileVersion::LoadSignatureUtf16(CArchive& ar)
{
    const std::vector<BYTE> expected = SignatureUtf16();
    std::vector<BYTE> read(expected.size());
    // Read returns a short count at the end of the file instead of throwing, so a file under 32
    // bytes is reported as foreign. The comparison includes the terminator, so a longer text that
    // merely begins with the signature is refused as well.
    const UINT got = ar.Read(read.data(), static_cast<UINT>(read.size()));
    if (got != read.size() || read != expected)
        ThrowKV2ArchiveException(CKV2ArchiveException::notKV2File);
    m_fileString = kSignature;
}

void KV2FileVersion::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The system's own signature, whatever the record holds.
        const std::vector<BYTE> signature = SignatureUtf16();
        ar.Write(signature.data(), static_cast<UINT>(signature.size()));
        ar << m_majorVersion << m_minorVersion;
        WriteRequiredProduct(ar);
        return;
    }
    LoadSignatureUtf16(ar);
    ar >> m_majorVersion >> m_minorVersion;
    // Checked before the product fields are read, because a newer format need not lay them out in
    // this way.
    if (IsUnknownVersion())
        ThrowKV2ArchiveException(CKV2ArchiveException::unknownVersion);
    ReadRequiredProduct(ar);
}

void KV2FileVersion::SerializeOld(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_fileString << m_majorVersion << m_minorVersion;
        WriteRequiredProduct(ar);
        return;
    }
    try {
        ar >> m_fileString;
    } catch (CArchiveException* e) {
        // A file that ends inside the signature is no drawing of this system either.
        if (e->m_cause != CArchiveException::endOfFile)
            throw;
        // The caught exception is replaced by a new one, so it has to be freed here; the bare
        // throw above passes the same object on and must not free it.
        e->Delete();
        ThrowKV2ArchiveException(CKV2ArchiveException::notKV2File);
    }
    if (!IsKV2DrawFile())
        ThrowKV2ArchiveException(CKV2ArchiveException::notKV2File);
    ar >> m_majorVersion >> m_minorVersion;
    if (IsUnknownVersion())
        ThrowKV2ArchiveException(CKV2ArchiveException::unknownVersion);
    // 0x10000 is version 1.0. Up to that version the record ends after the version numbers, and
    // reading on would consume the data that follows it. The fields are cleared so that the
    // constructor's 2.0.0 does not pass for something the file said.
    if (GetVersionNumber() <= 0x10000) {
        m_requiredMajor = m_requiredMinor = m_requiredBuild = 0;
        m_requiredProductName.Empty();
        return;
    }
    ReadRequiredProduct(ar);
}
