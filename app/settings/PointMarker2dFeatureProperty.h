#pragma once

#include "ShapeFeaturePropertyBase.h"

/// The rows of a point marker (type 1): its position (9) and its marker setting (10), shown in
/// paper units while the paper is shown.
class PointMarker2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(PointMarker2dFeatureProperty)

public:
    enum : WORD {
        RowPoint = 9,
        RowSetting = 10,
    };

    PointMarker2dFeatureProperty() = default;
    PointMarker2dFeatureProperty(Draw2dDocument* document, long recordId);

    /// Row 10 has no value (0) when no drawing view is active.
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};
