#include "Region2dFeature.h"

#include "BSplineCurve2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Tolerance.h"

#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2d_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_SequenceOfReal.hxx>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The first version whose region record ends with the display byte.
constexpr DWORD kDisplayRecordVersion = 0x10002;
// An int32 type code and the seven fields of the common record.
constexpr ULONGLONG kMinEdgeRecordSize = 4 + 4 + 2 + 4 + 2 + 2 + 8 + 4;

bool IsChainEdgeType(FeatureType type)
{
    switch (type) {
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeArc:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
        return true;
    default:
        return false;
    }
}

Handle(Geom2d_Curve) CurveOf(const Feature2dBase* feature)
{
    return Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
}

// Self-intersections of a curve other than the seam of a closed curve: a pair found at the
// first and the last parameter does not count.
bool CrossesItself(const Handle(Geom2d_Curve) & curve)
{
    TColgp_SequenceOfPnt2d points;
    TColStd_SequenceOfReal on1, on2;
    GeometryTool::GetSelfIntersectionPoint(curve, 0.0, points, &on1, &on2);
    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    for (int i = 1; i <= points.Length(); ++i) {
        const double a = on1.Value(i), b = on2.Value(i);
        const bool seam = (std::fabs(a - first) <= PARAMETER_TOLERANCE && std::fabs(b - last) <= PARAMETER_TOLERANCE) ||
            (std::fabs(b - first) <= PARAMETER_TOLERANCE && std::fabs(a - last) <= PARAMETER_TOLERANCE);
        if (!seam)
            return true;
    }
    return false;
}

bool IsEdgeTypeCode(int code)
{
    const auto type = static_cast<FeatureType>(code);
    return IsChainEdgeType(type) || type == FeatureTypeCircle || type == FeatureTypeEllipse;
}

bool IsValidSingleEdge(const Feature2dBase* edge)
{
    switch (edge->GetFeatureType()) {
    case FeatureTypeCircle:
    case FeatureTypeEllipse:
        return true;
    case FeatureTypePolyline: {
        const auto* polyline = static_cast<const Polyline2dFeature*>(edge);
        return polyline->IsClosed() && !polyline->HasSelfIntersection();
    }
    case FeatureTypeBSplineCurve: {
        Handle(Geom2d_Curve) curve = CurveOf(edge);
        return !curve.IsNull() && GeometryTool::IsCurveClosed(curve) && !CrossesItself(curve);
    }
    default:
        return false;
    }
}

// One edge of a chain with its curve, its ends and the box its curve lies in.
struct ChainEdge {
    Handle(Geom2d_Curve) curve;
    gp_Pnt2d start, end;
    Bnd_Box2d box;
};

bool MakeChainEdge(const Feature2dBase* feature, ChainEdge& edge)
{
    if (!IsChainEdgeType(feature->GetFeatureType()))
        return false;
    edge.curve = CurveOf(feature);
    if (edge.curve.IsNull())
        return false;
    switch (feature->GetFeatureType()) {
    case FeatureTypeLine: {
        const auto* line = static_cast<const Line2dFeature*>(feature);
        edge.start = line->GetStartPoint();
        edge.end = line->GetEndPoint();
        break;
    }
    case FeatureTypePolyline: {
        const auto* polyline = static_cast<const Polyline2dFeature*>(feature);
        if (polyline->IsClosed() || polyline->HasSelfIntersection())
            return false;
        edge.start = polyline->GetPointArray().First();
        edge.end = polyline->GetPointArray().Last();
        break;
    }
    default:
        if (feature->GetFeatureType() == FeatureTypeBSplineCurve &&
            (GeometryTool::IsCurveClosed(edge.curve) || CrossesItself(edge.curve)))
            return false;
        edge.start = edge.curve->Value(edge.curve->FirstParameter());
        edge.end = edge.curve->Value(edge.curve->LastParameter());
        break;
    }
    // Curves whose boxes lie apart cannot meet; the margin keeps touching ends in.
    BndLib_Add2dCurve::Add(edge.curve, INTERSECTION_TOLERANCE, edge.box);
    return true;
}

// The points where two edges meet; points that coincide (within 1e-7) count once, as an
// end that touches the other edge may be found from either side.
int CountIntersections(const ChainEdge& a, const ChainEdge& b)
{
    if (a.box.IsOut(b.box))
        return 0;
    TColgp_SequenceOfPnt2d points;
    GeometryTool::GetIntersectionPoint(a.curve, b.curve, points, nullptr, nullptr);
    int count = 0;
    for (int i = 1; i <= points.Length(); ++i) {
        bool seen = false;
        for (int k = 1; k < i && !seen; ++k)
            seen = points.Value(k).Distance(points.Value(i)) <= POINT_TOLERANCE;
        if (!seen)
            ++count;
    }
    return count;
}

} // namespace

Region2dFeature::Region2dFeature()
    : Feature2dBase(FeatureTypeRegion), m_display(0)
{
}

Region2dFeature::Region2dFeature(const Region2dFeature& other)
    : Feature2dBase(other), m_display(other.m_display)
{
    m_edges.Copy(other.m_edges);
}

Region2dFeature& Region2dFeature::operator=(const Region2dFeature& other)
{
    if (this == &other)
        return *this;
    Feature2dBase::operator=(other);
    m_edges.Copy(other.m_edges);
    m_display = other.m_display;
    return *this;
}

Region2dFeature::~Region2dFeature() = default;

Feature2dBase* Region2dFeature::CopyObject(WORD flags) const
{
    Region2dFeature* copy = new Region2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Region2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* region = dynamic_cast<const Region2dFeature*>(source);
    if (region && region != this && (flags & CopyShape)) {
        m_edges.Copy(region->m_edges);
        m_display = region->m_display;
    }
}

void Region2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << GetFeatureCount();
        for (int i = 0; i < GetFeatureCount(); ++i) {
            Feature2dBase* edge = m_edges.GetFeature(i);
            ar << static_cast<int>(edge->GetFeatureType());
            edge->Serialize(ar, version);
        }
        ar << m_display;
        return;
    }
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * kMinEdgeRecordSize);
    DeleteAllFeatures();
    for (int i = 0; i < count; ++i) {
        // Only edge kinds are read at all; the edge rule then keeps a circle or an ellipse alone.
        std::unique_ptr<Feature2dBase> edge(ReadTakenFeatureRecord(ar, version, IsEdgeTypeCode));
        if (AddFeature(edge.get()) < 0)
            AfxThrowArchiveException(CArchiveException::genericException);
    }
    m_display = 0;
    if (version >= kDisplayRecordVersion) {
        BYTE display = 0;
        ar >> display;
        m_display = display;
    }
}

int Region2dFeature::AddFeature(const Feature2dBase* feature)
{
    if (!feature)
        return -1;
    const FeatureType type = feature->GetFeatureType();
    const bool single = type == FeatureTypeCircle || type == FeatureTypeEllipse;
    if (single) {
        if (GetFeatureCount() != 0)
            return -1;
    } else if (!IsChainEdgeType(type)) {
        return -1;
    } else if (GetFeatureCount() == 1) {
        const FeatureType firstType = GetFeature(0)->GetFeatureType();
        if (firstType == FeatureTypeCircle || firstType == FeatureTypeEllipse)
            return -1;
    }
    return m_edges.AddFeature(feature, 1);
}

int Region2dFeature::IsValidConnection() const
{
    const int n = GetFeatureCount();
    if (n == 0)
        return 0;
    // The curve library raises on degenerate geometry: such a boundary is not valid.
    try {
        if (n == 1)
            return IsValidSingleEdge(GetFeature(0)) ? 1 : 0;

        std::vector<ChainEdge> edges(n);
        for (int i = 0; i < n; ++i) {
            if (!MakeChainEdge(GetFeature(i), edges[i]))
                return 0;
        }
        // The ends first: they are cheap to test, and the result is the same in any order.
        for (int i = 1; i < n; ++i) {
            if (edges[i].start.Distance(edges[i - 1].end) > POINT_TOLERANCE)
                return 0;
        }
        if (edges[n - 1].end.Distance(edges[0].start) > POINT_TOLERANCE)
            return 0;
        // Neighbours meet where they join (two meet twice when they are all there is); no other
        // pair meets.
        const int neighbourLimit = n == 2 ? 2 : 1;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
                if (CountIntersections(edges[i], edges[j]) > (neighbours ? neighbourLimit : 0))
                    return 0;
            }
        }
        return 1;
    } catch (const Standard_Failure&) {
        return 0;
    }
}
