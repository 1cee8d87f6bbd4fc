/*
 * Stores one attribute and moves it through an archive, where saving and loading must keep the
 * same field order because the archive carries no field tags.
 */
#include "FeatureAttributeItem.h"

FeatureAttributeItem::FeatureAttributeItem()
    : m_id(-1)
{
}

FeatureAttributeItem::FeatureAttributeItem(const CString& name, const char* value, LONG id)
    : m_id(id), m_name(name), m_value(value ? value : "")
{
}

FeatureAttributeItem::FeatureAttributeItem(const FeatureAttributeItem& other) = default;

FeatureAttributeItem::~FeatureAttributeItem() = default;

FeatureAttributeItem& FeatureAttributeItem::operator=(const FeatureAttributeItem& other)
{
    m_id = other.m_id;
    m_name = other.m_name;
    m_value = other.m_value;
    return *this;
}

int FeatureAttributeItem::operator==(const FeatureAttributeItem& other) const
{
    return (m_name.Compare(other.m_name) == 0 && m_value.Compare(other.m_value) == 0) ? 1 : 0;
}

void FeatureAttributeItem::Serialize(CArchive& ar, DWORD /*version*/)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_id) << m_name << m_value;
    } else {
        // Read as int32_t to match the stored width, then copied to the LONG. An archive that ends
        // early throws before m_id changes, though m_name may already be replaced.
        int32_t id = 0;
        ar >> id >> m_name >> m_value;
        m_id = id;
    }
}
