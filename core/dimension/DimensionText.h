#pragma once

#include "DimensionTypes.h"
#include "Mfc.h"

#include <gp_Pnt2d.hxx>

class AngularDimension2dFeature;
class Dimension2dFeatureBase;
class Text2dFeature;

// The composed text of one dimension: up to ten parts in a row (pre added text, value, two
// tiers of middle added text, parentheses around two tiers of tolerance text, two tiers of
// after added text), each with its string, measured size and lower left corner, and the box
// around them all with its margin. All geometry is in the text's own frame (x along the
// text, y up); the caller applies the text's angle. A short-lived, copyable value, composed
// once by its constructor; the public data are read directly by the dimension code.
class DimensionText {
public:
    // The parts, in their order along the row; the arrays below are indexed by part - 3.
    enum textTypeID : int {
        PreAddText = 3,
        DimValueText = 4,
        MiddleAddText1 = 5,
        MiddleAddText2 = 6,
        LeftParenthesis = 7,
        ToleranceText1 = 8,
        ToleranceText2 = 9,
        RightParenthesis = 10,
        AfterAddText1 = 11,
        AfterAddText2 = 12,
    };
    static constexpr int PART_COUNT = 10;

    // Composes the dimension's text with its box's lower left corner at the point. A value
    // above zero is the measured value to write; zero or below writes the stored value text
    // (rebuilding a stored dimension passes -1).
    DimensionText(double value, const gp_Pnt2d& point, const Dimension2dFeatureBase* dimension);
    DimensionText(const DimensionText& other) = default;
    DimensionText& operator=(const DimensionText& other) = default;
    virtual ~DimensionText();

    // The value in decimals: pre-rounded at 10 decimals when preRound is set, rounded up to
    // the step (above 1e-7, positive values only), rounded half away from zero to the
    // precision (0 to 6), trailing zeros dropped unless zeroVisible, digits grouped by the
    // separator. A result of zero has no sign.
    static CString ConvertDimValueToText(double value, short precision, BOOL zeroVisible,
        DimSeparateTextType separator, double roundStep, BOOL preRound);
    // An angle in degrees, minutes and seconds: degrees only, minutes, whole seconds, or
    // seconds with precision - 2 decimals (precisions outside 0 to 6 are bounded).
    static CString ConvertDimValueToTextForAngleDMS(double angle, AngleDMS_Precision precision, BOOL zeroVisible,
        BOOL preRound);

    // Prepares the text as the part (a textTypeID value) at the sizes of its tier and
    // measures it into width and height (0 when the part is empty or cannot be measured).
    // Returns the space that follows the part: a quarter of the part's height for the added,
    // tolerance and parenthesis parts, else space unchanged. Under unit scales the text's
    // size does not depend on sizeScale.
    double UpdatePartsOfDimText(const Dimension2dFeatureBase* dimension, Text2dFeature* text, int part, double& width,
        double& height, double space, double sizeScale) const;
    // The part of the dimension's stored text as a text feature placed in the drawing, with the
    // dimension's colour number: 1, or 0 when the part is empty.
    static int GetDimPartsTextFeature(const Dimension2dFeatureBase& dimension, textTypeID part, Text2dFeature& result);

    // The array index of a part, or -1 for a value outside 3 to 12.
    static int PartIndex(int part) { return part >= PreAddText && part <= AfterAddText2 ? part - PreAddText : -1; }
    // The string, size and lower left corner of a part; empty values for an unknown part.
    const CString& PartText(int part) const;
    double PartWidth(int part) const;
    double PartHeight(int part) const;
    gp_Pnt2d PartPosition(int part) const;

    double totalWidth = 0.0;  // the box, margins included
    double totalHeight = 0.0; // the box, margins included
    double margin = 0.0;      // a quarter of the value text height
    BOOL boxed = FALSE;       // the value is framed (theoretically exact)
    gp_Pnt2d boxCorners[4];   // lower left, lower right, upper right, upper left
    CString partTexts[PART_COUNT];
    double partHeights[PART_COUNT] = {};
    double partWidths[PART_COUNT] = {};
    gp_Pnt2d basePoint;                 // the content's lower left corner, a margin inside the box
    gp_Pnt2d partPositions[PART_COUNT]; // lower left corners

private:
    friend class DimensionTextTestAccess;

    void InitTextsSize();
    void InitTexts(double value, const gp_Pnt2d& point, const Dimension2dFeatureBase* dimension);
    static double GetDimTextPartsSpace(const Dimension2dFeatureBase* dimension);
    // The x of two tiers of widths w1 and w2 starting at x0, aligned left, centred or right.
    static void GetTwoTextHorizonPos(double x0, double width1, double width2, gp_Pnt2d& p1, gp_Pnt2d& p2,
        TextHorizonTrueUpType type);
    // The y of two stacked tiers (1 above 2) against a standard text of the height at y0.
    static void GetTwoTextVerticalPos(double standardHeight, double y0, double height1, double height2, gp_Pnt2d& p1,
        gp_Pnt2d& p2, TextVerticalTrueUpType type);
    // Grows the extents above and below the value's baseline for a block of the height.
    static void GetPlusMinusHiFromStandardTextHi(double standardHeight, double blockHeight, double& up, double& down,
        TextVerticalTrueUpType type);

    // The tolerance texts of the type; the value text gains " min." or " max." or, for limits
    // of a hidden value, becomes the prefix. TRUE for the framed type 6.
    static BOOL MakeToleranceText(double value, const Dimension2dFeatureBase* dimension, CString& tolerance1Text,
        CString& tolerance2Text, CString& valueText, DimToleranceType type,
        DimSeparateTextType separator, CString& prefix);
    // The same for an angular dimension whose tolerances are in degrees, minutes and seconds.
    static BOOL MakeToleranceTextForAngleDMS(double value, const AngularDimension2dFeature* dimension,
        CString& tolerance1Text, CString& tolerance2Text, CString& valueText,
        DimToleranceType type);
    // Every single-byte character in its full-width form; double-byte characters stay.
    static CString ConvertTextToFullWidthText(CString text);
    // The full-width digits, full stop, signs and angle marks back to their single-byte forms.
    static void ConvertWideDimTextToHalfDimText(CString& text);
    // Reads "-12ﾟ34'56.7"" (each part optional) as degrees.
    static double ConvertTextAngleDMSToDimValue(CString text);
    // The base value of limits read from a stored value text.
    static double ReadLimitBase(const CString& valueText, const Dimension2dFeatureBase* dimension,
        DimSeparateTextType separator);
};
