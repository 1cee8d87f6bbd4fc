// The record of a feature added to, changed in or deleted from a drawing.
#pragma once

#include "OperationInfoBase.h"

#include <Bnd_Box2d.hxx>

class Feature2dBase;

/// Keeps a full copy of the feature (attributes included) with its record id, the id of its
/// drawing and its box when recorded. An image copy owns its own image; an OLE object copy
/// shares the client item, which the history keeps alive while the record exists.
class FeatureOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(FeatureOperationInfo)
public:
    enum : int {
        KindAdded = 0,
        KindChanged = 1,
        KindDeleted = 2,
    };

    FeatureOperationInfo();
    ~FeatureOperationInfo() override;
    /// A deep copy through Copy.
    FeatureOperationInfo& operator=(const FeatureOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    // The fills: a copy of the feature (the added one, or the old one of a change or deletion),
    // its record id, and the drawing id and box given.
    void SetAddOperation(const Feature2dBase* feature, int drawingID, const Bnd_Box2d& box);
    void SetUpdateOperation(const Feature2dBase* feature, int drawingID, const Bnd_Box2d& box);
    void SetDeleteOperation(const Feature2dBase* feature, int drawingID, const Bnd_Box2d& box);

    /// Kind 0 deletes the feature again, kind 2 restores the stored copy under its record id;
    /// kind 1 exchanges the stored copy with the document's feature (deleted, then restored
    /// last in its drawing). 0 when the document refuses; the record then stays as it was.
    int Undo(Draw2dDocument* document) override;
    /// Kind 0 restores, kind 2 deletes, kind 1 exchanges as Undo does.
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;
    /// Releases the client item of an OLE object copy.
    void ClearOperation(OperationHistoryManager* history) override;

    int GetKind() const { return m_kind; }
    LONG GetRecordID() const { return m_recordID; }
    const Feature2dBase* GetFeature() const { return m_feature; }
    const Bnd_Box2d& GetBox() const { return m_box; }
    int GetDrawingID() const { return m_drawingID; }

protected:
    void SetOperation(int kind, const Feature2dBase* feature, int drawingID, const Bnd_Box2d& box);
    /// Replaces the stored copy by a copy of the feature (null for none).
    void StoreFeature(const Feature2dBase* feature);
    int Exchange(Draw2dDocument* document);

    int m_kind;
    LONG m_recordID;
    Feature2dBase* m_feature;
    Bnd_Box2d m_box;
    int m_drawingID;
};
