// The property object of a drawing: the paper or a part drawing.
#pragma once

#include "FeaturePropertyBase.h"

class DrawingFeatureBase;

/// The rows of one drawing (kind 3): name, state and print flag, and the paper's size type,
/// orientation and size or the part drawing's origin, angle and scales. The drawing is kept by
/// id and looked up on every call, so that one deleted by an edit, an undo or a redo leaves
/// no rows, no values and refuses every edit. Every edit goes through the document's setter
/// of the drawing's name, read afresh.
class DrawingFeatureProperty : public FeaturePropertyBase {
    DECLARE_DYNCREATE(DrawingFeatureProperty)

public:
    enum : WORD {
        RowName = 98,
        RowState = 100,
        RowOrigin = 101,
        RowAngle = 102,
        RowScaleNumeratorX = 103,
        RowScaleDenominatorX = 104,
        RowScaleMode = 105,
        RowScaleNumeratorY = 106,
        RowScaleDenominatorY = 107,
        RowPrint = 108,
        RowPaperSizeType = 111,
        RowPaperOrient = 112,
        RowPaperWidth = 113,
        RowPaperHeight = 114,
    };

    /// Unbound: no document, no drawing.
    DrawingFeatureProperty();
    DrawingFeatureProperty(Draw2dDocument* document, const DrawingFeatureBase* drawing);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    int IsShapeProperty() const override { return 0; }
    /// Another drawing object of the same document and drawing id.
    int IsSameTarget(const FeaturePropertyBase* other) const override;
    void CopyFrom(const FeaturePropertyBase* other) override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;
    /// 3 when the drawing is deleted (or gone), 2 when it changed, else 0.
    int CheckNotify(const NotifyInfoBase* notice) override;

    Draw2dDocument* GetDocument() const { return m_document; }
    int GetDrawingID() const { return m_drawingID; }
    /// The bound drawing, or null when it is gone.
    const DrawingFeatureBase* GetDrawing() const;

private:
    int SetScaleValue(WORD rowId, const DrawingFeatureBase& drawing, const ParameterItemBase* item);

    Draw2dDocument* m_document;
    int m_drawingID;
};
