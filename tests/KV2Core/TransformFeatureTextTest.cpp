/*
 * Checks how TransformFeature moves, scales, turns and mirrors texts, images, OLE objects, leads
 * and balloons. The tests build a sample feature, map it and compare the result with points that
 * Apply sends through the same transform's matrix, or with sizes worked out by hand. A recurring
 * rule is that a reflected annotation is never drawn mirrored: it keeps a readable direction, and
 * its anchor moves to another corner so that it covers the same area. Tests that lay out text
 * first declare a FixedTextMeasurer, which gives the text a known size and has to outlive the
 * measuring.
 */
#include "Balloon2dFeature.h"
#include "DrawingManager.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "GeometryTestUtil.h"
#include "Image2dFeature.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "OleObject2dFeature.h"
#include "Text2dFeature.h"
#include "TransformFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace geometrytest;

namespace {

// Maps a point with the matrix the transform itself hands out, which makes it the reference for
// where a corner must land. The point is copied first because Transforms changes its argument in
// place.
gp_Pnt2d Apply(const TransformFeature& t, const gp_Pnt2d& p)
{
    gp_GTrsf2d g;
    t.GetTransform(g);
    gp_XY xy = p.XY();
    g.Transforms(xy);
    return gp_Pnt2d(xy);
}

// The tolerance bounds x and y separately, not the distance. A tolerance of 0 demands exact
// equality, which the tests use to show that a point was not touched.
void ExpectPoint(const gp_Pnt2d& p, const gp_Pnt2d& q, double tolerance = 1e-9,
    const std::string& what = "")
{
    EXPECT_NEAR(p.X(), q.X(), tolerance) << what;
    EXPECT_NEAR(p.Y(), q.Y(), tolerance) << what;
}

TransformFeature Mirror(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    TransformFeature t;
    EXPECT_EQ(t.SetMirror(p1, p2), 1);
    return t;
}

// "AB" at height 10 measures 10 by 10 with the fixed measurer (plus the spacing).
Text2dFeature SampleText(LocateAlignment alignment, double angle = 0,
    TextOrientType orientation = TextOrientHorizontal)
{
    // FitLayoutRect comes last because the rectangle is fitted to the font, text, height and
    // spacings set before it. The anchor (3, 4) lies off the origin, so scaling or turning about
    // the origin moves it.
    Text2dFeature t;
    t.SetFontName(CString("Face"));
    t.SetText("AB");
    t.SetTextHeight(10);
    t.SetSpace(1);
    t.SetLineSpace(2);
    t.SetWidthRatio(0.8);
    t.SetAlignment(alignment);
    t.SetOrientType(orientation);
    t.SetPoint(gp_Pnt2d(3, 4));
    t.SetAngle(angle);
    t.FitLayoutRect();
    return t;
}

// The corners of the measured text: left-bottom, right-bottom, right-top, left-top (index 1).
TColgp_SequenceOfPnt2d MeasuredCorners(const Text2dFeature& t)
{
    // The call needs the width and height, but the tests work from the corners, which also reflect
    // the anchor and the angle.
    double w = 0, h = 0;
    TColgp_SequenceOfPnt2d corners;
    EXPECT_EQ(DrawingManager::GetTextSize(&t, w, h, &corners), 1);
    return corners;
}

// Transformed returns a new feature that the caller owns. Its type is checked before the downcast,
// and release passes the ownership to the returned pointer, so the copy is deleted once.
std::unique_ptr<Text2dFeature> Transformed(const TransformFeature& t, const Text2dFeature& text)
{
    std::unique_ptr<Feature2dBase> copy(t.Transformed(&text));
    EXPECT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFeatureType(), FeatureTypeText);
    return std::unique_ptr<Text2dFeature>(static_cast<Text2dFeature*>(copy.release()));
}

// Twice the signed area of the triangle o, a, b. It is zero when the points lie on one line, which
// is how the tests place a corner on an edge.
double Cross(const gp_Pnt2d& o, const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return gp_Vec2d(o, a).Crossed(gp_Vec2d(o, b));
}

} // namespace

TEST(TransformFeatureTextTest, AMirroredTextStaysReadable)
{
    FixedTextMeasurer measurer;
    const Text2dFeature text = SampleText(LocateBottomLeft);
    const TColgp_SequenceOfPnt2d b = MeasuredCorners(text);

    // About the vertical line x = 20: the image of the right-bottom corner is the new point.
    const TransformFeature vertical = Mirror(gp_Pnt2d(20, 0), gp_Pnt2d(20, 10));
    // The mirror sends x to 40 - x. A text running from x = 3 to 3 + w has its left end sent to 37
    // and its right end to 37 - w, so the right-bottom corner now lies leftmost and becomes the
    // bottom-left anchor. With the old anchor the text would run on from 37, outside its mirrored
    // area.
    std::unique_ptr<Text2dFeature> m = Transformed(vertical, text);
    EXPECT_DOUBLE_EQ(m->GetAngle(), 0.0);
    ExpectPoint(m->GetPoint(), Apply(vertical, b(2)));
    EXPECT_DOUBLE_EQ(m->GetTextHeight(), 10.0);
    EXPECT_DOUBLE_EQ(m->GetSpace(), 1.0);
    EXPECT_DOUBLE_EQ(m->GetLineSpace(), 2.0);
    EXPECT_DOUBLE_EQ(m->GetLayoutWidth(), text.GetLayoutWidth());
    EXPECT_DOUBLE_EQ(m->GetLayoutHeight(), text.GetLayoutHeight());
    EXPECT_EQ(m->GetWidthRatio(), 0.8);

    // A half turn written as two reflections stays upright, anchored at the old right-top.
    const TransformFeature both(gp_Pnt2d(0, 0), -1, -1, 1, 0, gp_Pnt2d(0, 0));
    // Both axes flip, so the right-top corner (3 + w, 4 + h) goes to (-3 - w, -4 - h), the lower
    // left of the image.
    std::unique_ptr<Text2dFeature> h = Transformed(both, text);
    EXPECT_DOUBLE_EQ(h->GetAngle(), 0.0);
    ExpectPoint(h->GetPoint(), Apply(both, b(3)));
    EXPECT_DOUBLE_EQ(h->GetTextHeight(), 10.0);

    // The same half turn as a rotation turns the text upside down.
    const TransformFeature turn(gp_Pnt2d(0, 0), 1, 1, 1, 180, gp_Pnt2d(0, 0));
    // The mapped points are the same as for the two reflections, yet the text ends differently:
    // the angle argument adds to the text's angle, and the anchor stays the same corner. So a text
    // cannot be mapped from the matrix alone.
    std::unique_ptr<Text2dFeature> r = Transformed(turn, text);
    EXPECT_NEAR(r->GetAngle(), 180.0, 1e-9);
    ExpectPoint(r->GetPoint(), Apply(turn, b(1)));
}

// Under any map that keeps lengths, the text ends up covering the image of its old box,
// whatever its anchor: the anchor table and the reading direction agree.
TEST(TransformFeatureTextTest, EveryAnchorCoversTheImageOfTheOldBox)
{
    FixedTextMeasurer measurer;
    const TransformFeature transforms[] = {
        TransformFeature(gp_Pnt2d(0, 0), -1, 1, 1, 0, gp_Pnt2d(0, 0)),
        TransformFeature(gp_Pnt2d(0, 0), 1, -1, 1, 0, gp_Pnt2d(0, 0)),
        TransformFeature(gp_Pnt2d(0, 0), -1, -1, 1, 0, gp_Pnt2d(0, 0)),
        TransformFeature(gp_Pnt2d(1, 1), 1, 1, 1, 75, gp_Pnt2d(-2, 5)),
        Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(std::cos(M_PI / 6), std::sin(M_PI / 6))),
        Mirror(gp_Pnt2d(2, 0), gp_Pnt2d(3, 4)),
    };
    // Steps through the nine anchors by number, so it relies on LocateAlignment using the values 0
    // to 8. The angle of 40 covers boxes whose edges are not parallel to the axes.
    for (int alignment = 0; alignment <= 8; ++alignment) {
        for (double angle : {0.0, 40.0}) {
            const Text2dFeature text = SampleText(static_cast<LocateAlignment>(alignment), angle);
            const TColgp_SequenceOfPnt2d before = MeasuredCorners(text);
            for (const TransformFeature& t : transforms) {
                std::unique_ptr<Text2dFeature> moved = Transformed(t, text);
                const TColgp_SequenceOfPnt2d after = MeasuredCorners(*moved);
                for (int i = 1; i <= 4; ++i) {
                    // A reflection reverses the order of the corners, so corner i of the old box
                    // need not be corner i of the new one. Each image is matched with the nearest
                    // new corner. The images lie far apart compared with the tolerance, so four
                    // matches mean that the boxes coincide.
                    const gp_Pnt2d image = Apply(t, before(i));
                    double nearest = 1e9;
                    for (int j = 1; j <= 4; ++j)
                        nearest = std::min(nearest, image.Distance(after(j)));
                    EXPECT_LT(nearest, 1e-9) << "alignment " << alignment << " angle " << angle;
                }
                // A map that keeps lengths keeps the sizes.
                EXPECT_NEAR(moved->GetTextHeight(), 10.0, 1e-12);
                EXPECT_NEAR(moved->GetLayoutWidth(), text.GetLayoutWidth(), 1e-12);
            }
        }
    }
}

TEST(TransformFeatureTextTest, UnequalScalesRescaleTheSizes)
{
    FixedTextMeasurer measurer;
    const Text2dFeature text = SampleText(LocateBottomLeft);

    // The arguments are the origin, the x, y and size scales, the angle in degrees and the point
    // the origin goes to. Doubling x stretches what runs along a level line of text: the spacing
    // goes from 1 to 2, while the height and the line space lie along y and stay 10 and 2.
    const TransformFeature wide(gp_Pnt2d(0, 0), 2, 1, 1, 0, gp_Pnt2d(0, 0));
    std::unique_ptr<Text2dFeature> w = Transformed(wide, text);
    EXPECT_DOUBLE_EQ(w->GetTextHeight(), 10.0);
    EXPECT_DOUBLE_EQ(w->GetSpace(), 2.0);
    EXPECT_DOUBLE_EQ(w->GetLineSpace(), 2.0);
    EXPECT_DOUBLE_EQ(w->GetLayoutWidth(), 2 * text.GetLayoutWidth());
    EXPECT_DOUBLE_EQ(w->GetLayoutHeight(), text.GetLayoutHeight());
    EXPECT_EQ(w->GetWidthRatio(), 0.8);
    ExpectPoint(w->GetPoint(), gp_Pnt2d(6, 4));

    const TransformFeature tall(gp_Pnt2d(0, 0), 1, 2, 1, 0, gp_Pnt2d(0, 0));
    std::unique_ptr<Text2dFeature> t = Transformed(tall, text);
    EXPECT_DOUBLE_EQ(t->GetTextHeight(), 20.0);
    EXPECT_DOUBLE_EQ(t->GetSpace(), 1.0);
    EXPECT_DOUBLE_EQ(t->GetLineSpace(), 4.0);
    EXPECT_DOUBLE_EQ(t->GetLayoutHeight(), 2 * text.GetLayoutHeight());
    EXPECT_DOUBLE_EQ(t->GetLayoutWidth(), text.GetLayoutWidth());

    // Vertical writing: the column's width is the character height.
    const Text2dFeature column = SampleText(LocateTopLeft, 0, TextOrientVertical);
    // In a column the characters follow each other along y and the columns stand side by side
    // along x. Doubling x therefore takes the height from 10 to 20 and the line space from 2 to 4,
    // and leaves the spacing at 1.
    std::unique_ptr<Text2dFeature> v = Transformed(wide, column);
    EXPECT_DOUBLE_EQ(v->GetTextHeight(), 20.0);
    EXPECT_DOUBLE_EQ(v->GetLineSpace(), 4.0);
    EXPECT_DOUBLE_EQ(v->GetSpace(), 1.0);

    // The size scale plays no part for a plain text.
    const TransformFeature sized(gp_Pnt2d(0, 0), 1, 1, 3, 0, gp_Pnt2d(0, 0));
    // Leads differ: there a size scale of 3 does multiply the text height.
    EXPECT_DOUBLE_EQ(Transformed(sized, text)->GetTextHeight(), 10.0);
}

TEST(TransformFeatureTextTest, ATurnedTextIsDeShearedAlongItsBottomEdge)
{
    FixedTextMeasurer measurer;
    const Text2dFeature text = SampleText(LocateBottomLeft, 30);
    const TColgp_SequenceOfPnt2d b = MeasuredCorners(text);
    const TransformFeature tall(gp_Pnt2d(0, 0), 1, 2, 1, 0, gp_Pnt2d(0, 0));
    // Doubling y turns the tilted box into a parallelogram, which a text cannot fill. The bottom
    // direction (0.866, 0.5) becomes (0.866, 1), so the angle goes from 30 to about 49.1 degrees.
    std::unique_ptr<Text2dFeature> t = Transformed(tall, text);

    const gp_Pnt2d b1 = Apply(tall, b(1)), b2 = Apply(tall, b(2)), b4 = Apply(tall, b(4));
    const gp_Vec2d bottom(b1, b2);
    EXPECT_NEAR(t->GetAngle(), std::atan2(bottom.Y(), bottom.X()) * 180 / M_PI, 1e-9);
    ExpectPoint(t->GetPoint(), b1);
    // The height across the bottom edge is the parallelogram's.
    const double across = std::fabs(bottom.Crossed(gp_Vec2d(b1, b4))) / bottom.Magnitude();
    const double measuredHeight = b(1).Distance(b(4));
    // The area doubles while the base grows by the length of (0.866, 1), about 1.323. The height
    // across the base therefore grows by 2 / 1.323, about 1.512, and the text height ends near
    // 15.12 and not at 20.
    EXPECT_NEAR(t->GetTextHeight(), 10.0 * across / measuredHeight, 1e-9);
    // The new box is a rectangle whose bottom edge lies on the image of the old one.
    const TColgp_SequenceOfPnt2d after = MeasuredCorners(*t);
    EXPECT_NEAR(Cross(b1, b2, after(1)), 0.0, 1e-9);
    EXPECT_NEAR(Cross(b1, b2, after(2)), 0.0, 1e-9);
    EXPECT_NEAR(gp_Vec2d(after(1), after(2)).Dot(gp_Vec2d(after(1), after(4))), 0.0, 1e-9);
    EXPECT_NEAR(after(1).Distance(after(4)), across, 1e-6); // the layout runs in single precision
}

TEST(TransformFeatureTextTest, TextsThatCannotBeMeasuredDoNotMove)
{
    FixedTextMeasurer measurer;
    Text2dFeature empty = SampleText(LocateBottomLeft);
    empty.SetText("");
    Text2dFeature unmeasurable = SampleText(LocateBottomLeft);
    unmeasurable.SetFontName(CString(FixedTextMeasurer::kUnmeasurableFace));
    const TransformFeature transforms[] = {
        TransformFeature(gp_Pnt2d(1, 1), gp_Pnt2d(5, 5)),
        TransformFeature(gp_Pnt2d(0, 0), 2, 3, 2, 45, gp_Pnt2d(1, 0)),
        Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(0, 1)),
    };
    for (const Text2dFeature* text : {&empty, &unmeasurable}) {
        for (const TransformFeature& t : transforms) {
            // TransformTextFeature changes its argument in place, so each transform gets a fresh
            // copy. It returns 1 even though nothing changed, so a caller cannot tell from the
            // result that the text stayed behind.
            Text2dFeature copy = *text;
            EXPECT_EQ(t.TransformTextFeature(&copy), 1);
            ExpectPoint(copy.GetPoint(), gp_Pnt2d(3, 4), 0);
            EXPECT_EQ(copy.GetTextHeight(), 10.0);
            EXPECT_EQ(copy.GetAngle(), 0.0);
        }
    }
}

TEST(TransformFeatureTextTest, ShearFeaturePointsMakesTheFrameRectangular)
{
    FixedTextMeasurer measurer;
    const Text2dFeature text = SampleText(LocateMiddleCenter, 30);
    TColgp_SequenceOfPnt2d frame;
    text.GetBounds(frame);
    const TransformFeature tall(gp_Pnt2d(0, 0), 1, 2, 1, 0, gp_Pnt2d(0, 0));
    // ShearFeaturePoints works on a frame that has already been mapped. It is then given the same
    // scales together with the untransformed feature, which still holds the old angle and the
    // anchor.
    for (int i = 1; i <= frame.Length(); ++i)
        frame.SetValue(i, Apply(tall, frame(i)));
    const TColgp_SequenceOfPnt2d sheared = frame;
    const gp_Pnt2d centre((frame(1).XY() + frame(3).XY()) / 2);

    TransformFeature::ShearFeaturePoints(&text, frame, 1, 2);
    // The outline is closed, so a fifth point repeats the first and must still do so afterwards.
    // ASSERT stops the test here because the checks below index these points.
    ASSERT_EQ(frame.Length(), 5);
    EXPECT_NEAR(gp_Vec2d(frame(1), frame(2)).Dot(gp_Vec2d(frame(1), frame(4))), 0.0, 1e-9);
    ExpectPoint(frame(5), frame(1));
    // The anchor stays, the bottom edge stays on its line and the height across it is kept.
    ExpectPoint(gp_Pnt2d((frame(1).XY() + frame(3).XY()) / 2), centre);
    EXPECT_NEAR(Cross(sheared(1), sheared(2), frame(1)), 0.0, 1e-9);
    EXPECT_NEAR(Cross(sheared(1), sheared(2), frame(2)), 0.0, 1e-9);
    const gp_Vec2d bottom(sheared(1), sheared(2));
    EXPECT_NEAR(frame(1).Distance(frame(4)),
        std::fabs(bottom.Crossed(gp_Vec2d(sheared(1), sheared(4)))) / bottom.Magnitude(), 1e-9);

    // Nothing happens for equal scales, an angle of exactly 0 or a feature without a frame.
    const Text2dFeature level = SampleText(LocateMiddleCenter, 0);
    Line2dFeature line;
    // Scales of equal magnitude, such as -2 and 2, keep right angles, and a level frame keeps its
    // edges along the axes, so neither leaves a shear to remove. The points handed in are sheared
    // all the same, so that an unwanted change would show.
    struct Case {
        const Feature2dBase* feature;
        double sx, sy;
    } cases[] = {{&text, 2, 2}, {&text, -2, 2}, {&level, 1, 2}, {&line, 1, 2}, {nullptr, 1, 2}};
    for (const Case& c : cases) {
        TColgp_SequenceOfPnt2d points = sheared;
        TransformFeature::ShearFeaturePoints(c.feature, points, c.sx, c.sy);
        for (int i = 1; i <= 5; ++i)
            ExpectPoint(points(i), sheared(i), 0);
    }
}

namespace {

// Uses the setters that images and OLE objects share. The frame carries its own width and height,
// so these tests need no text measurer.
template <class Frame>
Frame SampleFrame(LocateAlignment alignment, double angle)
{
    Frame f;
    f.SetPoint(gp_Pnt2d(3, 4));
    f.SetAlignment(alignment);
    f.SetWidth(8);
    f.SetHeight(2);
    f.SetAngle(angle);
    return f;
}

template <class Frame>
TColgp_SequenceOfPnt2d Bounds(const Frame& f)
{
    TColgp_SequenceOfPnt2d outline;
    f.GetBounds(outline);
    return outline;
}

// Every mapped corner of the old frame is a corner of the new one.
void ExpectCoversImage(const TransformFeature& t, const TColgp_SequenceOfPnt2d& before,
    const TColgp_SequenceOfPnt2d& after, const std::string& what)
{
    for (int i = 1; i <= 4; ++i) {
        const gp_Pnt2d image = Apply(t, before(i));
        double nearest = 1e9;
        for (int j = 1; j <= 4; ++j)
            nearest = std::min(nearest, image.Distance(after(j)));
        EXPECT_LT(nearest, 1e-9) << what;
    }
}

} // namespace

TEST(TransformFeatureTextTest, Images)
{
    Image2dFeature image = SampleFrame<Image2dFeature>(LocateBottomLeft, 350);
    // Both scales are 2 and the size scale is 5. The width goes from 8 to 16, so the size scale
    // plays no part for images. The angle 350 + 30 = 380 is brought back to 20.
    const TransformFeature uniform(gp_Pnt2d(0, 0), 2, 2, 5, 30, gp_Pnt2d(1, 0));
    std::unique_ptr<Feature2dBase> u(uniform.Transformed(&image));
    auto* scaled = static_cast<Image2dFeature*>(u.get());
    EXPECT_DOUBLE_EQ(scaled->GetWidth(), 16.0);
    EXPECT_DOUBLE_EQ(scaled->GetHeight(), 4.0);
    EXPECT_NEAR(scaled->GetAngle(), 20.0, 1e-9);
    ExpectPoint(scaled->GetPoint(), Apply(uniform, gp_Pnt2d(3, 4)));

    // Mirrors and half turns keep the picture readable, its angle in [0, 360), and the frame
    // on the image of the old one, for every anchor.
    const TransformFeature transforms[] = {
        Mirror(gp_Pnt2d(20, 0), gp_Pnt2d(20, 10)),
        Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0)),
        Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(1, 2)),
        TransformFeature(gp_Pnt2d(0, 0), -1, -1, 1, 0, gp_Pnt2d(0, 0)),
    };
    for (int alignment = 0; alignment <= 8; ++alignment) {
        for (double angle : {0.0, 100.0}) {
            const Image2dFeature source = SampleFrame<Image2dFeature>(static_cast<LocateAlignment>(alignment), angle);
            for (const TransformFeature& t : transforms) {
                std::unique_ptr<Feature2dBase> copy(t.Transformed(&source));
                auto* m = static_cast<Image2dFeature*>(copy.get());
                EXPECT_GE(m->GetAngle(), 0.0);
                EXPECT_LT(m->GetAngle(), 360.0);
                EXPECT_NEAR(m->GetWidth(), 8, 1e-9);
                EXPECT_NEAR(m->GetHeight(), 2, 1e-9);
                ExpectCoversImage(t, Bounds(source), Bounds(*m), "alignment " + std::to_string(alignment));
            }
        }
    }
    // About a vertical line, the image of the right-bottom corner becomes the point.
    const TransformFeature vertical = Mirror(gp_Pnt2d(20, 0), gp_Pnt2d(20, 10));
    std::unique_ptr<Feature2dBase> m(vertical.Transformed(&image));
    // The bottom edge at 350 degrees points to 190 after the mirror. Turned round to stay readable
    // it is at 10, and it now starts at the old right end.
    EXPECT_NEAR(static_cast<Image2dFeature*>(m.get())->GetAngle(), 10.0, 1e-9);
    ExpectPoint(static_cast<Image2dFeature*>(m.get())->GetPoint(), Apply(vertical, Bounds(image)(2)));

    // Unequal scales on a turned image: a rectangle again along the image of the bottom edge.
    const Image2dFeature turned = SampleFrame<Image2dFeature>(LocateBottomLeft, 30);
    const TransformFeature tall(gp_Pnt2d(0, 0), 1, 2, 1, 0, gp_Pnt2d(0, 0));
    std::unique_ptr<Feature2dBase> t(tall.Transformed(&turned));
    auto* r = static_cast<Image2dFeature*>(t.get());
    const TColgp_SequenceOfPnt2d b = Bounds(turned);
    const gp_Vec2d bottom(Apply(tall, b(1)), Apply(tall, b(2)));
    EXPECT_NEAR(r->GetAngle(), std::atan2(bottom.Y(), bottom.X()) * 180 / M_PI, 1e-9);
    // The base of 8 grows by about 1.323 to 10.58, and the area doubles from 16 to 32, which
    // leaves a height of about 3.02.
    EXPECT_NEAR(r->GetWidth(), bottom.Magnitude(), 1e-9);
    EXPECT_NEAR(r->GetHeight(), 2 * 8 * 2 / bottom.Magnitude(), 1e-9); // area 2 * 16 over the base
    ExpectPoint(r->GetPoint(), Apply(tall, gp_Pnt2d(3, 4)));
}

TEST(TransformFeatureTextTest, OleObjects)
{
    const OleObject2dFeature object = SampleFrame<OleObject2dFeature>(LocateBottomLeft, 0);
    // The anchor follows the scale of 3 from (3, 4) to (9, 12), but the frame keeps its 8 by 2.
    const TransformFeature three(gp_Pnt2d(0, 0), 3, 3, 1, 0, gp_Pnt2d(0, 0));
    std::unique_ptr<Feature2dBase> m(three.Transformed(&object));
    auto* moved = static_cast<OleObject2dFeature*>(m.get());
    ExpectPoint(moved->GetPoint(), gp_Pnt2d(9, 12));
    EXPECT_EQ(moved->GetWidth(), 8.0);
    EXPECT_EQ(moved->GetHeight(), 2.0);

    // Only the size scale resizes the frame; a rotation adds to the angle.
    const TransformFeature sized(gp_Pnt2d(0, 0), 1, 2, -2, 30, gp_Pnt2d(0, 0));
    std::unique_ptr<Feature2dBase> s(sized.Transformed(&object));
    // The size scale counts by its magnitude: 8 * |-2| = 16 and 2 * |-2| = 4. The y scale of 2
    // leaves no trace in the size.
    EXPECT_EQ(static_cast<OleObject2dFeature*>(s.get())->GetWidth(), 16.0);
    EXPECT_EQ(static_cast<OleObject2dFeature*>(s.get())->GetHeight(), 4.0);
    EXPECT_NEAR(static_cast<OleObject2dFeature*>(s.get())->GetAngle(), 30.0, 1e-9);

    // Reflections: never mirrored, on the image of the old frame.
    const TransformFeature transforms[] = {
        Mirror(gp_Pnt2d(20, 0), gp_Pnt2d(20, 10)),
        Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0)),
        Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(1, 2)),
        TransformFeature(gp_Pnt2d(0, 0), -1, -1, 1, 0, gp_Pnt2d(0, 0)),
    };
    for (int alignment = 0; alignment <= 8; ++alignment) {
        const OleObject2dFeature source =
            SampleFrame<OleObject2dFeature>(static_cast<LocateAlignment>(alignment), 100);
        for (const TransformFeature& t : transforms) {
            std::unique_ptr<Feature2dBase> copy(t.Transformed(&source));
            auto* r = static_cast<OleObject2dFeature*>(copy.get());
            EXPECT_EQ(r->GetWidth(), 8.0);
            ExpectCoversImage(t, Bounds(source), Bounds(*r), "alignment " + std::to_string(alignment));
        }
    }
}

namespace {

// The text point is not set here. After a transform the test compares it with the place that the
// lead's own points and distances give.
Lead2dFeature SampleLead()
{
    Lead2dFeature lead;
    lead.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(10, 10), gp_Pnt2d(20, 10)}));
    lead.SetText(CString("AB"));
    lead.SetTextFontName(CString("Face"));
    lead.SetTextHeight(4);
    lead.SetTextSpace(0.5);
    lead.SetArrowSize(3);
    lead.SetVerticalDistance(1);
    lead.SetDistanceFromLastPoint(2);
    lead.SetUnderLineExtension(0.5);
    lead.SetWithUnderLine(1);
    lead.SetTextPosAngle(30);
    return lead;
}

} // namespace

TEST(TransformFeatureTextTest, LeadsScaleTheirSizesOnce)
{
    FixedTextMeasurer measurer;
    const Lead2dFeature lead = SampleLead();
    // The size factor follows the size scale alone, so the third row gives an arrow of 3 * 3 = 9.
    // Its text factor is 2 * 3 = 6, a height of 24. In the first row both scales are 2 and the
    // text factor is 2, not 4: a size scale equal to the geometric one is not applied again.
    struct Case {
        TransformFeature t;
        double size, text; // factors of the arrow size and distances, and of the text height
    } cases[] = {
        // The move command with ratio 2 passes the ratio as the size scale.
        {TransformFeature(gp_Pnt2d(0, 0), 2, 2, 2, 0, gp_Pnt2d(10, 0)), 2, 2},
        // Another size scale scales the text by the geometry and again by the size scale.
        {TransformFeature(gp_Pnt2d(0, 0), 1, 1, 3, 0, gp_Pnt2d(0, 0)), 3, 3},
        {TransformFeature(gp_Pnt2d(0, 0), 2, 2, 3, 0, gp_Pnt2d(0, 0)), 3, 6},
        {TransformFeature(gp_Pnt2d(5, 5), gp_Pnt2d(0, 1)), 1, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Feature2dBase> copy(c.t.Transformed(&lead));
        ASSERT_NE(copy, nullptr);
        auto* l = static_cast<Lead2dFeature*>(copy.get());
        EXPECT_DOUBLE_EQ(l->GetArrowSize(), 3 * c.size);
        EXPECT_DOUBLE_EQ(l->GetVerticalDistance(), 1 * c.size);
        EXPECT_DOUBLE_EQ(l->GetDistanceFromLastPoint(), 2 * c.size);
        EXPECT_DOUBLE_EQ(l->GetUnderLineExtension(), 0.5 * c.size);
        EXPECT_NEAR(l->GetTextHeight(), 4 * c.text, 1e-9);
        EXPECT_NEAR(l->GetTextSpace(), 0.5 * c.text, 1e-9);
        ASSERT_EQ(l->GetPointSize(), 3);
        for (int i = 0; i < 3; ++i)
            ExpectPoint(l->GetPoint(i), Apply(c.t, lead.GetPoint(i)));
        // Rebuilt: the text stands where the lead's own placement puts it.
        Lead2dFeature rebuilt = *l;
        // The placement runs on a copy, so the text point left by the transform is still there to
        // compare with.
        FeatureCreator::UpdateLeadFeature(&rebuilt, nullptr);
        ExpectPoint(l->GetTextPoint(), rebuilt.GetTextPoint());
    }

    // The text position angle follows the reflection and the rotation.
    const TransformFeature mirror = Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(0, 1));
    std::unique_ptr<Feature2dBase> m(mirror.Transformed(&lead));
    auto* mirrored = static_cast<Lead2dFeature*>(m.get());
    // The reflection about the y axis gives 180 - 30 = 150. This angle is not turned round for
    // reading, as the angle of a text is.
    EXPECT_NEAR(mirrored->GetTextPosAngle(), 150, 1e-9);
    EXPECT_NEAR(mirrored->GetTextHeight(), 4, 1e-9);
    ExpectPoint(mirrored->GetPoint(2), gp_Pnt2d(-20, 10));
}

TEST(TransformFeatureTextTest, Balloons)
{
    FixedTextMeasurer measurer;
    Balloon2dFeature balloon;
    balloon.SetLeadPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(30, 40)}));
    balloon.SetBalloonSize(10);
    balloon.SetArrowSize(2);
    balloon.SetText(CString("7"));
    balloon.SetTextFontName(CString("Face"));
    balloon.GetTextFeature().SetTextHeight(4);
    balloon.GetTextFeature().SetPoint(gp_Pnt2d(30, 40));

    const TransformFeature move(gp_Pnt2d(0, 0), 2, 2, 2, 90, gp_Pnt2d(1, 1));
    std::unique_ptr<Feature2dBase> copy(move.Transformed(&balloon));
    ASSERT_NE(copy, nullptr);
    auto* b = static_cast<Balloon2dFeature*>(copy.get());
    EXPECT_DOUBLE_EQ(b->GetBalloonSize(), 20.0);
    EXPECT_DOUBLE_EQ(b->GetArrowSize(), 4.0);
    // The height goes from 4 to 8, so the factor 2 counts once although it is given as both
    // geometric and size scale. The point (30, 40) is scaled to (60, 80), turned to (-80, 60) and
    // carried to (-79, 61).
    EXPECT_NEAR(b->GetTextFeature().GetTextHeight(), 8.0, 1e-9);
    EXPECT_NEAR(b->GetTextFeature().GetAngle(), 90.0, 1e-9);
    ExpectPoint(b->GetTextFeature().GetPoint(), Apply(move, gp_Pnt2d(30, 40)));
    ExpectPoint(b->GetLeadPoint(1), Apply(move, gp_Pnt2d(30, 40)));

    // Mirrored, the text stays readable and keeps its size.
    const TransformFeature mirror = Mirror(gp_Pnt2d(0, 0), gp_Pnt2d(0, 1));
    std::unique_ptr<Feature2dBase> m(mirror.Transformed(&balloon));
    auto* mb = static_cast<Balloon2dFeature*>(m.get());
    EXPECT_DOUBLE_EQ(mb->GetTextFeature().GetAngle(), 0.0);
    EXPECT_DOUBLE_EQ(mb->GetBalloonSize(), 10.0);
    EXPECT_NEAR(mb->GetTextFeature().GetTextHeight(), 4.0, 1e-12);
    // The text point is the plain image of (30, 40). It does not change to another corner, as the
    // bottom-left text of the first test does.
    ExpectPoint(mb->GetTextFeature().GetPoint(), gp_Pnt2d(-30, 40));
}
