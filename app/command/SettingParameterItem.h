#pragma once

#include "ParameterItemBase.h"

class Draw2dDocument;
class FeatureSettingBase;

/// A feature setting: the item owns one copy while it is filled and none while it is empty.
/// The document (not owned) serves the setting dialog. Values are not taken from other items
/// (SetValueFrom answers 0); a row for several features merges their settings field by field.
class SettingParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(SettingParameterItem)

public:
    SettingParameterItem();
    SettingParameterItem(const SettingParameterItem& other);
    ~SettingParameterItem() override;

    /// Frees the setting and empties the item, clearable or not; 1.
    int Clear() override;
    /// Yes: the item holds a feature setting.
    int Query1() const override;
    void CopyFrom(const ParameterItemBase* other) override;
    /// FeatureSettingBase::IsEqual of the two settings.
    int IsEqual(const ParameterItemBase* other) const override;
    /// Leaves undefined the fields in which the two settings differ; nothing when either item
    /// is empty. 1.
    int MergeValue(const ParameterItemBase* other) override;

    /// Holds a copy of the setting and fills the item; null frees the held one and empties the
    /// item. The setting may be the one held. 1.
    int SetSetting(const FeatureSettingBase* setting);
    /// 0 when empty, else 1 and the held setting, which stays the item's.
    int GetSetting(const FeatureSettingBase*& setting) const;

    Draw2dDocument* GetDocument() const { return m_document; }
    void SetDocument(Draw2dDocument* document) { m_document = document; }

protected:
    explicit SettingParameterItem(int type);

private:
    void ReplaceSetting(FeatureSettingBase* setting);

    FeatureSettingBase* m_setting;
    Draw2dDocument* m_document;
};

/// An image setting, with a value handed to the image setting dialog.
class ImageSettingParameterItem : public SettingParameterItem {
    DECLARE_DYNCREATE(ImageSettingParameterItem)

public:
    ImageSettingParameterItem();
    ImageSettingParameterItem(const ImageSettingParameterItem& other);
    ~ImageSettingParameterItem() override;

    /// Yes: the item holds an image setting.
    int Query2() const override;
    void CopyFrom(const ParameterItemBase* other) override;

    int GetDialogValue() const { return m_dialogValue; }
    void SetDialogValue(int value) { m_dialogValue = value; }

private:
    int m_dialogValue;
};
