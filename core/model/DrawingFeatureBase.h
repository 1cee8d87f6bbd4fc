// The common base of the paper and the part drawings that hold a document's features.
#pragma once

#include "FeatureEnumerateProc.h"
#include "Mfc.h"

#include <Bnd_Box2d.hxx>
#include <gp_Pnt2d.hxx>

#include <cstdint>
#include <vector>

class Feature2dBase;
class GridSetting;

// The kind of a drawing; a base object has type 0.
enum DrawingType : int32_t {
    DrawingTypeBase = 0,
    DrawingTypePaper = 1,
    DrawingTypePart = 2,
};

// What GetDrawingState reports of the state bits.
enum DrawingFeatureState : int32_t {
    DrawingStateEditable = 0, // editable and displayed
    DrawingStateDisplayOnly = 1,
    DrawingStateHidden = 2,
    DrawingStateUnknown = 3, // none of the display, editable and initial bits
};

/// A drawing: id, type, name, state bits, grid setting, print range and its features in
/// display order, and the conversions between its local coordinates and the world (paper)
/// coordinates, which are the identity here and in the paper.
///
/// A position names a node of the feature list: the 1-based index of the node. Deleting a
/// feature empties its node and keeps it, so every other position stays valid; walks skip
/// empty nodes. A position of 0, or one never issued, raises CInvalidArgException. The
/// drawing owns its features.
class DrawingFeatureBase : public CObject {
    DECLARE_DYNCREATE(DrawingFeatureBase)
public:
    // State bits: 1 is set on construction and only read by GetDrawingState.
    enum : int {
        StateInitial = 1,
        StateDisplay = 2,
        StateEditable = 4,
        StatePrintable = 8,
    };

    DrawingFeatureBase();
    ~DrawingFeatureBase() override;
    DrawingFeatureBase(const DrawingFeatureBase&) = delete;
    DrawingFeatureBase& operator=(const DrawingFeatureBase&) = delete;

    /// Not used: drawings are stored with SerializeDrawingFeature.
    void Serialize(CArchive& ar) override;

    virtual gp_Pnt2d GetOrigin() const;
    virtual void GetScale(double& x, double& y) const;
    virtual double GetScaleX() const;
    virtual double GetScaleY() const;
    virtual double GetScaleDenominatorX() const;
    virtual double GetScaleNumeratorX() const;
    virtual double GetScaleDenominatorY() const;
    virtual double GetScaleNumeratorY() const;
    virtual int IsScaleYEnabled() const;
    virtual double GetAngle() const;
    virtual void ConvertPointWorldToLocal(gp_Pnt2d& point) const;
    virtual void ConvertPointWorldToLocal(const gp_Pnt2d& in, gp_Pnt2d& out) const;
    virtual void ConvertPointLocalToWorld(gp_Pnt2d& point) const;
    virtual void ConvertPointLocalToWorld(const gp_Pnt2d& in, gp_Pnt2d& out) const;
    virtual double ConvertLengthWorldToLocal(double length) const;
    virtual double ConvertLengthLocalToWorld(double length) const;
    /// Sizes (text heights, arrow sizes) are paper sizes in every drawing: unchanged.
    virtual double ConvertSizeWorldToLocal(double size) const;
    virtual double ConvertSizeLocalToWorld(double size) const;
    virtual double ConvertAngleWorldToLocal(double angle) const;
    virtual double ConvertAngleLocalToWorld(double angle) const;
    virtual void ConvertBoxWorldToLocal(Bnd_Box2d& box) const;
    virtual void ConvertBoxWorldToLocal(const Bnd_Box2d& in, Bnd_Box2d& out) const;
    virtual void ConvertBoxLocalToWorld(Bnd_Box2d& box) const;
    virtual void ConvertBoxLocalToWorld(const Bnd_Box2d& in, Bnd_Box2d& out) const;
    /// New copies without attributes that the caller owns (null when no copy can be made).
    virtual Feature2dBase* ConvertFeatureLocalToWorld(const Feature2dBase* feature) const;
    virtual Feature2dBase* ConvertFeatureWorldToLocal(const Feature2dBase* feature) const;
    /// Copies everything but the type and the features from another drawing.
    virtual void CopyDrawingFeatureSetting(const DrawingFeatureBase* source);
    /// Stores or loads the drawing record of the given file version.
    virtual void SerializeDrawingFeature(CArchive& ar, DWORD version);

    /// A new paper for type 1, a new part drawing for type 2, else null.
    static DrawingFeatureBase* CreateObject(DrawingType type);

    int GetDrawingID() const { return m_drawingID; }
    void SetDrawingID(int drawingID) { m_drawingID = drawingID; }
    DrawingType GetDrawingType() const { return m_drawingType; }
    int IsPaperFeature() const { return m_drawingType == DrawingTypePaper ? 1 : 0; }
    int IsPartFeature() const { return m_drawingType == DrawingTypePart ? 1 : 0; }

    CString GetDrawingName() const { return m_name; }
    /// 1 to 256 bytes.
    int SetDrawingName(const CString& name);

    int GetStateBits() const { return m_state; }
    DrawingFeatureState GetDrawingState() const;
    /// 0 displayed and editable, 1 displayed only, 2 neither; other values return 0.
    int SetDrawingState(DrawingFeatureState state);
    int IsDisplayDrawing() const { return (m_state & StateDisplay) ? 1 : 0; }
    int IsEditableDrawing() const { return (m_state & StateEditable) ? 1 : 0; }
    int IsPrintable() const { return (m_state & StatePrintable) ? 1 : 0; }
    int SetPrintable(int printable);

    const GridSetting* GetGridSetting() const { return m_gridSetting; }
    int SetGridSetting(const GridSetting& setting);

    /// Void when there is no print range.
    const Bnd_Box2d& GetPrintRange() const { return m_printRange; }
    /// 0 for a void box or one open on any side.
    int SetPrintRange(const Bnd_Box2d& range);

    void CompressData() { }

    /// The number of live features, in all or on one layer.
    int GetFeatureCount() const { return m_featureCount; }
    int GetFeatureCount(int layerID) const;
    /// Appends a node and returns its position; -1 for a null feature.
    int AddFeature(Feature2dBase* feature);
    /// Stores the pointer in the node (the old feature is the caller's); -1 for null.
    int SetFeature(int position, Feature2dBase* feature);
    /// Empties the node without destroying the feature; 0 when it is already empty.
    int DeleteFeature(int position);
    const Feature2dBase* GetFeature(int position) const;
    Feature2dBase*& GetFeature(int position);
    int GetFirstFeaturePosition() const;
    /// The next live node after `position`, or the first for -1; -1 at the end.
    int GetNextFeaturePosition(int position) const;
    int GetNextFeaturePosition(int layerID, int position) const;
    /// The record id of the next feature on the layer after `position` (from the first for
    /// -1), whose position is stored back; -1, with `position` unchanged, when none is left.
    int GetNextFeatureRecordID(int layerID, int& position) const;
    /// The record id stored in the node's feature; -1 for an empty node.
    int GetFeatureRecordID(int position) const;
    void EnumerateFeature(FeatureEnumerateProc proc, void* user1, void* user2) const;
    void EnumerateFeature(int layerID, FeatureEnumerateProc proc, void* user1, void* user2) const;

    /// The features after the drawing record: an int32 count, then per live feature its
    /// type code and record.
    void SerializeShapeFeature(CArchive& ar, DWORD version);
    /// The old flat file's form: the entries without a count; as many are read as the
    /// drawing record's feature count says.
    void SerializeOldShapeFeature(CArchive& ar, DWORD version);

protected:
    explicit DrawingFeatureBase(DrawingType type);

private:
    // The index of a position's node; raises for a position never issued.
    size_t NodeIndex(int position) const;
    int FindNext(int position, bool anyLayer, int layerID) const;
    void StoreFeatureEntry(CArchive& ar, const Feature2dBase* feature, DWORD version) const;
    void LoadFeatureEntries(CArchive& ar, DWORD version, int count);

    int m_drawingID;
    DrawingType m_drawingType;
    int m_state;
    CString m_name;
    GridSetting* m_gridSetting;
    Bnd_Box2d m_printRange;
    int m_featureCount;
    std::vector<Feature2dBase*> m_features;
    // The feature count of an old drawing record, which tells the old form how many
    // entries follow.
    int m_storedFeatureCount;
};
