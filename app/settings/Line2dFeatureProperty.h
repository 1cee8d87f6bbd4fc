#pragma once

#include "ShapeFeaturePropertyBase.h"

/// The rows of a line segment (type 2): its start (11) and end point (12).
class Line2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(Line2dFeatureProperty)

public:
    enum : WORD {
        RowStartPoint = 11,
        RowEndPoint = 12,
    };

    Line2dFeatureProperty() = default;
    Line2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    /// An end typed onto the other end is refused.
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};
