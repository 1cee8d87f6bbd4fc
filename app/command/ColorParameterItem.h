#pragma once

#include "ParameterItemBase.h"

class ColorFeatureTable;

/// A colour number of the document's colour table. The table (not owned) and the picker mode
/// serve the property list's picker; numbers compare exactly.
class ColorParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(ColorParameterItem)

public:
    ColorParameterItem();
    ColorParameterItem(const ColorParameterItem& other);
    ~ColorParameterItem() override;

    /// Takes the number and the second number.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    int IsEqual(const ParameterItemBase* other) const override;

    /// 0 when empty, else 1 and the number.
    int GetColorNo(short& colorNo) const;
    /// Stores the number and fills the item; 1.
    int SetColorNo(short colorNo);
    /// A second number kept and copied with the colour number.
    short GetSecondNo() const { return m_secondNo; }
    void SetSecondNo(short number) { m_secondNo = number; }

    const ColorFeatureTable* GetColorTable() const { return m_table; }
    void SetColorTable(const ColorFeatureTable* table) { m_table = table; }
    int GetPickerMode() const { return m_pickerMode; }
    void SetPickerMode(int mode) { m_pickerMode = mode; }

private:
    const ColorFeatureTable* m_table;
    short m_colorNo;
    short m_secondNo;
    int m_pickerMode;
};
