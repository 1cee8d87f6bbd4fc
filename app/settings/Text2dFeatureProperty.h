// The property object of a text.
#pragma once

#include "ShapeFeaturePropertyBase.h"

/// The rows of a text (type 10): its string (30, edited as several lines, never empty), its
/// position (31), its angle (32, stored in [0, 360)) and its text setting in paper units (33).
class Text2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(Text2dFeatureProperty)

public:
    enum : WORD {
        RowText = 30,
        RowPoint = 31,
        RowAngle = 32,
        RowSetting = 33,
    };

    Text2dFeatureProperty() = default;
    Text2dFeatureProperty(Draw2dDocument* document, long recordId);

    /// The setting row has no value without an active view.
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    /// An empty string is refused; a new string lays the text's frame out again.
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};
