#pragma once

#include "HatchPatternBase.h"

class Feature2dBase;

// A hatch pattern that repeats a set of features on a lattice of two spacings and two
// directions (kind 1). The pattern owns its features: copies of points, lines, polylines,
// circles, arcs, ellipses, elliptic arcs and B-spline curves without document identity.
class ShapeHatchPattern : public HatchPatternBase {
    DECLARE_DYNCREATE(ShapeHatchPattern)
public:
    ShapeHatchPattern();
    ShapeHatchPattern(const ShapeHatchPattern& other);
    ShapeHatchPattern& operator=(const ShapeHatchPattern& other);
    ~ShapeHatchPattern() override;

    int GetUserDefinedType() const override;
    HatchPatternBase* CopyObject() const override;
    // Id, name, features, spacings and angles of another shape pattern; only id and name of
    // another kind.
    void Copy(const HatchPatternBase* other) override;
    // The base part, the two spacings and two angles, an int32 feature count, then each
    // feature's int32 type code and record. Loading replaces the features.
    void Serialize(CArchive& ar, DWORD version) override;
    int IsLineTypeNoUsed(short lineTypeNo) const override;

    double GetSpace1() const { return m_space1; }
    double GetSpace2() const { return m_space2; }
    double GetAngle1() const { return m_angle1; }
    double GetAngle2() const { return m_angle2; }
    // Each spacing from 1e-7 up to below 1e15.
    int SetSpace1(double space);
    int SetSpace2(double space);
    // Both directions, degrees: -90 < angle1 < 90, 0 < angle2 < 180, angle1 < angle2, and the
    // two more than 5 degrees away from parallel, so that the lattice has cells.
    int SetAngle(double angle1, double angle2);

    // The features a pattern may hold.
    static int IsShapeFeatureType(int featureType);

    int GetFeatureCount() const { return static_cast<int>(m_features.GetSize()); }
    // An index outside the features raises CInvalidArgException.
    const Feature2dBase* GetFeature(int index) const;
    // Stores a copy without attributes, layer 0, feature number and record id -1; returns its
    // index, or -1 for a type the pattern cannot hold.
    int AddFeature(const Feature2dBase* feature);
    // A new copy without attributes, owned by the caller.
    Feature2dBase* CopyFeature(int index) const;
    void DeleteAllFeatures();

private:
    void CopyFeatures(const ShapeHatchPattern& other);

    double m_space1;
    double m_space2;
    double m_angle1;
    double m_angle2;
    CPtrArray m_features;
};
