/*
 * Holds the data of one layer or group, turns its flag bits into a single state value and back,
 * and reads and writes its record. Storing and loading handle the same fields in the same order,
 * so a change to one has to be made in the other. The links to parent and children are plain ids;
 * nothing here checks that they match the entries they name, which is left to the layer table.
 */
#include "LayerFeature.h"

IMPLEMENT_DYNCREATE(LayerFeature, CObject)

LayerFeature::LayerFeature()
    : m_layerID(-1),
      m_parentID(-1),
      m_group(FALSE),
      m_stateFlags(StateUsed | StateDisplay | StateEditable | StatePrintable),
      m_colorNo(1),
      m_reserved1(0),
      m_lineTypeNo(1),
      m_lineWidthNo(1),
      m_reserved2(0.0),
      m_displayOrder(-1)
{
}

// The copy constructor of CObject cannot be used, so the base is default-constructed and the
// assignment fills the members.
LayerFeature::LayerFeature(const LayerFeature& other)
    : CObject()
{
    *this = other;
}

LayerFeature& LayerFeature::operator=(const LayerFeature& other)
{
    if (this == &other)
        return *this;
    m_layerID = other.m_layerID;
    m_parentID = other.m_parentID;
    m_group = other.m_group;
    m_stateFlags = other.m_stateFlags;
    m_colorNo = other.m_colorNo;
    m_reserved1 = other.m_reserved1;
    m_lineTypeNo = other.m_lineTypeNo;
    m_lineWidthNo = other.m_lineWidthNo;
    m_reserved2 = other.m_reserved2;
    m_displayOrder = other.m_displayOrder;
    m_name = other.m_name;
    // MFC arrays have no assignment operator, so the child ids go over with Copy.
    m_children.Copy(other.m_children);
    return *this;
}

LayerFeature::~LayerFeature() = default;

void LayerFeature::SetHide(BOOL hide)
{
    if (hide)
        m_stateFlags |= StateHide;
    else
        m_stateFlags &= ~StateHide;
}

void LayerFeature::SetPrintable(BOOL printable)
{
    if (printable)
        m_stateFlags |= StatePrintable;
    else
        m_stateFlags &= ~StatePrintable;
}

LayerFeatureState LayerFeature::GetLayerState() const
{
    // The bits are tested from editable downwards and the first one set decides: flags 0x0F give
    // editable, 0x0B display-only and 0x09 not displayed. The hide bit takes no part.
    if (m_stateFlags & StateEditable)
        return LayerFeatureStateEditable;
    if (m_stateFlags & StateDisplay)
        return LayerFeatureStateDisplayOnly;
    if (m_stateFlags & StateUsed)
        return LayerFeatureStateNotDisplay;
    return LayerFeatureStateNotUsed;
}

int LayerFeature::SetLayerState(LayerFeatureState state)
{
    switch (state) {
    case LayerFeatureStateEditable:
        // Hide and printable stay as they are: 0x18 becomes 0x1F.
        m_stateFlags |= StateUsed | StateDisplay | StateEditable;
        return 1;
    case LayerFeatureStateDisplayOnly:
        // Editable is cleared and display set, so 0x0F becomes 0x0B.
        m_stateFlags = (m_stateFlags & ~StateEditable) | StateDisplay;
        return 1;
    case LayerFeatureStateNotDisplay:
        m_stateFlags &= ~(StateDisplay | StateEditable);
        return 1;
    case LayerFeatureStateNotUsed:
        m_stateFlags &= ~StateUsed;
        return 1;
    }
    return 0;
}

void LayerFeature::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

CArchive& operator<<(CArchive& ar, const LayerFeature& layer)
{
    // Serialize is not const, so a const layer is written through Store directly.
    layer.Store(ar);
    return ar;
}

CArchive& operator>>(CArchive& ar, LayerFeature& layer)
{
    layer.Serialize(ar);
    return ar;
}

void LayerFeature::Store(CArchive& ar) const
{
    // The casts fix the width of each number in the record, whatever size long has on the
    // platform.
    ar << static_cast<LONG>(m_layerID);
    ar << m_name;
    ar << static_cast<LONG>(m_stateFlags);
    ar << static_cast<WORD>(m_colorNo);
    ar << static_cast<LONG>(m_reserved1);
    ar << static_cast<WORD>(m_lineTypeNo);
    ar << static_cast<WORD>(m_lineWidthNo);
    ar << m_reserved2;
    ar << static_cast<LONG>(m_displayOrder);
    ar << static_cast<BYTE>(m_group ? 1 : 0);
    ar << static_cast<LONG>(m_parentID);
    ar << static_cast<LONG>(m_children.GetSize());
    for (INT_PTR i = 0; i < m_children.GetSize(); ++i)
        ar << static_cast<LONG>(m_children[i]);
}

void LayerFeature::Load(CArchive& ar)
{
    LONG id, flags, reserved1, displayOrder, parentID, childCount;
    WORD colorNo, lineTypeNo, lineWidthNo;
    BYTE group;
    double reserved2;
    CString name;
    // Everything is read into locals, so an archive exception here or in the child loop leaves the
    // object as it was.
    ar >> id >> name >> flags >> colorNo >> reserved1 >> lineTypeNo >> lineWidthNo >> reserved2 >> displayOrder >> group >> parentID >> childCount;
    if (childCount < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Widened before the multiplication, because 0x40000000 children times 4 bytes would wrap to 0
    // in 32 bits.
    ar.CheckAvailable(static_cast<ULONGLONG>(childCount) * sizeof(LONG));
    CDWordArray children;
    for (LONG i = 0; i < childCount; ++i) {
        LONG childID;
        ar >> childID;
        children.Add(static_cast<DWORD>(childID));
    }

    m_layerID = id;
    m_name = name;
    m_stateFlags = flags;
    // The WORD goes back to a signed number, so 0xFFFF becomes -1 again.
    m_colorNo = static_cast<short>(colorNo);
    m_reserved1 = reserved1;
    m_lineTypeNo = static_cast<short>(lineTypeNo);
    m_lineWidthNo = static_cast<short>(lineWidthNo);
    m_reserved2 = reserved2;
    m_displayOrder = displayOrder;
    m_group = group ? TRUE : FALSE;
    m_parentID = parentID;
    m_children.Copy(children);
}
