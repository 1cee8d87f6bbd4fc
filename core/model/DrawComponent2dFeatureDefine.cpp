/*
 * Holds a named definition as an ordered list of features it owns, plus an attribute template and
 * a prompt flag. Features enter through AddFeature, which refuses some types and stores a clone;
 * loading goes through it as well, so the same type rule holds there. Copying a definition clones
 * its members, so two definitions do not share them.
 */
#include "DrawComponent2dFeatureDefine.h"

#include "Feature2dBase.h"
#include "FeatureHelpers.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(DrawComponent2dFeatureDefine, CObject)

namespace {

// The first version whose definition record holds the template and the prompt flag.
constexpr DWORD kTemplateRecordVersion = 0x20000;
// An int32 type code and the seven fields of the common record: the shortest member record.
constexpr ULONGLONG kMinMemberRecordSize = 4 + 4 + 2 + 4 + 2 + 2 + 8 + 4;

} // namespace

DrawComponent2dFeatureDefine::DrawComponent2dFeatureDefine()
    : m_componentId(-1), m_attributePrompt(1)
{
}

// CObject cannot be copied, so the base is built afresh and Copy brings over the fields.
DrawComponent2dFeatureDefine::DrawComponent2dFeatureDefine(const DrawComponent2dFeatureDefine& other)
    : CObject(), m_componentId(-1), m_attributePrompt(1)
{
    Copy(&other);
}

DrawComponent2dFeatureDefine& DrawComponent2dFeatureDefine::operator=(const DrawComponent2dFeatureDefine& other)
{
    Copy(&other);
    return *this;
}

DrawComponent2dFeatureDefine::~DrawComponent2dFeatureDefine() = default;

int DrawComponent2dFeatureDefine::SetComponentName(const CString& name)
{
    if (name.IsEmpty() || name.GetLength() > MAX_COMPONENT_NAME_LENGTH)
        return 0;
    m_componentName = name;
    return 1;
}

// A bad index throws instead of giving null. The definition keeps ownership, so the pointer is
// good only until the members are deleted or replaced.
const Feature2dBase* DrawComponent2dFeatureDefine::GetFeature(long index) const
{
    if (index < 0 || index >= GetFeatureCount())
        AfxThrowInvalidArgException();
    return m_features[static_cast<size_t>(index)].get();
}

// The clone belongs to the caller; a bad index throws from GetFeature.
Feature2dBase* DrawComponent2dFeatureDefine::CopyFeature(long index) const
{
    return GetFeature(index)->CopyObject(Feature2dBase::CopyAllParts);
}

// Lists the refused types, so any other code counts as a member, including one added later.
int DrawComponent2dFeatureDefine::IsMemberType(int type)
{
    switch (type) {
    case FeatureTypeArrow:
    case FeatureTypeRegion:
    case FeatureTypeDrawGroup:
    case FeatureTypeImage:
    case FeatureTypeOleObject:
        return 0;
    default:
        return 1;
    }
}

long DrawComponent2dFeatureDefine::AddFeature(const Feature2dBase* feature)
{
    if (!feature || !IsMemberType(feature->GetFeatureType()))
        return -1;
    // The smart pointer frees the clone if a later step throws.
    std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyAllParts));
    // A member has no number or record id of its own in the definition, so both are set to -1
    // whatever the clone carries.
    copy->SetFeatureNo(-1);
    copy->SetRecordID(-1);
    m_features.push_back(std::move(copy));
    return GetFeatureCount() - 1;
}

void DrawComponent2dFeatureDefine::DeleteAllFeatures()
{
    m_features.clear();
}

// Each item is compared only with those after it, which covers every pair once. Compare is
// case-sensitive, so "A" and "a" may stand together. A template without items is valid.
int DrawComponent2dFeatureDefine::IsValidAttribute(const FeatureAttribute& attribute)
{
    const int count = attribute.GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        const FeatureAttributeItem* item = attribute.GetAttributeItem(i);
        if (item->m_name.IsEmpty() || item->m_id == -1)
            return 0;
        for (int j = i + 1; j < count; ++j) {
            const FeatureAttributeItem* other = attribute.GetAttributeItem(j);
            if (item->m_name.Compare(other->m_name) == 0 || item->m_id == other->m_id)
                return 0;
        }
    }
    return 1;
}

int DrawComponent2dFeatureDefine::SetAttribute(const FeatureAttribute& attribute)
{
    if (!IsValidAttribute(attribute))
        return 0;
    m_attribute = attribute;
    return 1;
}

void DrawComponent2dFeatureDefine::Copy(const DrawComponent2dFeatureDefine* source)
{
    if (!source || source == this)
        return;
    // The clones are built in a separate list first, so an exception while cloning leaves the old
    // members in place. After the swap that list holds the old members and frees them on return.
    std::vector<std::unique_ptr<Feature2dBase>> members;
    members.reserve(source->m_features.size());
    for (const auto& member : source->m_features)
        members.emplace_back(member->CopyObject(Feature2dBase::CopyAllParts));
    m_features.swap(members);
    m_componentId = source->m_componentId;
    m_componentName = source->m_componentName;
    m_attribute = source->m_attribute;
    m_attributePrompt = source->m_attributePrompt;
}

void DrawComponent2dFeatureDefine::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        ar << m_componentId << m_componentName << static_cast<int32_t>(GetFeatureCount());
        for (const auto& member : m_features) {
            // The type code goes ahead of the record because the reader needs it to accept or
            // refuse the member before reading further.
            ar << static_cast<int32_t>(member->GetFeatureType());
            member->Serialize(ar, version);
        }
        m_attribute.Serialize(ar, version);
        ar << m_attributePrompt;
        return;
    }
    int32_t id = 0;
    CString name;
    int32_t count = 0;
    ar >> id >> name >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Checks the count against the archive before any member is read. The shortest record is 30
    // bytes, so a count of 1000 asks for 30000; widening before the multiplication keeps a large
    // count from overflowing 32 bits.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * kMinMemberRecordSize);
    m_componentId = id;
    m_componentName = name;
    // Groups and the other refused kinds never stand in a definition: they are refused by
    // their code, before their records are read.
    for (int32_t i = 0; i < count; ++i) {
        // AddFeature stores its own clone, so the feature read here is freed at the end of each
        // pass. A null result makes AddFeature return -1 and ends the load with an exception.
        std::unique_ptr<Feature2dBase> member(
            ReadTakenFeatureRecord(ar, version, [](int type) { return IsMemberType(type) != 0; }));
        if (AddFeature(member.get()) < 0)
            AfxThrowArchiveException(CArchiveException::genericException);
    }
    m_attribute = FeatureAttribute();
    m_attributePrompt = 1;
    if (version >= kTemplateRecordVersion) {
        // Read into a local first, so a failure partway leaves the template empty and not half
        // filled.
        FeatureAttribute attribute;
        attribute.Serialize(ar, version);
        m_attribute = attribute;
        BYTE prompt = 1;
        ar >> prompt;
        // Any non-zero byte becomes 1.
        m_attributePrompt = prompt ? 1 : 0;
    }
}
