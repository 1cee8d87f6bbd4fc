#pragma once

#include "Mfc.h"

// One attribute: an id (-1 for none), a name and a value.
class FeatureAttributeItem {
public:
    FeatureAttributeItem();
    // A null value gives an empty value.
    FeatureAttributeItem(const CString& name, const char* value, LONG id);
    FeatureAttributeItem(const FeatureAttributeItem& other);
    virtual ~FeatureAttributeItem();

    FeatureAttributeItem& operator=(const FeatureAttributeItem& other);
    // 1 when names and values are equal, letter case counting; the ids are not compared.
    int operator==(const FeatureAttributeItem& other) const;

    // int32 id, name, value.
    void Serialize(CArchive& ar, DWORD version);

    LONG m_id;
    CString m_name;
    CString m_value;
};
