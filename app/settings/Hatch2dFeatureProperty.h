#pragma once

#include "ShapeFeaturePropertyBase.h"

/// The rows of a hatch (type 32): the pattern's placement point (46), scale (47) and angle (48),
/// which only a user-defined hatch has and takes, and the hatch setting (49), shown in paper
/// units while the paper is shown. Other hatches show scale 1 and angle 0.
class Hatch2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(Hatch2dFeatureProperty)

public:
    enum : WORD {
        RowPoint = 46,
        RowScale = 47,
        RowAngle = 48,
        RowSetting = 49,
    };

    Hatch2dFeatureProperty() = default;
    Hatch2dFeatureProperty(Draw2dDocument* document, long recordId);

    /// Row 49 has no value (0) when no drawing view is active.
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};
