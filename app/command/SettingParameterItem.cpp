/*
 * Keeps a private copy of a feature setting inside a parameter item. After construction the held
 * pointer changes only in ReplaceSetting, which Clear, CopyFrom and SetSetting share, and the
 * destructor frees what is left. MergeValue instead alters the held copy in place. The image
 * variant adds one integer to what CopyFrom carries.
 */
#include "SettingParameterItem.h"

#include "FeatureSettingBase.h"

IMPLEMENT_DYNCREATE(SettingParameterItem, ParameterItemBase)
IMPLEMENT_DYNCREATE(ImageSettingParameterItem, SettingParameterItem)

SettingParameterItem::SettingParameterItem()
    : SettingParameterItem(ParameterItemTypeSetting)
{
}

SettingParameterItem::SettingParameterItem(int type)
    : ParameterItemBase(type), m_setting(nullptr), m_document(nullptr)
{
}

SettingParameterItem::SettingParameterItem(const SettingParameterItem& other)
    : SettingParameterItem()
{
    // The delegated constructor has already set the held pointer to null, so the delete inside
    // CopyFrom has no stray pointer to free.
    CopyFrom(&other);
}

SettingParameterItem::~SettingParameterItem()
{
    delete m_setting;
}

// Takes ownership of the argument. The old setting is freed first, so a caller must not pass the
// held pointer itself.
void SettingParameterItem::ReplaceSetting(FeatureSettingBase* setting)
{
    delete m_setting;
    m_setting = setting;
}

int SettingParameterItem::Clear()
{
    ReplaceSetting(nullptr);
    m_empty = 1;
    return 1;
}

int SettingParameterItem::Query1() const
{
    return 1;
}

void SettingParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const SettingParameterItem* source = CopySource<SettingParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    // The copy is finished before ReplaceSetting frees the held setting. The document below is
    // shared as a plain pointer.
    ReplaceSetting(source->m_setting != nullptr ? source->m_setting->CopyObject() : nullptr);
    m_document = source->m_document;
}

int SettingParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<SettingParameterItem>(other, [this](const SettingParameterItem& source) {
        // Two missing settings are equal; one missing setting differs from a present one.
        if (m_setting == nullptr || source.m_setting == nullptr)
            return m_setting == source.m_setting;
        return m_setting->IsEqual(source.m_setting) != 0;
    });
}

int SettingParameterItem::MergeValue(const ParameterItemBase* other)
{
    const SettingParameterItem* source = ValueSource<SettingParameterItem>(other);
    // The answer is 1 here too, so it does not tell the caller whether anything was merged.
    if (source == nullptr || IsEmpty() || source->IsEmpty())
        return 1;
    if (m_setting != nullptr && source->m_setting != nullptr && source != this)
        m_setting->SettingAndSetting(source->m_setting);
    return 1;
}

int SettingParameterItem::SetSetting(const FeatureSettingBase* setting)
{
    // Copy before freeing: the argument may be the held setting.
    FeatureSettingBase* copy = setting != nullptr ? setting->CopyObject() : nullptr;
    ReplaceSetting(copy);
    // The flag follows the copy and not the argument, so a filled item has a setting behind it.
    m_empty = copy != nullptr ? 0 : 1;
    return 1;
}

int SettingParameterItem::GetSetting(const FeatureSettingBase*& setting) const
{
    if (IsEmpty())
        return 0;
    // The pointer is lent: it is valid until the next SetSetting, Clear or CopyFrom, or the end of
    // the item. When the item is empty the argument stays untouched.
    setting = m_setting;
    return 1;
}

ImageSettingParameterItem::ImageSettingParameterItem()
    : SettingParameterItem(ParameterItemTypeImageSetting), m_dialogValue(0)
{
}

ImageSettingParameterItem::ImageSettingParameterItem(const ImageSettingParameterItem& other)
    : ImageSettingParameterItem()
{
    CopyFrom(&other);
}

ImageSettingParameterItem::~ImageSettingParameterItem() = default;

int ImageSettingParameterItem::Query2() const
{
    return 1;
}

void ImageSettingParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const ImageSettingParameterItem* source = CopySource<ImageSettingParameterItem>(other);
    // Leaving before the base copy keeps an unsuitable source from changing just part of the item.
    if (source == nullptr)
        return;
    SettingParameterItem::CopyFrom(source);
    m_dialogValue = source->m_dialogValue;
}
