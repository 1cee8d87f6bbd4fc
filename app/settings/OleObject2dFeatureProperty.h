#pragma once

#include "ShapeFeaturePropertyBase.h"

/// The rows of an embedded object (type 90): placement point (79), width (80), height (81) and
/// the object setting (82), which is not converted to paper units.
class OleObject2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(OleObject2dFeatureProperty)

public:
    enum : WORD {
        RowPoint = 79,
        RowWidth = 80,
        RowHeight = 81,
        RowSetting = 82,
    };

    OleObject2dFeatureProperty() = default;
    OleObject2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};
