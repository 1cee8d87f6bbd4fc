// The records that the SXF exchange hands to and takes from the SXF library operations.
#pragma once

#include "Collections.h"

#include <cstddef>

// Text fields hold a zero-terminated CP932 string of at most 256 bytes.
constexpr int kSxfTextSize = 257;
constexpr int kSxfTextMaxLength = kSxfTextSize - 1;

// Table codes: the first argument of SXFread_table and SXFwrite_table.
enum SxfTableCode : int {
    SxfTableLayer = 1,
    SxfTablePredefinedColour = 2,
    SxfTableUserColour = 3,
    SxfTablePredefinedLineType = 4,
    SxfTableUserLineType = 5,
    SxfTableLineWidth = 6,
    SxfTableTextFont = 7,
};

// Assembly types: the first argument of SXFread_assembly_name and SXFwrite_assembly_name.
enum SxfAssemblyType : int {
    SxfAssemblySheet = 1,
    SxfAssemblyFigure = 2,
    SxfAssemblyCurve = 3,
};

// Limits of the public numbering.
constexpr int kSxfMaxLayers = 256;
constexpr int kSxfMaxUserColours = 240; // codes 17 to 256
constexpr int kSxfMaxUserLineTypes = 16; // codes 17 to 32
constexpr int kSxfMaxUserLineWidths = 6; // codes 11 to 16
constexpr int kSxfMaxTextFonts = 1024;
constexpr int kSxfMaxPitches = 8;
constexpr int kSxfMaxHatchFamilies = 4;

/// Copies a text into a record's text field, cut at a CP932 character boundary so that it
/// fits in 256 bytes. Returns the number of bytes kept.
int SxfCopyText(char (&field)[kSxfTextSize], const char* text);

// ---- Table entries ----

struct SxfLayerRecord {
    char name[kSxfTextSize] = {};
    int displayFlag = 1; // 1 displayed
};

struct SxfPredefinedColourRecord {
    char name[kSxfTextSize] = {};
};

struct SxfUserColourRecord {
    int red = 0; // 0 to 255 each
    int green = 0;
    int blue = 0;
};

struct SxfPredefinedLineTypeRecord {
    char name[kSxfTextSize] = {};
};

struct SxfUserLineTypeRecord {
    char name[kSxfTextSize] = {};
    int segmentCount = 0; // even, 2 to 8
    double pitches[kSxfMaxPitches] = {}; // the first segmentCount used
};

struct SxfLineWidthRecord {
    double width = 0.0; // millimetres
};

struct SxfTextFontRecord {
    char name[kSxfTextSize] = {};
};

// ---- Assemblies ----

struct SxfSheetRecord {
    char name[kSxfTextSize] = {};
    int sizeCode = 0; // 0 to 4 A0 to A4, 9 free
    int orientation = 0;
    int width = 0; // millimetres
    int height = 0;
};

struct SxfFigureRecord {
    char name[kSxfTextSize] = {};
    int kind = 0; // 1 or 2 part drawing, 3 group, 4 component definition
};

struct SxfCurveRecord {
    int colour = 0;
    int lineType = 0;
    int lineWidth = 0;
    int displayFlag = 1;
};

// ---- Features ----

// Layer, colour, line-type and line-width codes of a feature.
struct SxfAttributes {
    int layer = 0;
    int colour = 0;
    int lineType = 0;
    int lineWidth = 0;
};

struct SxfTextBlock {
    int font = 0; // 1-based code of the font table
    char string[kSxfTextSize] = {};
    double x = 0.0;
    double y = 0.0;
    double height = 0.0;
    double width = 0.0;
    double spacing = 0.0;
    double angle = 0.0;
    double slant = 0.0;
    int placement = 1; // alignment + 1
    int direction = 1; // 1 horizontal, 2 vertical
};

typedef CArray<double, double> SxfRealArray;
typedef CArray<int, int> SxfIntArray;

struct SxfLineRecord {
    SxfAttributes attributes;
    double startX = 0.0, startY = 0.0;
    double endX = 0.0, endY = 0.0;
};

struct SxfCircleRecord {
    SxfAttributes attributes;
    double centerX = 0.0, centerY = 0.0;
    double radius = 0.0;
};

struct SxfArcRecord {
    SxfAttributes attributes;
    double centerX = 0.0, centerY = 0.0;
    double radius = 0.0;
    int direction = 0;
    double startAngle = 0.0, endAngle = 0.0;
};

struct SxfEllipseRecord {
    SxfAttributes attributes;
    double centerX = 0.0, centerY = 0.0;
    double radiusX = 0.0, radiusY = 0.0;
    double rotationAngle = 0.0;
};

struct SxfEllipseArcRecord {
    SxfAttributes attributes;
    double centerX = 0.0, centerY = 0.0;
    double radiusX = 0.0, radiusY = 0.0;
    int direction = 0;
    double rotationAngle = 0.0;
    double startAngle = 0.0, endAngle = 0.0; // eccentric-anomaly parameters, degrees
};

// Point arrays hold at least pointCount values when written; read, exactly pointCount.
struct SxfPolylineRecord {
    SxfAttributes attributes;
    int pointCount = 0;
    SxfRealArray xValues;
    SxfRealArray yValues;
};

struct SxfSplineRecord {
    SxfAttributes attributes;
    int openFlag = 1; // 0 closed, 1 open
    int pointCount = 0;
    SxfRealArray xValues; // control points
    SxfRealArray yValues;
};

struct SxfPointMarkerRecord {
    int layer = 0;
    int colour = 0;
    double x = 0.0, y = 0.0;
    int markerCode = 1;
    double rotationAngle = 0.0;
    double sizeRatio = 1.0;
};

struct SxfTextRecord {
    int layer = 0;
    int colour = 0;
    SxfTextBlock text;
};

struct SxfLabelRecord {
    SxfAttributes attributes;
    int pointCount = 0;
    SxfRealArray xValues;
    SxfRealArray yValues;
    int arrowCode = 0;
    double arrowRatio = 1.0;
    int textFlag = 0;
    SxfTextBlock text;
};

struct SxfBalloonRecord {
    SxfAttributes attributes;
    int pointCount = 0;
    SxfRealArray xValues;
    SxfRealArray yValues;
    double centerX = 0.0, centerY = 0.0;
    double radius = 0.0;
    int arrowCode = 0;
    double arrowRatio = 1.0;
    int textFlag = 0;
    SxfTextBlock text;
};

// A projection line of a dimension: its flag, the measured point (base), start and end.
struct SxfProjectionLine {
    int flag = 0;
    double baseX = 0.0, baseY = 0.0;
    double startX = 0.0, startY = 0.0;
    double endX = 0.0, endY = 0.0;
};

// An arrow of a dimension; placement 0 no arrow, 1 inside, 2 outside.
struct SxfDimensionArrow {
    int code = 0;
    int placement = 0;
    double x = 0.0, y = 0.0;
    double ratio = 1.0;
};

struct SxfLinearDimensionRecord {
    SxfAttributes attributes;
    double lineStartX = 0.0, lineStartY = 0.0;
    double lineEndX = 0.0, lineEndY = 0.0;
    SxfProjectionLine projection1;
    SxfProjectionLine projection2;
    SxfDimensionArrow arrow1;
    SxfDimensionArrow arrow2;
    int textFlag = 0;
    SxfTextBlock text;
};

struct SxfAngularDimensionRecord {
    SxfAttributes attributes;
    double centerX = 0.0, centerY = 0.0;
    double radius = 0.0;
    double startAngle = 0.0, endAngle = 0.0;
    SxfProjectionLine projection1;
    SxfProjectionLine projection2;
    SxfDimensionArrow arrow1;
    SxfDimensionArrow arrow2;
    int textFlag = 0;
    SxfTextBlock text;
};

struct SxfRadiusDimensionRecord {
    SxfAttributes attributes;
    double lineStartX = 0.0, lineStartY = 0.0;
    double lineEndX = 0.0, lineEndY = 0.0;
    SxfDimensionArrow arrow;
    int textFlag = 0;
    SxfTextBlock text;
};

struct SxfDiameterDimensionRecord {
    SxfAttributes attributes;
    double lineStartX = 0.0, lineStartY = 0.0;
    double lineEndX = 0.0, lineEndY = 0.0;
    SxfDimensionArrow arrow1;
    SxfDimensionArrow arrow2;
    int textFlag = 0;
    SxfTextBlock text;
};

struct SxfFigureLocateRecord {
    int layer = 0;
    char name[kSxfTextSize] = {}; // the composite figure placed
    double x = 0.0, y = 0.0;
    double angle = 0.0;
    double xRatio = 1.0, yRatio = 1.0;
};

// Hatches name their boundaries by composite-curve ids (the results of the curve assemblies);
// an outer id 0 names none.
struct SxfFillColourRecord {
    int layer = 0;
    int colour = 0;
    int outerCurveId = 0;
    int innerCurveCount = 0;
    SxfIntArray innerCurveIds;
};

struct SxfExternalHatchRecord {
    int layer = 0;
    char styleName[kSxfTextSize] = {};
    int outerCurveId = 0;
    int innerCurveCount = 0;
    SxfIntArray innerCurveIds;
};

// Line families of a hatching; the first familyCount of the four are used.
struct SxfHatchingRecord {
    int layer = 0;
    int familyCount = 1; // 1 to 4
    int colours[kSxfMaxHatchFamilies] = {};
    int lineTypes[kSxfMaxHatchFamilies] = {};
    int lineWidths[kSxfMaxHatchFamilies] = {};
    double startX[kSxfMaxHatchFamilies] = {};
    double startY[kSxfMaxHatchFamilies] = {};
    double spacings[kSxfMaxHatchFamilies] = {};
    double angles[kSxfMaxHatchFamilies] = {};
    int outerCurveId = 0;
    int innerCurveCount = 0;
    SxfIntArray innerCurveIds;
};

struct SxfTilesRecord {
    int layer = 0;
    char symbolName[kSxfTextSize] = {};
    int colour = 0;
    double originX = 0.0, originY = 0.0;
    double vector1Length = 0.0, vector1Angle = 0.0;
    double vector2Length = 0.0, vector2Angle = 0.0;
    double xScale = 1.0, yScale = 1.0;
    double angle = 0.0;
    int outerCurveId = 0;
    int innerCurveCount = 0;
    SxfIntArray innerCurveIds;
};
