#pragma once

#include "ShapeFeaturePropertyBase.h"

/// The rows of an infinite line (type 11) and a ray (type 12): the point it passes through or
/// starts at (28) and its unit direction (29), shown as a point.
class InfiniteLine2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(InfiniteLine2dFeatureProperty)

public:
    enum : WORD {
        RowPoint = 28,
        RowDirection = 29,
    };

    InfiniteLine2dFeatureProperty() = default;
    InfiniteLine2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    /// A typed direction is normalised; one of no length is refused.
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};
