/*
 * Draws the sample pictures of the dimension setting pages. An update call goes through
 * RunBuilder: BeginPreview collects the edited setting and fixes the sizes, one of two builders
 * fills a fresh feature list according to the focused control, and the page shows that list only
 * if the builder reports success. The samples are mostly real dimensions made by FeatureCreator;
 * some are measured with ComposedTextWidth and resized around their text, and some are broken into
 * primitives through AddResolvedFeature. No state is kept here between calls.
 */
#include "DimensionSettingPreview.h"

#include "AngularDimension2dFeature.h"
#include "Arrow2dFeature.h"
#include "CDimensionSettingPage.h"
#include "CFeatureSettingPropertyPage.h"
#include "CFeatureSettingTreeDialog.h"
#include "Circle2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionSetting.h"
#include "DimensionText.h"
#include "DrawingManager.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "FeatureResolver.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"
#include "TextSetting.h"

#include <TColgp_SequenceOfPnt2d.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Page = CFeatureSettingPropertyPage;

// The measured value of the sample dimension and half of it.
constexpr double kSampleLength = 1234.56789;
// Half of 1234.56789. The two constants must change together, since the diameter sample runs from
// minus this value to plus this value.
constexpr double kSampleHalf = 617.283945;

// The edited setting and the preview font of the common start; false when the dialog gives no
// complete setting.
struct PreviewStart {
    int focus = 0;
    DimensionSetting edited;
    TextSetting font;
};

// On false, start may be partly filled, as the focus is stored before the owner is looked up, so a
// caller must not use it then.
bool BeginPreview(Page* page, PreviewStart& start)
{
    if (page == nullptr || page->GetSafeWindow() == nullptr)
        return false;
    start.focus = page->GetFocusedControlId();
    auto* dialog = dynamic_cast<CFeatureSettingTreeDialog*>(page->GetPageOwner());
    if (dialog == nullptr)
        return false;
    DimensionSetting collected;
    if (!dialog->GetDimensionSetting(collected))
        return false;
    // Starts from the defaults and lays the defined values over them, so that no undefined number
    // reaches the sample geometry.
    start.edited = DimensionSetting();
    start.edited.SetOnlyDefValue(&collected);
    DimensionSetting& edited = start.edited;
    // From here on the sizes the user typed are overwritten: an arrow size of 50 is still drawn as
    // 2.5, which keeps the sample in proportion.
    edited.SetArrowSize1(2.5);
    edited.SetArrowSize2(2.5);
    edited.SetOutsideLength1(12.5);
    edited.SetOutsideLength2(12.5);
    edited.SetProjectionExtension1(2.5);
    edited.SetProjectionExtension2(2.5);
    // One field serves two meanings. In mode 1 it holds the length of the projection line, so it
    // gets 10; otherwise it holds the offset from the base point, for which 0.5 is enough.
    const double offset = edited.GetProjectionLineMode() == 1 ? 10.0 : 0.5;
    edited.SetProjectionOffsetOrLineLength1(offset);
    edited.SetProjectionOffsetOrLineLength2(offset);
    edited.SetDistance(0.5);
    // The rest of the font stays as edited; only height, width ratio and slant are fixed, and the
    // builders below may change the height again.
    edited.GetDimTextFont(start.font);
    start.font.SetTextHeight(5.0);
    start.font.SetTextWidthRatio(1.0);
    start.font.SetSlant(0.0);
    return true;
}

void AddLine(Feature2dList& list, const gp_Pnt2d& a, const gp_Pnt2d& b, short colorNo)
{
    // The list keeps a copy, so the feature can be a local that ends with this call.
    Line2dFeature line;
    line.SetPoint(a, b);
    line.SetColorNo(colorNo);
    list.AddFeature(&line, 1);
}

// The width of the dimension's composed text.
double ComposedTextWidth(const Dimension2dFeatureBase& dimension)
{
    const DimensionText text(-1.0, gp_Pnt2d(0, 0), &dimension);
    return text.totalWidth;
}

void ResolveInto(const Feature2dBase& feature, Feature2dList& list)
{
    // The list travels as an untyped pointer and AddResolvedFeature casts it back, so what is
    // passed here must stay a Feature2dList.
    FeatureResolver::ResolveFeature(nullptr, &feature, &AddResolvedFeature, &list, nullptr);
}

// Works in two passes: it creates the dimension at the full sample length so that the value text
// reads that number, measures the text, then shrinks the geometry to fit and recomputes it around
// the kept text.
bool AddSampleDimension(const PreviewStart& start, Feature2dList& list)
{
    DimensionSetting setting = start.edited;
    double hs = 0, vs = 0, he = 0, ve = 0;
    Arrow2dFeature::GetArrowHorizonVerticalSize(setting.GetArrowType1(), 2.5, hs, vs);
    Arrow2dFeature::GetArrowHorizonVerticalSize(setting.GetArrowType2(), 2.5, he, ve);
    // Based on the taller arrow plus the text height of 5: with vertical extents 1 and 2, d is (2
    // + 5) * 2.3 = 16.1. The base points lie at y = -d and the distance is d, which puts the
    // dimension line on y = 0, where the text point is set too.
    const double d = (std::max(vs, ve) + 5.0) * 2.3;
    const bool diameter = start.focus == 2608;
    std::unique_ptr<Dimension2dFeatureBase> dimension;
    if (diameter) {
        dimension.reset(FeatureCreator::CreateDiameterDimensionFeature(gp_Pnt2d(-kSampleHalf, 0), gp_Pnt2d(kSampleHalf, 0),
            0, CString(), 0, gp_Pnt2d(0, 0), &setting));
    } else {
        dimension.reset(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, -d), gp_Pnt2d(kSampleLength, -d), d, 90.0,
            0.0, 0, CString(), 0, gp_Pnt2d(kSampleHalf, 0), 0, &setting, 1));
    }
    if (dimension == nullptr)
        return false;
    const double w = ComposedTextWidth(*dimension);
    // With w = 20 and both horizontal extents 2.5, l is 1.1 * 25 = 27.5. The linear text point
    // then lies at 27.5 + 2.75 + 10 = 40.25, past the end by the arrow's extent, a tenth more and
    // half the text.
    const double l = 1.1 * (w + hs + he);
    if (diameter) {
        // The cast relies on the same flag that chose the creator above; the two branches must
        // stay in step.
        static_cast<DiameterDimension2dFeature&>(*dimension).SetPoint(gp_Pnt2d(-l / 2, 0), gp_Pnt2d(l / 2, 0));
        dimension->SetValueTextPoint(gp_Pnt2d(l / 2 + 1.1 * he + w / 2, 0));
    } else {
        static_cast<LinearDimension2dFeature&>(*dimension).SetEndPoint(gp_Pnt2d(l, -d));
        dimension->SetValueTextPoint(gp_Pnt2d(l + 1.1 * he + w / 2, 0));
    }
    // Must come before the update: in manual mode the value text stays as first composed, while an
    // automatic one would be measured again from the shrunk geometry.
    dimension->SetValueTextManualMode(1);
    // Changed only in the local copy and only before the update, so that the chosen arrow position
    // shows while its control has the focus.
    if (start.focus == CDimensionSettingPage::IdArrowPosition)
        setting.SetAutoArrowPosition(0);
    if (!FeatureCreator::UpdateDimensionFeature(dimension.get(), &setting, setting.GetAutoHorizonPos(), 1.0, 1.0))
        return false;
    if (diameter) {
        // Shares the centre and the half length l / 2 with the diameter's end points, so both ends
        // of the dimension touch the circle.
        Circle2dFeature circle;
        circle.SetCenterPoint(gp_Pnt2d(0, 0));
        circle.SetRadius(l / 2);
        circle.SetColorNo(1);
        list.AddFeature(&circle, 1);
    }
    list.AddFeature(dimension.get(), 1);
    return true;
}

// One row of the help samples.
struct HelpRow {
    // The id of the focused control that selects the row. The base points are (0, 0) and (x, 0), p
    // is the distance to the dimension line, a the arrow size, o the projection offset and e the
    // projection extension. The last four values place the blue measure: its middle, length, angle
    // and outside length.
    int id;
    double x, p, a;
    bool startEdited, endEdited;
    double o, e;
    bool endShown;
    double outside1, outside2;
    int arrowPosition, horizonPos;
    gp_Pnt2d mid;
    double length, angle, outside;
};

// The measure has to match the geometry of its row by hand. Row 2063 has an outside length of 8 at
// the start, so its measure is centred on x = -4 with length 8 and covers -8 to 0. Row 2131 has
// its dimension line at y = 8 and an extension of 3, so its measure is centred on 9.5 and covers 8
// to 11.
const HelpRow kHelpRows[] = {
    {2063, 9, 6, 1.5, true, false, 0, 1, true, 8, 1, 1, 0, gp_Pnt2d(-4, 9.5), 8, 0, 0},
    {2165, 9, 6, 1.5, false, true, 0, 1, true, 1, 8, 1, 0, gp_Pnt2d(13, 9.5), 8, 0, 0},
    {2127, 13, 8, 1, true, true, 1, 1, true, 8, 8, 0, 0, gp_Pnt2d(-2, 0.5), 1, 90, 4},
    {2129, 13, 8, 1, true, true, 1, 1, true, 8, 8, 0, 0, gp_Pnt2d(15, 0.5), 1, 270, 4},
    {2131, 13, 8, 1, true, true, 0, 3, true, 8, 8, 0, 0, gp_Pnt2d(-2, 9.5), 3, 90, 0},
    {2134, 13, 8, 1, true, true, 0, 3, true, 8, 8, 0, 0, gp_Pnt2d(15, 9.5), 3, 270, 0},
    {2141, 10, 4, 1.5, true, false, 0, 1, false, 8, 8, 0, 2, gp_Pnt2d(12, 4.55), 1.1, 270, 2},
};

const HelpRow* FindHelpRow(int id)
{
    for (const HelpRow& row : kHelpRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// False when nothing may be drawn (the last picture stays).
bool AddHelpSample(const PreviewStart& start, const HelpRow& source, Page* page, Feature2dList& list)
{
    // A copy, because the measure may be moved below and the table is shared by all calls.
    HelpRow row = source;
    const bool offsetRow = row.id == 2127 || row.id == 2129;
    if (offsetRow) {
        auto* dimensionPage = dynamic_cast<CDimensionSettingPage*>(page);
        // The page is asked first because the collected setting already has defaults in place of
        // undefined values, which would hide an undefined mode.
        const int mode = dimensionPage ? dimensionPage->GetProjectionLineMode() : start.edited.GetProjectionLineMode();
        if (mode != 0 && mode != 1)
            return false;
        // In mode 1 the edited length is the projection line itself. The offset stays 1 and the
        // dimension line is at y = 8, so the measure moves to the stretch from 1 to 8: middle 4.5,
        // length 7.
        if (mode == 1) {
            row.mid = gp_Pnt2d(row.mid.X(), 4.5);
            row.length = 7;
            row.outside = 0;
        }
    }
    const DimensionSetting& edited = start.edited;
    // Begins with defaults rather than the edited setting, so that only the properties copied
    // below can influence the help picture.
    DimensionSetting setting;
    setting.SetArrowSize1(row.a);
    setting.SetArrowSize2(row.a);
    // An end whose arrow is not being edited is drawn without one, which leaves the focused end to
    // stand out.
    setting.SetArrowType1(row.startEdited ? edited.GetArrowType1() : ArrowNone);
    setting.SetArrowType2(row.endEdited ? edited.GetArrowType2() : ArrowNone);
    setting.SetProjectionOffsetOrLineLength1(row.o);
    setting.SetProjectionOffsetOrLineLength2(row.o);
    setting.SetProjectionExtension1(row.e);
    setting.SetProjectionExtension2(row.e);
    setting.SetProjectionShow1(1);
    setting.SetProjectionShow2(row.endShown ? 1 : 0);
    setting.SetOutsideLength1(row.outside1);
    setting.SetOutsideLength2(row.outside2);
    setting.SetArrowPosition(static_cast<DimArrowPosition>(row.arrowPosition));
    setting.SetHorizonPos(static_cast<DimValuePosHorizonPos>(row.horizonPos));
    TextSetting font = start.font;
    font.SetTextHeight(2.5);
    setting.SetDimTextFont(font);
    setting.SetColorNo(edited.GetColorNo());
    setting.SetProjectionColorDifferentDim(edited.GetProjectionColorDifferentDim());
    setting.SetProjectionColorNo(edited.GetProjectionColorNo());
    setting.SetDimTextColorDifferentDim(edited.GetDimTextColorDifferentDim());
    // The automatic placements are switched off so that the arrow, text and outside values of the
    // row are used as given; otherwise the fixed measure might no longer fit.
    setting.SetAutoArrowPosition(0);
    setting.SetAutoHorizonPos(0);
    setting.SetAutoOutsideLength(0);
    setting.SetOverTextArrowSizeMode(static_cast<OverTextArrowSizeMode>(0));
    // The value text is given as "123" in manual mode, so it does not depend on the small lengths
    // of the table.
    std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(row.x, 0), row.p, 90.0, 0.0, 1, CString("123"), 0, gp_Pnt2d(row.x / 2, row.p), 0, &setting, 0));
    if (dimension == nullptr)
        return false;
    list.AddFeature(dimension.get(), 1);
    Page::CreateLinearDimensionSample(list, row.mid, row.length, row.angle, row.outside, 1.5, 1.5, CString(), 0);
    if (offsetRow) {
        // Dots on the two base points make the offset visible as the gap between a dot and its
        // projection line.
        for (const double x : {0.0, row.x}) {
            PointMarker2dFeature marker;
            marker.SetPoint(gp_Pnt2d(x, 0));
            marker.SetPointMarkerType(PointMarkerDot);
            marker.SetColorNo(4);
            list.AddFeature(&marker, 1);
        }
    }
    return true;
}

// The settings of the angular samples shared by both builders.
void SetAngularSampleBase(DimensionSetting& setting, const DimensionSetting& edited, const TextSetting& font)
{
    // Leaves arrow types and projection lines alone, so each caller sets those itself. What is set
    // here replaces earlier values of the caller, including the font, whose height becomes 4
    // instead of 5.
    setting.SetColorNo(edited.GetColorNo());
    setting.SetArrowPosition(static_cast<DimArrowPosition>(0));
    setting.SetHorizonPos(static_cast<DimValuePosHorizonPos>(0));
    setting.SetPosAngle(static_cast<DimValuePosAngleType>(0));
    setting.SetVerticalPos(static_cast<DimValueVerticalPos>(0));
    setting.SetDistance(0.5);
    TextSetting small = font;
    small.SetTextHeight(4.0);
    setting.SetDimTextFont(small);
    setting.SetAutoArrowPosition(0);
    setting.SetAutoHorizonPos(0);
    setting.SetAutoOutsideLength(0);
    setting.SetOverTextArrowSizeMode(static_cast<OverTextArrowSizeMode>(0));
}

// The vertex is 90 below the origin and the radius is 90, so the arc passes through (0, 0) and
// looks nearly flat between the arms at x = -15 and 15. The caller owns the result, which can be
// null.
AngularDimension2dFeature* CreateAngularSample(const CString& text, const DimensionSetting& setting)
{
    return FeatureCreator::CreateAngularDimensionFeature(gp_Pnt2d(0, -90), gp_Pnt2d(15, 0), gp_Pnt2d(-15, 0), 90.0, 0,
        text, 0, gp_Pnt2d(0, 1), &setting);
}

bool AddAngularSample(const PreviewStart& start, Feature2dList& list)
{
    const DimensionSetting& edited = start.edited;
    DimensionSetting setting;
    SetAngularSampleBase(setting, edited, start.font);
    // Without arrows and projection lines, the arc and its value text are left, and the unit and
    // precisions below are what the picture is about.
    setting.SetArrowType1(ArrowNone);
    setting.SetArrowType2(ArrowNone);
    setting.SetProjectionShow1(0);
    setting.SetProjectionShow2(0);
    setting.SetAngleUnit(edited.GetAngleUnit());
    setting.SetAnglePrecision(edited.GetAnglePrecision());
    setting.SetAngleDMSPrecision(edited.GetAngleDMSPrecision());
    std::unique_ptr<AngularDimension2dFeature> dimension(CreateAngularSample(CString("61.23"), setting));
    if (dimension == nullptr)
        return false;
    ResolveInto(*dimension, list);
    return true;
}

void AddValueAngleSample(const PreviewStart& start, Feature2dList& list)
{
    TextSetting font = start.font;
    font.SetTextHeight(10.0);
    font.SetLocateOrigin(static_cast<LocateAlignment>(4));
    // Everything to the right of the text is scaled from its returned size: a return of 20 gives n
    // = 14, and the right axis line then runs from 16 to 21.
    const double n = 0.7 * Page::CreateTextSample(list, font, gp_Pnt2d(0, 0), 45.0, Page::SampleNone, CString("123"), 1);
    Page::CreateAngularDimensionSample(list, gp_Pnt2d(0, 0), gp_Pnt2d(n, 0), 45.0, ArrowNone,
        static_cast<ArrowType>(6), n, 0);
    const short color = start.edited.GetColorNo();
    // Half the diagonal of a square of side 10, the text height, or about 7.07. It keeps the left
    // axis line clear of the turned text: the line runs from about -8.07 to -15.07.
    const double r2 = 5.0 * std::sqrt(2.0);
    AddLine(list, gp_Pnt2d(-(1 + r2), 0), gp_Pnt2d(-(8 + r2), 0), color);
    AddLine(list, gp_Pnt2d(n + 2, 0), gp_Pnt2d(n + 7, 0), color);
}

// Builds the list of UpdateDimensionPreview; false when the last picture stays.
bool BuildDimensionPreview(Page* page, const PreviewStart& start, Feature2dList& list)
{
    TextSetting font = start.font;
    // Controls with a picture of their own are settled here; the others fall through to the help
    // table and, when they have no row there, to the sample dimension.
    switch (start.focus) {
    case 2060:
        Page::CreateTextSample(list, font, gp_Pnt2d(0, 0), 0.0, Page::SampleTextHeight, CString(), 1);
        return true;
    case 2158:
        Page::CreateTextSample(list, font, gp_Pnt2d(0, 0), 0.0, Page::SampleWidthRatio, CString(), 1);
        return true;
    case 2049:
        Page::CreateTextSample(list, font, gp_Pnt2d(0, 0), 0.0, Page::SampleSlant, CString(), 1);
        return true;
    case 2052:
        Page::CreateTextSample(list, font, gp_Pnt2d(0, 0), 0.0, Page::SampleSpace, CString(), 1);
        return true;
    case 2061:
        AddValueAngleSample(start, list);
        return true;
    case CDimensionSettingPage::IdArrowSize1:
        Page::CreateArrowSample(list, start.edited.GetArrowType1(), start.edited.GetColorNo());
        return true;
    case CDimensionSettingPage::IdArrowSize2:
        Page::CreateArrowSample(list, start.edited.GetArrowType2(), start.edited.GetColorNo());
        return true;
    case 2609:
    case 2610:
    case 2611:
    case 2612:
        return AddAngularSample(start, list);
    default:
        break;
    }
    if (const HelpRow* row = FindHelpRow(start.focus))
        return AddHelpSample(start, *row, page, list);
    return AddSampleDimension(start, list);
}

bool BuildTextPartPreview(Page* page, const PreviewStart& start, Feature2dList& list)
{
    // The page needs no null check, because RunBuilder calls a builder only after BeginPreview has
    // succeeded.
    const bool tolerancePage = page->GetPageKind() == Page::PageDimensionTolerance;
    DimensionSetting sample = start.edited;
    if (tolerancePage) {
        // Blanks all five added texts through their setters, so that the value and its tolerance
        // stand alone on the tolerance page.
        for (auto set : {&DimensionSetting::SetPreAddText, &DimensionSetting::SetMiddleAddText1,
                 &DimensionSetting::SetMiddleAddText2, &DimensionSetting::SetAfterAddText1,
                 &DimensionSetting::SetAfterAddText2})
            (sample.*set)(CString());
        sample.SetToleranceTextSizeRatio(0.8);
    } else {
        // While a size ratio is edited the leading "AA" is dropped; the other sample texts stay,
        // as AddFocusedTextPartFrame needs the edited part to be present.
        const bool ratioFocus = start.focus == 2186 || start.focus == 2147;
        sample.SetPreAddText(ratioFocus ? CString() : CString("AA"));
        sample.SetMiddleAddText1(CString("BB"));
        sample.SetMiddleAddText2(CString("C"));
        sample.SetAfterAddText1(CString("DD"));
        sample.SetAfterAddText2(CString("E"));
        sample.SetMiddleAddTextSizeRatio(0.8);
        sample.SetAfterAddTextSizeRatio(0.8);
    }
    sample.SetArrowSize1(0.5);
    sample.SetArrowSize2(0.5);
    sample.SetArrowType1(ArrowNone);
    sample.SetArrowType2(ArrowNone);
    sample.SetProjectionOffsetOrLineLength1(0);
    sample.SetProjectionOffsetOrLineLength2(0);
    sample.SetProjectionExtension1(1);
    sample.SetProjectionExtension2(1);
    sample.SetProjectionShow1(0);
    sample.SetProjectionShow2(0);
    sample.SetOutsideLength1(8);
    sample.SetOutsideLength2(8);
    // Called after the page-specific values because it replaces colour, distance and font but
    // keeps the arrow and projection values just set.
    SetAngularSampleBase(sample, start.edited, start.font);
    sample.SetPrecision(1);

    std::unique_ptr<Dimension2dFeatureBase> dimension;
    const bool angular = start.focus >= 2609 && start.focus <= 2612;
    if (angular) {
        sample.SetAnglePrecision(1);
        sample.SetAngleDMSPrecision(static_cast<AngleDMS_Precision>(1));
        dimension.reset(CreateAngularSample(CString("12.3"), sample));
    } else {
        dimension.reset(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(12.3, 0), 1.0, 90.0, 0.0, 0,
            CString(), 0, gp_Pnt2d(6.15, 1), 0, &sample, 0));
    }
    if (dimension == nullptr)
        return false;
    const int toleranceType = start.edited.GetToleranceType();
    // The angular sample must stay out of this branch, since the cast below is valid only for the
    // linear one. A tolerance page with tolerance type 0 keeps the plain length of 12.3.
    if (!angular && !(tolerancePage && toleranceType == 0)) {
        const double w = ComposedTextWidth(*dimension);
        if (toleranceType == 3) {
            // For type 3 the dimension keeps its points and a line as wide as the text is added at
            // y = 1, the height of the dimension line. With w = 10 it runs from 1.15 to 11.15.
            AddLine(list, gp_Pnt2d(6.15 - w / 2, 1), gp_Pnt2d(6.15 + w / 2, 1), start.edited.GetColorNo());
        } else {
            // Spreads the base points to 1.1 times the text width around the same middle: w = 10
            // gives 0.65 and 11.65. Manual mode then keeps the text composed for 12.3 through the
            // update.
            static_cast<LinearDimension2dFeature&>(*dimension).SetPoint(gp_Pnt2d(6.15 - 0.55 * w, 0),
                gp_Pnt2d(6.15 + 0.55 * w, 0));
            dimension->SetValueTextManualMode(1);
            if (!FeatureCreator::UpdateDimensionFeature(dimension.get(), nullptr, 0, 1.0, 1.0))
                return false;
        }
    }
    ResolveInto(*dimension, list);
    // Comes last because the frame is taken from the dimension's text parts, which the update
    // above may have moved.
    AddFocusedTextPartFrame(dimension.get(), page, &list);
    return true;
}

// Shared by both update functions. The list is local, so whatever a failed builder has already
// added is dropped with it and does not reach the page.
template <class Build>
void RunBuilder(Page* page, Build build)
{
    // Called from the pages' event handlers: nothing may escape.
    try {
        PreviewStart start;
        if (!BeginPreview(page, start))
            return;
        Feature2dList list;
        if (build(page, start, list))
            page->ShowPreview(&list);
    } catch (...) {
    }
}

} // namespace

void UpdateDimensionPreview(CFeatureSettingPropertyPage* page)
{
    RunBuilder(page, &BuildDimensionPreview);
}

void UpdateDimensionTextPartPreview(CFeatureSettingPropertyPage* page)
{
    RunBuilder(page, &BuildTextPartPreview);
}

void AddFocusedTextPartFrame(const Dimension2dFeatureBase* dimension, CFeatureSettingPropertyPage* page,
    Feature2dList* list)
{
    if (dimension == nullptr || page == nullptr || list == nullptr)
        return;
    const int focus = page->GetFocusedControlId();
    // Left unset on purpose: every case assigns it and the default returns, so it is not read
    // without a value.
    DimensionText::textTypeID part;
    switch (focus) {
    case 2144: part = DimensionText::PreAddText; break;
    case 2184:
    case 2186: part = DimensionText::MiddleAddText1; break;
    case 2185: part = DimensionText::MiddleAddText2; break;
    case 2145:
    case 2147: part = DimensionText::AfterAddText1; break;
    case 2146: part = DimensionText::AfterAddText2; break;
    case 2194:
    case 2197: part = DimensionText::ToleranceText1; break;
    case 2188: part = DimensionText::ToleranceText2; break;
    default: return;
    }
    Text2dFeature text;
    if (!DimensionText::GetDimPartsTextFeature(*dimension, part, text))
        return;
    text.SetColorNo(4);
    list->AddFeature(&text, 1);
    double w = 0, h = 0;
    DrawingManager::GetTextSize(&text, w, h, nullptr);
    const gp_Pnt2d& p = text.GetPoint();
    const double x = p.X(), y = p.Y();
    // The first corner is repeated to close the outline. For a text at (2, 1) measuring 6 by 4 the
    // points are (2, 1), (2, 5), (8, 5), (8, 1) and (2, 1).
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(x, y));
    points.Append(gp_Pnt2d(x, y + h));
    points.Append(gp_Pnt2d(x + w, y + h));
    points.Append(gp_Pnt2d(x + w, y));
    points.Append(gp_Pnt2d(x, y));
    Polyline2dFeature frame;
    frame.SetPointArray(points);
    frame.SetColorNo(4);
    frame.SetLineTypeNo(1);
    list->AddFeature(&frame, 1);
    if (focus == 2147 || focus == 2186 || focus == 2197) {
        // The measure stands on the right edge of the frame: centred at half height with length h,
        // it covers exactly y to y + h. The "%" goes 4 below the bottom right corner.
        Page::CreateLinearDimensionSample(*list, gp_Pnt2d(x + w, y + h / 2), h, 270.0, 2.5, 1.0, 1.0, CString(), 0);
        TextSetting percent;
        percent.SetColorNo(4);
        percent.SetLocateOrigin(static_cast<LocateAlignment>(4));
        percent.SetTextHeight(2.2);
        Page::CreateTextSample(*list, percent, gp_Pnt2d(x + w, y - 4), 0.0, Page::SampleNone, CString("%"), 0);
    }
}

int AddResolvedFeature(const DrawingFeatureBase*, const Feature2dBase* feature, void* list, void*)
{
    if (feature != nullptr && list != nullptr)
        static_cast<Feature2dList*>(list)->AddFeature(feature, 1);
    // Returns 1 even when nothing was added, so a null feature is passed over without being
    // reported.
    return 1;
}
