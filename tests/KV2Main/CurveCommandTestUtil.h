// The drawing-command fixture with checks of drawn circles, arcs and ellipses.
#pragma once

#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureParameterItem.h"

#include <optional>
#include <utility>

namespace drawcommandtest {

// Points along the ellipse about the centre with the radius a along the rotation and b across
// it, from one polar angle to another (degrees, counter-clockwise, measured from the a axis).
inline std::vector<gp_Pnt2d> EllipsePoints(const gp_Pnt2d& center, double a, double b, double rotation,
    double from = 0, double to = 360)
{
    while (to <= from)
        to += 360;
    std::vector<gp_Pnt2d> points;
    const int count = 1440;
    const double turn = rotation * M_PI / 180;
    for (int i = 0; i <= count; ++i) {
        const double polar = (from + (to - from) * i / count) * M_PI / 180;
        const double r = a * b / std::hypot(b * std::cos(polar), a * std::sin(polar));
        points.emplace_back(center.X() + r * std::cos(polar + turn), center.Y() + r * std::sin(polar + turn));
    }
    return points;
}

inline std::vector<gp_Pnt2d> CirclePoints(const gp_Pnt2d& center, double radius, double from = 0, double to = 360)
{
    return EllipsePoints(center, radius, radius, 0, from, to);
}

// One value given to a row, in the row's alternative: typed, a point, or a pick of the
// segment at the point.
struct Input {
    int index;
    int alternative;
    const char* typed;
    gp_Pnt2d point = gp_Pnt2d(0, 0);
    bool pick = false;
};

inline Input Typed(int index, int alternative, const char* text) { return {index, alternative, text}; }
inline Input At(int index, double x, double y) { return {index, 0, nullptr, gp_Pnt2d(x, y)}; }
inline Input Pick(int index, double x, double y) { return {index, 2, nullptr, gp_Pnt2d(x, y), true}; }

using Segment = std::optional<std::pair<gp_Pnt2d, gp_Pnt2d>>;

// One alternative of a command's parameter as the command sets it up.
struct RowSpec {
    int index;
    int id;
    int type;
    const char* name;
    int basePoint = 0xFFFF;
};

class CurveCommandTest : public DrawCommandTest {
protected:
    // The running command's parameters hold exactly these alternatives, in order, each
    // cleared after a success and clearable; picked ends take curves only.
    void ExpectRows(const std::vector<RowSpec>& rows) const
    {
        std::vector<int> counts;
        for (const RowSpec& row : rows) {
            if (row.index >= static_cast<int>(counts.size()))
                counts.resize(row.index + 1, 0);
            const int alternative = counts[row.index]++;
            ASSERT_LT(row.index, Top()->GetParameterCount()) << row.name;
            const CommandParameter* parameter = Top()->GetParameter(row.index);
            ASSERT_LT(alternative, parameter->GetItemCount()) << row.name;
            const ParameterItemBase* item = parameter->GetItem(alternative);
            EXPECT_EQ(item->GetId(), row.id) << row.name;
            EXPECT_EQ(item->GetType(), row.type) << row.name;
            EXPECT_EQ(item->GetName(), CStringFromUtf8(row.name)) << row.name;
            EXPECT_EQ(item->GetBasePointItemId(), row.basePoint) << row.name;
            EXPECT_EQ(item->GetRetention(), 0) << row.name;
            EXPECT_EQ(item->IsClearable(), 1) << row.name;
            EXPECT_EQ(item->IsOptional(), 0) << row.name;
            if (row.type == ParameterItemTypeFeature) {
                const auto* feature = static_cast<const FeatureParameterItem*>(item);
                EXPECT_EQ(feature->GetFeatureFilter(), 0xDFEu) << row.name;
                EXPECT_EQ(feature->TakesSelection(), 0) << row.name;
            }
        }
        ASSERT_EQ(Top()->GetParameterCount(), static_cast<int>(counts.size()));
        for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
            EXPECT_EQ(Top()->GetParameter(i)->GetItemCount(), counts[i]) << i;
            EXPECT_EQ(Top()->GetParameter(i)->GetCurrentItemIndex(), 0) << i;
        }
    }

    // The drawn pixels trace the curve through the points: each lies on it, and it is drawn all
    // along.
    void ExpectTraced(const std::vector<QPoint>& drawn, const std::vector<gp_Pnt2d>& curve) const
    {
        ASSERT_FALSE(drawn.empty());
        std::vector<QPointF> samples;
        for (const gp_Pnt2d& point : curve)
            samples.emplace_back(Client(point));
        auto nearest = [](const QPointF& p, const auto& others) {
            double best = 1e9;
            for (const auto& q : others)
                best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
            return best;
        };
        int off = 0, missed = 0;
        for (const QPoint& pixel : drawn)
            off += nearest(QPointF(pixel), samples) > 2.0 ? 1 : 0;
        for (const QPointF& sample : samples)
            missed += nearest(sample, drawn) > 2.0 ? 1 : 0;
        EXPECT_EQ(off, 0) << "pixels off the curve";
        EXPECT_EQ(missed, 0) << "stretches of the curve not drawn";
    }

    // Gives the inputs in order; the answer of the last one. Picks take the feature.
    int Give(const std::vector<Input>& inputs, int feature = -1)
    {
        int accepted = 0;
        for (const Input& input : inputs) {
            if (Top()->GetParameter(input.index)->GetCurrentItemIndex() != input.alternative)
                Choose(input.index, input.alternative);
            if (input.typed)
                accepted = Text(input.index, input.typed);
            else if (input.pick)
                accepted = manager->SetFeatureParameter(input.index, feature, input.point);
            else
                accepted = Point(input.index, input.point.X(), input.point.Y());
        }
        return accepted;
    }

    // Starts the command, draws the segment when there is one and gives the inputs, of which
    // only the last may make a feature. The feature it added in one undo step, the rows then
    // all empty; or null when the last input was refused: then nothing was added and only
    // that input was taken back.
    const Feature2dBase* Replay(UINT command, const std::vector<Input>& inputs, const Segment& segment = {})
    {
        const int picked = segment ? AddLine(segment->first, segment->second) : -1;
        const size_t before = FeatureIds().size();
        doc.ClearUndoRedoHistory();
        EXPECT_EQ(manager->ExecuteCommand(command), 1);
        const std::vector<Input> leading(inputs.begin(), inputs.end() - 1);
        for (const Input& input : leading)
            EXPECT_EQ(Give({input}, picked), 1) << input.index;
        EXPECT_EQ(FeatureIds().size(), before);
        const int accepted = Give({inputs.back()}, picked);
        const std::vector<int> ids = FeatureIds();
        if (accepted == 0) {
            EXPECT_EQ(ids.size(), before);
            EXPECT_EQ(UndoSteps(), 0);
            EXPECT_EQ(IsParameterEmpty(inputs.back().index), 1);
            for (const Input& input : leading)
                EXPECT_EQ(IsParameterEmpty(input.index), 0) << input.index;
            return nullptr;
        }
        EXPECT_EQ(ids.size(), before + 1);
        EXPECT_EQ(UndoSteps(), 1);
        for (int i = 0; i < Top()->GetParameterCount(); ++i)
            EXPECT_EQ(IsParameterEmpty(i), 1) << i;
        return ids.size() == before + 1 ? doc.GetFeature(ids.back()) : nullptr;
    }

    // Selects the alternative of the parameter.
    void Choose(int index, int alternative) { ASSERT_EQ(manager->SelectParameterItem(index, alternative), 1); }
};

inline void ExpectCircle(const Feature2dBase* feature, const gp_Pnt2d& center, double radius)
{
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeCircle);
    const auto* circle = static_cast<const Circle2dFeature*>(feature);
    EXPECT_NEAR(circle->GetCenterPoint().X(), center.X(), 1e-9);
    EXPECT_NEAR(circle->GetCenterPoint().Y(), center.Y(), 1e-9);
    EXPECT_NEAR(circle->GetRadius(), radius, 1e-9);
}

inline void ExpectArc(const Feature2dBase* feature, const gp_Pnt2d& center, double radius, double start, double end,
    ArcDirection direction)
{
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeArc);
    const auto* arc = static_cast<const Arc2dFeature*>(feature);
    EXPECT_NEAR(arc->GetCenterPoint().X(), center.X(), 1e-9);
    EXPECT_NEAR(arc->GetCenterPoint().Y(), center.Y(), 1e-9);
    EXPECT_NEAR(arc->GetRadius(), radius, 1e-9);
    EXPECT_NEAR(arc->GetStartAngle(), start, 1e-7);
    EXPECT_NEAR(arc->GetEndAngle(), end, 1e-7);
    EXPECT_EQ(arc->GetDirection(), direction);
}

} // namespace drawcommandtest
