#pragma once

#include "ParameterItemBase.h"

class LineWidthFeatureTable;

/// A line-width number of the document's line-width table with its width. The table (not
/// owned) and the picker mode serve the property list's picker.
class LineWidthParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(LineWidthParameterItem)

public:
    LineWidthParameterItem();
    LineWidthParameterItem(const LineWidthParameterItem& other);
    ~LineWidthParameterItem() override;

    /// Takes the number, the second number and the width.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    /// Compares the numbers; when this number is -1 (a width of its own) the other's width must
    /// also be a number, not NaN. The widths themselves are not compared.
    int IsEqual(const ParameterItemBase* other) const override;

    /// 0 when empty, else 1, the number and the width.
    int GetLineWidth(short& lineWidthNo, double& width) const;
    /// Stores both and fills the item; 1.
    int SetLineWidth(short lineWidthNo, double width);
    /// A second number kept and copied with the line-width number.
    short GetSecondNo() const { return m_secondNo; }
    void SetSecondNo(short number) { m_secondNo = number; }

    const LineWidthFeatureTable* GetLineWidthTable() const { return m_table; }
    void SetLineWidthTable(const LineWidthFeatureTable* table) { m_table = table; }
    int GetPickerMode() const { return m_pickerMode; }
    void SetPickerMode(int mode) { m_pickerMode = mode; }

private:
    const LineWidthFeatureTable* m_table;
    short m_lineWidthNo;
    short m_secondNo;
    double m_width;
    int m_pickerMode;
};
