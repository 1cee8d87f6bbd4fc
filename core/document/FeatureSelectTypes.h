// The modes and answers shared by the feature selector, the selection manager and the
// program's selection inputs.
#pragma once

// How one feature lies against a pick shape.
enum FeatureMatchType : int {
    FeatureMatchInside = 0,       // the feature lies inside the shape
    FeatureMatchOutside = 1,      // the feature lies outside the shape
    FeatureMatchCrossing = 2,     // the feature crosses the shape, or lies partly inside
    FeatureMatchContains = 3,     // the pick point lies in the area of a region or hatch
    FeatureMatchUndetermined = 4, // no answer for this feature and shape: not hit
};

// Which side of a range a pick takes.
enum FeatureSelectSideMode : int {
    FeatureSelectSideInside = 1,
    FeatureSelectSideOutside = 2,
};

// Whether a range pick takes whole features only, or also those that cross its border.
enum FeatureSelectPartMode : int {
    FeatureSelectPartWhole = 1,
    FeatureSelectPartCrossing = 2,
};

// The pick shapes of the selection manager, as bits.
enum FeatureSelectShapeMode : int {
    FeatureSelectShapeRectangle = 1,
    FeatureSelectShapePolygon = 2,
    FeatureSelectShapePoint = 4,
    FeatureSelectShapeLine = 8,
    FeatureSelectShapePolyline = 16,
};
