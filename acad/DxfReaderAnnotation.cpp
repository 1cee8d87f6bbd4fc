// The DXF reader's features that need the document to be made: dimensions, leads, images and
// the line patterns of hatches.
#include "DxfReader.h"

#include "AngularDimension2dFeature.h"
#include "Cp932.h"
#include "DiameterDimension2dFeature.h"
#include "Draw2dDocument.h"
#include "FeatureCreator.h"
#include "HatchPatternTable.h"
#include "Image2dFeature.h"
#include "Lead2dFeature.h"
#include "LineHatchPattern.h"
#include "LineTypeFeature.h"
#include "LineTypeFeatureTable.h"
#include "LinearDimension2dFeature.h"
#include "Polyline2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Text2dFeature.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <sys/stat.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTolerance = 1e-9;

double Degrees(double radians)
{
    return radians * 180.0 / kPi;
}

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// The angle brought into [0, 360).
double Normalized(double degrees)
{
    double angle = std::fmod(degrees, 360.0);
    if (angle < 0)
        angle += 360.0;
    return angle;
}

double Cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

gp_Pnt2d Point(const double (&point)[2])
{
    return gp_Pnt2d(point[0], point[1]);
}

// The signed distance along the projection direction from the point to the line through
// lineThrough in the dimension direction; false when the two directions are parallel.
bool ProjectionLength(const gp_Pnt2d& point, const gp_Pnt2d& lineThrough, double dimensionAngle,
    double projectionAngle, double& length)
{
    const double dx = std::cos(Radians(dimensionAngle)), dy = std::sin(Radians(dimensionAngle));
    const double px = std::cos(Radians(projectionAngle)), py = std::sin(Radians(projectionAngle));
    const double denominator = Cross(dx, dy, px, py);
    if (std::fabs(denominator) < 1e-12)
        return false;
    length = Cross(dx, dy, lineThrough.X() - point.X(), lineThrough.Y() - point.Y()) / denominator;
    return std::isfinite(length);
}

// The crossing of the lines a1-a2 and b1-b2; false for parallel lines.
bool Crossing(const gp_Pnt2d& a1, const gp_Pnt2d& a2, const gp_Pnt2d& b1, const gp_Pnt2d& b2, gp_Pnt2d& crossing)
{
    const double ax = a2.X() - a1.X(), ay = a2.Y() - a1.Y();
    const double bx = b2.X() - b1.X(), by = b2.Y() - b1.Y();
    const double denominator = Cross(ax, ay, bx, by);
    if (std::fabs(denominator) < 1e-12)
        return false;
    const double t = Cross(b1.X() - a1.X(), b1.Y() - a1.Y(), bx, by) / denominator;
    crossing.SetCoord(a1.X() + t * ax, a1.Y() + t * ay);
    return std::isfinite(crossing.X()) && std::isfinite(crossing.Y());
}

// Whether the direction from the centre to the point lies in the counter-clockwise sweep from
// the start arm to the end arm.
bool InSweep(const gp_Pnt2d& centre, const gp_Pnt2d& start, const gp_Pnt2d& end, const gp_Pnt2d& point)
{
    auto angle = [&](const gp_Pnt2d& p) { return Degrees(std::atan2(p.Y() - centre.Y(), p.X() - centre.X())); };
    const double from = angle(start);
    return Normalized(angle(point) - from) <= Normalized(angle(end) - from) + 1e-9;
}

} // namespace

std::unique_ptr<Feature2dBase> DxfReader::BuildDimension(Draw2dDocument& document, const Dimension& dimension) const
{
    const DimensionSetting* setting = document.GetDimensionSetting();
    // An empty text or one holding "<>" shows the measured value.
    const CString text = m_decoder.Decode(dimension.text);
    const bool measured = dimension.text.empty() || dimension.text.find("<>") != std::string::npos;
    const BYTE manual = measured ? 0 : 1;
    const CString value = measured ? CString() : text;
    const BYTE free = dimension.textMoved ? 1 : 0;
    const gp_Pnt2d textPoint(dimension.textX, dimension.textY);
    const gp_Pnt2d definition = Point(dimension.points[0]);
    std::unique_ptr<Feature2dBase> feature;
    switch (dimension.type) {
    case 0:
    case 1: {
        // Rotated (0) or aligned (1): the extension points, and the definition point on the
        // dimension line.
        const gp_Pnt2d start = Point(dimension.points[1]);
        const gp_Pnt2d end = Point(dimension.points[2]);
        double dimensionAngle = dimension.angle;
        if (dimension.type == 1) {
            if (start.Distance(end) < kTolerance)
                return nullptr;
            dimensionAngle = Degrees(std::atan2(end.Y() - start.Y(), end.X() - start.X()));
        }
        dimensionAngle = Normalized(dimensionAngle);
        double projectionAngle = Normalized(
            dimension.type == 0 && dimension.oblique != 0 ? dimension.oblique : dimensionAngle + 90.0);
        double length = 0;
        if (!ProjectionLength(start, definition, dimensionAngle, projectionAngle, length))
            return nullptr;
        // The projection lines point from the measured points to the dimension line.
        if (length < 0) {
            length = -length;
            projectionAngle = Normalized(projectionAngle + 180.0);
        }
        feature.reset(FeatureCreator::CreateLinearDimensionFeature(start, end, length, projectionAngle, dimensionAngle,
            manual, value, free, textPoint, dimension.type == 1 ? 1 : 0, setting, free ? 0 : 1));
        break;
    }
    case 2:
    case 5: {
        // Two lines (13-14 and 10-15, the arc through 16) or three points (13, 14 about the
        // vertex 15, the arc through 10).
        gp_Pnt2d centre, start, end, arc;
        if (dimension.type == 5) {
            start = Point(dimension.points[1]);
            end = Point(dimension.points[2]);
            centre = Point(dimension.points[3]);
            arc = definition;
        } else {
            const gp_Pnt2d a1 = Point(dimension.points[1]), a2 = Point(dimension.points[2]);
            const gp_Pnt2d b1 = Point(dimension.points[3]);
            if (!Crossing(a1, a2, b1, definition, centre))
                return nullptr;
            start = a1.Distance(centre) > a2.Distance(centre) ? a1 : a2;
            end = b1.Distance(centre) > definition.Distance(centre) ? b1 : definition;
            arc = Point(dimension.points[4]);
        }
        if (!InSweep(centre, start, end, arc))
            std::swap(start, end);
        // A text left where the setting puts it goes to the side of the arc's point.
        feature.reset(FeatureCreator::CreateAngularDimensionFeature(centre, start, end, arc.Distance(centre), manual,
            value, free, free ? textPoint : arc, setting));
        break;
    }
    case 3:
        // The point on the circle (15) and the one across (10).
        feature.reset(FeatureCreator::CreateDiameterDimensionFeature(Point(dimension.points[1]), definition, manual,
            value, free, textPoint, setting));
        break;
    case 4:
        // The point on the curve (15) and the centre (10).
        feature.reset(FeatureCreator::CreateRadiusDimensionFeature(Point(dimension.points[1]), definition, manual,
            value, free, textPoint, setting));
        break;
    default:
        break;
    }
    return feature;
}

std::unique_ptr<Feature2dBase> DxfReader::BuildLeader(Draw2dDocument& document, const Leader& leader,
    const Feature2dBase* annotation) const
{
    TColgp_SequenceOfPnt2d points;
    for (const auto& vertex : leader.points) {
        const gp_Pnt2d point(vertex[0], vertex[1]);
        if (points.IsEmpty() || points.Last().Distance(point) >= kTolerance)
            points.Append(point);
    }
    if (points.Length() < 2)
        return nullptr;
    const auto* text = annotation ? static_cast<const Text2dFeature*>(annotation) : nullptr;
    std::unique_ptr<Lead2dFeature> lead(FeatureCreator::CreateLeadFeature(nullptr, text ? text->GetText() : CString(),
        points, 0, points.Last(), document.GetLeadSetting()));
    if (!lead) {
        // Points no lead takes: the line of the leader.
        auto polyline = std::make_unique<Polyline2dFeature>();
        if (!polyline->SetPointArray(points))
            return nullptr;
        return polyline;
    }
    if (!leader.arrow)
        lead->SetArrowType(ArrowNone);
    if (text && lead->SetTextHeight(text->GetTextHeight()))
        FeatureCreator::UpdateLeadFeature(lead.get(), nullptr);
    return lead;
}

std::unique_ptr<Feature2dBase> DxfReader::BuildImage(const Image& image) const
{
    const auto found = m_imageFiles.find(image.reference);
    if (m_folder.empty() || found == m_imageFiles.end() || image.width <= 0 || image.height <= 0)
        return nullptr;
    // Only a file of that name in the folder of the DXF file, whatever folder the file names.
    const std::string file = CStringToUtf8(m_decoder.Decode(found->second));
    const size_t slash = file.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return nullptr;
    const std::string path = m_folder + "/" + name;
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    const double width = std::hypot(image.ux, image.uy) * image.width;
    const double height = std::hypot(image.vx, image.vy) * image.height;
    const double angle = Normalized(Degrees(std::atan2(image.uy, image.ux)));
    return std::unique_ptr<Feature2dBase>(FeatureCreator::CreateImageFeature(CStringFromUtf8(path),
        gp_Pnt2d(image.x, image.y), LocateBottomLeft, width, height, angle));
}

short DxfReader::LineTypeOfDashes(Draw2dDocument& document, const std::vector<double>& dashes, const CString& name)
{
    CArray<double, double> segments;
    DashSegments(dashes, segments);
    if (segments.GetSize() == 0)
        return 0;
    LineTypeFeatureTable table;
    document.GetLineTypeFeatureTable(table);
    for (int i = 0; i < table.GetLineTypeSize(); ++i) {
        CArray<double, double> other;
        CString otherName;
        table.GetAt(i)->GetLineType(otherName, other);
        bool same = other.GetSize() == segments.GetSize();
        for (INT_PTR s = 0; same && s < segments.GetSize(); ++s)
            same = std::fabs(other[s] - segments[s]) <= kTolerance * std::max(1.0, std::fabs(segments[s]));
        if (same)
            return table.GetAt(i)->GetLineTypeNo();
    }
    CString unique = name;
    for (int n = 2; table.IsExistLineTypeName(unique) >= 0; ++n)
        unique.Format("%s_%d", name.GetString(), n);
    const int number = table.AddLineType(unique, segments);
    if (number <= 0)
        return 0;
    document.SetLineTypeFeatureTable(&table, 0);
    return static_cast<short>(number);
}

long DxfReader::PatternOfFill(Draw2dDocument& document, const PatternFill& fill)
{
    // The file's lines are turned and scaled by the hatch: the pattern keeps them untouched.
    const double scale = std::fabs(fill.scale) > 1e-12 ? fill.scale : 1.0;
    const double turn = Radians(fill.angle);
    const double c = std::cos(-turn), s = std::sin(-turn);
    CString name = m_decoder.Decode(fill.pattern.name);
    if (name.IsEmpty())
        name = "DXF";
    LineHatchPattern pattern;
    pattern.SetPatternName(name);
    int index = 0;
    for (const DxfPatternLine& line : fill.pattern.lines) {
        if (pattern.GetLineItemCount() >= LineHatchPattern::MaxLineItemCount)
            break;
        const double angle = line.angle - fill.angle;
        const double dx = (c * line.dx - s * line.dy) / scale, dy = (s * line.dx + c * line.dy) / scale;
        // The distance between the lines; their shift along each other has no place here.
        const double space = std::fabs(Cross(std::cos(Radians(angle)), std::sin(Radians(angle)), dx, dy));
        LineHatchPatternLineItem item;
        if (!item.SetSpace(space) || !item.SetAngle(angle) || !item.SetPoint(gp_Pnt2d((c * line.x - s * line.y) / scale, (s * line.x + c * line.y) / scale)))
            continue;
        std::vector<double> dashes = line.dashes;
        for (double& dash : dashes)
            dash /= scale;
        CString typeName;
        typeName.Format("%s_%d", name.GetString(), ++index);
        item.SetLineTypeNo(LineTypeOfDashes(document, dashes, typeName));
        pattern.AddLineItem(item);
    }
    if (pattern.GetLineItemCount() == 0)
        return -1;

    // A pattern of the same name and the same lines is taken as it is.
    const HatchPatternTable* table = document.GetHatchPatternTable();
    if (const auto* existing = table ? dynamic_cast<const LineHatchPattern*>(table->GetHatchPattern(name)) : nullptr) {
        bool same = existing->GetLineItemCount() == pattern.GetLineItemCount();
        auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
        for (int i = 0; same && i < pattern.GetLineItemCount(); ++i) {
            const LineHatchPatternLineItem& a = *existing->GetLineItem(i);
            const LineHatchPatternLineItem& b = *pattern.GetLineItem(i);
            same = near(a.GetAngle(), b.GetAngle()) && near(a.GetSpace(), b.GetSpace()) && near(a.GetPoint().X(), b.GetPoint().X()) && near(a.GetPoint().Y(), b.GetPoint().Y()) && (a.GetLineTypeNo() == b.GetLineTypeNo() || (a.GetLineTypeNo() <= 1 && b.GetLineTypeNo() <= 1));
        }
        if (same)
            return existing->GetPatternID();
    }
    CString unique = name;
    for (int n = 2; table && table->IsPatternNameExists(unique); ++n)
        unique.Format("%s_%d", name.GetString(), n);
    pattern.SetPatternName(unique);
    const LONG id = document.AddHatchPattern(&pattern);
    return id >= 0 ? id : -1;
}
