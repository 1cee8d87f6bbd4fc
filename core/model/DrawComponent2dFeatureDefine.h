#pragma once

#include "FeatureAttribute.h"
#include "Mfc.h"

#include <memory>
#include <vector>

class Feature2dBase;

// A drawing component's definition: member features drawn around the origin, held as full
// copies, a name, an attribute template (one item per attribute with an id, a name and a
// default value) and the flag that asks for the values when the component is placed.
// Placed components among the members nest other definitions.
class DrawComponent2dFeatureDefine : public CObject {
    DECLARE_DYNAMIC(DrawComponent2dFeatureDefine)
public:
    enum : int {
        MAX_COMPONENT_NAME_LENGTH = 256
    }; // bytes

    DrawComponent2dFeatureDefine();
    DrawComponent2dFeatureDefine(const DrawComponent2dFeatureDefine& other);
    DrawComponent2dFeatureDefine& operator=(const DrawComponent2dFeatureDefine& other);
    ~DrawComponent2dFeatureDefine() override;

    long GetComponentId() const { return m_componentId; }
    void SetComponentId(long id) { m_componentId = static_cast<int32_t>(id); }
    const CString& GetComponentName() const { return m_componentName; }
    // 0, and no change, for an empty name or one longer than 256 bytes.
    int SetComponentName(const CString& name);

    int GetFeatureCount() const { return static_cast<int>(m_features.size()); }
    // An index outside the members raises CInvalidArgException.
    const Feature2dBase* GetFeature(long index) const;
    // A new full copy of the member, owned by the caller.
    Feature2dBase* CopyFeature(long index) const;
    // Appends a full copy with feature number and record id -1 and returns its index; -1 for
    // null or an arrow, region, group, image or OLE object.
    long AddFeature(const Feature2dBase* feature);
    void DeleteAllFeatures();
    static int IsMemberType(int type);

    const FeatureAttribute& GetAttribute() const { return m_attribute; }
    // 0, and no change, when an item has an empty name or the id -1, or two items share a name
    // (letter case counting) or an id; else copies the items and the last issued id.
    int SetAttribute(const FeatureAttribute& attribute);
    static int IsValidAttribute(const FeatureAttribute& attribute);
    int IsAttributePrompt() const { return m_attributePrompt; }
    void SetAttributePrompt(BOOL prompt) { m_attributePrompt = prompt ? 1 : 0; }

    // Members replaced by full copies of the source's; id, name, template and flag copied.
    void Copy(const DrawComponent2dFeatureDefine* source);

    // int32 id, name, int32 member count, each member's int32 type code and record; from
    // version 0x20000 the template and the prompt byte. Loading appends the members to those
    // held; an older record leaves an empty template and the flag 1. A member of a refused
    // type raises the archive exception.
    void Serialize(CArchive& ar, DWORD version);
    using CObject::Serialize;

private:
    // The table links the placed components among the members.
    friend class DrawComponent2dFeatureDefineTable;

    int32_t m_componentId;
    CString m_componentName;
    std::vector<std::unique_ptr<Feature2dBase>> m_features;
    FeatureAttribute m_attribute;
    BYTE m_attributePrompt;
};
