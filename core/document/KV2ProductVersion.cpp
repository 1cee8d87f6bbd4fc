/*
 * Holds a product's identity and orders versions by packing the three numbers into one integer.
 * Both CompareVersion forms end in that packing, and neither the name nor the type takes part in
 * it. Serialize stores the full 32-bit numbers.
 */
#include "KV2ProductVersion.h"

namespace {

ULONGLONG LowWordsVersion(DWORD major, DWORD minor, DWORD build)
{
    return KV2ProductVersion::MakeProductVersion(
        static_cast<WORD>(major & 0xFFFF), static_cast<WORD>(minor & 0xFFFF), static_cast<WORD>(build & 0xFFFF));
}

} // namespace

KV2ProductVersion::KV2ProductVersion()
    : m_productName("KV!!"), m_majorVersion(1), m_minorVersion(0), m_buildNumber(0), m_productType(0)
{
}

KV2ProductVersion::~KV2ProductVersion() = default;

KV2ProductVersion::KV2ProductVersion(const KV2ProductVersion& other)
    : CObject()
{
    *this = other;
}

KV2ProductVersion& KV2ProductVersion::operator=(const KV2ProductVersion& other)
{
    m_productName = other.m_productName;
    m_majorVersion = other.m_majorVersion;
    m_minorVersion = other.m_minorVersion;
    m_buildNumber = other.m_buildNumber;
    m_productType = other.m_productType;
    return *this;
}

ULONGLONG KV2ProductVersion::MakeProductVersion(WORD major, WORD minor, WORD build)
{
    // The casts come before the shifts because a WORD promotes only to int, which is too narrow
    // for a shift by 32. Version 1.2.3 gives 0x100020003.
    return (static_cast<ULONGLONG>(major) << 32) | (static_cast<ULONGLONG>(minor) << 16) | build;
}

int KV2ProductVersion::CompareVersion(DWORD major, DWORD minor, DWORD build) const
{
    // One integer compare settles major, then minor, then build: 1.2.0 is 0x100020000 and beats
    // 1.1.65535, which is 0x10001FFFF. Masking makes a build of 65536 count as 0.
    const ULONGLONG mine = LowWordsVersion(m_majorVersion, m_minorVersion, m_buildNumber);
    const ULONGLONG theirs = LowWordsVersion(major, minor, build);
    if (mine > theirs)
        return 1;
    return mine < theirs ? -1 : 0;
}

int KV2ProductVersion::CompareVersion(const KV2ProductVersion& other) const
{
    return CompareVersion(other.m_majorVersion, other.m_minorVersion, other.m_buildNumber);
}

void KV2ProductVersion::Serialize(CArchive& ar)
{
    // The stored order differs from the field order: the type comes before the numbers.
    if (ar.IsStoring())
        ar << m_productName << m_productType << m_majorVersion << m_minorVersion << m_buildNumber;
    else
        ar >> m_productName >> m_productType >> m_majorVersion >> m_minorVersion >> m_buildNumber;
}
