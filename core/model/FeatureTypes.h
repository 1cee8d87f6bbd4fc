#pragma once

// The feature-type codes and the small enumerations shared by features and settings.

#include <cstdint>

// Names a feature's class in files, factories, filters and dispatch tables.
// Codes outside this list are invalid; 8 names an abstract class that is never created.
enum FeatureType : int32_t {
    FeatureTypePointMarker = 1,
    FeatureTypeLine = 2,
    FeatureTypePolyline = 3,
    FeatureTypeCircle = 4,
    FeatureTypeArc = 5,
    FeatureTypeEllipse = 6,
    FeatureTypeEllipseArc = 7,
    FeatureTypeBezierCurve = 8,
    FeatureTypeBSplineCurve = 9,
    FeatureTypeText = 10,
    FeatureTypeInfiniteLine = 11,
    FeatureTypeSemiInfiniteLine = 12,
    FeatureTypeArrow = 13,
    FeatureTypeLead = 30,
    FeatureTypeBalloon = 31,
    FeatureTypeHatch = 32,
    FeatureTypeRegion = 33,
    FeatureTypeLinearDimension = 50,
    FeatureTypeRadiusDimension = 51,
    FeatureTypeDiameterDimension = 52,
    FeatureTypeAngularDimension = 53,
    FeatureTypeArcDimension = 54,
    FeatureTypeParallelDimension = 55,
    FeatureTypeDrawGroup = 70,
    FeatureTypeDrawComponent = 71,
    FeatureTypeImage = 80,
    FeatureTypeOleObject = 90,
};

// The way an arc or an elliptic arc runs from its start angle to its end angle.
enum ArcDirection : int32_t {
    ArcDirectionCounterClockwise = 0,
    ArcDirectionClockwise = 1,
};

// The symbol of a point marker.
enum PointMarkerType : int32_t {
    PointMarkerAsterisk = 0,
    PointMarkerCircle = 1,
    PointMarkerDot = 2,
    PointMarkerPlus = 3,
    PointMarkerSquare = 4,
    PointMarkerTriangle = 5,
    PointMarkerDiagonalCross = 6,
    PointMarkerFilledCircle = 7,
    PointMarkerFilledSquare = 8,
    PointMarkerFilledTriangle = 9,
};

// Which point of a box lies on its anchor point: the column (left, centre, right) is the
// value mod 3, the row (bottom, middle, top) the value div 3, y upwards.
enum LocateAlignment : int32_t {
    LocateBottomLeft = 0,
    LocateBottomCenter = 1,
    LocateBottomRight = 2,
    LocateMiddleLeft = 3,
    LocateMiddleCenter = 4,
    LocateMiddleRight = 5,
    LocateTopLeft = 6,
    LocateTopCenter = 7,
    LocateTopRight = 8,
};

// The arrowhead kinds of arrows, leads, balloons and dimensions; 0 draws none.
enum ArrowType : int32_t {
    ArrowNone = 0,
    ArrowClosedTriangle = 1,
    ArrowSquare = 2,
    ArrowCircleCut = 3,
    ArrowCircle = 4,
    ArrowFilledSquare = 5,
    ArrowFilledTriangle = 6,
    ArrowFilledCircle = 7,
    ArrowIntegral = 8,
    ArrowOpen = 9,
    ArrowSlash = 10,
    ArrowClosedTriangleUncut = 11,
};

// The outline of a balloon.
enum BalloonType : int32_t {
    BalloonCircle = 0,
    BalloonSquare = 1,
};

// The writing direction of a text.
enum TextOrientType : int32_t {
    TextOrientHorizontal = 0,
    TextOrientVertical = 1,
};

// Where the text of a lead sits relative to its underline.
enum TextVerticalOrientType : int32_t {
    TextVerticalOrientAbove = 0,
    TextVerticalOrientCenter = 1,
    TextVerticalOrientBelow = 2,
};

// How the text of a lead is turned: always horizontal, at the given angle, or parallel to
// the last segment.
enum TextAngleType : int32_t {
    TextAngleHorizontal = 0,
    TextAngleGiven = 1,
    TextAngleParallelToLastLine = 2,
};

// How a hatch fills its region; names the class of its hatch format.
enum HatchFeatureType : int32_t {
    HatchFeatureTypeSolid = 0,
    HatchFeatureTypePattern = 1,
    HatchFeatureTypeUserDefined = 2,
};
