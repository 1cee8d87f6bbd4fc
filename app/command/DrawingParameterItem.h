#pragma once

#include "ParameterItemBase.h"

class Draw2dDocument;
class DrawingFeatureBase;

/// A drawing (the paper or a part drawing) of a document, with the second value that the
/// drawing picker gives. Neither the document nor the drawing is owned.
class DrawingParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(DrawingParameterItem)

public:
    DrawingParameterItem();
    DrawingParameterItem(const DrawingParameterItem& other);
    ~DrawingParameterItem() override;

    /// Takes the drawing and its value; a filled item without a drawing empties this one.
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    /// Same drawing and same value.
    int IsEqual(const ParameterItemBase* other) const override;

    /// A null drawing empties the item (what was stored stays); else both are stored and the
    /// item is filled. 1.
    int SetDrawing(const DrawingFeatureBase* drawing, int value);
    /// 0 when empty, else 1, the drawing and its value.
    int GetDrawing(const DrawingFeatureBase*& drawing, int& value) const;

    Draw2dDocument* GetDocument() const { return m_document; }
    void SetDocument(Draw2dDocument* document) { m_document = document; }
    WORD GetListMode() const { return m_listMode; }
    void SetListMode(WORD mode) { m_listMode = mode; }

private:
    Draw2dDocument* m_document;
    const DrawingFeatureBase* m_drawing;
    int m_drawingValue;
    WORD m_listMode;
};
