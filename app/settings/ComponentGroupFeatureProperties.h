// The property objects of drawing groups and placed drawing components.
#pragma once

#include "ShapeFeaturePropertyBase.h"

/// A drawing group (type 70): the shared rows and the number of its members (84), which is
/// never editable. Only the shared rows take edits.
class DrawGroup2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(DrawGroup2dFeatureProperty)

public:
    enum : WORD {
        RowFeatureCount = 84,
    };

    DrawGroup2dFeatureProperty() = default;
    DrawGroup2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};

/// A placed drawing component (type 71): the name of its definition (85, never editable), its
/// placement point (86), X and Y scale (87) and angle (88, stored as typed, without bringing
/// it into [0, 360)).
class DrawComponent2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(DrawComponent2dFeatureProperty)

public:
    enum : WORD {
        RowDefineName = 85,
        RowPoint = 86,
        RowScale = 87,
        RowAngle = 88,
    };

    DrawComponent2dFeatureProperty() = default;
    DrawComponent2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};
