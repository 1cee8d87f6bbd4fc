// The circles and arcs built from through points, a radius and tangency to picked curves. Each
// solves its constraints and, when several solutions fit, keeps the one ranked nearest the
// selection point; an arc is always the counter-clockwise one from the first contact to the
// second.
#pragma once

#include "CommandBase.h"

/// A circle through two points with a radius (command kind 61).
class CircleOf2Point2dCommand : public CommandBase {
    DECLARE_DYNCREATE(CircleOf2Point2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
};

/// A circle tangent to one curve: about a centre, through a point with a radius, or through two
/// points (command kind 63). The second input's alternative brings the third row it needs.
class CircleOfTangent2dCommand : public CommandBase {
    DECLARE_DYNCREATE(CircleOfTangent2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// Only parameter 1 switches: its through-point alternatives insert the radius or the
    /// second through point at index 2, the centre removes it again.
    int OnSelectParameterItem(int index, int alternative) override;
};

/// A circle tangent to two curves, through a point or with a radius (command kind 64).
class CircleOf2Tangent2dCommand : public CommandBase {
    DECLARE_DYNCREATE(CircleOf2Tangent2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
};

/// A circle tangent to three curves (command kind 65).
class CircleOf3Tangent2dCommand : public CommandBase {
    DECLARE_DYNCREATE(CircleOf3Tangent2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
};

/// An arc from the first to the second of two points with a radius (command kind 81).
class ArcOf2Point2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ArcOf2Point2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
};

/// An arc tangent to one curve, through a point and ending at a second point or of a radius
/// (command kind 83).
class ArcOfTangent2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ArcOfTangent2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
};

/// An arc tangent to two curves, through a point or with a radius (command kind 84).
class ArcOf2Tangent2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ArcOf2Tangent2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
};

/// An arc tangent to three curves (command kind 85).
class ArcOf3Tangent2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ArcOf3Tangent2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
};
