// The record of a change of the document's drawings: a part drawing added or deleted, the
// settings of a drawing changed, or the display order changed.
#pragma once

#include "OperationInfoBase.h"

class DrawingFeatureBase;

/// Keeps what the change destroyed: the id of an added drawing, a settings-only snapshot of a
/// changed or deleted drawing (no features), a display position or a whole display order.
class DrawingOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(DrawingOperationInfo)
public:
    enum : int {
        KindAdded = 0,
        KindChanged = 1,
        KindDeleted = 2,
        KindDisplayIndex = 3,
        KindDisplayOrder = 4,
    };

    DrawingOperationInfo();
    ~DrawingOperationInfo() override;
    /// A deep copy through Copy.
    DrawingOperationInfo& operator=(const DrawingOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    /// A new drawing of the same type holding the drawing's settings without its features;
    /// the caller owns it. Null for null.
    static DrawingFeatureBase* CreateSnapshot(const DrawingFeatureBase* drawing);

    // The fills.
    void SetAddOperation(int drawingID);
    /// The drawing's id and a snapshot of its settings.
    void SetChangeOperation(const DrawingFeatureBase* drawing);
    /// The id, a snapshot of the deleted drawing's settings and its display position.
    void SetDeleteOperation(int drawingID, const DrawingFeatureBase* snapshot, int displayIndex);
    void SetDisplayIndexOperation(int drawingID, int displayIndex);
    void SetDisplayOrderOperation(const CDWordArray& order);

    /// Kind 0 deletes the drawing again, kind 2 restores it; kinds 1, 3 and 4 exchange the
    /// stored settings, position or order with the document's. 0 when the document refuses,
    /// with the record unchanged.
    int Undo(Draw2dDocument* document) override;
    /// Kind 0 restores the drawing, kind 2 deletes it; the others exchange as Undo does.
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;

    int GetKind() const { return m_kind; }
    int GetDrawingID() const { return m_drawingID; }
    const DrawingFeatureBase* GetDrawing() const { return m_drawing; }
    int GetDisplayIndex() const { return m_displayIndex; }
    const CDWordArray& GetOrder() const { return m_order; }

protected:
    void StoreSnapshot(DrawingFeatureBase* snapshot);
    int DeleteDrawing(Draw2dDocument* document);
    int RestoreDrawing(Draw2dDocument* document) const;
    int Exchange(Draw2dDocument* document);

    int m_kind;
    int m_drawingID;
    DrawingFeatureBase* m_drawing; // owned
    int m_displayIndex;
    CDWordArray m_order;
};
