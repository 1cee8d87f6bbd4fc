// Composition of a dimension's text: the strings of the parts, their measured sizes and their
// places in a row with stacked tiers.
#include "DimensionText.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "Dimension2dFeatureBase.h"
#include "DimensionTool.h"
#include "DrawingManager.h"
#include "GeometryTool.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"

#include <algorithm>
#include <gp_Trsf2d.hxx>

namespace {

constexpr const char* kDegreeMark = "\xDF"; // "ﾟ", half-width
constexpr const char* kPhi = "\x83\xD3";    // "φ"

// What the dimension's kind brings to its value: a rounding step, the digit grouping, a prefix
// and, for an angular dimension, its angle units.
struct ValueFormat {
    double roundStep = 0.0;
    DimSeparateTextType separator = DimSeparateNone;
    CString prefix;
    const AngularDimension2dFeature* angular = nullptr;
};

// Collects what differs between the dimension kinds, so that InitTexts can treat them alike. The
// feature type decides the static_cast, so a case must name the class that really carries that
// type; linear and parallel dimensions share one class. An angular dimension keeps a rounding step
// of 0 and no separator, and a kind without a case gets the plain defaults.
ValueFormat FormatOf(const Dimension2dFeatureBase* dimension)
{
    ValueFormat format;
    switch (dimension->GetFeatureType()) {
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension: {
        const auto* linear = static_cast<const LinearDimension2dFeature*>(dimension);
        format.roundStep = linear->GetRound();
        format.separator = linear->GetSeparateTextType();
        break;
    }
    case FeatureTypeRadiusDimension: {
        const auto* radius = static_cast<const RadiusDimension2dFeature*>(dimension);
        format.roundStep = radius->GetRound();
        format.separator = radius->GetSeparateTextType();
        if (radius->GetAddRPhi())
            format.prefix = "R";
        break;
    }
    case FeatureTypeDiameterDimension: {
        const auto* diameter = static_cast<const DiameterDimension2dFeature*>(dimension);
        format.roundStep = diameter->GetRound();
        format.separator = diameter->GetSeparateTextType();
        if (diameter->GetAddRPhi())
            format.prefix = kPhi;
        break;
    }
    case FeatureTypeArcDimension: {
        const auto* arc = static_cast<const ArcDimension2dFeature*>(dimension);
        format.roundStep = arc->GetRound();
        format.separator = arc->GetSeparateTextType();
        break;
    }
    case FeatureTypeAngularDimension:
        format.angular = static_cast<const AngularDimension2dFeature*>(dimension);
        break;
    default:
        break;
    }
    return format;
}

} // namespace

// Composes the text at once. A null dimension leaves the strings empty and the sizes 0, with the
// positions at the point.
DimensionText::DimensionText(double value, const gp_Pnt2d& point, const Dimension2dFeatureBase* dimension)
{
    InitTextsSize();
    boxed = FALSE;
    InitTexts(value, point, dimension);
}

DimensionText::~DimensionText()
{
}

const CString& DimensionText::PartText(int part) const
{
    // PartText returns a reference, so an unknown part needs an empty string that outlives the
    // call.
    static const CString empty;
    const int i = PartIndex(part);
    return i < 0 ? empty : partTexts[i];
}

double DimensionText::PartWidth(int part) const
{
    const int i = PartIndex(part);
    return i < 0 ? 0.0 : partWidths[i];
}

double DimensionText::PartHeight(int part) const
{
    const int i = PartIndex(part);
    return i < 0 ? 0.0 : partHeights[i];
}

gp_Pnt2d DimensionText::PartPosition(int part) const
{
    const int i = PartIndex(part);
    return i < 0 ? gp_Pnt2d() : partPositions[i];
}

void DimensionText::InitTextsSize()
{
    totalWidth = 0.0;
    totalHeight = 0.0;
    margin = 0.0;
    for (int i = 0; i < PART_COUNT; ++i) {
        partWidths[i] = 0.0;
        partHeights[i] = 0.0;
    }
    for (gp_Pnt2d& corner : boxCorners)
        corner.SetCoord(0.0, 0.0);
}

double DimensionText::GetDimTextPartsSpace(const Dimension2dFeatureBase* dimension)
{
    return dimension->GetValueTextHeight() * 0.25;
}

// Works in phases that build on each other: compose the strings, widen them if asked, measure
// them, lay them out along the row, then stack the tiers vertically. Sizes are cleared first, so
// an early return leaves totalWidth and totalHeight at 0, which PlacedText::HasBox reads as no
// box.
void DimensionText::InitTexts(double value, const gp_Pnt2d& point, const Dimension2dFeatureBase* dimension)
{
    for (CString& text : partTexts)
        text.Empty();
    InitTextsSize();
    basePoint = point;
    for (gp_Pnt2d& position : partPositions)
        position = point;
    if (!dimension)
        return;

    // These references alias the array entries, so what is written through them is what the
    // measuring below reads by part.
    CString& pre = partTexts[PartIndex(PreAddText)];
    CString& valueText = partTexts[PartIndex(DimValueText)];
    CString& middle1 = partTexts[PartIndex(MiddleAddText1)];
    CString& middle2 = partTexts[PartIndex(MiddleAddText2)];
    CString& open = partTexts[PartIndex(LeftParenthesis)];
    CString& tolerance1 = partTexts[PartIndex(ToleranceText1)];
    CString& tolerance2 = partTexts[PartIndex(ToleranceText2)];
    CString& close = partTexts[PartIndex(RightParenthesis)];
    CString& after1 = partTexts[PartIndex(AfterAddText1)];
    CString& after2 = partTexts[PartIndex(AfterAddText2)];

    ValueFormat format = FormatOf(dimension);
    const AngularDimension2dFeature* angular = format.angular;
    // A measured value is formatted afresh with its prefix and angle mark. In manual mode, or for
    // a value of zero or below, the stored text is taken as it stands and gets neither.
    if (!dimension->GetValueTextManualMode() && value > 0.0) {
        if (angular && angular->GetAngleUnit() == DimAngleUnitDMS) {
            valueText = ConvertDimValueToTextForAngleDMS(value, angular->GetAngleDMSPrecision(),
                dimension->GetZeroVisible(), TRUE);
        } else {
            valueText = ConvertDimValueToText(value, dimension->GetPrecision(), dimension->GetZeroVisible(),
                format.separator, format.roundStep, TRUE);
            if (angular)
                valueText += kDegreeMark;
        }
        valueText = format.prefix + valueText;
    } else {
        valueText = dimension->GetValueText();
    }

    const DimToleranceType type = dimension->GetToleranceType();
    // The tolerance has its own angle unit, so a value in decimal degrees can carry a tolerance in
    // degrees, minutes and seconds. That writer puts in its own marks; the decimal one does not,
    // hence the marks added in the other branch.
    if (angular && angular->GetToleranceAngleUnit() == DimAngleUnitDMS) {
        boxed = MakeToleranceTextForAngleDMS(value, angular, tolerance1, tolerance2, valueText, type);
    } else {
        boxed = MakeToleranceText(value, dimension, tolerance1, tolerance2, valueText, type, format.separator,
            format.prefix);
        if (angular) {
            if (!tolerance1.IsEmpty())
                tolerance1 += kDegreeMark;
            if (!tolerance2.IsEmpty())
                tolerance2 += kDegreeMark;
        }
    }
    // Without a first tier there is no tolerance block: a lone second tier or parentheses
    // around nothing would never be measured or placed.
    if (tolerance1.IsEmpty())
        tolerance2.Empty();
    // Parentheses go with the three types that write tolerance numbers; a suffix such as " min."
    // or a frame gets none.
    if ((type == DimToleranceOneTier || type == DimToleranceTwoTier || type == DimToleranceLimits) &&
        dimension->GetToleranceAddParenthesis() && !tolerance1.IsEmpty()) {
        open = "(";
        close = ")";
    }

    pre = dimension->GetPreAddText();
    middle1 = dimension->GetMiddleAddText1();
    if (dimension->GetMiddleAddTextType() == DimAddTextTwoTiers)
        middle2 = dimension->GetMiddleAddText2();
    after1 = dimension->GetAfterAddText1();
    if (dimension->GetAfterAddTextType() == DimAddTextTwoTiers)
        after2 = dimension->GetAfterAddText2();

    // Nothing to write: the box sizes and the margin stay 0.
    if (std::all_of(std::begin(partTexts), std::end(partTexts), [](const CString& t) { return t.IsEmpty(); }))
        return;

    // This must precede the measuring, because the widened strings take up different widths. The
    // three added texts are left as they were entered.
    if (dimension->GetToFullWidth()) {
        valueText = ConvertTextToFullWidthText(valueText);
        tolerance1 = ConvertTextToFullWidthText(tolerance1);
        tolerance2 = ConvertTextToFullWidthText(tolerance2);
        open = ConvertTextToFullWidthText(open);
        close = ConvertTextToFullWidthText(close);
    }

    // Measuring; the parentheses span the tolerance block, so they follow it.
    Text2dFeature work;
    // One work text serves all the parts in turn; each measurement overwrites its string and
    // sizes.
    dimension->GetTextFeature(work);
    work.SetRecordID(dimension->GetRecordID());
    work.SetLayerID(dimension->GetLayerID());
    double middleSpace = 0.0, toleranceSpace = 0.0, afterSpace = 0.0;
    // Measures a part into its array slots. An empty part keeps width and height 0 and leaves the
    // space alone, so when one tier of a pair is empty the space of the other one stands.
    auto measure = [&](textTypeID part, double& space) {
        const int i = PartIndex(part);
        if (!partTexts[i].IsEmpty())
            space = UpdatePartsOfDimText(dimension, &work, part, partWidths[i], partHeights[i], space, 1.0);
    };
    double noSpace = 0.0;
    measure(PreAddText, noSpace);
    measure(DimValueText, noSpace);
    measure(MiddleAddText1, middleSpace);
    measure(MiddleAddText2, middleSpace);
    measure(ToleranceText1, toleranceSpace);
    measure(ToleranceText2, toleranceSpace);
    double parenthesisSpace = 0.0; // the parentheses add no space of their own
    measure(LeftParenthesis, parenthesisSpace);
    measure(RightParenthesis, parenthesisSpace);
    measure(AfterAddText1, afterSpace);
    measure(AfterAddText2, afterSpace);

    auto width = [&](textTypeID part) { return partWidths[PartIndex(part)]; };
    auto height = [&](textTypeID part) { return partHeights[PartIndex(part)]; };
    auto position = [&](textTypeID part) -> gp_Pnt2d& { return partPositions[PartIndex(part)]; };

    // Along the row.
    margin = GetDimTextPartsSpace(dimension);
    const double m = margin;
    basePoint.SetCoord(point.X() + m, point.Y() + m);
    // All parts start at the base point; the steps below then set x and y separately.
    for (gp_Pnt2d& p : partPositions)
        p = basePoint;
    const bool hasMiddle = !middle1.IsEmpty() || !middle2.IsEmpty();
    const bool hasTolerance = !tolerance1.IsEmpty() || !tolerance2.IsEmpty();
    const bool hasAfter = !after1.IsEmpty() || !after2.IsEmpty();

    position(PreAddText).SetX(basePoint.X());
    // The pre added text is followed by one margin as a gap, but an empty one adds nothing. With
    // the margin 1 and a pre added text 5 wide, the value starts 6 to the right of the base point.
    position(DimValueText).SetX(position(PreAddText).X() + width(PreAddText) + (pre.IsEmpty() ? 0.0 : m));
    const double xm = position(DimValueText).X() + width(DimValueText) + (hasMiddle ? middleSpace : 0.0);
    GetTwoTextHorizonPos(xm, width(MiddleAddText1), width(MiddleAddText2), position(MiddleAddText1),
        position(MiddleAddText2), dimension->GetMiddleAddTextHorizonTrueUpType());
    // The wider tier of a pair keeps the starting x, so the smaller x plus the larger width is the
    // right edge of the pair. When the middle texts are empty both widths are 0 and this falls
    // back to the end of the value.
    position(LeftParenthesis)
        .SetX(std::min(position(MiddleAddText1).X(), position(MiddleAddText2).X()) +
            std::max(width(MiddleAddText1), width(MiddleAddText2)) + (hasTolerance ? toleranceSpace : 0.0));
    // Without parentheses the width added here is 0, so the tolerance block starts right where the
    // left one would have been.
    const double xt = position(LeftParenthesis).X() + width(LeftParenthesis);
    GetTwoTextHorizonPos(xt, width(ToleranceText1), width(ToleranceText2), position(ToleranceText1),
        position(ToleranceText2), dimension->GetToleranceHorizonTrueUpType());
    position(RightParenthesis)
        .SetX(std::min(position(ToleranceText1).X(), position(ToleranceText2).X()) +
            std::max(width(ToleranceText1), width(ToleranceText2)));
    const double xa =
        position(RightParenthesis).X() + width(RightParenthesis) + (hasAfter ? afterSpace : 0.0);
    GetTwoTextHorizonPos(xa, width(AfterAddText1), width(AfterAddText2), position(AfterAddText1),
        position(AfterAddText2), dimension->GetAfterAddTextHorizonTrueUpType());
    // The width runs from the pre added text to the right edge of the last pair, gaps included and
    // margins not.
    const double contentWidth =
        xa + std::max(width(AfterAddText1), width(AfterAddText2)) - position(PreAddText).X();

    // Above and below the value's baseline.
    const double standard = std::max(height(PreAddText), height(DimValueText));
    // Each call can only enlarge the two extents, so the order of the three blocks does not
    // matter. With a standard height of 4 and a centred block of 6, up becomes 5 and down becomes
    // 1, a content height of 6.
    double up = standard, down = 0.0;
    GetPlusMinusHiFromStandardTextHi(standard, height(MiddleAddText1) + height(MiddleAddText2), up, down,
        dimension->GetMiddleAddTextVerticalTrueUpType());
    GetPlusMinusHiFromStandardTextHi(standard, height(ToleranceText1) + height(ToleranceText2), up, down,
        dimension->GetToleranceVerticalTrueUpType());
    GetPlusMinusHiFromStandardTextHi(standard, height(AfterAddText1) + height(AfterAddText2), up, down,
        dimension->GetAfterAddTextVerticalTrueUpType());
    const double contentHeight = up + down;

    // Written with negated comparisons so that sizes that are not a number also end here, with the
    // total sizes still 0.
    if (!(contentHeight > 0.0) && !(contentWidth > 0.0))
        return;
    // The content sizes go in with the margin as the offset, matching the totals below, which add
    // the margin on both sides.
    DimensionTool::GetOffsetSquare(basePoint, 0.0, contentWidth, contentHeight, m, boxCorners[0], boxCorners[1],
        boxCorners[2], boxCorners[3]);
    totalWidth = contentWidth + 2.0 * m;
    totalHeight = contentHeight + 2.0 * m;
    // The baseline is raised by the depth below it, so the lowest block ends at the base point. In
    // the example of a centred block of 6 against 4, the baseline lies 1 above the base point and
    // the block reaches down by just that 1.
    const double y0 = basePoint.Y() + down;
    position(PreAddText).SetY(y0);
    position(DimValueText).SetY(y0);
    GetTwoTextVerticalPos(standard, y0, height(MiddleAddText1), height(MiddleAddText2), position(MiddleAddText1),
        position(MiddleAddText2), dimension->GetMiddleAddTextVerticalTrueUpType());
    GetTwoTextVerticalPos(standard, y0, height(ToleranceText1), height(ToleranceText2), position(ToleranceText1),
        position(ToleranceText2), dimension->GetToleranceVerticalTrueUpType());
    // The parentheses stand on the bottom of the tolerance block, which is the lower tier. With no
    // second tier its height is 0, and each of the three alignments then gives both tiers the same
    // y, so this still holds.
    position(LeftParenthesis).SetY(position(ToleranceText2).Y());
    position(RightParenthesis).SetY(position(ToleranceText2).Y());
    GetTwoTextVerticalPos(standard, y0, height(AfterAddText1), height(AfterAddText2), position(AfterAddText1),
        position(AfterAddText2), dimension->GetAfterAddTextVerticalTrueUpType());
}

// Sets up the text for one part and measures it, scaling the value text's height, width ratio and
// spacings by the ratio of the part's tier. The text passed in is changed, and
// GetDimPartsTextFeature relies on that to get its finished feature. When a part is refused, the
// sizes are 0, the text is untouched and space comes back as given.
double DimensionText::UpdatePartsOfDimText(const Dimension2dFeatureBase* dimension, Text2dFeature* text, int part,
    double& width, double& height, double space, double /*sizeScale*/) const
{
    width = 0.0;
    height = 0.0;
    const int i = PartIndex(part);
    if (i < 0 || !dimension || !text || partTexts[i].IsEmpty())
        return space;
    const bool hasTolerance1 = !PartText(ToleranceText1).IsEmpty();

    double ratio = 1.0;
    switch (part) {
    case MiddleAddText1:
    case MiddleAddText2:
        ratio = dimension->GetMiddleAddTextSizeRatio();
        break;
    case ToleranceText2:
        // A second tier has no block to belong to without a first one, the same rule InitTexts
        // applies to the strings.
        if (!hasTolerance1)
            return space;
        [[fallthrough]];
    case ToleranceText1:
        ratio = dimension->GetToleranceTextSizeRatio();
        break;
    case LeftParenthesis:
    case RightParenthesis:
        // Parentheses are measured as a pair around an existing tolerance, never singly.
        if (!hasTolerance1 || PartText(LeftParenthesis).IsEmpty() || PartText(RightParenthesis).IsEmpty())
            return space;
        ratio = dimension->GetToleranceTextSizeRatio();
        break;
    case AfterAddText1:
    case AfterAddText2:
        ratio = dimension->GetAfterAddTextSizeRatio();
        break;
    default: // the pre added text and the value keep the value text's own size
        break;
    }

    const double valueHeight = dimension->GetValueTextHeight();
    double textHeight = ratio * valueHeight;
    // A parenthesis is as tall as the tiers it encloses: two tiers of 2 give a height of 4. The
    // heights come from the stored arrays, so both tolerance tiers must have been measured before.
    if (part == LeftParenthesis || part == RightParenthesis)
        textHeight = PartHeight(ToleranceText1) + (PartText(ToleranceText2).IsEmpty() ? 0.0 : PartHeight(ToleranceText2));
    text->SetTextHeight(textHeight);
    text->SetWidthRatio(ratio * dimension->GetValueTextWidthRatio());
    text->SetSpace(ratio * dimension->GetValueTextSpace());
    text->SetLineSpace(ratio * dimension->GetValueTextLineSpace());
    // The comparison relies on the enum order, where the parts from MiddleAddText1 on are the
    // added, tolerance and parenthesis texts. A ratio of 0.5 and a value height of 4 give a space
    // of 0.5. For a parenthesis the ratio counts here, not its spanning height.
    const double result = part >= MiddleAddText1 ? ratio * valueHeight * 0.25 : space;

    // Passing the text through the transform rule under unit scales and no turn would keep its
    // size and point and give back its angle, so that step is left out: it only cost a
    // measurement.
    text->SetText(partTexts[i]);
    text->SetAutoLayoutRect();
    DrawingManager::GetTextSize(text, width, height, nullptr);
    return result;
}

// The wider tier stays at x0 and the narrower one moves inside its width. With x0 = 10 and widths
// 6 and 4, the second tier starts at 10 when aligned left, 11 when centred and 12 when aligned
// right.
void DimensionText::GetTwoTextHorizonPos(double x0, double width1, double width2, gp_Pnt2d& p1, gp_Pnt2d& p2,
    TextHorizonTrueUpType type)
{
    p1.SetX(x0);
    p2.SetX(x0);
    if (width1 == width2)
        return;
    gp_Pnt2d& narrower = width1 < width2 ? p1 : p2;
    const double difference = std::fabs(width1 - width2);
    if (type == TextTrueUpCenter)
        narrower.SetX(x0 + difference * 0.5);
    else if (type == TextTrueUpRight)
        narrower.SetX(x0 + difference);
}

// Stacks the tiers without a gap. With y0 = 0, a standard height of 4 and two tiers of 3, the
// lower and upper corners are at 0 and 3 for bottom, -1 and 2 for middle, and -2 and 1 for top.
// The extents of GetPlusMinusHiFromStandardTextHi must follow the same rules, or a tier would
// leave the box.
void DimensionText::GetTwoTextVerticalPos(double standardHeight, double y0, double height1, double height2,
    gp_Pnt2d& p1, gp_Pnt2d& p2, TextVerticalTrueUpType type)
{
    switch (type) {
    case TextTrueUpBottom:
        p2.SetY(y0);
        p1.SetY(y0 + height2);
        break;
    case TextTrueUpMiddle:
        p2.SetY(y0 + standardHeight / 2.0 - (height1 + height2) / 2.0);
        p1.SetY(y0 + standardHeight / 2.0 + (height1 + height2) / 2.0 - height1);
        break;
    case TextTrueUpTop:
        p1.SetY(y0 + standardHeight - height1);
        p2.SetY(y0 + standardHeight - height1 - height2);
        break;
    default:
        break;
    }
}

// For a standard height of 4 and a block of 6, bottom alignment needs 6 above the baseline, middle
// needs 5 above and 1 below, and top needs 2 below. A block lower than the standard text gives a
// negative depth, which the max against the current value discards.
void DimensionText::GetPlusMinusHiFromStandardTextHi(double standardHeight, double blockHeight, double& up,
    double& down, TextVerticalTrueUpType type)
{
    switch (type) {
    case TextTrueUpBottom:
        up = std::max(up, blockHeight);
        break;
    case TextTrueUpMiddle:
        up = std::max(up, (standardHeight + blockHeight) / 2.0);
        down = std::max(down, (blockHeight - standardHeight) / 2.0);
        break;
    // The block hangs from the top of the standard text, whose height up already covers, so it can
    // grow downwards alone.
    case TextTrueUpTop:
        down = std::max(down, blockHeight - standardHeight);
        break;
    default:
        break;
    }
}

// Composes the whole text again, because the place of one part depends on the sizes of the others.
// The result is assigned at the very end, so a return of 0 leaves the caller's feature as it was.
int DimensionText::GetDimPartsTextFeature(const Dimension2dFeatureBase& dimension, textTypeID part,
    Text2dFeature& result)
{
    const DimensionText composition(-1.0, gp_Pnt2d(0.0, 0.0), &dimension);
    const double angle = dimension.GetValueTextAngle();
    gp_Pnt2d corner;
    DimensionTool::GetTextPosLeftBottomPnt(&composition, angle, corner, &dimension);

    Text2dFeature text;
    dimension.GetTextFeature(text);
    text.SetPoint(gp_Pnt2d(0.0, 0.0));
    text.SetAlignment(LocateBottomLeft);
    text.SetRecordID(dimension.GetRecordID());
    text.SetLayerID(dimension.GetLayerID());
    text.SetColorNo(dimension.GetColorNo());
    if (composition.PartText(part).IsEmpty())
        return 0;

    gp_Trsf2d place, turn;
    // The same two steps as in PlacedText: move from the origin to the corner, then turn about
    // that corner. Swapping them would turn the part about a point it has not reached yet.
    place.SetTranslation(gp_Pnt2d(0.0, 0.0), corner);
    turn.SetRotation(corner, angle * PI180);
    text.SetPoint(composition.PartPosition(part).Transformed(place).Transformed(turn));
    text.SetAngle(GeometryTool::CorrectAngle(angle));
    double width = 0.0, height = 0.0;
    // Called for its effect on the text, which receives the string and the sizes of the part; the
    // measured width and height are not used.
    composition.UpdatePartsOfDimText(&dimension, &text, part, width, height, 0.0, 1.0);
    result = text;
    return 1;
}
