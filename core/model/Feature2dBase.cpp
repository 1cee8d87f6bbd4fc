/*
 * Holds what the drawing elements have in common and creates elements from their type codes.
 * Loading runs in two steps: the archive form of CreateObject, or ReadTakenFeatureRecord, reads
 * the code and builds a default object, then the virtual Serialize fills it from the bytes that
 * follow. Copying is split by flags between this base, which handles the common part and the
 * attributes, and the overrides, which handle the shape. The attribute object is owned here and
 * created on demand, and the paths that create or delete it first test for a component.
 */
#include "Feature2dBase.h"

#include "AngularDimension2dFeature.h"
#include "Arc2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "Arrow2dFeature.h"
#include "Balloon2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DrawComponent2dFeature.h"
#include "DrawGroup2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureHelpers.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "OleObject2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Region2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace {
// First version whose common record carries the attribute flag.
constexpr DWORD kAttributeRecordVersion = 0x20000;
} // namespace

// The colour, line type and line width numbers start at 0, the value the IsLayer getters test for.
// Feature number, record id and layer id start at -1.
Feature2dBase::Feature2dBase(FeatureType type)
    : m_featureNo(-1),
      m_featureType(type),
      m_recordID(-1),
      m_colorNo(0),
      m_color(0),
      m_lineTypeNo(0),
      m_lineWidthNo(0),
      m_lineWidth(0.0),
      m_layerID(-1),
      m_attribute(nullptr)
{
}

Feature2dBase::Feature2dBase(const Feature2dBase& other)
    : m_featureNo(other.m_featureNo),
      m_featureType(other.m_featureType),
      m_recordID(other.m_recordID),
      m_colorNo(other.m_colorNo),
      m_color(other.m_color),
      m_lineTypeNo(other.m_lineTypeNo),
      m_lineWidthNo(other.m_lineWidthNo),
      m_lineWidth(other.m_lineWidth),
      m_layerID(other.m_layerID),
      m_attribute(nullptr)
{
    // IsComponent reads m_featureType, which the initialiser list has already set. A new attribute
    // object is needed because each feature deletes its own.
    if (other.m_attribute && !IsComponent())
        m_attribute = new FeatureAttribute(*other.m_attribute);
}

Feature2dBase& Feature2dBase::operator=(const Feature2dBase& other)
{
    if (this == &other)
        return *this;
    // The feature type is not assigned: CopyBase leaves it out, so the target keeps the code it
    // was constructed with.
    CopyBase(&other);
    CopyAttribute(&other);
    return *this;
}

Feature2dBase::~Feature2dBase()
{
    // The test reads a stored field and not a virtual function, so it still works here, after the
    // derived part has been destroyed.
    if (!IsComponent())
        delete m_attribute;
}

void Feature2dBase::Copy(const Feature2dBase* source, WORD flags)
{
    if (!source || source == this)
        return;
    // The flags are bits. CopyWithoutAttributes is 3, that is 1 + 2: CopyBase runs, bit 2 is left
    // to the override, and bit 4 is clear, so the target's attributes stay as they are.
    if (flags & CopyCommonPart)
        CopyBase(source);
    if (flags & CopyAttributes)
        CopyAttribute(source);
}

void Feature2dBase::CopyBase(const Feature2dBase* source)
{
    if (!source || source == this)
        return;
    // m_featureType is left out on purpose of the copy: it is fixed at construction, and
    // IsComponent relies on it.
    m_featureNo = source->m_featureNo;
    m_recordID = source->m_recordID;
    m_colorNo = source->m_colorNo;
    m_color = source->m_color;
    m_lineTypeNo = source->m_lineTypeNo;
    m_lineWidthNo = source->m_lineWidthNo;
    m_lineWidth = source->m_lineWidth;
    m_layerID = source->m_layerID;
}

void Feature2dBase::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        // The casts give the int and colour fields a fixed width in the file. The record id is not
        // written, so loading leaves that field unchanged.
        ar << static_cast<int32_t>(m_featureNo) << m_colorNo << static_cast<DWORD>(m_color)
           << m_lineTypeNo << m_lineWidthNo << m_lineWidth << static_cast<int32_t>(m_layerID);
        // The current format always carries the flag; a component never stores an attribute.
        if (m_attribute && !IsComponent()) {
            ar << static_cast<BYTE>(1);
            m_attribute->Serialize(ar, version);
        } else {
            ar << static_cast<BYTE>(0);
        }
        return;
    }

    int32_t featureNo = 0;
    int32_t layerID = 0;
    DWORD color = 0;
    ar >> featureNo >> m_colorNo >> color >> m_lineTypeNo >> m_lineWidthNo >> m_lineWidth >> layerID;
    m_featureNo = featureNo;
    m_color = color;
    m_layerID = layerID;
    // Older records have no flag byte. Reading one anyway would take the first byte of the derived
    // class's fields and shift everything after it. An attribute the object already has is kept in
    // this case.
    if (version < kAttributeRecordVersion)
        return;

    BYTE flag = 0;
    ar >> flag;
    // The flag is read before this test because storing writes a 0 for a component too. Skipping
    // it would leave the archive one byte behind.
    if (IsComponent()) {
        // A component's attribute values belong to the component record itself.
        if (flag == 1)
            AfxThrowArchiveException(CArchiveException::genericException);
        return;
    }
    // Loading replaces an earlier attribute. The pointer is cleared before the allocation below,
    // so an exception there cannot leave it pointing to the deleted object.
    delete m_attribute;
    m_attribute = nullptr;
    if (flag == 1) {
        // The new object is attached before it is read. If reading throws, the feature's
        // destructor still frees it.
        m_attribute = new FeatureAttribute;
        m_attribute->Serialize(ar, version);
    }
}

// The caller owns the result. A new feature class needs a case here, or its records cannot be
// loaded: both archive readers turn a null result into an archive exception.
Feature2dBase* Feature2dBase::CreateObject(FeatureType type)
{
    switch (type) {
    case FeatureTypePointMarker:
        return new PointMarker2dFeature;
    case FeatureTypeLine:
        return new Line2dFeature;
    case FeatureTypePolyline:
        return new Polyline2dFeature;
    case FeatureTypeCircle:
        return new Circle2dFeature;
    case FeatureTypeArc:
        return new Arc2dFeature;
    case FeatureTypeEllipse:
        return new Ellipse2dFeature;
    case FeatureTypeEllipseArc:
        return new EllipseArc2dFeature;
    case FeatureTypeBezierCurve:
        return nullptr; // abstract
    case FeatureTypeBSplineCurve:
        return new BSplineCurve2dFeature;
    case FeatureTypeInfiniteLine:
        return new InfiniteLine2dFeature;
    case FeatureTypeSemiInfiniteLine:
        return new SemiInfiniteLine2dFeature;
    case FeatureTypeImage:
        return new Image2dFeature;
    case FeatureTypeOleObject:
        return new OleObject2dFeature;
    case FeatureTypeLinearDimension:
        return new LinearDimension2dFeature;
    case FeatureTypeRadiusDimension:
        return new RadiusDimension2dFeature;
    case FeatureTypeDiameterDimension:
        return new DiameterDimension2dFeature;
    case FeatureTypeAngularDimension:
        return new AngularDimension2dFeature;
    case FeatureTypeArcDimension:
        return new ArcDimension2dFeature;
    case FeatureTypeParallelDimension:
        return new ParallelDimension2dFeature;
    case FeatureTypeText:
        return new Text2dFeature;
    case FeatureTypeArrow:
        return new Arrow2dFeature;
    case FeatureTypeLead:
        return new Lead2dFeature;
    case FeatureTypeBalloon:
        return new Balloon2dFeature;
    case FeatureTypeHatch:
        return new Hatch2dFeature;
    case FeatureTypeRegion:
        return new Region2dFeature;
    case FeatureTypeDrawGroup:
        return new DrawGroup2dFeature;
    case FeatureTypeDrawComponent:
        return new DrawComponent2dFeature;
    }
    return nullptr;
}

Feature2dBase* Feature2dBase::CreateObject(CArchive& ar, DWORD version)
{
    if (ar.IsStoring())
        return nullptr;
    int32_t code = 0;
    ar >> code;
    // A code without a class cannot be skipped: the record's length is not known.
    std::unique_ptr<Feature2dBase> feature(CreateObject(static_cast<FeatureType>(code)));
    if (!feature)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The type code is already consumed, so Serialize starts at the common record. If it throws,
    // the unique_ptr deletes the half-filled feature; release hands a complete one to the caller.
    feature->Serialize(ar, version);
    return feature.release();
}

// Reads a record like CreateObject, but lets the caller's takes function limit the types. The raw
// code is tested before an object is built, so a refused type raises the generic archive exception
// without its record being read. The caller owns the result.
Feature2dBase* ReadTakenFeatureRecord(CArchive& ar, DWORD version, bool (*takes)(int type))
{
    int32_t code = 0;
    ar >> code;
    if (!takes(code))
        AfxThrowArchiveException(CArchiveException::genericException);
    std::unique_ptr<Feature2dBase> feature(Feature2dBase::CreateObject(static_cast<FeatureType>(code)));
    if (!feature)
        AfxThrowArchiveException(CArchiveException::genericException);
    feature->Serialize(ar, version);
    return feature.release();
}

int Feature2dBase::SetFeatureNo(int featureNo)
{
    m_featureNo = featureNo;
    return 1;
}

int Feature2dBase::SetRecordID(int recordID)
{
    m_recordID = recordID;
    return 1;
}

int Feature2dBase::SetColorNo(short colorNo)
{
    // 256 is the highest number accepted. Negative numbers pass, among them -1, for which
    // IsEqualColor compares the colour value as well.
    if (colorNo > 256)
        return 0;
    m_colorNo = colorNo;
    return 1;
}

int Feature2dBase::SetColor(COLORREF color)
{
    m_color = color;
    return 1;
}

int Feature2dBase::SetLineTypeNo(short lineTypeNo)
{
    // This is the one value refused; negative numbers pass.
    if (lineTypeNo == 0x7FFF)
        return 0;
    m_lineTypeNo = lineTypeNo;
    return 1;
}

int Feature2dBase::SetLineWidthNo(short lineWidthNo)
{
    // 15 is the highest number accepted. Negative numbers pass, among them -1, for which
    // IsEqualLineWidth also compares the width.
    if (lineWidthNo > 15)
        return 0;
    m_lineWidthNo = lineWidthNo;
    return 1;
}

int Feature2dBase::SetLineWidth(double lineWidth)
{
    // NaN would pass the comparison with 0.0, hence the finite test. A width of zero is accepted.
    if (!std::isfinite(lineWidth) || lineWidth < 0.0)
        return 0;
    m_lineWidth = lineWidth;
    return 1;
}

int Feature2dBase::SetLayerID(int layerID)
{
    m_layerID = layerID;
    return 1;
}

int Feature2dBase::IsEqualColor(const Feature2dBase* other) const
{
    if (m_colorNo != other->m_colorNo)
        return 0;
    // The colour value counts only under number -1. Two features with number 3 are equal even if
    // their m_color values differ.
    if (m_colorNo == -1 && m_color != other->m_color)
        return 0;
    return 1;
}

int Feature2dBase::IsEqualLineWidth(const Feature2dBase* other) const
{
    if (m_lineWidthNo != other->m_lineWidthNo)
        return 0;
    // DBL_MIN is the smallest normal double, so ordinary widths must match exactly: 0.25 and
    // 0.250001 are different. The negated form also makes a NaN difference count as unequal.
    if (m_lineWidthNo == -1 && !(std::fabs(m_lineWidth - other->m_lineWidth) < DBL_MIN))
        return 0;
    return 1;
}

int Feature2dBase::HasAttributes() const
{
    // An attribute object without items counts as none, so after CreateAttribute this stays 0
    // until an item is added.
    return (m_attribute && m_attribute->GetAttributeCount() > 0) ? 1 : 0;
}

int Feature2dBase::HasAttribute(const CString& name) const
{
    return (HasAttributes() && m_attribute->HasAttribute(name)) ? 1 : 0;
}

int Feature2dBase::GetAttribute(FeatureAttribute& result) const
{
    if (!HasAttributes())
        return 0;
    result = *m_attribute;
    return 1;
}

int Feature2dBase::SetAttribute(const FeatureAttribute& attribute)
{
    // The names are checked completely before anything is changed, so a refusal keeps the
    // feature's present attributes.
    const int count = attribute.GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        const CString name = attribute.GetAttributeName(i);
        if (name.IsEmpty())
            return 0;
        for (int j = i + 1; j < count; ++j) {
            if (name.Compare(attribute.GetAttributeName(j)) == 0)
                return 0;
        }
    }
    if (IsComponent())
        return 0;
    if (!m_attribute)
        m_attribute = new FeatureAttribute;
    *m_attribute = attribute;
    // Only the ids in the stored copy are reset. The last issued id came along with the
    // assignment, so ids issued later go on from there.
    for (int i = 0; i < count; ++i)
        m_attribute->GetAttributeItem(i)->m_id = -1;
    return 1;
}

int Feature2dBase::CreateAttribute()
{
    // An existing attribute is refused, not replaced, so its items cannot be lost by a second
    // call.
    if (IsComponent() || m_attribute)
        return 0;
    m_attribute = new FeatureAttribute;
    return 1;
}

int Feature2dBase::DeleteAttribute()
{
    if (IsComponent())
        return 0;
    delete m_attribute;
    m_attribute = nullptr;
    return 1;
}

void Feature2dBase::CopyAttribute(const Feature2dBase* source)
{
    if (!source || source == this || IsComponent())
        return;
    // A source without an attribute clears this one, so the result matches the source instead of
    // keeping old items.
    if (!source->m_attribute) {
        delete m_attribute;
        m_attribute = nullptr;
        return;
    }
    // An existing object is reused, so a pointer from GetAttribute stays valid here. Pointers to
    // its items do not, because the assignment replaces them.
    if (!m_attribute)
        m_attribute = new FeatureAttribute;
    *m_attribute = *source->m_attribute;
}
