/*
 * Checks the 2D drawing primitives as data, apart from drawing: default values, cloning, ownership
 * and index checks. CopyObject returns a new heap object that the caller must free, while Copy
 * overwrites an object that already exists and may already hold content. To tell a deep copy from
 * a shared one, the tests change the source after copying or compare the element pointers of both
 * sides. The local helpers build a spline, a square region and filled hatches, so that copies have
 * nested objects to carry.
 */
#include "GdiplusImage.h"
#include "Graphic2dCurve.h"
#include "Graphic2dDataList.h"
#include "Graphic2dHatch.h"
#include "Graphic2dImage.h"
#include "Graphic2dText.h"
#include "GraphicManager.h"
#include "MfcTestUtil.h"

#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// One clamped cubic span from (0, 0) to (4, 0). The arrays take inclusive bounds and are indexed
// from 1, as Open CASCADE expects.
Handle(Geom2d_BSplineCurve) Cubic()
{
    TColgp_Array1OfPnt2d poles(1, 4);
    poles(1) = gp_Pnt2d(0, 0);
    poles(2) = gp_Pnt2d(1, 2);
    poles(3) = gp_Pnt2d(3, 2);
    poles(4) = gp_Pnt2d(4, 0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0.0;
    knots(2) = 1.0;
    TColStd_Array1OfInteger mults(1, 2);
    // Multiplicity 4 (degree + 1) at both ends makes the curve start and end on its outer poles.
    // The sum must equal poles + degree + 1, here 4 + 4 = 4 + 3 + 1, or the constructor raises.
    mults(1) = 4;
    mults(2) = 4;
    return new Geom2d_BSplineCurve(poles, knots, mults, 3);
}

// Returns a raw pointer: the caller wraps it in a unique_ptr or hands it to a hatch's inner
// regions.
Graphic2dRegion* SquareRegion(double x, double y, double side)
{
    auto* region = new Graphic2dRegion;
    const gp_Pnt2d c[4] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    // The modulo closes the outline: for i = 3 the edge runs from c[3] back to c[0].
    for (int i = 0; i < 4; ++i)
        region->m_edges.Add(new Graphic2dLine(c[i], c[(i + 1) % 4]));
    return region;
}

// A hatch of the kind with an outer square and two holes, its pattern filled in.
std::unique_ptr<Graphic2dHatchBase> FullHatch(GraphicDataType type)
{
    std::unique_ptr<Graphic2dHatchBase> hatch;
    switch (type) {
    case GraphicDataSolidHatch:
        hatch = std::make_unique<Graphic2dSolidHatch>();
        break;
    case GraphicDataPatternHatch:
        hatch = std::make_unique<Graphic2dPatternHatch>();
        break;
    // One plain line and one spline, so that a copy has to handle both simple values and an object
    // held by handle.
    case GraphicDataShapePatternHatch: {
        auto shape = std::make_unique<Graphic2dShapePatternHatch>();
        shape->m_shapes.Add(new Graphic2dLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1)));
        auto* curve = new Graphic2dBSplineCurve;
        curve->m_curve = Cubic();
        shape->m_shapes.Add(curve);
        hatch = std::move(shape);
        break;
    }
    // Any type other than the three above also ends here and yields a line pattern hatch, without
    // an error.
    default: {
        auto lines = std::make_unique<Graphic2dLinePatternHatch>();
        lines->m_lines.Add(new Graphic2dInfiniteLine);
        lines->m_lines.Add(new Graphic2dInfiniteLine);
        // One spacing for each line, in the same order.
        lines->m_spacings.Add(1.0);
        lines->m_spacings.Add(2.0);
        hatch = std::move(lines);
        break;
    }
    }
    // The outer square is copied into the region the hatch already has, so the temporary is still
    // freed here. The holes below are handed over as raw pointers instead, and must not be deleted
    // by this function.
    std::unique_ptr<Graphic2dRegion> outer(SquareRegion(0, 0, 10));
    hatch->GetOuterRegion()->Copy(outer.get());
    hatch->m_innerRegions.Add(SquareRegion(1, 1, 2));
    hatch->m_innerRegions.Add(SquareRegion(5, 5, 2));
    return hatch;
}

} // namespace

TEST(Graphic2dDataTest, DefaultPrimitivesAreWhiteOpaqueSolidAndUnowned)
{
    const std::vector<std::function<Graphic2dBase*()>> makers = {
        [] { return new Graphic2dPointMarker; }, [] { return new Graphic2dLine; }, [] { return new Graphic2dPolyline; },
        [] { return new Graphic2dArc; }, [] { return new Graphic2dEllipse; }, [] { return new Graphic2dBSplineCurve; },
        [] { return new Graphic2dText; }, [] { return new Graphic2dArrow; }, [] { return new Graphic2dInfiniteLine; },
        [] { return new Graphic2dSolidHatch; }, [] { return new Graphic2dPatternHatch; },
        [] { return new Graphic2dShapePatternHatch; }, [] { return new Graphic2dLinePatternHatch; },
        [] { return new Graphic2dRegion; }, [] { return new Graphic2dImage; }, [] { return new Graphic2dOleObject; }};
    // Runs parallel to makers, entry by entry; 5 is not among the values. Plain numbers make the
    // test fail if the enumerators are renumbered. A maker added without its number here would
    // read past the end of this array.
    const int types[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (size_t i = 0; i < makers.size(); ++i) {
        std::unique_ptr<Graphic2dBase> data(makers[i]());
        EXPECT_EQ(data->GetType(), types[i]);
        EXPECT_EQ(data->m_color, 0xFFFFFFu);
        EXPECT_EQ(data->GetAlpha(), 255);
        EXPECT_EQ(data->m_pitches.GetSize(), 0);
        EXPECT_EQ(data->m_width, 0.0);
        EXPECT_EQ(data->m_recordID, -1);
        EXPECT_EQ(data->m_layerID, -1);
        EXPECT_FALSE(data->m_selected);
        // Cloning an untouched object also covers the empty cases, such as a spline without a
        // curve or an image without a picture.
        std::unique_ptr<Graphic2dBase> copy(data->CopyObject());
        EXPECT_EQ(copy->GetType(), types[i]);
    }
    Graphic2dPointMarker marker;
    EXPECT_EQ(marker.m_markerType, PointMarkerDot);
    Graphic2dArrow arrow;
    EXPECT_EQ(arrow.m_arrowType, ArrowOpen);
    Graphic2dText text;
    EXPECT_EQ(text.m_widthRatio, 1.0);
    Graphic2dInfiniteLine line;
    // The tolerance is an angle, so 0.0 demands exactly the x direction.
    EXPECT_TRUE(line.m_direction.IsEqual(gp_Dir2d(1, 0), 0.0));
}

TEST(Graphic2dDataTest, SelectTakesAnyNonzero)
{
    Graphic2dLine line;
    // 2 rather than 1, so that comparing the argument with TRUE would not pass.
    line.Select(2);
    EXPECT_TRUE(line.m_selected);
    line.Select(0);
    EXPECT_FALSE(line.m_selected);
}

TEST(Graphic2dDataTest, DashPatternsCopyDeeplyAndAnEmptyOneIsSolid)
{
    Graphic2dLine dashed;
    dashed.m_pitches.Add(3.0);
    dashed.m_pitches.Add(1.5);
    std::unique_ptr<Graphic2dBase> copy(dashed.CopyObject());
    dashed.m_pitches.Add(9.0); // the copy keeps its own pattern
    // Asserted rather than expected, because the lines below read through the stored data.
    ASSERT_NE(copy->m_pitches.Get(), nullptr);
    ASSERT_EQ(copy->m_pitches.GetSize(), 2);
    EXPECT_EQ(copy->m_pitches.GetData()[0], 3.0);
    EXPECT_EQ(copy->m_pitches.GetData()[1], 1.5);

    // Copying a solid primitive over a dashed one makes it solid.
    Graphic2dLine solid;
    copy->Copy(&solid);
    EXPECT_EQ(copy->m_pitches.Get(), nullptr);
    EXPECT_EQ(copy->m_pitches.GetSize(), 0);

    CArray<double, double> pattern;
    // Assigning an empty array drops the three pitches held so far and brings back the null state
    // of a solid line. Assigning one value afterwards replaces instead of appending.
    dashed.m_pitches.Assign(pattern);
    EXPECT_EQ(dashed.m_pitches.Get(), nullptr);
    pattern.Add(2.0);
    dashed.m_pitches.Assign(pattern);
    ASSERT_EQ(dashed.m_pitches.GetSize(), 1);
    EXPECT_EQ(dashed.m_pitches.GetData()[0], 2.0);
}

TEST(Graphic2dDataTest, RegionDrawsNothing)
{
    std::unique_ptr<Graphic2dRegion> region(SquareRegion(0, 0, 1));
    // No target is opened for this manager, since a region gives 0 both directly and through the
    // manager.
    GraphicManager manager;
    EXPECT_EQ(region->Draw(&manager), 0);
    EXPECT_EQ(manager.DrawGraphicData(region.get()), 0);
}

TEST(Graphic2dDataTest, ListCopiesReplaceContentAndRecordId)
{
    Graphic2dDataList source;
    source.SetRecordID(42);
    source.Add(new Graphic2dLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0)));
    source.Add(new Graphic2dPolyline);
    // Copy replaces the content of its target, so copying a list onto itself must not empty it
    // first: both elements and the record ID have to survive.
    source.Copy(&source);
    EXPECT_EQ(source.GetSize(), 2);
    EXPECT_EQ(source.GetRecordID(), 42);

    Graphic2dDataList target;
    target.SetRecordID(7);
    // This ellipse must vanish in the copy, which leaves 2 elements and not 3.
    target.Add(new Graphic2dEllipse);
    target.Copy(&source);
    ASSERT_EQ(target.GetSize(), 2);
    EXPECT_EQ(target.GetRecordID(), 42);
    EXPECT_EQ(target[0]->GetType(), GraphicDataLine);
    // Different pointers show that the elements were cloned, so each list can drop its own.
    EXPECT_NE(target[0], source[0]);
    std::unique_ptr<Graphic2dDataList> copy(source.CopyObject());
    EXPECT_EQ(copy->GetSize(), 2);
    EXPECT_EQ(copy->GetRecordID(), 42);
    target.RemoveAll();
    EXPECT_EQ(target.GetSize(), 0);
}

TEST(Graphic2dDataTest, IndexesOutsideRaiseInvalidArgument)
{
    Graphic2dDataList list;
    list.Add(new Graphic2dLine);
    // With one element only index 0 is valid; -1 and 1 are its nearest neighbours on either side.
    EXPECT_MFC_THROW(list.GetAt(-1), CInvalidArgException);
    EXPECT_MFC_THROW(list.GetAt(1), CInvalidArgException);
    EXPECT_MFC_THROW(list[1], CInvalidArgException);
    std::unique_ptr<Graphic2dRegion> region(SquareRegion(0, 0, 1));
    // Four edges, so 3 is the last valid index.
    EXPECT_MFC_THROW(region->GetAt(4), CInvalidArgException);
    Graphic2dSolidHatch hatch;
    EXPECT_MFC_THROW(hatch.GetInnerRegion(0), CInvalidArgException);
}

TEST(Graphic2dDataTest, BSplineCopyObjectOwnsItsCurveCopyConstructorSharesIt)
{
    Graphic2dBSplineCurve source;
    source.m_curve = Cubic();
    std::unique_ptr<Graphic2dBase> deep(source.CopyObject());
    Graphic2dBSplineCurve shared(source);
    // Moves the pole inside the existing curve object instead of assigning a new curve. Whoever
    // shares the handle sees (1, 10), and a real copy keeps (1, 2).
    source.m_curve->SetPole(2, gp_Pnt2d(1, 10));
    EXPECT_TRUE(static_cast<Graphic2dBSplineCurve*>(deep.get())->m_curve->Pole(2).IsEqual(gp_Pnt2d(1, 2), 0.0));
    EXPECT_TRUE(shared.m_curve->Pole(2).IsEqual(gp_Pnt2d(1, 10), 0.0));

    // A null handle has to stay null, so cloning cannot call into the curve unconditionally.
    Graphic2dBSplineCurve empty;
    std::unique_ptr<Graphic2dBase> emptyCopy(empty.CopyObject());
    EXPECT_TRUE(static_cast<Graphic2dBSplineCurve*>(emptyCopy.get())->m_curve.IsNull());
}

TEST(Graphic2dDataTest, ImageAndObjectCopiesBorrowTheSameSource)
{
    // Declared before the image and its copy so that it is destroyed after them: both only point
    // at it and neither may delete it.
    Gdiplus::Bitmap bitmap(2, 2, Gdiplus::PixelFormat32bppARGB);
    Graphic2dImage image;
    image.m_image = &bitmap;
    image.m_corners.Append(gp_Pnt2d(1, 2));
    std::unique_ptr<Graphic2dBase> copy(image.CopyObject());
    auto* imageCopy = static_cast<Graphic2dImage*>(copy.get());
    EXPECT_EQ(imageCopy->m_image, &bitmap);
    EXPECT_EQ(imageCopy->m_corners.Length(), 1);

    Graphic2dOleObject object;
    object.m_backgroundMode = true;
    object.m_objectWidth = 3.0;
    std::unique_ptr<Graphic2dBase> objectCopy(object.CopyObject());
    EXPECT_TRUE(static_cast<Graphic2dOleObject*>(objectCopy.get())->m_backgroundMode);
    EXPECT_EQ(static_cast<Graphic2dOleObject*>(objectCopy.get())->m_objectWidth, 3.0);
    EXPECT_EQ(object.m_backgroundColor, 0xFFFFFFu);
}

TEST(Graphic2dDataTest, FullHatchesCopyDeeplyAndDestroyCleanly)
{
    for (GraphicDataType type : {GraphicDataSolidHatch, GraphicDataPatternHatch, GraphicDataShapePatternHatch,
             GraphicDataLinePatternHatch}) {
        std::unique_ptr<Graphic2dHatchBase> hatch = FullHatch(type);
        // 0.25 is exact in binary, so the copy can be compared for equality below.
        hatch->m_transparency = 0.25f;
        hatch->m_basePoint = gp_Pnt2d(3, 4);
        std::unique_ptr<Graphic2dBase> copy(hatch->CopyObject());
        auto* hatchCopy = static_cast<Graphic2dHatchBase*>(copy.get());
        ASSERT_EQ(hatchCopy->GetType(), type);
        EXPECT_EQ(hatchCopy->GetInnerRegionCount(), 2);
        // The holes must be separate objects, as each hatch deletes its own.
        EXPECT_NE(hatchCopy->GetInnerRegion(0), hatch->GetInnerRegion(0));
        EXPECT_EQ(hatchCopy->GetOuterRegion()->GetSize(), 4);
        EXPECT_EQ(hatchCopy->m_transparency, 0.25f);
        EXPECT_TRUE(hatchCopy->m_basePoint.IsEqual(gp_Pnt2d(3, 4), 0.0));
        // A copy into a hatch that already has holes replaces them.
        hatchCopy->Copy(hatch.get());
        EXPECT_EQ(hatchCopy->GetInnerRegionCount(), 2);
        if (type == GraphicDataLinePatternHatch) {
            auto* lines = static_cast<Graphic2dLinePatternHatch*>(hatchCopy);
            EXPECT_EQ(lines->GetLineCount(), 2);
            EXPECT_NE(lines->GetLine(0), static_cast<Graphic2dLinePatternHatch*>(hatch.get())->GetLine(0));
            EXPECT_EQ(lines->m_spacings.GetSize(), 2);
        }
        if (type == GraphicDataShapePatternHatch) {
            EXPECT_EQ(static_cast<Graphic2dShapePatternHatch*>(hatchCopy)->m_shapes.GetSize(), 2);
        }
        hatch->DeleteInnerRegion();
        EXPECT_EQ(hatch->GetInnerRegionCount(), 0);
        // Deleting again with no holes left must do nothing.
        hatch->DeleteInnerRegion();
        EXPECT_EQ(hatch->GetInnerRegionCount(), 0);
    }
}

TEST(Graphic2dDataTest, PatternHatchCopiesItsPattern)
{
    Graphic2dPatternHatch source;
    // Three different bytes, so a swapped or lost colour channel would show.
    source.m_patternColor = 0x123456;
    source.m_patternType = 4;
    Graphic2dPatternHatch target;
    target.Copy(&source);
    EXPECT_EQ(target.m_patternColor, 0x123456u);
    EXPECT_EQ(target.m_patternType, 4);
}
