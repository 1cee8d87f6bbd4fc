// Hatches of the plot: the area inside the outer region and outside the holes filled solid,
// with a built-in hatch style or with a user pattern of line families or a repeated motif,
// then the boundaries drawn over the fill.

#include "PlotManager.h"

#include "CalculateFeatureBox.h"
#include "Draw2dDocument.h"
#include "Feature2dBase.h"
#include "GeometryTool.h"
#include "Graphics.h"
#include "Hatch2dFeature.h"
#include "HatchBrush.h"
#include "HatchPatternBase.h"
#include "HatchPatternTable.h"
#include "HatchPatternType.h"
#include "LineHatchPattern.h"
#include "PatternHatchFormat.h"
#include "Region2dFeature.h"
#include "RenderLimits.h"
#include "ShapeHatchPattern.h"
#include "SolidHatchFormat.h"
#include "Tolerance.h"
#include "TransformFeature.h"
#include "UserDefinedHatchFormat.h"

#include <Bnd_Box2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr BYTE kOpaque = 255;
// A line family whose angle lies this close (radians) to ±90 degrees is vertical.
constexpr double kVerticalTolerance = 1e-12;
// Walk corners closer than this are one point.
constexpr double kWalkCornerTolerance = 1e-7;
// Lattice directions whose sine apart is this small are parallel.
constexpr double kParallelTolerance = 1e-12;
// A walk length this close to a whole number of spacings is that number (rounding).
constexpr double kWholeStepTolerance = 1e-7;

bool InRange(double value, double low, double high)
{
    return value >= low && value <= high;
}

// The point where the two lines meet; false for parallel lines.
bool Intersect(const gp_Pnt2d& p1, const gp_Vec2d& u1, const gp_Pnt2d& p2, const gp_Vec2d& u2, gp_Pnt2d& at)
{
    const double cross = u1.Crossed(u2);
    if (!(std::fabs(cross) > kParallelTolerance))
        return false;
    const gp_Vec2d between(p1, p2);
    const double t = between.Crossed(u2) / cross;
    at = p1.Translated(u1 * t);
    return std::isfinite(at.X()) && std::isfinite(at.Y());
}

// The number of whole steps that cover the length, with one more for the far end.
double StepCount(double length, double step)
{
    return std::ceil(length / step - kWholeStepTolerance) + 1.0;
}

} // namespace

int PlotManager::DrawHatchFeature(const Hatch2dFeature* feature)
{
    if (feature == nullptr || m_document == nullptr || m_graphics == nullptr)
        return 0;
    const std::unique_ptr<Gdiplus::Region> area(CreateRegion(&feature->GetOuterRegion()));
    if (!area)
        return 0;
    for (int i = 0; i < feature->GetInnerRegionCount(); ++i) {
        const std::unique_ptr<Gdiplus::Region> hole(CreateRegion(feature->GetInnerRegion(i)));
        if (!hole)
            return 0;
        area->Exclude(hole.get());
    }

    const COLORREF color = m_document->GetFeatureColor(feature);
    const int layer = feature->GetLayerID();
    int result = 0;
    switch (feature->GetHatchType()) {
    case HatchFeatureTypeSolid: {
        const SolidHatchFormat* format = feature->GetSolidHatchFormat();
        const BYTE alpha = ConvertTransparency(format ? format->GetTransparency() : 0.0f);
        const std::unique_ptr<Gdiplus::SolidBrush> brush(CreateSolidBrush(color, alpha, 1));
        result = brush && m_graphics->FillRegion(brush.get(), area.get()) == Gdiplus::Ok ? 1 : 0;
        break;
    }
    case HatchFeatureTypePattern: {
        const PatternHatchFormat* format = feature->GetPatternHatchFormat();
        if (format == nullptr)
            break;
        const COLORREF foreground =
            m_document->GetFeatureColor(format->GetPatternColorNo(), format->GetPatternColor(), layer);
        result = DrawHatchPattern(color, foreground, ConvertTransparency(format->GetTransparency()),
            format->GetPatternType(), area.get());
        break;
    }
    case HatchFeatureTypeUserDefined: {
        const UserDefinedHatchFormat* format = feature->GetUserDefinedHatchFormat();
        const HatchPatternTable* table = m_document->GetHatchPatternTable();
        const HatchPatternBase* pattern = format && table ? table->GetHatchPattern(format->GetPatternID()) : nullptr;
        if (pattern == nullptr)
            break;
        result = pattern->GetUserDefinedType() == 0 ? DrawLinePatternHatchFeature(feature, area.get())
                                                    : DrawShapePatternHatchFeature(feature, area.get());
        break;
    }
    default:
        break;
    }

    // The boundaries over the fill, each on the hatch's layer.
    auto outline = [&](const Region2dFeature* region) {
        const std::unique_ptr<Feature2dBase> copy(region->CopyObject(Feature2dBase::CopyAllParts));
        if (!copy)
            return 0;
        copy->SetLayerID(layer);
        return DrawRegionFeature(static_cast<const Region2dFeature*>(copy.get()));
    };
    if (!outline(&feature->GetOuterRegion()))
        result = 0;
    for (int i = 0; i < feature->GetInnerRegionCount(); ++i)
        if (!outline(feature->GetInnerRegion(i)))
            result = 0;
    return result;
}

int PlotManager::DrawHatchPattern(COLORREF background, COLORREF foreground, BYTE alpha, HatchPatternType type,
    const Gdiplus::Region* region)
{
    if (m_graphics == nullptr || region == nullptr)
        return 0;
    const std::unique_ptr<Gdiplus::HatchBrush> brush(
        CreateHatchBrush(ConvertToGdiPlusHatchStyle(type), background, foreground, alpha));
    if (!brush || brush->GetLastStatus() != Gdiplus::Ok)
        return 0;
    return m_graphics->FillRegion(brush.get(), region) == Gdiplus::Ok ? 1 : 0;
}

int PlotManager::DrawLinePatternHatchFeature(const Hatch2dFeature* feature, Gdiplus::Region* area)
{
    if (feature == nullptr || area == nullptr || m_document == nullptr || m_graphics == nullptr)
        return 0;
    const UserDefinedHatchFormat* format = feature->GetUserDefinedHatchFormat();
    const HatchPatternTable* table = m_document->GetHatchPatternTable();
    const auto* pattern =
        dynamic_cast<const LineHatchPattern*>(format && table ? table->GetHatchPattern(format->GetPatternID()) : nullptr);
    if (pattern == nullptr)
        return 0;
    const double alpha = format->GetPatternAngle();
    const double scale = format->GetPatternScale();
    const gp_Pnt2d& base = feature->GetPoint();
    const int layer = feature->GetLayerID();

    Gdiplus::RectF bounds;
    area->GetBounds(&bounds, m_graphics);
    const double xMin = bounds.X, yMin = bounds.Y;
    const double xMax = static_cast<double>(bounds.X) + bounds.Width;
    const double yMax = static_cast<double>(bounds.Y) + bounds.Height;
    const gp_Pnt2d corners[4] = {gp_Pnt2d(xMin, yMin), gp_Pnt2d(xMax, yMin), gp_Pnt2d(xMin, yMax), gp_Pnt2d(xMax, yMax)};

    // Each family's lines are c = start + i·step in one of three forms: x = c (vertical),
    // y = tan θ·x + c (through (0, c)) or x = y / tan θ + c (through (c, 0)).
    struct Family {
        int item;
        gp_Dir2d direction;
        bool throughY;
        double start;
        double step;
        double count;
    };
    std::vector<Family> families;
    double lines = 0.0;
    for (int i = 0; i < pattern->GetLineItemCount(); ++i) {
        const LineHatchPatternLineItem* item = pattern->GetLineItem(i);
        // A negative pattern scale mirrors the family onto the same lines.
        const double p = std::fabs(scale * item->GetSpace());
        if (!std::isfinite(p) || !(p > HATCH_MIN_SPACING))
            continue;
        gp_Pnt2d r(item->GetPoint().X() * scale, item->GetPoint().Y() * scale);
        r.Rotate(gp_Pnt2d(0.0, 0.0), alpha * PI180);
        r.Translate(gp_Vec2d(base.XY()));
        // Reduced first: a sum such as 540 or -180 degrees is a horizontal family.
        const double theta = GeometryTool::CorrectAngle(item->GetAngle() + alpha);
        const double radians = theta * PI180;
        Family family{i, GeometryTool::GetDir2d(theta), false, 0.0, 0.0, 0.0};
        double c0 = 0.0, low = 0.0, high = 0.0;
        auto cover = [&](auto intercept) {
            c0 = intercept(r);
            low = high = intercept(corners[0]);
            for (const gp_Pnt2d& corner : corners) {
                low = std::min(low, intercept(corner));
                high = std::max(high, intercept(corner));
            }
        };
        if (std::fabs(radians - M_PI / 2) < kVerticalTolerance || std::fabs(radians + M_PI / 2) < kVerticalTolerance) {
            cover([](const gp_Pnt2d& q) { return q.X(); });
            family.step = p;
        } else if (InRange(theta, 0.0, 45.0) || InRange(theta, 135.0, 225.0) || InRange(theta, 315.0, 360.0)) {
            const double t = std::tan(radians);
            cover([t](const gp_Pnt2d& q) { return q.Y() - t * q.X(); });
            family.throughY = true;
            family.step = std::fabs(p / std::cos(radians));
        } else {
            const double t = std::tan(radians);
            cover([t](const gp_Pnt2d& q) { return q.X() - q.Y() / t; });
            family.step = std::fabs(p / std::sin(radians));
        }
        // From the last line on or below the low end to the first on or above the high end; a
        // line a rounding error off an end lies on it.
        const double first = std::floor((low - c0) / family.step + kWholeStepTolerance);
        const double last = std::ceil((high - c0) / family.step - kWholeStepTolerance);
        family.start = c0 + first * family.step;
        family.count = last - first + 1.0;
        lines += family.count;
        if (!std::isfinite(lines) || lines > HATCH_MAX_LINES)
            return 0;
        families.push_back(family);
    }

    const Gdiplus::GraphicsState state = m_graphics->Save();
    m_graphics->IntersectClipExact(area);
    for (const Family& family : families) {
        const LineHatchPatternLineItem* item = pattern->GetLineItem(family.item);
        const COLORREF color = m_document->GetFeatureColor(item->GetColorNo(), item->GetColor(), layer);
        CArray<double, double> dashes;
        m_document->GetFeatureLineTypeArray(item->GetLineTypeNo(), layer, dashes);
        const double width = m_document->GetFeatureLineWidth(item->GetLineWidthNo(), item->GetLineWidth(), layer);
        for (double i = 0.0; i < family.count; i += 1.0) {
            const double c = family.start + i * family.step;
            DrawInfiniteLine(color, kOpaque, width, &dashes, family.throughY ? gp_Pnt2d(0.0, c) : gp_Pnt2d(c, 0.0),
                family.direction);
        }
    }
    m_graphics->Restore(state);
    return 1;
}

int PlotManager::DrawShapePatternHatchFeature(const Hatch2dFeature* feature, Gdiplus::Region* area)
{
    if (feature == nullptr || area == nullptr || m_document == nullptr || m_graphics == nullptr)
        return 0;
    const UserDefinedHatchFormat* format = feature->GetUserDefinedHatchFormat();
    const HatchPatternTable* table = m_document->GetHatchPatternTable();
    const auto* pattern = dynamic_cast<const ShapeHatchPattern*>(
        format && table ? table->GetHatchPattern(format->GetPatternID()) : nullptr);
    if (pattern == nullptr)
        return 0;
    const double alpha = format->GetPatternAngle();
    const double scale = format->GetPatternScale();
    const gp_Pnt2d& base = feature->GetPoint();
    const int layer = feature->GetLayerID();
    const gp_Pnt2d origin(0.0, 0.0);

    Gdiplus::RectF bounds;
    area->GetBounds(&bounds, m_graphics);

    // The motif as drawn, scaled and turned, with its reference at the origin.
    Bnd_Box2d motifBox;
    motifBox.SetGap(0.0);
    motifBox.Update(0.0, 0.0);
    const TransformFeature sizing(origin, scale, scale, 1.0, alpha, origin);
    for (int i = 0; i < pattern->GetFeatureCount(); ++i) {
        const std::unique_ptr<Feature2dBase> copy(sizing.Transformed(pattern->GetFeature(i)));
        if (copy)
            CalculateFeatureBox::CalculateBox(copy.get(), motifBox, nullptr, 0);
    }
    double bx0, by0, bx1, by1;
    motifBox.Get(bx0, by0, bx1, by1);
    const double w = bx1 - bx0, h = by1 - by0;
    // Grown by the motif on every side: every copy that can touch the area stands inside.
    const double xMin = bounds.X - w, xMax = static_cast<double>(bounds.X) + bounds.Width + w;
    const double yMin = bounds.Y - h, yMax = static_cast<double>(bounds.Y) + bounds.Height + h;
    const gp_Pnt2d lowerLeft(xMin, yMin), lowerRight(xMax, yMin), upperLeft(xMin, yMax), upperRight(xMax, yMax);

    // The lattice B + i·s1·u1 + j·s2·u2; a negative scale mirrors it onto the same points.
    const double s1 = std::fabs(scale * pattern->GetSpace1());
    const double s2 = std::fabs(scale * pattern->GetSpace2());
    if (!std::isfinite(s1) || !std::isfinite(s2) || !(s1 > HATCH_MIN_SPACING) || !(s2 > HATCH_MIN_SPACING))
        return 0;
    const double theta1 = GeometryTool::CorrectAngle(alpha + pattern->GetAngle1());
    const double theta2 = GeometryTool::CorrectAngle(alpha + pattern->GetAngle2());
    const double sine = std::fabs(std::sin((theta2 - theta1) * PI180));
    const double J = sine * s2; // between the lines along u1
    const double L = sine * s1; // between the lines along u2
    if (!(sine > kParallelTolerance) || !(J > HATCH_MIN_SPACING) || !(L > HATCH_MIN_SPACING))
        return 0;

    // The family lines on or beyond the rectangle on each side: a point of the first and of
    // the second bounding line.
    struct Bounds {
        gp_Vec2d direction;
        gp_Pnt2d first;
        gp_Pnt2d second;
    };
    auto bound = [&](double theta, double spacing) {
        const bool clockwise = InRange(theta, 0.0, 90.0) || theta > 270.0;
        const gp_Vec2d normal(GeometryTool::GetDir2d(clockwise ? theta - 90.0 : theta + 90.0));
        const bool lowerRightFirst = InRange(theta, 0.0, 90.0) || InRange(theta, 180.0, 270.0);
        const gp_Pnt2d& firstCorner = lowerRightFirst ? lowerRight : lowerLeft;
        const gp_Pnt2d& secondCorner = lowerRightFirst ? upperLeft : upperRight;
        auto line = [&](const gp_Vec2d& n, const gp_Pnt2d& corner) {
            const double t = gp_Vec2d(base, corner).Dot(n);
            return base.Translated(n * (std::ceil(t / spacing) * spacing));
        };
        return Bounds{gp_Vec2d(GeometryTool::GetDir2d(theta)), line(normal, firstCorner), line(-normal, secondCorner)};
    };
    const Bounds first = bound(theta1, J);
    const Bounds second = bound(theta2, L);
    gp_Pnt2d A, M, Q;
    if (!Intersect(first.first, first.direction, second.first, second.direction, A) ||
        !Intersect(first.first, first.direction, second.second, second.direction, M) ||
        !Intersect(first.second, first.direction, second.first, second.direction, Q))
        return 0;
    const double am = A.Distance(M), aq = A.Distance(Q);
    if (!(am > kWalkCornerTolerance) || !(aq > kWalkCornerTolerance))
        return 0;
    const double columns = StepCount(am, s1);
    const double rows = StepCount(aq, s2);
    const double copies = columns * rows * pattern->GetFeatureCount();
    if (!std::isfinite(copies) || copies > HATCH_MAX_SHAPE_COPIES)
        return 0;
    const gp_Vec2d alongColumns = gp_Vec2d(A, M) / am * s1;
    const gp_Vec2d alongRows = gp_Vec2d(A, Q) / aq * s2;

    const Gdiplus::GraphicsState state = m_graphics->Save();
    m_graphics->IntersectClipExact(area);
    for (int i = 0; i < pattern->GetFeatureCount(); ++i) {
        const Feature2dBase* motif = pattern->GetFeature(i);
        // No pen can be made for a negative width.
        if (m_document->GetFeatureLineWidth(motif->GetLineWidthNo(), motif->GetLineWidth(), layer) < 0.0)
            continue;
        const std::unique_ptr<Feature2dBase> sized(sizing.Transformed(motif));
        if (!sized)
            continue;
        for (double r = 0.0; r < rows; r += 1.0) {
            for (double c = 0.0; c < columns; c += 1.0) {
                const gp_Pnt2d at = A.Translated(alongRows * r + alongColumns * c);
                const std::unique_ptr<Feature2dBase> copy(
                    TransformFeature::Transformed(sized.get(), origin, 1.0, 1.0, 1.0, 0.0, at));
                if (!copy)
                    continue;
                copy->SetLayerID(layer);
                PlotOutFeature(copy.get());
            }
        }
    }
    m_graphics->Restore(state);
    return 1;
}
