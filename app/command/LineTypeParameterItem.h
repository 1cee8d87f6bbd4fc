#pragma once

#include "ParameterItemBase.h"

class LineTypeFeatureTable;

/// A line-type number of the document's line-type table. The table (not owned) and the picker mode
/// serve the property list's picker; numbers compare exactly.
class LineTypeParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(LineTypeParameterItem)

public:
    LineTypeParameterItem();
    LineTypeParameterItem(const LineTypeParameterItem& other);
    ~LineTypeParameterItem() override;

    /// Takes the number and the second number.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    int IsEqual(const ParameterItemBase* other) const override;

    /// 0 when empty, else 1 and the number.
    int GetLineTypeNo(short& lineTypeNo) const;
    /// Stores the number and fills the item; 1.
    int SetLineTypeNo(short lineTypeNo);
    /// A second number kept and copied with the line-type number.
    short GetSecondNo() const { return m_secondNo; }
    void SetSecondNo(short number) { m_secondNo = number; }

    const LineTypeFeatureTable* GetLineTypeTable() const { return m_table; }
    void SetLineTypeTable(const LineTypeFeatureTable* table) { m_table = table; }
    int GetPickerMode() const { return m_pickerMode; }
    void SetPickerMode(int mode) { m_pickerMode = mode; }

private:
    const LineTypeFeatureTable* m_table;
    short m_lineTypeNo;
    short m_secondNo;
    int m_pickerMode;
};
