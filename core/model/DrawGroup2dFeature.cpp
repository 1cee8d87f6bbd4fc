/*
 * Implements a group that owns its member features and may contain other groups. Members enter as
 * copies made by CopyMember, or by handover through AddFeature, and are then held by m_features.
 * Depth is not stored: GetNestingDepth and DepthWithMember call each other down the tree, and
 * AddFeature and SetFeature test the result before changing the list. Loading takes another route,
 * filtering type codes as records are read and using a nesting guard.
 */
#include "DrawGroup2dFeature.h"

#include "FeatureHelpers.h"
#include "FeatureNesting.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// An int32 type code and the seven fields of the common record: the shortest member record.
constexpr ULONGLONG kMinMemberRecordSize = 4 + 4 + 2 + 4 + 2 + 2 + 8 + 4;

bool IsRefusedMemberType(FeatureType type)
{
    return type == FeatureTypeArrow || type == FeatureTypeRegion || type == FeatureTypeImage ||
        type == FeatureTypeOleObject;
}

// Takes the raw code from a record, in the form ReadTakenFeatureRecord needs for its filter. Codes
// other than the four refused kinds pass this test.
bool IsMemberTypeCode(int code)
{
    return !IsRefusedMemberType(static_cast<FeatureType>(code));
}

} // namespace

DrawGroup2dFeature::DrawGroup2dFeature()
    : Feature2dBase(FeatureTypeDrawGroup)
{
}

DrawGroup2dFeature::DrawGroup2dFeature(const DrawGroup2dFeature& other)
    : Feature2dBase(FeatureTypeDrawGroup)
{
    Copy(&other, CopyAllParts);
}

DrawGroup2dFeature& DrawGroup2dFeature::operator=(const DrawGroup2dFeature& other)
{
    Copy(&other, CopyAllParts);
    return *this;
}

DrawGroup2dFeature::~DrawGroup2dFeature() = default;

Feature2dBase* DrawGroup2dFeature::CopyObject(WORD flags) const
{
    auto* copy = new DrawGroup2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void DrawGroup2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* group = dynamic_cast<const DrawGroup2dFeature*>(source);
    // The common part has been copied by now; a source that is not a group, or flags without the
    // shape bit, leave the name and members alone.
    if (!group || group == this || !(flags & CopyShape))
        return;
    // Copied before the members go: the source may lie inside this group.
    std::vector<std::unique_ptr<Feature2dBase>> members;
    for (int i = 0; i < group->GetFeatureCount(); ++i)
        members.emplace_back(CopyMember(group->GetFeature(i)));
    m_groupName = group->m_groupName;
    m_features.RemoveAllFeatures();
    // Goes straight to the list rather than through the group's AddFeature, which would reset the
    // record ids to -1. The release hands ownership to the list.
    for (auto& member : members)
        m_features.AddFeature(member.release(), 0);
}

Feature2dBase* DrawGroup2dFeature::CopyMember(const Feature2dBase* feature)
{
    if (!feature)
        return nullptr;
    // A component has no user attributes: the attribute bit copies its attribute values only.
    const WORD flags = feature->GetFeatureType() == FeatureTypeDrawComponent ? CopyAllParts : CopyWithoutAttributes;
    return feature->CopyObject(flags);
}

void DrawGroup2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_groupName;
        ar << static_cast<int32_t>(GetFeatureCount());
        for (int i = 0; i < GetFeatureCount(); ++i) {
            Feature2dBase* member = GetMemberFeature(i);
            ar << static_cast<int32_t>(member->GetFeatureType());
            member->Serialize(ar, version);
        }
        return;
    }
    // Lives until the function returns, so groups read as members below are loaded while this
    // guard is still held.
    FeatureNestingReadGuard guard;
    CString name;
    ar >> name;
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The shortest member record is 30 bytes, so a count of 10 asks for 300. This and the sign
    // test come before the name and members are replaced.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * kMinMemberRecordSize);
    m_groupName = name;
    m_features.RemoveAllFeatures();
    // A group never holds the kinds that AddFeature refuses: such a member is a damaged file.
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<Feature2dBase> member(ReadTakenFeatureRecord(ar, version, IsMemberTypeCode));
        m_features.AddFeature(CopyMember(member.get()), 0);
    }
}

int DrawGroup2dFeature::SetGroupName(const CString& name)
{
    if (name.IsEmpty() || name.GetLength() > MAX_GROUP_NAME_LENGTH)
        return 0;
    m_groupName = name;
    return 1;
}

// A line gives 1; a group holding only lines has depth 1 and gives 2, the depth of a group around
// it.
int DrawGroup2dFeature::DepthWithMember(const Feature2dBase* feature)
{
    if (feature->GetFeatureType() != FeatureTypeDrawGroup)
        return 1;
    const auto* group = dynamic_cast<const DrawGroup2dFeature*>(feature);
    return group ? group->GetNestingDepth() + 1 : 1;
}

int DrawGroup2dFeature::GetNestingDepth() const
{
    int depth = 1;
    for (int i = 0; i < GetFeatureCount(); ++i) {
        const Feature2dBase* member = GetFeature(i);
        if (member && member->GetFeatureType() == FeatureTypeDrawGroup)
            depth = std::max(depth, DepthWithMember(member));
    }
    return depth;
}

int DrawGroup2dFeature::AddFeature(const Feature2dBase* feature, int copy)
{
    if (!feature)
        return 0;
    if (IsRefusedMemberType(feature->GetFeatureType()) || DepthWithMember(feature) > MAX_FEATURE_NESTING_DEPTH)
        return -1;
    // With copy 0 the caller's own object becomes the member, so the caller must not delete it
    // after a result of 1.
    Feature2dBase* member = copy ? CopyMember(feature) : const_cast<Feature2dBase*>(feature);
    member->SetRecordID(-1);
    m_features.AddFeature(member, 0);
    return 1;
}

int DrawGroup2dFeature::SetFeature(int index, const Feature2dBase* feature)
{
    if (index < 0 || index >= GetFeatureCount() || !feature)
        return 0;
    if (DepthWithMember(feature) > MAX_FEATURE_NESTING_DEPTH)
        return 0;
    // Copied first: the feature may be the member it replaces.
    std::unique_ptr<Feature2dBase> copy(CopyMember(feature));
    m_features.SetFeature(index, copy.get());
    Feature2dBase* member = m_features.GetFeature(index);
    // The list copies without attributes; a component keeps its attribute values.
    if (member->GetFeatureType() == FeatureTypeDrawComponent)
        member->Copy(copy.get(), CopyAttributes);
    member->SetRecordID(-1);
    return 1;
}

int DrawGroup2dFeature::RemoveFeature(int index)
{
    if (index < 0 || index >= GetFeatureCount())
        return 0;
    m_features.RemoveFeature(index);
    return 1;
}
