#pragma once

#include <Geom2d_TrimmedCurve.hxx>
#include <gp_Pnt2d.hxx>

class Feature2dBase;

// Cuts the corner between two picked straight features (lines, or single segments of
// polylines) with a chamfer line, given by two distances along the features from their
// corner, one distance for both, or the chamfer line's length. The results (the chamfer line
// and the two re-trimmed features) are owned by the tool and live until the next chamfer call;
// the given features are only read.
class FeatureChamfering {
public:
    // Which of the two features are re-trimmed; any value other than 0 and 1 trims neither.
    enum TrimMode : int {
        TrimBoth = 0,
        TrimFirst = 1,
        TrimNone = 2,
    };

    FeatureChamfering();
    // Copies hold copies of the result features, never the same ones.
    FeatureChamfering(const FeatureChamfering& other);
    FeatureChamfering& operator=(const FeatureChamfering& other);
    virtual ~FeatureChamfering();

    // Each returns 1 with the results set, 0 with none. Distances are measured from the corner
    // along the picked side of each feature.
    int ChamferFeatureBy2Edge(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
        const Feature2dBase* feature2, const gp_Pnt2d& pick2, double distance1,
        double distance2, TrimMode mode);
    int ChamferFeatureByEdge(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
        const Feature2dBase* feature2, const gp_Pnt2d& pick2, double distance, TrimMode mode);
    // The chamfer line gets the length faceLength (0 or more).
    int ChamferFeatureByFace(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
        const Feature2dBase* feature2, const gp_Pnt2d& pick2, double faceLength, TrimMode mode);

    // The chamfer line, without attributes of the picked features; null when both distances
    // are 0.
    Feature2dBase* GetChamferFeature() const { return m_chamferFeature; }
    // The re-trimmed features with their source's common attributes; null when not trimmed.
    Feature2dBase* GetTrimmedFeature1() const { return m_trimmedFeature1; }
    Feature2dBase* GetTrimmedFeature2() const { return m_trimmedFeature2; }

protected:
    void ClearResult();
    // Lines and polylines.
    static int CanChamferingFeature(const Feature2dBase* feature);
    // A polyline's segment nearest the pick; a line's own segment; else null.
    static Handle(Geom2d_TrimmedCurve) ConvertFeatureToCurve(const Feature2dBase* feature,
        const gp_Pnt2d& pick);
    // The chamfer point at `distance` from the corner along the kept side of the segment, and
    // the range of the segment's line that remains (the corner may lie beyond either end).
    static int ChamferCurve(const Handle(Geom2d_TrimmedCurve) & curve, double pickParameter,
        double cornerParameter, double distance, double& keptFirst, double& keptLast,
        double& chamferParameter);

private:
    // The segments, their corner and the parameters of the corner and of the picks.
    struct Corner;
    static int FindCorner(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
        const Feature2dBase* feature2, const gp_Pnt2d& pick2, Corner& corner);
    // Whether the part before the corner remains (else the part after it).
    static bool KeepsStart(double first, double last, double pickParameter,
        double cornerParameter);
    // The re-trimmed line or polyline, or null when the line stays as it is.
    static Feature2dBase* TrimmedFeature(const Feature2dBase* feature, const gp_Pnt2d& pick,
        const Handle(Geom2d_TrimmedCurve) & curve, bool keepsStart, double keptFirst,
        double keptLast, double chamferParameter);
    void CopyResult(const FeatureChamfering& other);

    Feature2dBase* m_chamferFeature;
    Feature2dBase* m_trimmedFeature1;
    Feature2dBase* m_trimmedFeature2;
};
