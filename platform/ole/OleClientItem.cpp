#include "OleClientItem.h"

#include "Archive.h"
#include "OleDocument.h"

namespace {

// "KV2O": the record is ours. Records of the platform's own containers do not start so.
constexpr DWORD kRecordMarker = 0x4F32564B;
constexpr DWORD kRecordVersion = 1;

void StoreBytes(CArchive& ar, const std::vector<BYTE>& bytes)
{
    ar << static_cast<DWORD>(bytes.size());
    if (!bytes.empty())
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

std::vector<BYTE> LoadBytes(CArchive& ar)
{
    DWORD count = 0;
    ar >> count;
    if (count > COleClientItem::MaxDataSize)
        AfxThrowArchiveException(CArchiveException::genericException);
    ar.CheckAvailable(count);
    std::vector<BYTE> bytes(count);
    if (count != 0 && ar.Read(bytes.data(), count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return bytes;
}

} // namespace

IMPLEMENT_DYNAMIC(COleClientItem, CObject)

COleClientItem::COleClientItem(COleDocument* pContainerDoc)
{
    if (pContainerDoc)
        pContainerDoc->AddItem(this);
}

COleClientItem::~COleClientItem()
{
    if (m_pDocument)
        m_pDocument->RemoveItem(this);
}

void COleClientItem::Delete(BOOL bAutoDelete)
{
    m_storedData.clear();
    m_picture.clear();
    m_hasExtent = false;
    if (bAutoDelete)
        delete this;
}

BOOL COleClientItem::GetCachedExtent(SIZE* pSize) const
{
    if (!m_hasExtent || pSize == nullptr)
        return FALSE;
    *pSize = m_extent;
    return TRUE;
}

void COleClientItem::SetCachedExtent(const SIZE& size)
{
    m_extent = size;
    m_hasExtent = true;
}

void COleClientItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordMarker << kRecordVersion;
        StoreBytes(ar, m_storedData);
        StoreBytes(ar, m_picture);
        ar << static_cast<DWORD>(m_hasExtent ? 1 : 0);
        if (m_hasExtent)
            ar << static_cast<LONG>(m_extent.cx) << static_cast<LONG>(m_extent.cy);
        return;
    }
    DWORD marker = 0, version = 0;
    ar >> marker;
    if (marker != kRecordMarker)
        AfxThrowArchiveException(CArchiveException::genericException);
    ar >> version;
    if (version != kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema);
    std::vector<BYTE> stored = LoadBytes(ar);
    std::vector<BYTE> picture = LoadBytes(ar);
    DWORD extents = 0;
    ar >> extents;
    if (extents > 1)
        AfxThrowArchiveException(CArchiveException::genericException);
    SIZE extent;
    if (extents == 1)
        ar >> extent.cx >> extent.cy;
    m_storedData = std::move(stored);
    m_picture = std::move(picture);
    m_extent = extent;
    m_hasExtent = extents == 1;
}
