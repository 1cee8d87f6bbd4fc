#pragma once

#include "Feature2dBase.h"
#include "Feature2dList.h"

// A named group (type 70) of member features that it owns as copies. Members carry no user
// attributes; a placed component among them keeps its attribute values. A member added
// through the group's own operations gets the record id -1. Groups may hold groups.
class DrawGroup2dFeature : public Feature2dBase {
public:
    enum : int {
        MAX_GROUP_NAME_LENGTH = 256
    }; // bytes

    DrawGroup2dFeature();
    DrawGroup2dFeature(const DrawGroup2dFeature& other);
    DrawGroup2dFeature& operator=(const DrawGroup2dFeature& other);
    ~DrawGroup2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    // With the shape bit: the name and copies of the source's members, record ids kept.
    void Copy(const Feature2dBase* source, WORD flags) override;
    // Name, int32 member count, then each member's int32 type code and record. Groups nested
    // deeper than MAX_FEATURE_NESTING_DEPTH raise the archive exception.
    void Serialize(CArchive& ar, DWORD version) override;

    const CString& GetGroupName() const { return m_groupName; }
    // 0, and no change, for an empty name or one longer than 256 bytes.
    int SetGroupName(const CString& name);

    int GetFeatureCount() const { return m_features.GetFeatureSize(); }
    // An index outside the members raises CInvalidArgException.
    const Feature2dBase* GetFeature(int index) const { return m_features.GetFeature(index); }
    // 0 for null; -1, nothing added and the feature still the caller's, for an arrow, region,
    // image or OLE object, or for a group that would nest too deep. Otherwise appends a copy
    // (copy non-zero) or takes the feature over (copy 0), sets its record id to -1 and
    // returns 1.
    int AddFeature(const Feature2dBase* feature, int copy);
    // Replaces the member by a copy with record id -1; 0 for a bad index, null, or a group that
    // would nest too deep.
    int SetFeature(int index, const Feature2dBase* feature);
    // 0 for a bad index.
    int RemoveFeature(int index);
    void DeleteAllFeatures() { m_features.RemoveAllFeatures(); }

    // 1 for a group of no groups, else 1 more than its deepest member group.
    int GetNestingDepth() const;

    // The copy a group keeps of a member, or hands out for one: without user attributes, but a
    // placed component keeps its attribute values. Owned by the caller.
    static Feature2dBase* CopyMember(const Feature2dBase* feature);

private:
    // The document's group walks link and remove members in place.
    friend class DrawGroupTool;
    Feature2dBase* GetMemberFeature(int index) { return m_features.GetFeature(index); }

    // The depth a group would have holding the feature (a group's depth plus one, else 1).
    static int DepthWithMember(const Feature2dBase* feature);

    CString m_groupName;
    Feature2dList m_features;
};
