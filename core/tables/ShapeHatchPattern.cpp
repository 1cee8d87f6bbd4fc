/*
 * Describes a hatch pattern made of small features repeated on a lattice of two spacings and two
 * directions. The pattern owns its features: they enter as copies through AddFeature, CopyFeatures
 * or Serialize and are destroyed by DeleteAllFeatures. IsShapeFeatureType decides which kinds may
 * enter, both for callers and for records being read.
 */
#include "ShapeHatchPattern.h"

#include "Feature2dBase.h"
#include "FeatureHelpers.h"
#include "Tolerance.h"

#include <cmath>
#include <memory>

IMPLEMENT_DYNCREATE(ShapeHatchPattern, HatchPatternBase)

namespace {

// An int32 type code and the seven fields of the common record.
constexpr ULONGLONG kMinFeatureRecordSize = 4 + 4 + 2 + 4 + 2 + 2 + 8 + 4;

// The lower limit is included, the upper one is not; NaN fails both comparisons.
bool IsSpaceInRange(double space)
{
    return space >= POINT_TOLERANCE && space < MAX_LENGTH;
}

} // namespace

ShapeHatchPattern::ShapeHatchPattern()
    : m_space1(10.0), m_space2(10.0), m_angle1(0.0), m_angle2(90.0)
{
}

ShapeHatchPattern::ShapeHatchPattern(const ShapeHatchPattern& other)
    : HatchPatternBase(other),
      m_space1(other.m_space1),
      m_space2(other.m_space2),
      m_angle1(other.m_angle1),
      m_angle2(other.m_angle2)
{
    CopyFeatures(other);
}

ShapeHatchPattern& ShapeHatchPattern::operator=(const ShapeHatchPattern& other)
{
    Copy(&other);
    return *this;
}

ShapeHatchPattern::~ShapeHatchPattern()
{
    DeleteAllFeatures();
}

int ShapeHatchPattern::GetUserDefinedType() const
{
    return 1;
}

HatchPatternBase* ShapeHatchPattern::CopyObject() const
{
    return new ShapeHatchPattern(*this);
}

// A pattern of another class passes on its base part only. The test for itself is needed because
// CopyFeatures deletes the features here before it copies the others.
void ShapeHatchPattern::Copy(const HatchPatternBase* other)
{
    if (!other || other == this)
        return;
    HatchPatternBase::Copy(other);
    const auto* shape = dynamic_cast<const ShapeHatchPattern*>(other);
    if (!shape)
        return;
    m_space1 = shape->m_space1;
    m_space2 = shape->m_space2;
    m_angle1 = shape->m_angle1;
    m_angle2 = shape->m_angle2;
    CopyFeatures(*shape);
}

// Must not be called with this object, whose features would be gone before the loop. The copies
// keep their order and so their indices.
void ShapeHatchPattern::CopyFeatures(const ShapeHatchPattern& other)
{
    DeleteAllFeatures();
    for (int i = 0; i < other.GetFeatureCount(); ++i)
        m_features.Add(other.CopyFeature(i));
}

void ShapeHatchPattern::Serialize(CArchive& ar, DWORD version)
{
    HatchPatternBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_space1 << m_space2 << m_angle1 << m_angle2;
        ar << static_cast<int>(m_features.GetSize());
        for (int i = 0; i < GetFeatureCount(); ++i) {
            auto* feature = static_cast<Feature2dBase*>(m_features[i]);
            // The type code goes before each record, because the reader has to know the kind
            // before it can create the feature.
            ar << static_cast<int>(feature->GetFeatureType());
            feature->Serialize(ar, version);
        }
        return;
    }
    ar >> m_space1 >> m_space2 >> m_angle1 >> m_angle2;
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // A count of 1000 asks for 30,000 bytes. Widening the count before multiplying keeps the
    // product from overflowing an int, and the test comes before the old features are deleted.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * kMinFeatureRecordSize);
    DeleteAllFeatures();
    for (int i = 0; i < count; ++i) {
        // Only what AddFeature accepts: no text, hatch, group or image inside a pattern, refused
        // by its code before its record is read.
        std::unique_ptr<Feature2dBase> feature(
            ReadTakenFeatureRecord(ar, version, [](int type) { return IsShapeFeatureType(type) != 0; }));
        // Ownership passes from the pointer to the list.
        m_features.Add(feature.release());
    }
}

int ShapeHatchPattern::IsLineTypeNoUsed(short lineTypeNo) const
{
    for (int i = 0; i < GetFeatureCount(); ++i) {
        if (GetFeature(i)->GetLineTypeNo() == lineTypeNo)
            return 1;
    }
    return 0;
}

int ShapeHatchPattern::SetSpace1(double space)
{
    if (!IsSpaceInRange(space))
        return 0;
    m_space1 = space;
    return 1;
}

int ShapeHatchPattern::SetSpace2(double space)
{
    if (!IsSpaceInRange(space))
        return 0;
    m_space2 = space;
    return 1;
}

// Sets both angles or neither, since the limits concern the pair. 0 and 90 give a sine of 1 and
// are taken. 0 and 4 give about 0.070, below the sine of 5 degrees at about 0.087, and are
// refused; so are -80 and 98, which lie 178 degrees apart.
int ShapeHatchPattern::SetAngle(double angle1, double angle2)
{
    if (!(angle1 > -90.0 && angle1 < 90.0 && angle2 > 0.0 && angle2 < 180.0 && angle1 < angle2))
        return 0;
    // Directions 5 degrees or less from parallel (either way round) leave no lattice cell.
    const double cross = std::fabs(std::sin((angle2 - angle1) * PI180));
    if (cross <= std::sin(5.0 * PI180) + ANGLE_TOLERANCE)
        return 0;
    m_angle1 = angle1;
    m_angle2 = angle2;
    return 1;
}

int ShapeHatchPattern::IsShapeFeatureType(int featureType)
{
    switch (featureType) {
    case FeatureTypePointMarker:
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
        return 1;
    default:
        return 0;
    }
}

// The index must be from 0 to GetFeatureCount() - 1. The feature still belongs to the pattern.
const Feature2dBase* ShapeHatchPattern::GetFeature(int index) const
{
    return static_cast<const Feature2dBase*>(m_features.GetAt(index));
}

// Stores a copy, so the caller keeps its own feature, and returns the new index or -1. The copy
// loses its feature number, record ID and layer, which belong to the place it came from.
int ShapeHatchPattern::AddFeature(const Feature2dBase* feature)
{
    if (!feature || !IsShapeFeatureType(feature->GetFeatureType()))
        return -1;
    Feature2dBase* copy = feature->CopyObject(Feature2dBase::CopyWithoutAttributes);
    copy->SetFeatureNo(-1);
    copy->SetRecordID(-1);
    copy->SetLayerID(0);
    return static_cast<int>(m_features.Add(copy));
}

// The caller owns the returned copy and has to delete it.
Feature2dBase* ShapeHatchPattern::CopyFeature(int index) const
{
    return GetFeature(index)->CopyObject(Feature2dBase::CopyWithoutAttributes);
}

void ShapeHatchPattern::DeleteAllFeatures()
{
    for (int i = 0; i < GetFeatureCount(); ++i)
        delete static_cast<Feature2dBase*>(m_features[i]);
    // RemoveAll drops only the pointers, so the features have to be deleted first.
    m_features.RemoveAll();
}
