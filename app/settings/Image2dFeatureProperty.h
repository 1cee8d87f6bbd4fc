#pragma once

#include "ShapeFeaturePropertyBase.h"

/// The rows of an image (type 80): placement point (73), alignment (74, nine choices), width
/// (75), height (76), angle (77) and the image setting (78), which is not converted to paper
/// units. Row 78's item carries the image's record id as its dialog value, so that the setting
/// dialog can show the feature's own picture.
class Image2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(Image2dFeatureProperty)

public:
    enum : WORD {
        RowPoint = 73,
        RowAlignment = 74,
        RowWidth = 75,
        RowHeight = 76,
        RowAngle = 77,
        RowSetting = 78,
    };

    Image2dFeatureProperty() = default;
    Image2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};
