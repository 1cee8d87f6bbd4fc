/*
 * Implements a fill bounded by one outer region, held by value, and a list of heap-allocated inner
 * regions that the feature deletes itself. The format pointer and the hatch type change together,
 * in SetHatchType and in Serialize, because the typed getters cast the pointer on the strength of
 * the type alone. Regions handed to the setters are cloned, so the caller keeps its own. Copying
 * goes through Copy, which switches the type before it copies the format. Loading settles the
 * format first, then reads the regions, and takes the older field layout when the version asks for
 * it.
 */
#include "Hatch2dFeature.h"

#include "PatternHatchFormat.h"
#include "SolidHatchFormat.h"
#include "UserDefinedHatchFormat.h"

#include <cmath>
#include <memory>

namespace {

// The first version whose hatch record holds the format's own record and the point.
constexpr DWORD kFormatRecordVersion = 0x10050;
// The first version whose old format fields start with the pattern type.
constexpr DWORD kPatternTypeVersion = 0x10001;
// The common record and an int32 edge count: the shortest region record.
constexpr ULONGLONG kMinRegionRecordSize = 4 + 2 + 4 + 2 + 2 + 8 + 4 + 4;

// The largest short, returned by CommonRegionNumber when an inner region disagrees with the outer
// one.
constexpr short kDifferentNumbers = 0x7FFF;

} // namespace

Hatch2dFeature::Hatch2dFeature()
    : Feature2dBase(FeatureTypeHatch),
      m_hatchType(HatchFeatureTypeSolid),
      m_format(new SolidHatchFormat),
      m_point(0.0, 0.0)
{
}

Hatch2dFeature::Hatch2dFeature(const Hatch2dFeature& other)
    : Hatch2dFeature()
{
    // The delegated constructor has already given m_format an object, which Copy needs because it
    // writes through that pointer.
    Copy(&other, CopyAllParts);
}

Hatch2dFeature& Hatch2dFeature::operator=(const Hatch2dFeature& other)
{
    if (this != &other)
        Copy(&other, CopyAllParts);
    return *this;
}

Hatch2dFeature::~Hatch2dFeature()
{
    // CPtrArray frees only its own storage, so the regions behind its pointers are deleted here
    // first.
    RemoveAllInnerRegions();
    delete m_format;
}

Feature2dBase* Hatch2dFeature::CopyObject(WORD flags) const
{
    Hatch2dFeature* copy = new Hatch2dFeature;
    // Without CopyShape in the flags the new hatch keeps its default solid format and empty
    // regions; only the base part is taken over.
    copy->Copy(this, flags);
    return copy;
}

void Hatch2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* hatch = dynamic_cast<const Hatch2dFeature*>(source);
    // Copying from itself must stop here, because RemoveAllInnerRegions below would delete the
    // very regions that are to be cloned. A source of another class supplies only its base part.
    if (!hatch || hatch == this || !(flags & CopyShape))
        return;
    // The type goes first so that m_format is of the same class as the source's format when its
    // Copy runs. If the types already match, the present format object is kept and overwritten.
    SetHatchType(hatch->m_hatchType);
    m_format->Copy(hatch->m_format);
    m_outerRegion.Copy(&hatch->m_outerRegion, CopyWithoutAttributes);
    RemoveAllInnerRegions();
    for (int i = 0; i < hatch->GetInnerRegionCount(); ++i)
        m_innerRegions.Add(hatch->InnerAt(i)->CopyObject(CopyWithoutAttributes));
    m_point = hatch->m_point;
}

void Hatch2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        // The type precedes the format's record because the reader must create the right format
        // class before it can read that record.
        ar << static_cast<int>(m_hatchType);
        m_format->Serialize(ar, version);
        ar << m_point.X() << m_point.Y();
        m_outerRegion.Serialize(ar, version);
        ar << GetInnerRegionCount();
        for (int i = 0; i < GetInnerRegionCount(); ++i)
            InnerAt(i)->Serialize(ar, version);
        return;
    }

    int type = 0;
    ar >> type;
    // No format can be made for another type.
    if (type < HatchFeatureTypeSolid || type > HatchFeatureTypeUserDefined)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The new format is created before the old one is deleted, so a failing allocation leaves
    // m_format pointing at a live object.
    HatchFormatBase* format = CreateFormat(static_cast<HatchFeatureType>(type));
    delete m_format;
    m_format = format;
    m_hatchType = static_cast<HatchFeatureType>(type);
    // Old records hold no point, so a hatch loaded from one gets the origin rather than the point
    // it had before.
    m_point.SetCoord(0.0, 0.0);
    if (version >= kFormatRecordVersion) {
        m_format->Serialize(ar, version);
        double x = 0.0, y = 0.0;
        ar >> x >> y;
        m_point.SetCoord(x, y);
    } else {
        ReadOldFormatFields(ar, version);
    }

    m_outerRegion.Serialize(ar, version);
    int count = 0;
    ar >> count;
    // A negative count would become a huge number in the unsigned multiplication below.
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The count is weighed against the shortest possible records before a region is allocated:
    // 1000 regions need at least 1000 * 30 = 30000 bytes.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * kMinRegionRecordSize);
    RemoveAllInnerRegions();
    for (int i = 0; i < count; ++i) {
        // The unique_ptr frees the region if reading its record throws; after release the list is
        // the owner.
        auto region = std::make_unique<Region2dFeature>();
        region->Serialize(ar, version);
        m_innerRegions.Add(region.release());
    }
}

// The fields of the formats before they had records of their own, taken through the
// format's setters so that refused values keep the defaults.
void Hatch2dFeature::ReadOldFormatFields(CArchive& ar, DWORD version)
{
    int patternType = 0;
    if (version >= kPatternTypeVersion)
        ar >> patternType;
    short colorNo = 0;
    DWORD color = 0;
    float transparency = 0.0f;
    // These fields are read whatever the hatch type, since the outer region's record follows them.
    // A solid format uses only the transparency, and a user-defined one uses none of them.
    ar >> colorNo >> color >> transparency;
    if (SolidHatchFormat* solid = GetSolidHatchFormat()) {
        solid->SetTransparency(transparency);
    } else if (PatternHatchFormat* pattern = GetPatternHatchFormat()) {
        if (version >= kPatternTypeVersion)
            pattern->SetPatternType(static_cast<HatchPatternType>(patternType));
        pattern->SetPatternColorNo(colorNo);
        pattern->SetPatternColor(color);
        pattern->SetTransparency(transparency);
    }
}

HatchFormatBase* Hatch2dFeature::CreateFormat(HatchFeatureType type)
{
    // Both callers refuse types outside the range beforehand, so the default case stands for the
    // solid type.
    switch (type) {
    case HatchFeatureTypePattern:
        return new PatternHatchFormat;
    case HatchFeatureTypeUserDefined:
        return new UserDefinedHatchFormat;
    default:
        return new SolidHatchFormat;
    }
}

int Hatch2dFeature::SetHatchType(HatchFeatureType type)
{
    if (type < HatchFeatureTypeSolid || type > HatchFeatureTypeUserDefined)
        return 0;
    if (type == m_hatchType)
        return 1;
    HatchFormatBase* format = CreateFormat(type);
    // Pointers fetched earlier from the format getters are dead after this line and must be
    // fetched again.
    delete m_format;
    m_format = format;
    m_hatchType = type;
    return 1;
}

SolidHatchFormat* Hatch2dFeature::GetSolidHatchFormat()
{
    return m_hatchType == HatchFeatureTypeSolid ? static_cast<SolidHatchFormat*>(m_format) : nullptr;
}

const SolidHatchFormat* Hatch2dFeature::GetSolidHatchFormat() const
{
    // The non-const getter changes nothing, so casting const away leaves the object untouched; the
    // other const getters work the same way.
    return const_cast<Hatch2dFeature*>(this)->GetSolidHatchFormat();
}

PatternHatchFormat* Hatch2dFeature::GetPatternHatchFormat()
{
    return m_hatchType == HatchFeatureTypePattern ? static_cast<PatternHatchFormat*>(m_format) : nullptr;
}

const PatternHatchFormat* Hatch2dFeature::GetPatternHatchFormat() const
{
    return const_cast<Hatch2dFeature*>(this)->GetPatternHatchFormat();
}

UserDefinedHatchFormat* Hatch2dFeature::GetUserDefinedHatchFormat()
{
    return m_hatchType == HatchFeatureTypeUserDefined ? static_cast<UserDefinedHatchFormat*>(m_format) : nullptr;
}

const UserDefinedHatchFormat* Hatch2dFeature::GetUserDefinedHatchFormat() const
{
    return const_cast<Hatch2dFeature*>(this)->GetUserDefinedHatchFormat();
}

int Hatch2dFeature::SetOuterRegion(const Region2dFeature* region)
{
    if (!region || region->GetFeatureCount() == 0)
        return 0;
    m_outerRegion.Copy(region, CopyWithoutAttributes);
    return 1;
}

Region2dFeature* Hatch2dFeature::InnerAt(int index) const
{
    // GetAt does the range check and throws for a bad index, so the callers here have none of
    // their own.
    return static_cast<Region2dFeature*>(m_innerRegions.GetAt(index));
}

const Region2dFeature* Hatch2dFeature::GetInnerRegion(int index) const
{
    return InnerAt(index);
}

int Hatch2dFeature::AddInnerRegions(const Region2dFeature* region)
{
    if (!region || region->GetFeatureCount() == 0)
        return 0;
    m_innerRegions.Add(region->CopyObject(CopyWithoutAttributes));
    return 1;
}

int Hatch2dFeature::SetInnerRegions(int index, const Region2dFeature* region)
{
    if (!region || region->GetFeatureCount() == 0)
        return 0;
    // A bad index throws here, before a clone exists that could leak. The old region is deleted
    // only after the cloning, so the region passed in may be the one being replaced.
    Region2dFeature* old = InnerAt(index);
    m_innerRegions.SetAt(index, region->CopyObject(CopyWithoutAttributes));
    delete old;
    return 1;
}

void Hatch2dFeature::RemoveAllInnerRegions()
{
    for (int i = 0; i < GetInnerRegionCount(); ++i)
        delete InnerAt(i);
    // Emptying the list must follow the deletions, or the next call or the destructor would delete
    // the same regions again.
    m_innerRegions.RemoveAll();
}

int Hatch2dFeature::SetPoint(const gp_Pnt2d& point)
{
    // NaN and infinite coordinates are refused, and the earlier point stays.
    if (!std::isfinite(point.X()) || !std::isfinite(point.Y()))
        return 0;
    m_point = point;
    return 1;
}

int Hatch2dFeature::GetRegionDisplayMode() const
{
    // Without inner regions the outer value is the answer. With an outer value of 1 and inner
    // values of 1 and 0, the second inner region makes the result 2.
    const int display = m_outerRegion.IsDisplay();
    for (int i = 0; i < GetInnerRegionCount(); ++i) {
        if (InnerAt(i)->IsDisplay() != display)
            return 2;
    }
    return display;
}

int Hatch2dFeature::SetRegionDisplayMode(int display)
{
    m_outerRegion.SetDisplay(display);
    for (int i = 0; i < GetInnerRegionCount(); ++i)
        InnerAt(i)->SetDisplay(display);
    return 1;
}

template <class Get>
short Hatch2dFeature::CommonRegionNumber(Get get) const
{
    // Comparing with the outer region is enough, since numbers that all equal it also equal each
    // other. Outer 3 with inner 3 and 5 gives 0x7FFF; outer 3 with inner 3 and 3 gives 3.
    const short number = get(m_outerRegion);
    for (int i = 0; i < GetInnerRegionCount(); ++i) {
        if (get(*InnerAt(i)) != number)
            return kDifferentNumbers;
    }
    return number;
}

short Hatch2dFeature::GetRegionColorNo() const
{
    return CommonRegionNumber([](const Region2dFeature& r) { return r.GetColorNo(); });
}

short Hatch2dFeature::GetRegionLineTypeNo() const
{
    return CommonRegionNumber([](const Region2dFeature& r) { return r.GetLineTypeNo(); });
}

short Hatch2dFeature::GetRegionLineWidthNo() const
{
    return CommonRegionNumber([](const Region2dFeature& r) { return r.GetLineWidthNo(); });
}

// The outer region's setter decides; every region takes what it accepted.
int Hatch2dFeature::SetRegionColorNo(short colorNo)
{
    if (!m_outerRegion.SetColorNo(colorNo))
        return 0;
    for (int i = 0; i < GetInnerRegionCount(); ++i)
        InnerAt(i)->SetColorNo(colorNo);
    return 1;
}

int Hatch2dFeature::SetRegionLineTypeNo(short lineTypeNo)
{
    // A refusal returns before an inner region is touched, so a bad number cannot leave the
    // boundaries with mixed values.
    if (!m_outerRegion.SetLineTypeNo(lineTypeNo))
        return 0;
    for (int i = 0; i < GetInnerRegionCount(); ++i)
        InnerAt(i)->SetLineTypeNo(lineTypeNo);
    return 1;
}

int Hatch2dFeature::SetRegionLineWidthNo(short lineWidthNo)
{
    if (!m_outerRegion.SetLineWidthNo(lineWidthNo))
        return 0;
    for (int i = 0; i < GetInnerRegionCount(); ++i)
        InnerAt(i)->SetLineWidthNo(lineWidthNo);
    return 1;
}

int Hatch2dFeature::IsValidRegion() const
{
    // The check stops at the first region that fails; a hatch without holes depends on the outer
    // region alone.
    if (!m_outerRegion.IsValidConnection())
        return 0;
    for (int i = 0; i < GetInnerRegionCount(); ++i) {
        if (!InnerAt(i)->IsValidConnection())
            return 0;
    }
    return 1;
}
