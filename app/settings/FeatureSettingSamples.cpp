// The sample features with which the feature setting pages illustrate the value being edited.
#include "CFeatureSettingPropertyPage.h"

#include "AngularDimension2dFeature.h"
#include "Cp932.h"
#include "DimensionSetting.h"
#include "DrawingManager.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "FeatureOffsetting.h"
#include "FeatureSettingConverter.h"
#include "GeometryTool.h"
#include "Lead2dFeature.h"
#include "LeadSetting.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerSetting.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"
#include "TextSetting.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <memory>

namespace {

constexpr short kMeasureColor = 4; // blue
constexpr short kFrameColor = 15;  // grey
constexpr short kWhiteColor = 8;
constexpr short kSolidLineType = 1;
// Below this the extension lines of an angular sample would reach its vertex.
constexpr double kLegTolerance = 1e-7;

// A copy of the made feature goes into the list and the feature is deleted; a feature that
// could not be made (null) is left out.
void AddMade(Feature2dList& list, Feature2dBase* made)
{
    const std::unique_ptr<Feature2dBase> owned(made);
    if (owned)
        list.AddFeature(owned.get(), 1);
}

gp_Pnt2d RotatedAbout(const gp_Pnt2d& point, const gp_Pnt2d& centre, double degrees)
{
    // Angles are in degrees throughout these samples, while Rotated takes radians. Positive angles
    // turn counter-clockwise.
    return point.Rotated(centre, GeometryTool::DegreeToRadian(degrees));
}

// The dimension settings every measure shares: its colour, no automatic placement and no change
// of the arrows when the text does not fit.
void SetMeasureSetting(DimensionSetting& setting)
{
    setting.SetColorNo(kMeasureColor);
    setting.SetAutoArrowPosition(0);
    setting.SetAutoHorizonPos(0);
    setting.SetAutoOutsideLength(0);
    setting.SetOverTextArrowSizeMode(OverTextArrowUnchanged);
}

// A linear measure of the span from first to second whose dimension line has its middle at mid,
// the span's length times the scale.
void AddSpanMeasure(Feature2dList& list, const gp_Pnt2d& first, const gp_Pnt2d& second, const gp_Pnt2d& mid,
    double extension, double scale = 1.0, const CString& preText = CString(), int textVerticalPos = 0)
{
    // The two points give only the length and the direction; the place comes from mid. Swapping
    // them turns the angle by 180 degrees and moves the measured points to the other side of the
    // dimension line, so the order of the points in each call matters. A span of 10 with a scale
    // of 0.7 draws a line of 7 around the same middle.
    CFeatureSettingPropertyPage::CreateLinearDimensionSample(list, mid, first.Distance(second) * scale,
        GeometryTool::GetAngleFromXAxis(first, second), 0.0, extension, extension, preText, textVerticalPos);
}

// The first character of a CP932 text.
CString FirstCharacter(const CString& text)
{
    if (text.IsEmpty())
        return text;
    // A double-byte character has to be kept whole, or half of it would be measured. A lead byte
    // with nothing after it is taken as one byte. The cast keeps high bytes from becoming negative
    // where char is signed.
    const int length = IsCp932LeadByte(static_cast<BYTE>(text[0])) && text.GetLength() > 1 ? 2 : 1;
    return text.Left(length);
}

} // namespace

void CFeatureSettingPropertyPage::CreateLinearDimensionSample(Feature2dList& list, const gp_Pnt2d& mid, double length,
    double angle, double outsideLength, double extension1, double extension2, const CString& preText,
    int textVerticalPos)
{
    // The measured points lie g before the dimension line, which runs through mid.
    const double g = std::max(extension1, extension2);
    // The points are laid out for a horizontal line and then turned about mid. With mid (3, 0),
    // length 2.5, angle 270 and g = 1, start goes from (1.75, -1) to (2, 1.25) and end from (4.25,
    // -1) to (2, -1.25).
    const gp_Pnt2d start = RotatedAbout(gp_Pnt2d(mid.X() - length / 2.0, mid.Y() - g), mid, angle);
    const gp_Pnt2d end = RotatedAbout(gp_Pnt2d(mid.X() + length / 2.0, mid.Y() - g), mid, angle);

    DimensionSetting setting;
    SetMeasureSetting(setting);
    // The arrows follow the size of the sample: a length of 2.5 gives 0.3. With an outside length
    // they are placed outside and take their size from that length instead.
    double arrowSize = 0.12 * length;
    if (outsideLength > 0.0) {
        setting.SetArrowPosition(DimArrowOutside);
        arrowSize = 0.22 * outsideLength;
    }
    setting.SetArrowSize1(arrowSize);
    setting.SetArrowSize2(arrowSize);
    setting.SetArrowType1(ArrowFilledTriangle);
    setting.SetArrowType2(ArrowFilledTriangle);
    setting.SetProjectionLineMode(DimProjectionOffset);
    // The longer extension starts at its measured point and the shorter one further on. Extensions
    // of 1.0 and 0.4 make g = 1.0 and offsets of 0 and 0.6. With both at zero, g is zero too and
    // the measured points lie on the dimension line itself.
    setting.SetProjectionOffsetOrLineLength1(g - extension1);
    setting.SetProjectionOffsetOrLineLength2(g - extension2);
    setting.SetProjectionExtension1(arrowSize);
    setting.SetProjectionExtension2(arrowSize);
    setting.SetProjectionShow1(extension1 > 0.0 ? 1 : 0);
    setting.SetProjectionShow2(extension2 > 0.0 ? 1 : 0);
    setting.SetOutsideLength1(outsideLength);
    setting.SetOutsideLength2(outsideLength);
    // The vertical position counts only together with a text. The font is read first so that only
    // its height changes: a length of 10 gives arrows of 1.2 and a text height of 3.6.
    if (!preText.IsEmpty()) {
        setting.SetPreAddText(preText);
        setting.SetVerticalPos(static_cast<DimValueVerticalPos>(textVerticalPos));
        TextSetting font;
        setting.GetDimTextFont(font);
        font.SetTextHeight(3.0 * arrowSize);
        setting.SetDimTextFont(font);
    }
    // The direction angle + 90 leads from the measured points to the dimension line, in keeping
    // with the shift by g above: at angle 0 the points lie g below the line.
    AddMade(list, FeatureCreator::CreateLinearDimensionFeature(start, end, g, GeometryTool::CorrectAngle(angle + 90.0), angle, 0, CString(), 0, mid, 0, &setting, 0));
}

void CFeatureSettingPropertyPage::CreateAngularDimensionSample(Feature2dList& list, const gp_Pnt2d& vertex,
    const gp_Pnt2d& point, double angle, ArrowType arrow1, ArrowType arrow2, double extension, int vertexDot)
{
    const double r = vertex.Distance(point);
    const double theta = GeometryTool::GetAngleFromXAxis(vertex, point);
    const double arrowSize = 0.08 * r;

    gp_Pnt2d first = point;
    // An extension as long as the leg is the caller's way to ask for whole legs. They are drawn as
    // plain lines that pass the arc by one arrow size: r = 10 gives legs of 10.8. The extension is
    // then set to zero, which also hides the extension lines further down.
    if (r - extension < kLegTolerance) {
        for (const double legAngle : {theta, theta + angle}) {
            Line2dFeature* leg = FeatureCreator::CreateLineFeature(vertex, GeometryTool::MovePoint(vertex, r + arrowSize, legAngle));
            if (leg)
                leg->SetColorNo(kMeasureColor);
            AddMade(list, leg);
        }
        extension = 0.0;
    } else {
        // The measured point moves from the arc towards the vertex. With r = 10 and an extension
        // of 4 it lies 6 from the vertex, and the extension line covers the other 4.
        first = GeometryTool::MovePoint(point, extension, theta + 180.0);
    }
    const gp_Pnt2d second = RotatedAbout(first, vertex, angle);
    // This is turned from point and not from first, so that the text stays on the arc at radius r
    // even when the measured points have moved inwards.
    const gp_Pnt2d textPoint = RotatedAbout(point, vertex, angle / 2.0);

    DimensionSetting setting;
    SetMeasureSetting(setting);
    setting.SetArrowSize1(arrowSize);
    setting.SetArrowSize2(arrowSize);
    setting.SetArrowType1(arrow1);
    setting.SetArrowType2(arrow2);
    setting.SetProjectionLineMode(DimProjectionOffset);
    setting.SetProjectionOffsetOrLineLength1(0.0);
    setting.SetProjectionOffsetOrLineLength2(0.0);
    setting.SetProjectionExtension1(arrowSize);
    setting.SetProjectionExtension2(arrowSize);
    setting.SetProjectionShow1(extension > 0.0 ? 1 : 0);
    setting.SetProjectionShow2(extension > 0.0 ? 1 : 0);
    setting.SetOutsideLength1(0.0);
    setting.SetOutsideLength2(0.0);
    AddMade(list, FeatureCreator::CreateAngularDimensionFeature(vertex, first, second, r, 0, CString(), 0, textPoint, &setting));

    if (vertexDot) {
        PointMarkerSetting dot;
        dot.SetType(PointMarkerDot);
        dot.SetSize(0.1 * r);
        dot.SetColorNo(kMeasureColor);
        AddMade(list, FeatureCreator::CreatePointMarkerFeature(nullptr, vertex, &dot));
    }
}

void CFeatureSettingPropertyPage::CreateLeadSample(Feature2dList& list, ArrowType type, const gp_Pnt2d& start,
    double length, double angle, double arrowSize, short colorNo)
{
    LeadSetting setting;
    setting.SetType(type);
    setting.SetSize(arrowSize);
    setting.SetColorNo(colorNo);
    // From (0, 0) with length 5 and angle 180 the lead ends at (-5, 0). The lead is made with an
    // empty text, so the sample shows only the arrow and its line.
    const gp_Pnt2d end = GeometryTool::MovePoint(start, length, angle);
    TColgp_SequenceOfPnt2d points;
    points.Append(start);
    points.Append(end);
    AddMade(list, FeatureCreator::CreateLeadFeature(nullptr, CString(), points, 0, end, &setting));
}

void CFeatureSettingPropertyPage::CreateArrowSample(Feature2dList& list, ArrowType type, short colorNo)
{
    // The small heads get a small arrow on a short lead; the measure of the size lies along the
    // head, turned with the heads that are drawn slanting.
    double size = 2.5;
    double leadLength = 5.0;
    gp_Pnt2d mid(3.0, 0.0);
    double angle = 270.0;
    switch (type) {
    case ArrowClosedTriangle:
    case ArrowFilledTriangle:
    case ArrowOpen:
    case ArrowClosedTriangleUncut:
        // The measure is centred on the small head: with g = 1 its measured points fall at (-0.5,
        // 0.5) and (-0.5, -0.5), on the side to which the lead runs.
        size = 1.0;
        leadLength = 4.2;
        mid = gp_Pnt2d(0.5, 0.0);
        break;
    case ArrowIntegral:
    case ArrowSlash:
        // Middle and angle are both turned by -45 degrees: (1.5, 1.25) goes to about (1.94,
        // -0.18), and 270 becomes 225.
        mid = RotatedAbout(gp_Pnt2d(1.5, 1.25), gp_Pnt2d(0.0, 0.0), 315.0);
        angle = 225.0;
        break;
    default:
        break;
    }
    CreateLeadSample(list, type, gp_Pnt2d(0.0, 0.0), leadLength, 180.0, size, colorNo);
    CreateLinearDimensionSample(list, mid, size, angle, 0.0, 1.0, 1.0, CString(), 0);
}

// The text is laid out once to learn its size, and the frame and the measures are then placed
// around a box with its lower left corner at (0, 0). The setting is changed in place for the
// measured kinds, so a caller that still needs its values has to pass a copy. The result is the
// width of the text, or 0.0 with nothing added to the list when the setting cannot be applied.
double CFeatureSettingPropertyPage::CreateTextSample(Feature2dList& list, TextSetting& setting, const gp_Pnt2d& point,
    double angle, int sampleKind, const CString& text, int whiteFrame)
{
    // An unknown kind is treated as SampleNone, the one kind that uses the given angle.
    const int kind = sampleKind >= SampleNone && sampleKind <= SampleLineSpace ? sampleKind : SampleNone;
    const bool measuresValue = kind != SampleNone && kind != SampleAlignment;
    const bool vertical = setting.GetOrientType() == TextOrientVertical;

    // The measured properties show illustrative values, whatever the page holds.
    if (measuresValue) {
        setting.SetTextWidthRatio(kind == SampleWidthRatio ? 1.3 : 1.0);
        setting.SetSlant(kind == SampleSlant ? 30.0 : 0.0);
        // The setters refuse a half that is out of their range.
        const double half = setting.GetTextHeight() / 2.0;
        if (kind == SampleSpace)
            setting.SetSpace(half);
        if (kind == SampleLineSpace)
            setting.SetLineSpace(half);
        setting.SetOutLine(0);
        setting.SetUpsidedown(0);
        setting.SetReverseLeftRight(0);
    }

    // A gap between characters needs at least two of them and a line gap needs two lines, while
    // the other measured kinds manage with one letter. Vertical text takes full-width letters. A
    // text from the caller replaces this choice.
    CString sample = CStringFromUtf8(vertical ? "Ａ" : "A");
    if (kind == SampleNone || kind == SampleAlignment || kind == SampleSpace)
        sample += CStringFromUtf8(vertical ? "ＢＣ" : "BC");
    else if (kind == SampleLineSpace)
        sample += CStringFromUtf8(vertical ? "ＢＣ\r\nＤＥＦ" : "BC\r\nDEF");
    if (!text.IsEmpty())
        sample = text;

    Text2dFeature feature;
    feature.SetText(sample);
    feature.SetPoint(point);
    if (!FeatureSettingConverter::SetTextSettingToFeature(&feature, &setting))
        return 0.0;
    double width = 0.0, height = 0.0;
    DrawingManager::GetTextSize(&feature, width, height, nullptr);
    // The first character alone gives w1 and h1, from which the gap measures and the slant legs
    // are placed. The layout is fitted again because the copy was made from the whole text.
    Text2dFeature firstOnly(feature);
    firstOnly.SetText(FirstCharacter(sample));
    firstOnly.FitLayoutRect();
    double w1 = 0.0, h1 = 0.0;
    DrawingManager::GetTextSize(&firstOnly, w1, h1, nullptr);
    const double h = feature.GetTextHeight();

    // The box frame, drawn clockwise so that a negative offset lies outside it.
    TColgp_SequenceOfPnt2d corners;
    corners.Append(gp_Pnt2d(0.0, 0.0));
    corners.Append(gp_Pnt2d(0.0, height));
    corners.Append(gp_Pnt2d(width, height));
    corners.Append(gp_Pnt2d(width, 0.0));
    corners.Append(gp_Pnt2d(0.0, 0.0));
    const std::unique_ptr<Polyline2dFeature> frame(FeatureCreator::CreatePolylineFeature(corners));
    // Only the alignment sample shows the frame. For the other kinds it merely serves as the base
    // of the white outline.
    if (frame && kind == SampleAlignment) {
        frame->SetColorNo(kFrameColor);
        frame->SetLineTypeNo(kSolidLineType);
        list.AddFeature(frame.get(), 1);
    }
    // The outline lies 0.12 of the text height outside the box, so 0.6 for a height of 5.
    if (frame && whiteFrame) {
        // Unseen on the white preview, it keeps the picture's extent the same for every kind.
        Feature2dBase* white = FeatureOffsetting::OffsetFeature(frame.get(), -0.12 * h);
        if (white)
            white->SetColorNo(kWhiteColor);
        AddMade(list, white);
    }

    if (kind != SampleNone) {
        // The text's box onto the frame: its anchor at the frame's point of its alignment.
        const int alignment = feature.GetAlignment();
        // The remainder by 3 picks the column and the quotient the row: alignment 5 gives column 2
        // and row 1, the point (width, height / 2). A value outside the range leaves the text at
        // the given point.
        if (alignment >= LocateBottomLeft && alignment <= LocateTopRight) {
            const double column[] = {0.0, width / 2.0, width};
            const double row[] = {0.0, height / 2.0, height};
            feature.SetPoint(gp_Pnt2d(column[alignment % 3], row[alignment / 3]));
        }
    } else {
        feature.SetAngle(angle);
    }
    // The list takes a copy, so point and angle have to be set before this call.
    list.AddFeature(&feature, 1);

    switch (kind) {
    case SampleTextHeight:
        // The span runs from right to left so that the measured points lie above the dimension
        // line, on the side of the text. With h = 10 the line is at y = -1 and the points are at y
        // = 1. The horizontal case runs downwards, which puts its points to the left of the line.
        if (vertical)
            AddSpanMeasure(list, gp_Pnt2d(width - 0.1 * h, 0.0), gp_Pnt2d(0.1 * h, 0.0), gp_Pnt2d(width / 2.0, -0.1 * h),
                0.2 * h);
        else
            AddSpanMeasure(list, gp_Pnt2d(width, height - 0.17 * h), gp_Pnt2d(width, 0.01 * h),
                gp_Pnt2d(width + 0.24 * h, (height - 0.16 * h) / 2.0 + 0.1 * h), 0.2 * h);
        break;
    case SampleWidthRatio:
        // Zero extensions leave out the extension lines. A horizontal text 20 wide with h = 10
        // gives a span of 22 and, scaled by 0.7, a line of 15.4.
        if (vertical)
            AddSpanMeasure(list, gp_Pnt2d(width, 0.0), gp_Pnt2d(width, height), gp_Pnt2d(width, height / 2.0), 0.0, 0.7,
                "%", DimValueBelow);
        else
            AddSpanMeasure(list, gp_Pnt2d(width + 0.1 * h, 0.0), gp_Pnt2d(-0.1 * h, 0.0), gp_Pnt2d(width / 2.0, 0.0),
                0.0, 0.7, "%", DimValueBelow);
        break;
    case SampleSlant: {
        // Both legs drawn: an extension as long as the leg.
        gp_Pnt2d vertex(w1 / 2.0, 0.0);
        double leg = 1.2 * h1;
        // The legs stand at 60 and 90 degrees, so the 30 degrees between them are the slant set
        // above, counted from the upright. For vertical text they stand at 330 and 360 degrees.
        double legAngle = 60.0;
        if (vertical) {
            vertex = gp_Pnt2d(width - w1 / 2.0, height - h1 / 2.0);
            leg = 1.2 * w1;
            legAngle = 330.0;
        }
        CreateAngularDimensionSample(list, vertex, GeometryTool::MovePoint(vertex, leg, legAngle), 30.0,
            ArrowFilledTriangle, ArrowNone, leg, 0);
        break;
    }
    case SampleAlignment: {
        PointMarkerSetting marker;
        marker.SetType(PointMarkerFilledCircle);
        marker.SetSize(0.2 * h);
        marker.SetColorNo(kMeasureColor);
        // The feature's point is already the alignment's point on the frame, so the marker shows
        // the anchor.
        AddMade(list, FeatureCreator::CreatePointMarkerFeature(nullptr, feature.GetPoint(), &marker));
        break;
    }
    case SampleSpace: {
        // This is read back from the feature, because the setter may have refused the half height.
        // With w1 = 6 and a space of 5, the horizontal measure runs from x = 11 to 6 with its
        // middle at 8.5.
        const double space = feature.GetSpace();
        if (vertical)
            AddSpanMeasure(list, gp_Pnt2d(width, height - h1), gp_Pnt2d(width, height - h1 - 1.2 * space),
                gp_Pnt2d(width + 0.1 * h, height - h1 - 0.6 * space), 0.2 * h);
        else
            AddSpanMeasure(list, gp_Pnt2d(w1 + space, 0.0), gp_Pnt2d(w1, 0.0), gp_Pnt2d(w1 + space / 2.0, -0.1 * h),
                0.2 * h);
        break;
    }
    case SampleLineSpace: {
        // For horizontal text with a height of 25, h1 = 10 and a line space of 5, the measure runs
        // from y = 10 up to 15. Running upwards puts the measured points to the right of the line,
        // at x = 0, the left edge of the text.
        const double lineSpace = feature.GetLineSpace();
        if (vertical)
            AddSpanMeasure(list, gp_Pnt2d(width - w1 - lineSpace, height), gp_Pnt2d(width - w1, height),
                gp_Pnt2d(width - w1 - lineSpace / 2.0, height), 0.2 * h);
        else
            AddSpanMeasure(list, gp_Pnt2d(0.0, height - h1 - lineSpace), gp_Pnt2d(0.0, height - h1),
                gp_Pnt2d(-0.2 * h, height - h1 - lineSpace / 2.0), 0.2 * h);
        break;
    }
    default:
        break;
    }

    double measuredWidth = 0.0, measuredHeight = 0.0;
    // The width is that of the text alone, without the measures and the outline around it.
    DrawingManager::GetTextSize(&feature, measuredWidth, measuredHeight, nullptr);
    return measuredWidth;
}
