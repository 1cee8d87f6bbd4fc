#pragma once

#include "FeatureAttributeItem.h"

#include <memory>
#include <vector>

// An ordered list of attribute items with the last id it issued. Names are compared without
// regard to letter case, values with regard to it. No operation refuses a duplicate name or
// id: callers check with IsNameDuplicate and IsIdDuplicate.
class FeatureAttribute {
public:
    FeatureAttribute();
    FeatureAttribute(const FeatureAttribute& other);
    virtual ~FeatureAttribute();
    FeatureAttribute& operator=(const FeatureAttribute& other);

    int GetAttributeCount() const;

    // By index from 0; an index outside the list raises CInvalidArgException.
    FeatureAttributeItem* GetAttributeItem(int index);
    const FeatureAttributeItem* GetAttributeItem(int index) const;
    CString GetAttributeName(int index) const;
    CString GetAttributeValue(int index) const;
    LONG GetAttributeId(int index) const;
    int RemoveAttribute(int index);

    // By name: the first item with that name.
    int HasAttribute(const CString& name) const;
    LONG AttributeNameToId(const CString& name) const;
    FeatureAttributeItem* GetAttributeItem(const CString& name);
    const FeatureAttributeItem* GetAttributeItem(const CString& name) const;
    int GetAttributeValue(const CString& name, CString& value) const;
    int SetAttributeValue(const CString& name, const char* value);
    int SetAttributeName(const CString& oldName, const CString& newName);
    int RemoveAttribute(const CString& name);

    // By id: the first item with that id.
    int HasAttribute(LONG id) const;
    FeatureAttributeItem* GetAttributeItemById(LONG id);
    const FeatureAttributeItem* GetAttributeItemById(LONG id) const;
    int GetAttributeValueById(LONG id, CString& value) const;
    int SetAttributeName(LONG id, const CString& newName);
    int RemoveAttributeById(LONG id);

    // Appends an item. With issueId the item gets a new id, which is returned (-1 and nothing
    // added when no id is left); without it the item's id is -1 and the result is 1.
    LONG AddAttribute(const CString& name, const char* value, BOOL issueId);
    // Appends an item with the id, an empty name and the value; the last issued id stays.
    int AddAttribute(LONG id, const char* value);
    // Appends a copy; the last issued id rises to the item's id when that is greater.
    int AddAttribute(const FeatureAttributeItem& item);
    // Removes every item; the last issued id is kept.
    void RemoveAll();

    int IsIdDuplicate() const;
    int IsNameDuplicate() const;

    // Same number of items, and each name of this list has the same value in the other.
    int operator==(const FeatureAttribute& other) const;

    // int32 count, then the items. Loading replaces the items and takes the greatest id read
    // as the last issued id.
    void Serialize(CArchive& ar, DWORD version);

protected:
    LONG GetNewDefineId();

private:
    int FindName(const CString& name) const;
    int FindId(LONG id) const;
    void CheckIndex(int index) const;

    std::vector<std::unique_ptr<FeatureAttributeItem>> m_items;
    LONG m_lastId;
};
