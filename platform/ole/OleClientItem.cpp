/*
 * Keeps an embedded object as two opaque byte blocks plus an optional extent, and moves them
 * between an archive, another item and a drawing surface. The first Draw decodes the picture block
 * into a bitmap or an SVG renderer and later draws reuse it, so code that changes m_picture must
 * also reset m_decoded. Item and document point at each other; joining and leaving go through the
 * document's AddItem and RemoveItem, which keep both sides in step.
 */
#include "OleClientItem.h"

#include "Archive.h"
#include "GdiplusImage.h"
#include "Graphics.h"
#include "OleDocument.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// "KV2O": the record is ours. Records of the platform's own containers do not start so.
constexpr DWORD kRecordMarker = 0x4F32564B;
constexpr DWORD kRecordVersion = 1;

// The count is written even for an empty vector, so that LoadBytes finds a 0 and reads no bytes
// after it.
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
    // Bounds the count before anything is sized by it: 1 << 30 itself still passes, one more
    // throws.
    if (count > COleClientItem::MaxDataSize)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Must come before the vector below, which allocates whatever count the record claims.
    ar.CheckAvailable(count);
    std::vector<BYTE> bytes(count);
    if (count != 0 && ar.Read(bytes.data(), count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return bytes;
}

} // namespace

IMPLEMENT_DYNAMIC(COleClientItem, CObject)

struct COleClientItem::DecodedPicture {
    bool decoded = false;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    std::unique_ptr<QSvgRenderer> svg;
};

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

void COleClientItem::SetCachedPicture(const std::vector<BYTE>& picture)
{
    m_picture = picture;
    m_decoded.reset();
}

// The holder is created before decoding and stays even when neither format fits, so an unreadable
// picture is not parsed again on every draw. The result is never null and holds at most one of the
// two forms.
const COleClientItem::DecodedPicture* COleClientItem::GetDecodedPicture()
{
    if (m_decoded)
        return m_decoded.get();
    m_decoded = std::make_unique<DecodedPicture>();
    if (m_picture.empty())
        return m_decoded.get();
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(m_picture.data(), m_picture.size());
    if (bitmap->GetLastStatus() == Gdiplus::Ok) {
        m_decoded->bitmap = std::move(bitmap);
        return m_decoded.get();
    }
    auto svg = std::make_unique<QSvgRenderer>(
        QByteArray(reinterpret_cast<const char*>(m_picture.data()), static_cast<qsizetype>(m_picture.size())));
    if (svg->isValid())
        m_decoded->svg = std::move(svg);
    return m_decoded.get();
}

BOOL COleClientItem::Draw(Gdiplus::Graphics* graphics, const Gdiplus::RectF& bounds)
{
    if (graphics == nullptr || bounds.IsEmptyArea())
        return FALSE;
    const DecodedPicture* picture = GetDecodedPicture();
    if (picture->bitmap)
        return graphics->DrawImage(picture->bitmap.get(), bounds) == Gdiplus::Ok ? TRUE : FALSE;
    if (!picture->svg)
        return FALSE;
    QPainter* painter = graphics->GetPainter();
    if (painter == nullptr)
        return FALSE;
    // The SVG is painted directly with the painter, so the world transform has to be set here;
    // save and restore keep it from affecting later drawing.
    painter->save();
    painter->setTransform(graphics->GetWorldToDevice());
    picture->svg->render(painter, QRectF(bounds.X, bounds.Y, bounds.Width, bounds.Height));
    painter->restore();
    return TRUE;
}

void COleClientItem::Delete(BOOL bAutoDelete)
{
    m_storedData.clear();
    m_picture.clear();
    m_decoded.reset();
    m_hasExtent = false;
    // The destructor unlists the item, so nothing may touch it after this, and it must have been
    // made with new.
    if (bAutoDelete)
        delete this;
}

BOOL COleClientItem::CreateCloneFrom(const COleClientItem* pSrcItem)
{
    if (pSrcItem == nullptr || pSrcItem == this || pSrcItem->GetItemState() == emptyState ||
        GetItemState() != emptyState)
        return FALSE;
    m_storedData = pSrcItem->m_storedData;
    // An empty item that was once drawn already holds a blank m_decoded; the setter drops it, or
    // the cloned picture would never show.
    SetCachedPicture(pSrcItem->m_picture);
    m_extent = pSrcItem->m_extent;
    m_hasExtent = pSrcItem->m_hasExtent;
    return TRUE;
}

void COleClientItem::OnChange(OLE_NOTIFICATION, DWORD)
{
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
    // An item read for a document belongs to it from the start, so that the document frees it
    // whatever happens to the rest of the file.
    if (m_pDocument == nullptr) {
        if (auto* document = dynamic_cast<COleDocument*>(ar.m_pDocument))
            document->AddItem(this);
    }
    DWORD marker = 0, version = 0;
    ar >> marker;
    if (marker != kRecordMarker)
        AfxThrowArchiveException(CArchiveException::genericException);
    ar >> version;
    if (version != kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Everything is read into locals first, so a throw on the way leaves the item's old contents
    // in place.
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
    m_decoded.reset();
    m_extent = extent;
    m_hasExtent = extents == 1;
}
