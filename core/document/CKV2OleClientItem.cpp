/*
 * Keeps an embedded object's size in millimetres beside the platform's client item.
 * UpdateItemExtent converts the cached extent and stores it, Serialize saves the stored pair, and
 * CopyItemData carries it to another item together with the object. The record id starts at -1 and
 * is not written to the archive.
 */
#include "CKV2OleClientItem.h"

#include "OleDocument.h"

namespace {
// The cached extent is in 0.01 mm.
constexpr double kMillimetersPerExtentUnit = 0.01;
} // namespace

// The class record registers when the library loads, so that files naming the class read.
IMPLEMENT_SERIAL(CKV2OleClientItem, COleClientItem, VERSIONABLE_SCHEMA | 170)

CKV2OleClientItem::CKV2OleClientItem(COleDocument* container)
    : COleClientItem(container), m_recordID(-1), m_itemWidth(0.0), m_itemHeight(0.0)
{
}

CKV2OleClientItem::~CKV2OleClientItem() = default;

void CKV2OleClientItem::Serialize(CArchive& ar)
{
    // The platform's record comes first in the stream; reading must follow the same order as
    // writing.
    COleClientItem::Serialize(ar);
    if (ar.IsStoring())
        ar << m_itemWidth << m_itemHeight;
    else
        ar >> m_itemWidth >> m_itemHeight;
}

int CKV2OleClientItem::SetContainerDocument(COleDocument* document)
{
    if (document)
        document->AddItem(this);
    return 1;
}

int CKV2OleClientItem::GetServerExtent(double& width, double& height)
{
    width = 0.0;
    height = 0.0;
    SIZE extent;
    if (!GetCachedExtent(&extent))
        return 0;
    // A cached width of 2100 units becomes 21 mm.
    width = extent.cx * kMillimetersPerExtentUnit;
    height = extent.cy * kMillimetersPerExtentUnit;
    return 1;
}

int CKV2OleClientItem::UpdateItemExtent()
{
    // Locals take the result, so a missing extent leaves the stored size as it was.
    double width = 0.0, height = 0.0;
    if (!GetServerExtent(width, height))
        return 0;
    m_itemWidth = width;
    m_itemHeight = height;
    return 1;
}

void CKV2OleClientItem::CopyItemData(const CKV2OleClientItem& other)
{
    if (&other == this)
        return;
    SetStoredData(other.GetStoredData());
    SetCachedPicture(other.GetCachedPicture());
    SIZE extent;
    // Without the clearing branch, an extent from this item's former object would survive the
    // copy.
    if (other.GetCachedExtent(&extent))
        SetCachedExtent(extent);
    else
        ClearCachedExtent();
    m_itemWidth = other.m_itemWidth;
    m_itemHeight = other.m_itemHeight;
}
