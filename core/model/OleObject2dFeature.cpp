/*
 * Keeps the frame, background and client item pointer of an embedded object, and hands most
 * placement work to the frame. The item pointer is shared: copying, assigning and destroying a
 * feature leave the item itself untouched, and only DeleteContainerItem frees it. The archive
 * carries the frame, the background fields and then the item, and loading follows the same order.
 */
#include "OleObject2dFeature.h"

#include "CKV2OleClientItem.h"

OleObject2dFeature::OleObject2dFeature()
    : Feature2dBase(FeatureTypeOleObject),
      m_backgroundMode(0),
      m_backColorNo(1),
      m_backColor(0),
      m_containerItem(nullptr)
{
}

OleObject2dFeature::OleObject2dFeature(const OleObject2dFeature& other) = default;

OleObject2dFeature& OleObject2dFeature::operator=(const OleObject2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_frame = other.m_frame;
    m_backgroundMode = other.m_backgroundMode;
    m_backColorNo = other.m_backColorNo;
    m_backColor = other.m_backColor;
    m_containerItem = other.m_containerItem;
    return *this;
}

OleObject2dFeature::~OleObject2dFeature() = default;

Feature2dBase* OleObject2dFeature::CopyObject(WORD flags) const
{
    OleObject2dFeature* copy = new OleObject2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void OleObject2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* ole = dynamic_cast<const OleObject2dFeature*>(source);
    // Frame, background and item pointer travel together under CopyShape. Without that flag, or
    // from a source of another type, the copy keeps its own values, which for a new object means
    // no item.
    if (ole && ole != this && (flags & CopyShape)) {
        m_frame = ole->m_frame;
        m_backgroundMode = ole->m_backgroundMode;
        m_backColorNo = ole->m_backColorNo;
        m_backColor = ole->m_backColor;
        m_containerItem = ole->m_containerItem;
    }
}

void OleObject2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        m_frame.Store(ar);
        // The signed colour number goes through WORD and is cast back to short on loading, so -1
        // is stored as 65535 and returns as -1.
        ar << m_backgroundMode << static_cast<WORD>(m_backColorNo) << static_cast<DWORD>(m_backColor);
        // WriteObject writes an item in full once per archive and a reference after that, so
        // features sharing an item still share it after loading. A null pointer is stored as a
        // null object.
        ar.WriteObject(m_containerItem);
        return;
    }
    m_frame.Load(ar);
    WORD colorNo;
    DWORD color;
    ar >> m_backgroundMode >> colorNo >> color;
    m_backColorNo = static_cast<short>(colorNo);
    m_backColor = color;
    // An item read before (by another feature) comes back as the same object.
    m_containerItem = static_cast<CKV2OleClientItem*>(ar.ReadObject(RUNTIME_CLASS(CKV2OleClientItem)));
}

int OleObject2dFeature::SetPoint(const gp_Pnt2d& point)
{
    m_frame.point = point;
    return 1;
}

int OleObject2dFeature::SetAlignment(LocateAlignment alignment)
{
    return m_frame.SetAlignment(alignment);
}

int OleObject2dFeature::SetWidth(double width)
{
    return m_frame.SetWidth(width);
}

int OleObject2dFeature::SetHeight(double height)
{
    return m_frame.SetHeight(height);
}

int OleObject2dFeature::SetAngle(double angle)
{
    m_frame.SetAngle(angle);
    return 1;
}

int OleObject2dFeature::GetBounds(TColgp_SequenceOfPnt2d& outline) const
{
    m_frame.GetOutline(outline);
    return 1;
}

int OleObject2dFeature::SetBackgroundMode(int mode)
{
    m_backgroundMode = mode != 0 ? 1 : 0;
    return 1;
}

int OleObject2dFeature::SetBackColorNo(short colorNo)
{
    if (colorNo > 256)
        return 0;
    m_backColorNo = colorNo;
    return 1;
}

int OleObject2dFeature::SetBackColor(COLORREF color)
{
    m_backColor = color;
    return 1;
}

int OleObject2dFeature::SetContainerItem(CKV2OleClientItem* item)
{
    m_containerItem = item;
    return 1;
}

int OleObject2dFeature::DeleteContainerItem()
{
    if (!m_containerItem)
        return 0;
    // Delete(TRUE) also frees the item, so the pointer must be cleared straight afterwards; a
    // second call then finds no item and returns 0.
    m_containerItem->Delete(TRUE);
    m_containerItem = nullptr;
    return 1;
}
