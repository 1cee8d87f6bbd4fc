// The record of a change of the document's drawing data: the active drawing, the current
// colour, line type, line width or layer.
#pragma once

#include "OperationInfoBase.h"

/// Holds the value before the change; undo and redo exchange it with the document's current
/// one through the document's setters.
class DrawDataOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(DrawDataOperationInfo)
public:
    enum : int {
        KindActiveDrawing = 0,
        KindCurrentColor = 1,
        KindCurrentLineType = 2,
        KindCurrentLineWidth = 3,
        KindCurrentLayer = 4,
    };

    DrawDataOperationInfo();
    ~DrawDataOperationInfo() override;
    /// A deep copy through Copy.
    DrawDataOperationInfo& operator=(const DrawDataOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    /// Kind 0: the id of the drawing that was active.
    void SetActiveDrawingOperation(int drawingID);
    // Kinds 1 to 3: the current number before the change and the current general style's
    // name, which the change ended.
    void SetCurrentColorOperation(short colorNo, const CString& styleName);
    void SetCurrentLineTypeOperation(short lineTypeNo, const CString& styleName);
    void SetCurrentLineWidthOperation(short lineWidthNo, const CString& styleName);
    /// Kind 4: the id of the layer that was current.
    void SetCurrentLayerOperation(int layerID);

    // Undo and redo are one exchange; a kind without an exchange returns 0.
    int Undo(Draw2dDocument* document) override;
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;

    int GetKind() const { return m_kind; }
    int GetDrawingID() const { return m_drawingID; }
    short GetColorNo() const { return static_cast<short>(m_colorNo); }
    short GetLineTypeNo() const { return static_cast<short>(m_lineTypeNo); }
    short GetLineWidthNo() const { return static_cast<short>(m_lineWidthNo); }
    const CString& GetStyleName() const { return m_styleName; }
    int GetLayerID() const { return m_layerID; }

protected:
    int Exchange(Draw2dDocument* document);
    int ExchangeActiveDrawing(Draw2dDocument* document);
    int ExchangeCurrentNumber(Draw2dDocument* document);
    int ExchangeCurrentLayer(Draw2dDocument* document);

    int m_kind;
    int m_drawingID;
    WORD m_colorNo;
    WORD m_lineTypeNo;
    WORD m_lineWidthNo;
    int m_layerID;
    CString m_styleName; // the current general setting style when recorded (kinds 1 to 3)
};
