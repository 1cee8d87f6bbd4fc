// Trimming features back to where other features cross them, at a pick or by a fence.
#pragma once

#include "Feature2dList.h"
#include "Mfc.h"

#include <Bnd_Box2d.hxx>
#include <Geom2d_Curve.hxx>
#include <TColGeom2d_SequenceOfCurve.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class Feature2dBase;

/// One feature to replace: its record id and the pieces that replace it, each with the
/// replaced feature's common attributes. The item owns the pieces.
class TrimmedFeatureItem {
public:
    explicit TrimmedFeatureItem(long recordID)
        : m_recordID(recordID) { }
    virtual ~TrimmedFeatureItem() { }
    TrimmedFeatureItem(const TrimmedFeatureItem&) = delete;
    TrimmedFeatureItem& operator=(const TrimmedFeatureItem&) = delete;

    long GetRecordID() const { return m_recordID; }
    Feature2dList* GetFeatureList() { return &m_pieces; }

private:
    long m_recordID;
    Feature2dList m_pieces;
};

/// Works out how features are cut back, without touching the document: the record ids to
/// delete and, per feature to replace, the pieces that remain. The results are the tool's
/// until its next TrimFeature or its destruction; the caller applies them.
class FeatureTrimming {
public:
    FeatureTrimming();
    virtual ~FeatureTrimming();
    FeatureTrimming(const FeatureTrimming&) = delete;
    FeatureTrimming& operator=(const FeatureTrimming&) = delete;

    /// Removes the span of the feature between the cutting points nearest before and after
    /// the pick (local coordinates of the feature's drawing). The cutting edges are the
    /// features the view displays (displayed non-zero) or can edit (0). 1 with the results,
    /// 0 with none when nothing can be trimmed. A feature without a record raises
    /// CInvalidArgException.
    int TrimFeature(Draw2dDocument* document, const Draw2dView* view, const Feature2dBase* feature,
        const gp_Pnt2d& point, int displayed);
    /// Removes the parts inside the closed fence (world coordinates) of every editable feature
    /// that the selection filter passes. 0 only for a fence without points.
    int TrimFeature(Draw2dDocument* document, const Draw2dView* view, const TColgp_SequenceOfPnt2d& fence);

    // An index outside the results raises CInvalidArgException.
    int GetTrimmedFeatureCount() const { return static_cast<int>(m_trimmedResults.GetSize()); }
    long GetTrimmedFeature(int index) const;
    /// Still owned by the tool.
    Feature2dList* GetTrimmedResult(int index) const;
    int GetDeletedFeatureCount() const { return static_cast<int>(m_deletedRecords.GetSize()); }
    long GetDeletedFeature(int index) const;

protected:
    /// What one trim at a point gathers while the cutting edges are visited.
    struct TrimContext {
        const Feature2dBase* feature = nullptr;
        DrawingFeatureBase* drawing = nullptr;
        Handle(Geom2d_Curve) curve; // local coordinates of the drawing
        Bnd_Box2d box;              // world coordinates
        TColStd_SequenceOfReal parameters;
    };

    void ClearResult();
    /// Adds the parameters where the visited feature cuts the target (user1, a TrimContext).
    /// 1 always.
    static int TrimEnumerateFeature(Draw2dDocument* document, const Draw2dView* view,
        const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user1, void* user2);

private:
    // An item of the pieces that convert, each with the feature's common attributes.
    void AddTrimmedItem(const Feature2dBase* feature, const TColGeom2d_SequenceOfCurve& pieces);

    CPtrArray m_trimmedResults; // TrimmedFeatureItem*, owned
    CDWordArray m_deletedRecords;
};
