// The property objects of leads and balloons: their text, the points of their leader with a
// chosen point number, and their own setting.
#pragma once

#include "ShapeFeaturePropertyBase.h"

/// The rows of a lead (type 30): its text (34, several lines, may be empty), its point count
/// (35), the chosen point number (36) and that point (37), whether the text follows the lead
/// setting or is placed freely (38), the free text position (39, editable only while free) and
/// the lead setting in paper units (40). Every change places the lead's text again.
class Lead2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(Lead2dFeatureProperty)

public:
    enum : WORD {
        RowText = 34,
        RowPointCount = 35,
        RowPointNumber = 36,
        RowPoint = 37,
        RowTextPlacement = 38,
        RowTextPoint = 39,
        RowSetting = 40,
    };

    Lead2dFeatureProperty() = default;
    Lead2dFeatureProperty(Draw2dDocument* document, long recordId);

    /// A chosen point past the lead's last point (after an edit removed points) shows no
    /// number and no coordinates.
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    /// The shape fields and the chosen point.
    void CopyFrom(const FeaturePropertyBase* other) override;
    void RegisterRows() override;
    /// A point onto a neighbouring point, a chosen point past the end and a text position
    /// while the text follows the setting are refused.
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

    /// The chosen point, 0-based.
    int GetSelectedPointIndex() const { return m_selectedIndex; }
    void SetSelectedPointIndex(int index) { m_selectedIndex = index; }

protected:
    CString GetKindText(FeatureType type) const override;

private:
    int m_selectedIndex = 0;
};

/// The rows of a balloon (type 31): its text (41, several lines), its leader point count (42),
/// the chosen point number (43) and that point (44), and the balloon setting in paper units
/// (45).
class Balloon2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(Balloon2dFeatureProperty)

public:
    enum : WORD {
        RowText = 41,
        RowPointCount = 42,
        RowPointNumber = 43,
        RowPoint = 44,
        RowSetting = 45,
    };

    Balloon2dFeatureProperty() = default;
    Balloon2dFeatureProperty(Draw2dDocument* document, long recordId);

    /// A chosen point past the last leader point shows no number and no coordinates.
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void CopyFrom(const FeaturePropertyBase* other) override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

    int GetSelectedPointIndex() const { return m_selectedIndex; }
    void SetSelectedPointIndex(int index) { m_selectedIndex = index; }

protected:
    CString GetKindText(FeatureType type) const override;

private:
    int m_selectedIndex = 0;
};
