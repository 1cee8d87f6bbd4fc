/*
 * Gathers the entities that dxflib reports through its callbacks and then builds them as features
 * of a 2D drawing document. While the file is read, plain entities become items at once, and
 * curves whose points come in later records wait in m_pending until the next entity or an end
 * callback finishes them. Items land in the block being read or, outside a block, in the model
 * list. Running indices pair polylines, dimensions, leaders and hatches with the lists in
 * DxfFileInfo, so an entity that is dropped must still be counted. Build comes after reading and
 * goes from line types to layers, block definitions and the model, since each stage looks up
 * numbers the earlier ones stored. It moves the features out of the model's items, so it is good
 * for one run.
 */
#include "DxfReader.h"

#include "ACadConvSetting.h"
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawingFeatureBase.h"
#include "DxfLineWeight.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreator.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineTypeFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "SolidHatchFormat.h"
#include "Text2dFeature.h"
#include "UserDefinedHatchFormat.h"
#include "ValidateFeature.h"

#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Lengths below this count as zero, for coincident points and for directions or axes without a
// length. It is an absolute length and does not grow with the size of the drawing.
constexpr double kTolerance = 1e-9;

double Degrees(double radians)
{
    return radians * 180.0 / kPi;
}

// Makes the key for the layer, line type and block maps, as DXF names do not depend on case. It
// works on the raw bytes before decoding, so both storing and looking up a name must go through
// it.
std::string Upper(const std::string& name)
{
    std::string out = name;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// An empty name counts as by layer too, so callers need no test of their own for a missing one.
// BuildItems also uses this for layer names.
bool IsByLayerOrBlock(const std::string& lineType)
{
    const std::string name = Upper(lineType);
    return name.empty() || name == "BYLAYER" || name == "BYBLOCK";
}

// Alignment of a TEXT: the column from the horizontal, the row from the vertical
// justification (baseline and bottom both go to the bottom row).
LocateAlignment TextAlignment(int horizontal, int vertical)
{
    int column = 0;
    int row = 0;
    // Horizontal 4 is the DXF "middle", centred both ways, so it sets the column here and the row
    // below. Aligned (3) and fit (5) stay in the left column.
    if (horizontal == 1 || horizontal == 4)
        column = 1;
    else if (horizontal == 2)
        column = 2;
    if (vertical == 3)
        row = 2;
    else if (vertical == 2 || horizontal == 4)
        row = 1;
    // The alignments are numbered row by row from the bottom left: centre (1) with top (3) gives 2
    // * 3 + 1 = 7.
    return static_cast<LocateAlignment>(row * 3 + column);
}

// Alignment of an MTEXT attachment point: 1 top left … 9 bottom right.
LocateAlignment MTextAlignment(int attachment)
{
    // An attachment out of range falls back to the top left, which keeps the divisions below
    // within 0 to 2.
    if (attachment < 1 || attachment > 9)
        attachment = 1;
    const int column = (attachment - 1) % 3;
    // Attachments count down from the top while rows count up from the bottom, hence the
    // subtraction. Attachment 6, middle right, gives column 5 % 3 = 2 and row 2 - 5 / 3 = 1, so
    // alignment 5.
    const int row = 2 - (attachment - 1) / 3;
    return static_cast<LocateAlignment>(row * 3 + column);
}

// The arc of a bulged polyline segment from p1 to p2, counter-clockwise.
std::unique_ptr<Feature2dBase> BulgeArc(const gp_Pnt2d& p1, const gp_Pnt2d& p2, double bulge)
{
    // The bulge is the tangent of a quarter of the arc's angle, positive when the arc runs
    // counter-clockwise from p1 to p2. It must not be 0, as the offset below divides by it;
    // FinishPolyline sends straight segments elsewhere.
    const double dx = p2.X() - p1.X();
    const double dy = p2.Y() - p1.Y();
    const double chord = std::hypot(dx, dy);
    // Without a chord there is no direction to set the centre off from. Add ignores the null.
    if (chord < kTolerance)
        return nullptr;
    // Signed distance from the chord's midpoint to the centre, along the normal to the left of p1
    // to p2. A bulge of 1, a half circle, gives 0; a chord of 2 with bulge 0.5 gives 2 * 0.75 / 2
    // = 0.75 and so a radius of 1.25. A negative bulge puts the centre on the other side.
    const double offset = chord * (1.0 - bulge * bulge) / (4.0 * bulge);
    const gp_Pnt2d center((p1.X() + p2.X()) / 2.0 - dy / chord * offset, (p1.Y() + p2.Y()) / 2.0 + dx / chord * offset);
    const double radius = center.Distance(p1);
    double start = Degrees(std::atan2(p1.Y() - center.Y(), p1.X() - center.X()));
    double end = Degrees(std::atan2(p2.Y() - center.Y(), p2.X() - center.X()));
    // Arcs run counter-clockwise from start to end, so a clockwise one from p1 to p2 is stored as
    // running from p2 to p1.
    if (bulge < 0)
        std::swap(start, end);
    auto arc = std::make_unique<Arc2dFeature>();
    arc->SetCenterPoint(center);
    if (!arc->SetRadius(radius) || !arc->SetAngle(start, end))
        return nullptr;
    return arc;
}

// Gives null for fewer than two points or points the feature refuses. Callers pass that on: Add
// drops it, and FinishHatch gives up the loop.
std::unique_ptr<Feature2dBase> MakePolyline(const TColgp_SequenceOfPnt2d& points)
{
    if (points.Length() < 2)
        return nullptr;
    auto polyline = std::make_unique<Polyline2dFeature>();
    if (!polyline->SetPointArray(points))
        return nullptr;
    return polyline;
}

// The polar angle (degrees from the major axis) of an ellipse's parameter.
double PolarAngle(double parameter, double ratio)
{
    // The point at parameter t is (a cos t, b sin t), so its polar angle differs from t except on
    // the axes. With ratio 0.5, a parameter of 45 degrees becomes about 26.57 degrees. The result
    // lies between -180 and 180.
    return Degrees(std::atan2(ratio * std::sin(parameter), std::cos(parameter)));
}

} // namespace

namespace {

// One edge of a hatch's boundary loop: a line (1), an arc (2) or a polyline (0). dxflib's own
// record leaves the members of the other kinds unset, so only the kind's own are taken.
struct HatchEdge {
    int type = 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // These angles are in radians, unlike those of an ARC entity, which arrive in degrees;
    // FinishHatch converts them.
    double cx = 0, cy = 0, radius = 0, angle1 = 0, angle2 = 0;
    bool ccw = true;
    std::vector<std::array<double, 2>> vertices;
};

// Relies on the default type of HatchEdge being 1, a line.
HatchEdge LineEdge(double x1, double y1, double x2, double y2)
{
    HatchEdge edge;
    edge.x1 = x1;
    edge.y1 = y1;
    edge.x2 = x2;
    edge.y2 = y2;
    return edge;
}

} // namespace

// A curve whose points come in records after its head: a polyline, a spline, a leader or a
// hatch. Finished when its entity ends.
struct DxfReader::PendingCurve {
    // The kind picks the method that finishes the curve and the point callbacks that may add to
    // it. A point record for another kind is ignored.
    enum Kind {
        Polyline,
        Spline,
        Leader,
        Hatch
    } kind;
    // Taken when the head arrives, because the curve may be finished from the callback of the next
    // entity, when dxflib's attributes already describe that one.
    Style style;
    bool mirrored = false;
    // Polyline.
    int flags = 0;
    // 0 means no constant width, and the lineweight of the style then stays in force.
    double width = 0;
    // Holds x, y and bulge for each vertex. A leader uses the same list with 0 as the bulge.
    std::vector<std::array<double, 3>> vertices;
    // Spline.
    int degree = 3;
    std::vector<double> knots;
    // Holds x, y and weight for each point.
    std::vector<std::array<double, 3>> controlPoints;
    // Used when there are fewer than two control points.
    std::vector<gp_Pnt2d> fitPoints;
    // Leader.
    bool arrow = true;
    long annotation = -1;
    // Hatch.
    bool solid = false;
    // addHatchLoop opens a new loop at the end, and addHatchEdge adds to the last one.
    std::vector<std::vector<HatchEdge>> loops;
    // Null for a solid fill and for a pattern whose lines were not found. FinishHatch drops a
    // hatch that is neither solid nor has this.
    std::unique_ptr<PatternFill> fill;
};

// The decoder is set up here from the file's version and code page, so the info must have been
// filled by the check before the reader is made.
DxfReader::DxfReader(const DxfFileInfo& info, const ACadConvSetting& setting)
    : m_info(info), m_setting(setting), m_decoder(info.acadVersion, info.codePage)
{
}

// Defined here because PendingCurve is complete only in this file, and the pointer that owns one
// needs the full type to delete it.
DxfReader::~DxfReader() = default;

// Copies the attributes of the entity dxflib is reporting at this moment, so it must be called
// from that entity's own callback. The colour and lineweight keep their special values, such as by
// layer, until ApplyStyle reads them.
DxfReader::Style DxfReader::CurrentStyle() const
{
    Style style;
    style.layer = attributes.getLayer();
    style.color = attributes.getColor();
    style.color24 = attributes.getColor24();
    style.lineType = attributes.getLinetype();
    style.lineWeight = attributes.getWidth();
    return style;
}

// Inside a block the paper space flag is disregarded, as the block's contents go wherever the
// block is placed.
bool DxfReader::Skipped() const
{
    // Paper space entities belong to layouts, which the drawing has no place for.
    return m_currentBlock == nullptr && attributes.isInPaperSpace();
}

// An extrusion pointing down means the plane is seen from below. By the DXF axis rule its x axis
// is then reversed while y stays, so callers negate x and the sense of turning. Only the sign of z
// is looked at, so a tilted plane counts as one of the two.
bool DxfReader::Mirrored() const
{
    return extrusion != nullptr && extrusion->getDirection()[2] < 0;
}

// Accepts null, so that makers can report failure by returning it. The handle is kept because
// BuildItems matches texts to leaders by it.
void DxfReader::Add(std::unique_ptr<Feature2dBase> feature)
{
    if (!feature)
        return;
    Item item;
    item.feature = std::move(feature);
    item.style = CurrentStyle();
    item.handle = attributes.getHandle();
    AddItem(std::move(item));
}

// For curves finished after their head: the style comes from the caller, and the handle is left at
// its default because the attributes may belong to another entity by now.
void DxfReader::Add(std::unique_ptr<Feature2dBase> feature, const Style& style)
{
    if (!feature)
        return;
    Item item;
    item.feature = std::move(feature);
    item.style = style;
    AddItem(std::move(item));
}

// The one way into the block and model lists, so the paper space test here covers every kind of
// item. Items keep the order in which they are stored.
void DxfReader::AddItem(Item item)
{
    if (Skipped())
        return;
    (m_currentBlock ? m_currentBlock->items : m_model).push_back(std::move(item));
}

void DxfReader::AddInsert(std::unique_ptr<Insert> insert)
{
    Item item;
    item.insert = std::move(insert);
    item.style = CurrentStyle();
    AddItem(std::move(item));
}

// A deep copy, needed because BuildItems moves the feature out of an item as it builds it, while a
// block's items may have to be built several times.
DxfReader::Item DxfReader::Item::Copy() const
{
    Item copy;
    if (feature)
        copy.feature.reset(feature->CopyObject(Feature2dBase::CopyAllParts));
    if (fill)
        copy.fill = std::make_unique<PatternFill>(*fill);
    if (insert)
        copy.insert = std::make_unique<Insert>(*insert);
    if (dimension)
        copy.dimension = std::make_unique<Dimension>(*dimension);
    if (leader)
        copy.leader = std::make_unique<Leader>(*leader);
    if (image)
        copy.image = std::make_unique<Image>(*image);
    copy.style = style;
    copy.handle = handle;
    return copy;
}

void DxfReader::addLayer(const DL_LayerData& data)
{
    Layer layer;
    layer.name = data.name;
    layer.flags = data.flags;
    layer.color = attributes.getColor();
    // A negative colour is the DXF mark of a layer that is off. The sign stays in the colour, and
    // ColorNumber drops it later.
    layer.off = data.off || layer.color < 0;
    layer.lineType = attributes.getLinetype();
    layer.lineWeight = attributes.getWidth();
    m_layers.push_back(layer);
}

void DxfReader::addLinetype(const DL_LinetypeData& data)
{
    // dxflib hands the dashes before the line type itself.
    if (!m_lineTypes.empty() && m_lineTypes.back().name.empty()) {
        // The nameless last entry holds the dashes gathered so far. Naming it closes it, so the
        // next dash starts a new entry.
        m_lineTypes.back().name = data.name;
        return;
    }
    m_lineTypes.push_back(LineType{data.name, {}});
}

// Dashes collect in a last entry without a name, which addLinetype then names. A last entry that
// has a name is complete and must not get further dashes.
void DxfReader::addLinetypeDash(double length)
{
    if (m_lineTypes.empty() || !m_lineTypes.back().name.empty())
        m_lineTypes.push_back(LineType{});
    m_lineTypes.back().dashes.push_back(length);
}

void DxfReader::addBlock(const DL_BlockData& data)
{
    // Must come before m_currentBlock changes, or a curve still pending would be stored in this
    // block instead of where it was read.
    FinishPending();
    Block& block = m_blocks[Upper(data.name)];
    block.name = data.name;
    block.baseX = data.bpx;
    block.baseY = data.bpy;
    // A block defined again under the same name, whatever its case, replaces the earlier contents
    // instead of adding to them.
    block.items.clear();
    m_currentBlock = &block;
}

void DxfReader::endBlock()
{
    // Finishes the block's last curve while m_currentBlock still points to the block; after the
    // reset it would go to the model.
    FinishPending();
    m_currentBlock = nullptr;
}

void DxfReader::addPoint(const DL_PointData& data)
{
    // Stores a curve still pending before this entity, which keeps the items in file order. The
    // other entity callbacks start the same way.
    FinishPending();
    auto point = std::make_unique<PointMarker2dFeature>();
    if (point->SetPoint(gp_Pnt2d(data.x, data.y)))
        Add(std::move(point));
}

void DxfReader::addLine(const DL_LineData& data)
{
    FinishPending();
    auto line = std::make_unique<Line2dFeature>();
    if (line->SetPoint(gp_Pnt2d(data.x1, data.y1), gp_Pnt2d(data.x2, data.y2)))
        Add(std::move(line));
}

void DxfReader::addXLine(const DL_XLineData& data)
{
    FinishPending();
    // gp_Dir2d throws for a vector of no length, so such a line is dropped first.
    if (std::hypot(data.dx, data.dy) < kTolerance)
        return;
    auto line = std::make_unique<InfiniteLine2dFeature>();
    if (line->SetPoint(gp_Pnt2d(data.bx, data.by)) && line->SetDirection(gp_Dir2d(data.dx, data.dy)))
        Add(std::move(line));
}

void DxfReader::addRay(const DL_RayData& data)
{
    FinishPending();
    // Guards the construction of gp_Dir2d, as in addXLine.
    if (std::hypot(data.dx, data.dy) < kTolerance)
        return;
    auto line = std::make_unique<SemiInfiniteLine2dFeature>();
    if (line->SetPoint(gp_Pnt2d(data.bx, data.by)) && line->SetDirection(gp_Dir2d(data.dx, data.dy)))
        Add(std::move(line));
}

void DxfReader::addArc(const DL_ArcData& data)
{
    FinishPending();
    double cx = data.cx;
    double start = data.angle1;
    double end = data.angle2;
    // Seen from below the plane: mirrored in x, so the arc runs the other way.
    if (Mirrored()) {
        // Mirroring takes an angle a to 180 - a and reverses the direction, so start and end
        // change places. An arc from 0 to 90 about x = 5 becomes one from 90 to 180 about x = -5.
        cx = -cx;
        start = 180.0 - data.angle2;
        end = 180.0 - data.angle1;
    }
    auto arc = std::make_unique<Arc2dFeature>();
    arc->SetCenterPoint(gp_Pnt2d(cx, data.cy));
    if (arc->SetRadius(data.radius) && arc->SetAngle(start, end))
        Add(std::move(arc));
}

void DxfReader::addCircle(const DL_CircleData& data)
{
    FinishPending();
    auto circle = std::make_unique<Circle2dFeature>();
    // A full circle has no direction, so mirroring needs to move only its centre.
    if (circle->SetCenterPoint(gp_Pnt2d(Mirrored() ? -data.cx : data.cx, data.cy)) && circle->SetRadius(data.radius))
        Add(std::move(circle));
}

void DxfReader::addEllipse(const DL_EllipseData& data)
{
    FinishPending();
    const double major = std::hypot(data.mx, data.my);
    // Written as a negated comparison so that a ratio that is not a number is refused along with 0
    // and negative ones.
    if (major < kTolerance || !(data.ratio > 0))
        return;
    const double minor = major * data.ratio;
    // (mx, my) is the end of the major axis relative to the centre, so its length is the major
    // radius and its direction the ellipse's turn.
    const double angle = Degrees(std::atan2(data.my, data.mx));
    const double sweep = data.angle2 - data.angle1;
    const gp_Pnt2d center(data.cx, data.cy);
    // Parameters are in radians. A sweep of a full turn either way, such as 0 to 6.283…, or of
    // nothing at all means the whole ellipse.
    if (std::fabs(std::fabs(sweep) - 2 * kPi) < 1e-9 || std::fabs(sweep) < 1e-12) {
        auto ellipse = std::make_unique<Ellipse2dFeature>();
        ellipse->SetCenterPoint(center);
        ellipse->SetAngle(angle);
        if (ellipse->SetRadius(major, minor))
            Add(std::move(ellipse));
        return;
    }
    auto arc = std::make_unique<EllipseArc2dFeature>();
    arc->SetCenterPoint(center);
    arc->SetAngle(angle);
    // The arc feature is given polar angles in degrees, so the ellipse's parameters are converted
    // first.
    if (arc->SetRadius(major, minor) && arc->SetStartEndAngle(PolarAngle(data.angle1, data.ratio), PolarAngle(data.angle2, data.ratio)))
        Add(std::move(arc));
}

void DxfReader::addPolyline(const DL_PolylineData& data)
{
    FinishPending();
    // Counted before meshes are turned away, because the list of widths has an entry for each of
    // them as well. Counting later would give the next polyline the wrong width.
    const size_t index = m_polylineIndex++;
    // Meshes and polyface meshes are surfaces, not curves.
    if (data.flags & (16 | 64))
        return;
    m_pending = std::make_unique<PendingCurve>();
    m_pending->kind = PendingCurve::Polyline;
    m_pending->style = CurrentStyle();
    m_pending->flags = data.flags;
    m_pending->mirrored = Mirrored();
    if (index < m_info.polylineWidths.size())
        m_pending->width = m_info.polylineWidths[index];
}

void DxfReader::addVertex(const DL_VertexData& data)
{
    // The vertices of a mesh that addPolyline turned away find nothing pending here and are
    // ignored.
    if (m_pending && m_pending->kind == PendingCurve::Polyline)
        m_pending->vertices.push_back({data.x, data.y, data.bulge});
}

void DxfReader::addSpline(const DL_SplineData& data)
{
    // Closes the previous curve before its place in m_pending is taken; assigning over it would
    // lose that curve.
    FinishPending();
    m_pending = std::make_unique<PendingCurve>();
    m_pending->kind = PendingCurve::Spline;
    m_pending->style = CurrentStyle();
    m_pending->degree = static_cast<int>(data.degree);
    m_pending->flags = data.flags;
}

void DxfReader::addControlPoint(const DL_ControlPointData& data)
{
    if (m_pending && m_pending->kind == PendingCurve::Spline)
        m_pending->controlPoints.push_back({data.x, data.y, data.w});
}

void DxfReader::addFitPoint(const DL_FitPointData& data)
{
    if (m_pending && m_pending->kind == PendingCurve::Spline)
        m_pending->fitPoints.emplace_back(data.x, data.y);
}

void DxfReader::addKnot(const DL_KnotData& data)
{
    if (m_pending && m_pending->kind == PendingCurve::Spline)
        m_pending->knots.push_back(data.k);
}

void DxfReader::addInsert(const DL_InsertData& data)
{
    FinishPending();
    // An array of 0 columns or rows still places one insert, and the upper limits keep a wrong
    // count from flooding the item list.
    const int columns = std::clamp(data.cols, 1, 1000);
    const int rows = std::clamp(data.rows, 1, 1000);
    const double radians = data.angle * kPi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto insert = std::make_unique<Insert>();
            insert->block = data.name;
            const double ox = column * data.colSp, oy = row * data.rowSp;
            // The array's spacing is turned with the insert: at 90 degrees and a column spacing of
            // 10, column 1 lies 10 above column 0, not to its right.
            insert->x = data.ipx + c * ox - s * oy;
            insert->y = data.ipy + s * ox + c * oy;
            // A scale of 0 would flatten the block to nothing and is read as 1. Negative scales
            // stay, as they mirror the block.
            insert->scaleX = data.sx == 0 ? 1 : data.sx;
            insert->scaleY = data.sy == 0 ? 1 : data.sy;
            insert->angle = data.angle;
            AddInsert(std::move(insert));
        }
    }
}

void DxfReader::addSolid(const DL_SolidData& data)
{
    FinishPending();
    // The corners go 1, 2, 4, 3 round the outline; a triangle repeats its third corner.
    m_pending = std::make_unique<PendingCurve>();
    m_pending->kind = PendingCurve::Hatch;
    m_pending->style = CurrentStyle();
    m_pending->solid = true;
    // A SOLID lists its corners in zigzag order, so the last two change places to give an outline
    // that does not cross itself.
    const int order[4] = {0, 1, 3, 2};
    std::vector<HatchEdge> loop;
    for (int i = 0; i < 4; ++i) {
        const int a = order[i], b = order[(i + 1) % 4];
        // For a triangle corners 3 and 4 coincide, so the edge between them has no length.
        // Skipping it leaves the three real edges.
        if (std::hypot(data.x[a] - data.x[b], data.y[a] - data.y[b]) < kTolerance)
            continue;
        loop.push_back(LineEdge(data.x[a], data.y[a], data.x[b], data.y[b]));
    }
    m_pending->loops.push_back(loop);
    // No further records belong to a solid, so it is finished here, while the attributes are still
    // its own.
    FinishPending();
}

void DxfReader::addTrace(const DL_TraceData& data)
{
    addSolid(data);
}

void DxfReader::addMTextChunk(const std::string& text)
{
    // Long texts come in chunks ahead of addMText, which brings the last part. They are kept as
    // raw bytes until the whole is there.
    m_mtextChunks += text;
}

void DxfReader::addMText(const DL_MTextData& data)
{
    FinishPending();
    // Joined before decoding, so that a character or format code cut at the end of a chunk comes
    // out whole.
    const std::string raw = m_mtextChunks + data.text;
    // Cleared at once, or these chunks would begin the next MTEXT as well.
    m_mtextChunks.clear();
    const std::vector<CString> paragraphs = SplitMTextParagraphs(m_decoder.Decode(raw));
    // A height that is missing or not positive becomes 2.5.
    double height = data.height > 0 ? data.height : 2.5;
    if (m_setting.adjustTextHeight)
        height *= m_setting.GetTextHiFacterRead();
    double angle = data.angle;
    // A direction vector, where the file gives one, takes precedence over the angle.
    if (std::hypot(data.dirx, data.diry) > kTolerance)
        angle = Degrees(std::atan2(data.diry, data.dirx));
    const LocateAlignment alignment = MTextAlignment(data.attachmentPoint);
    auto makeText = [&](const CString& text, const gp_Pnt2d& point) {
        std::unique_ptr<Text2dFeature> feature(FeatureCreator::CreateTextFeature(text, point, angle, nullptr));
        if (!feature)
            return;
        feature->SetTextHeight(height);
        feature->SetAlignment(alignment);
        feature->SetAutoLayoutRect();
        Add(std::move(feature));
    };
    // A leader's annotation stays whole: the lead takes it as its text.
    const long handle = attributes.getHandle();
    // The test for a handle of 0 or more matters: a leader without annotation is listed as -1, and
    // a text without a handle would otherwise match it.
    const bool annotation = handle >= 0 && std::find(m_info.leaderAnnotations.begin(), m_info.leaderAnnotations.end(), handle) != m_info.leaderAnnotations.end();
    if (!m_setting.resolveMText || annotation) {
        CString joined;
        // Empty paragraphs keep their line break here, so blank lines survive in the joined text.
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                joined += "\r\n";
            joined += paragraphs[i];
        }
        if (!joined.IsEmpty())
            makeText(joined, gp_Pnt2d(data.ipx, data.ipy));
        return;
    }
    // One text per paragraph, each a line pitch below the one before.
    const double pitch = height * 5.0 / 3.0 * (data.lineSpacingFactor > 0 ? data.lineSpacingFactor : 1.0);
    const double radians = angle * kPi / 180.0;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        // An empty paragraph makes no text, but its index still counts, so the paragraphs below it
        // keep their distance.
        if (paragraphs[i].IsEmpty())
            continue;
        // With height 3 and factor 1 the pitch is 3 * 5 / 3 = 5, so the third paragraph, index 2,
        // lies 10 below the first. The pitch uses the height after its adjustment.
        const double down = pitch * static_cast<double>(i);
        // (sin, -cos) is the downward direction turned by the text's angle: (0, -1) at 0 degrees
        // and (1, 0) at 90.
        makeText(paragraphs[i], gp_Pnt2d(data.ipx + std::sin(radians) * down, data.ipy - std::cos(radians) * down));
    }
}

void DxfReader::addText(const DL_TextData& data)
{
    FinishPending();
    const CString text = m_decoder.DecodeText(data.text);
    if (text.IsEmpty())
        return;
    // The second point of a TEXT is the anchor for justifications other than the default left
    // baseline. Aligned (3) and fit (5) use it as the far end of the text, so they start at the
    // insertion point.
    const bool atInsertion = (data.hJustification == 0 && data.vJustification == 0) || data.hJustification == 3 || data.hJustification == 5;
    const gp_Pnt2d point = atInsertion ? gp_Pnt2d(data.ipx, data.ipy) : gp_Pnt2d(data.apx, data.apy);
    std::unique_ptr<Text2dFeature> feature(FeatureCreator::CreateTextFeature(text, point, Degrees(data.angle), nullptr));
    if (!feature)
        return;
    double height = data.height > 0 ? data.height : 2.5;
    if (m_setting.adjustTextHeight)
        height *= m_setting.GetTextHiFacterRead();
    feature->SetTextHeight(height);
    // A factor of 0 or less leaves the feature's own width ratio.
    if (data.xScaleFactor > 0)
        feature->SetWidthRatio(data.xScaleFactor);
    feature->SetAlignment(TextAlignment(data.hJustification, data.vJustification));
    // Bit 2 of the generation flags means mirrored left to right, bit 4 upside down.
    feature->SetReverseLeftRight((data.textGenerationFlags & 2) ? 1 : 0);
    feature->SetReverseTopBottom((data.textGenerationFlags & 4) ? 1 : 0);
    feature->SetAutoLayoutRect();
    Add(std::move(feature));
}

void DxfReader::AddDimension(const DL_DimensionData& data, std::unique_ptr<Dimension> dimension)
{
    // Handles the part common to all kinds of dimension. The callbacks pass a dimension with its
    // own points set, or null for a kind that has no feature here, which then shows the contents
    // of its block.
    FinishPending();
    // The dimension's block holds its lines, arrows and text: taken over when the dimension is
    // broken up or has no feature here.
    const size_t index = m_dimensionIndex++;
    // The index was advanced before this and before any return below, which keeps later dimensions
    // in step with the list. A missing entry gives an empty name.
    const std::string block = index < m_info.dimensionBlocks.size() ? m_info.dimensionBlocks[index] : std::string();
    Item item;
    item.style = CurrentStyle();
    if (m_setting.resolveDimensionRead || !dimension) {
        // Without a block there is nothing to take the lines and text from, so the dimension is
        // dropped.
        if (block.empty())
            return;
        item.insert = std::make_unique<Insert>();
        item.insert->block = block;
        item.insert->explode = true;
    } else {
        // The low bits hold the kind, the higher ones are flags. A type of 161 = 128 + 32 + 1
        // gives kind 1, aligned, with its text moved by the user.
        dimension->type = data.type & 0x0F;
        dimension->textMoved = (data.type & 128) != 0;
        // Slot 0 is for the definition point that all kinds share; DimensionOf fills the slots
        // from 1 on.
        dimension->points[0][0] = data.dpx;
        dimension->points[0][1] = data.dpy;
        dimension->text = data.text;
        dimension->textX = data.mpx;
        dimension->textY = data.mpy;
        // Kept even though a feature is wanted, as BuildItems falls back on the block when no
        // dimension can be built.
        dimension->block = block;
        item.dimension = std::move(dimension);
    }
    AddItem(std::move(item));
}

namespace {

// Stores the points of one kind of dimension from slot 1 on, leaving slot 0 to AddDimension. The
// longest list, from addDimAngular, reaches slot 4, so the array must have room for five points.
std::unique_ptr<DxfReader::Dimension> DimensionOf(std::initializer_list<std::array<double, 2>> points)
{
    auto dimension = std::make_unique<DxfReader::Dimension>();
    int i = 1;
    for (const auto& point : points) {
        dimension->points[i][0] = point[0];
        dimension->points[i][1] = point[1];
        ++i;
    }
    return dimension;
}

} // namespace

void DxfReader::addDimAlign(const DL_DimensionData& data, const DL_DimAlignedData& edata)
{
    AddDimension(data, DimensionOf({{edata.epx1, edata.epy1}, {edata.epx2, edata.epy2}}));
}

void DxfReader::addDimLinear(const DL_DimensionData& data, const DL_DimLinearData& edata)
{
    auto dimension = DimensionOf({{edata.dpx1, edata.dpy1}, {edata.dpx2, edata.dpy2}});
    // An aligned dimension takes its direction from its two points; a linear one needs these
    // angles besides.
    dimension->angle = edata.angle;
    dimension->oblique = edata.oblique;
    AddDimension(data, std::move(dimension));
}

void DxfReader::addDimRadial(const DL_DimensionData& data, const DL_DimRadialData& edata)
{
    // Radial and diametric dimensions store their single point alike and are told apart by the
    // type that AddDimension sets.
    AddDimension(data, DimensionOf({{edata.dpx, edata.dpy}}));
}

void DxfReader::addDimDiametric(const DL_DimensionData& data, const DL_DimDiametricData& edata)
{
    AddDimension(data, DimensionOf({{edata.dpx, edata.dpy}}));
}

void DxfReader::addDimAngular(const DL_DimensionData& data, const DL_DimAngular2LData& edata)
{
    // Two points for each of the two lines that form the angle, in slots 1 to 4.
    AddDimension(data, DimensionOf({{edata.dpx1, edata.dpy1}, {edata.dpx2, edata.dpy2}, {edata.dpx3, edata.dpy3}, {edata.dpx4, edata.dpy4}}));
}

void DxfReader::addDimAngular3P(const DL_DimensionData& data, const DL_DimAngular3PData& edata)
{
    AddDimension(data, DimensionOf({{edata.dpx1, edata.dpy1}, {edata.dpx2, edata.dpy2}, {edata.dpx3, edata.dpy3}}));
}

void DxfReader::addDimOrdinate(const DL_DimensionData& data, const DL_DimOrdinateData&)
{
    // No ordinate dimension here: its block's features.
    AddDimension(data, nullptr);
}

void DxfReader::addLeader(const DL_LeaderData& data)
{
    FinishPending();
    m_pending = std::make_unique<PendingCurve>();
    m_pending->kind = PendingCurve::Leader;
    m_pending->style = CurrentStyle();
    m_pending->arrow = data.arrowHeadFlag != 0;
    // Counted for every leader so that the index stays in step with the list of annotations. Where
    // the list has no entry the annotation remains -1, meaning none.
    const size_t index = m_leaderIndex++;
    if (index < m_info.leaderAnnotations.size())
        m_pending->annotation = m_info.leaderAnnotations[index];
}

void DxfReader::addLeaderVertex(const DL_LeaderVertexData& data)
{
    if (m_pending && m_pending->kind == PendingCurve::Leader)
        m_pending->vertices.push_back({data.x, data.y, 0.0});
}

void DxfReader::addHatch(const DL_HatchData& data)
{
    FinishPending();
    m_pending = std::make_unique<PendingCurve>();
    m_pending->kind = PendingCurve::Hatch;
    m_pending->style = CurrentStyle();
    m_pending->solid = data.solid;
    // Solid hatches are counted too, because the list of patterns has an entry for each HATCH.
    const size_t index = m_hatchIndex++;
    // The pattern lines the check kept, when they are this hatch's.
    if (!data.solid && index < m_info.hatchPatterns.size() && m_info.hatchPatterns[index].name == data.pattern && !m_info.hatchPatterns[index].lines.empty()) {
        // The name was compared as well as the index, so lines are not taken from another hatch's
        // entry. The pattern's lines are already turned and scaled; angle and scale travel along
        // for the hatch format.
        m_pending->fill = std::make_unique<PatternFill>();
        m_pending->fill->pattern = m_info.hatchPatterns[index];
        m_pending->fill->angle = data.angle;
        m_pending->fill->scale = data.scale;
    }
}

void DxfReader::addHatchLoop(const DL_HatchLoopData&)
{
    if (m_pending && m_pending->kind == PendingCurve::Hatch)
        m_pending->loops.emplace_back();
}

void DxfReader::addHatchEdge(const DL_HatchEdgeData& data)
{
    // An edge needs an open loop to belong to, so one that comes before any loop is ignored.
    if (!m_pending || m_pending->kind != PendingCurve::Hatch || m_pending->loops.empty())
        return;
    HatchEdge edge;
    // An edge of a type other than 0, 1 or 2 is stored with its type but no geometry. FinishHatch
    // can make nothing of it and drops its loop, rather than closing the outline with a wrong
    // edge.
    edge.type = data.type;
    if (data.type == 1) {
        edge = LineEdge(data.x1, data.y1, data.x2, data.y2);
    } else if (data.type == 2) {
        edge.cx = data.cx;
        edge.cy = data.cy;
        edge.radius = data.radius;
        edge.angle1 = data.angle1;
        edge.angle2 = data.angle2;
        edge.ccw = data.ccw;
    } else if (data.type == 0) {
        for (const auto& vertex : data.vertices)
            if (vertex.size() >= 2)
                edge.vertices.push_back({vertex[0], vertex[1]});
    }
    m_pending->loops.back().push_back(std::move(edge));
}

void DxfReader::addImage(const DL_ImageData& data)
{
    FinishPending();
    Item item;
    item.image = std::make_unique<Image>();
    Image& image = *item.image;
    // The entity names its picture by reference only. The file name arrives through linkImage.
    image.reference = data.ref;
    image.x = data.ipx;
    image.y = data.ipy;
    image.ux = data.ux;
    image.uy = data.uy;
    image.vx = data.vx;
    image.vy = data.vy;
    image.width = data.width;
    image.height = data.height;
    item.style = CurrentStyle();
    AddItem(std::move(item));
}

void DxfReader::linkImage(const DL_ImageDefData& data)
{
    // Image definitions stand in the OBJECTS section, after the entities, so an image can find its
    // file only once reading is over.
    m_imageFiles[data.ref] = data.file;
}

void DxfReader::endEntity()
{
    FinishPending();
}

void DxfReader::endSequence()
{
    // The vertices of a POLYLINE are records of their own, and the end of their sequence is what
    // completes the curve.
    FinishPending();
}

// Does nothing when no curve is pending, so callbacks can call it freely. The curve is released
// even when its finisher stores nothing, so a bad curve does not hold on to later points.
void DxfReader::FinishPending()
{
    if (!m_pending)
        return;
    switch (m_pending->kind) {
    case PendingCurve::Polyline:
        FinishPolyline();
        break;
    case PendingCurve::Spline:
        FinishSpline();
        break;
    case PendingCurve::Leader:
        FinishLeader();
        break;
    case PendingCurve::Hatch:
        FinishHatch();
        break;
    }
    m_pending.reset();
}

void DxfReader::FinishPolyline()
{
    PendingCurve& curve = *m_pending;
    std::vector<std::array<double, 3>> vertices = curve.vertices;
    // Mirroring in x also reverses the way each arc turns, so the sign of the bulge changes with
    // x.
    if (curve.mirrored) {
        for (auto& vertex : vertices) {
            vertex[0] = -vertex[0];
            vertex[2] = -vertex[2];
        }
    }
    const bool closed = (curve.flags & 1) != 0;
    const size_t count = vertices.size();
    if (count < 2)
        return;
    // A closed polyline has one more segment, from the last vertex back to the first: four
    // vertices give 4 segments closed and 3 open. The modulo below makes that step.
    const size_t segments = closed ? count : count - 1;
    // A constant width is taken as the lineweight nearest to it.
    Style style = curve.style;
    // A width of 0.27 is 27 hundredths and becomes lineweight 25, which is nearer than 30. It
    // replaces the lineweight of the entity.
    if (curve.width > 0)
        style.lineWeight = NearestDxfLineWeight(curve.width);
    // Straight runs become polylines, bulged segments arcs.
    TColgp_SequenceOfPnt2d run;
    // Stores the straight run collected so far and starts afresh. A run of fewer than two points
    // makes nothing.
    auto flush = [&]() {
        if (run.Length() >= 2)
            Add(MakePolyline(run), style);
        run.Clear();
    };
    for (size_t i = 0; i < segments; ++i) {
        const auto& a = vertices[i];
        const auto& b = vertices[(i + 1) % count];
        const gp_Pnt2d p1(a[0], a[1]);
        const gp_Pnt2d p2(b[0], b[1]);
        if (std::fabs(a[2]) > 1e-12) {
            // The run before the arc is stored first, so the pieces follow the path. For straight
            // A-B-C, an arc C-D and straight D-E the result is a polyline ABC, an arc CD and a
            // polyline DE.
            flush();
            Add(BulgeArc(p1, p2, a[2]), style);
            continue;
        }
        // Repeated vertices are left out of the run; the next segment carries on from the point
        // already there.
        if (p1.Distance(p2) < kTolerance)
            continue;
        // Only the first segment of a run adds its start, since for later ones it is the end of
        // the segment before.
        if (run.IsEmpty())
            run.Append(p1);
        run.Append(p2);
    }
    flush();
}

void DxfReader::FinishSpline()
{
    PendingCurve& curve = *m_pending;
    if (curve.controlPoints.size() < 2) {
        // A spline given by its fit points only: the curve through them, as the B-spline
        // command makes it (closed for a closed spline); the points joined when they make none.
        const bool closed = (curve.flags & 1) != 0;
        TColgp_SequenceOfPnt2d points;
        // Points that coincide with the one before are left out, so the interpolation gets
        // distinct neighbours.
        for (const gp_Pnt2d& point : curve.fitPoints) {
            if (points.IsEmpty() || points.Last().Distance(point) >= kTolerance)
                points.Append(point);
        }
        // The closed flag already joins the end to the start, so a last point that repeats the
        // first is taken away.
        if (closed && points.Length() > 1 && points.First().Distance(points.Last()) < kTolerance)
            points.Remove(points.Length());
        std::unique_ptr<Feature2dBase> through;
        // A closed curve needs three distinct points, an open one two. With fewer, through stays
        // null and the polyline below is tried.
        if (points.Length() >= (closed ? 3 : 2))
            through.reset(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(points, closed ? 1 : 0));
        if (through && ValidateFeature::IsValidFeature(through.get())) {
            Add(std::move(through), curve.style);
            return;
        }
        // The fallback starts again from the fit points as they were given, not from the thinned
        // list.
        points.Clear();
        for (const gp_Pnt2d& point : curve.fitPoints)
            points.Append(point);
        Add(MakePolyline(points), curve.style);
        return;
    }
    TColgp_SequenceOfPnt2d poles;
    TColStd_SequenceOfReal weights;
    TColStd_SequenceOfReal knots;
    bool rational = false;
    for (const auto& point : curve.controlPoints) {
        poles.Append(gp_Pnt2d(point[0], point[1]));
        // A weight that is missing or not positive counts as 1, the weight of an ordinary pole.
        const double weight = point[2] > 0 ? point[2] : 1.0;
        weights.Append(weight);
        rational = rational || weight != 1.0;
    }
    for (double knot : curve.knots)
        knots.Append(knot);
    auto spline = std::make_unique<BSplineCurve2dFeature>();
    // A spline whose degree, poles or knots are refused is dropped whole.
    if (!spline->SetDegree(curve.degree) || !spline->SetPointArray(poles) || !spline->SetKnotsArray(knots))
        return;
    (void)rational;
    spline->SetWeights(weights);
    Add(std::move(spline), curve.style);
}

void DxfReader::FinishLeader()
{
    PendingCurve& curve = *m_pending;
    Item item;
    // Kept as a record instead of a feature, because the text it points to may come later in the
    // file. BuildItems matches the two by handle.
    item.leader = std::make_unique<Leader>();
    item.leader->arrow = curve.arrow;
    item.leader->annotation = curve.annotation;
    for (const auto& vertex : curve.vertices)
        item.leader->points.push_back({vertex[0], vertex[1]});
    item.style = curve.style;
    AddItem(std::move(item));
}

void DxfReader::FinishHatch()
{
    PendingCurve& curve = *m_pending;
    // Each loop becomes a region of its edges; the first is the outline, the others holes.
    std::vector<std::unique_ptr<Region2dFeature>> regions;
    for (const auto& loop : curve.loops) {
        auto region = std::make_unique<Region2dFeature>();
        // An empty loop bounds nothing and is given up from the start.
        bool complete = !loop.empty();
        for (const HatchEdge& edge : loop) {
            std::unique_ptr<Feature2dBase> piece;
            if (edge.type == 1) {
                auto line = std::make_unique<Line2dFeature>();
                if (line->SetPoint(gp_Pnt2d(edge.x1, edge.y1), gp_Pnt2d(edge.x2, edge.y2)))
                    piece = std::move(line);
            } else if (edge.type == 2) {
                auto arc = std::make_unique<Arc2dFeature>();
                arc->SetCenterPoint(gp_Pnt2d(edge.cx, edge.cy));
                double start = Degrees(edge.angle1), end = Degrees(edge.angle2);
                // A clockwise edge has its angles measured clockwise. Negating both and exchanging
                // them gives the same arc counter-clockwise: 0 to 90 clockwise becomes -90 to 0.
                if (!edge.ccw) {
                    start = -Degrees(edge.angle2);
                    end = -Degrees(edge.angle1);
                }
                if (arc->SetRadius(edge.radius) && arc->SetAngle(start, end))
                    piece = std::move(arc);
            } else if (edge.type == 0 && edge.vertices.size() >= 2) {
                TColgp_SequenceOfPnt2d points;
                for (const auto& vertex : edge.vertices)
                    points.Append(gp_Pnt2d(vertex[0], vertex[1]));
                // The boundary has to close, so the first point is added again unless the file
                // already repeats it.
                if (points.Length() >= 2 && points.First().Distance(points.Last()) >= kTolerance)
                    points.Append(points.First());
                piece = MakePolyline(points);
            }
            // One edge that cannot be made or added gives up the whole loop, since a boundary with
            // a gap encloses no area.
            if (!piece || region->AddFeature(piece.get()) < 0) {
                complete = false;
                break;
            }
        }
        if (complete)
            regions.push_back(std::move(region));
    }
    // A pattern without lines has nothing to draw with.
    if (regions.empty() || (!curve.solid && !curve.fill))
        return;
    auto hatch = std::make_unique<Hatch2dFeature>();
    // The outline is the first loop that was completed, and a hatch without a usable one is not
    // made.
    if (!hatch->SetHatchType(curve.solid ? HatchFeatureTypeSolid : HatchFeatureTypeUserDefined) || !hatch->SetOuterRegion(regions.front().get()))
        return;
    for (size_t i = 1; i < regions.size(); ++i)
        hatch->AddInnerRegions(regions[i].get());
    // The setting is a percentage and the format takes a fraction: 25 becomes 0.25.
    if (SolidHatchFormat* format = hatch->GetSolidHatchFormat())
        format->SetTransparency(static_cast<float>(m_setting.GetHatchTransparency() / 100.0));
    Item item;
    item.feature = std::move(hatch);
    // The fill goes along with the item, because its pattern gets a number only in BuildItems,
    // where the document is at hand.
    item.fill = std::move(curve.fill);
    item.style = curve.style;
    AddItem(std::move(item));
}

// Building.

short DxfReader::ColorNumber(Draw2dDocument& document, int color, int color24, COLORREF& own) const
{
    // Returns a positive number for a colour of the document's table, 0 when the entity has no
    // colour of its own, and -1 when the table lacks the colour, which is then in own. Callers
    // must test for -1 before using the number.
    own = RGB(0, 0, 0);
    const ColorFeatureTable* table = document.GetColorFeatureTable();
    int red = 0, green = 0, blue = 0;
    // A true colour takes precedence over the colour index. It is packed as red, green, blue from
    // the high byte down: 0xFF8000 gives 255, 128, 0.
    if (color24 >= 0) {
        red = (color24 >> 16) & 0xFF;
        green = (color24 >> 8) & 0xFF;
        blue = color24 & 0xFF;
    } else {
        // Layers that are off carry a negative index, so the sign is dropped. 0 stands for by
        // block and 256 for by layer, neither of which is a colour.
        color = std::abs(color);
        if (color == 0 || color >= 256)
            return 0;
        // Index 7 is white or black depending on the background, so a setting decides which one is
        // taken.
        if (color == 7 && m_setting.whiteIsChangedBlack) {
            red = green = blue = 0;
        } else if (!ColorFeatureTable::getACadColor(static_cast<short>(color), red, green, blue)) {
            return 0;
        }
    }
    own = RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
    const short number = table ? table->FindColorNumberByRef(own) : -1;
    return number > 0 ? number : -1;
}

// Turns dashes into lengths that alternate between drawn and gap, beginning with a drawn one. The
// dashes 12, -3, 0, -3 become 12, 3, 0.1, 3, the dot being drawn as a short stroke.
void DxfReader::DashSegments(const std::vector<double>& dashes, CArray<double, double>& segments)
{
    segments.RemoveAll();
    for (double dash : dashes) {
        const double length = std::max(std::fabs(dash), 0.1);
        const bool gap = dash < 0;
        // With an odd number of lengths the last one is drawn, so a gap has to follow.
        const bool expectGap = segments.GetSize() % 2 == 1;
        // Two of a kind in a row are added together to keep the alternation: 5, 3, -2 becomes 8,
        // 2. A gap at the very start has nothing to join and is left out.
        if (gap != expectGap) {
            if (segments.GetSize() == 0)
                continue;
            segments[segments.GetSize() - 1] += length;
            continue;
        }
        segments.Add(length);
    }
    // A pattern that ends in a drawn length gets a closing gap of a quarter of its first one: a
    // single 8 becomes 8, 2.
    if (segments.GetSize() % 2 == 1)
        segments.Add(segments[0] * 0.25);
    // Lengths beyond what a user line type can hold are cut from the end.
    while (segments.GetSize() > LineTypeFeature::kMaxUserSegmentCount)
        segments.RemoveAt(segments.GetSize() - 1);
}

int DxfReader::BuildLineTypes(Draw2dDocument& document)
{
    LineTypeFeatureTable table;
    // The work is done on a local table, which goes back to the document only when a type was
    // added.
    document.GetLineTypeFeatureTable(table);
    bool changed = false;
    for (const LineType& lineType : m_lineTypes) {
        const std::string key = Upper(lineType.name);
        // These names have fixed numbers that ApplyStyle assigns itself, so they need no entry.
        if (key.empty() || key == "CONTINUOUS" || IsByLayerOrBlock(key))
            continue;
        const CString name = m_decoder.Decode(lineType.name);
        const int position = table.IsExistLineTypeName(name);
        // A type of that name in the document is used as it stands, and the file's dashes are not
        // compared with it. This also covers a name that the file lists twice.
        if (position >= 0) {
            m_lineTypeNumbers[key] = table.GetAt(position)->GetLineTypeNo();
            continue;
        }
        CArray<double, double> segments;
        DashSegments(lineType.dashes, segments);
        if (segments.GetSize() == 0) {
            // Without dashes the type is a solid line, number 1, the same that ApplyStyle gives
            // CONTINUOUS.
            m_lineTypeNumbers[key] = 1;
            continue;
        }
        const int number = table.AddLineType(name, segments);
        // A type that could not be added gets no entry. Layers then fall back to number 1 and
        // entities to by layer.
        if (number > 0) {
            m_lineTypeNumbers[key] = static_cast<short>(number);
            changed = true;
        }
    }
    if (changed)
        document.SetLineTypeFeatureTable(&table, 0);
    return 1;
}

namespace {

// The table number of the width, or -1 when the table has none equal to it.
short WidthNumber(const LineWidthFeatureTable* table, double width)
{
    if (table == nullptr)
        return -1;
    // Numbers start at 1, as 0 means by layer in ApplyStyle.
    for (short number = 1; number < table->GetLineWidthSize(); ++number) {
        if (std::fabs(table->GetLineWidth(number) - width) < 1e-9)
            return number;
    }
    return -1;
}

// Unlike WidthNumber this gives a number in any case: 1 when there is no table. Of two widths
// equally near, the lower number wins.
short NearestWidthNumber(const LineWidthFeatureTable* table, double width)
{
    short best = 1;
    double bestDistance = -1;
    for (short number = 1; table && number < table->GetLineWidthSize(); ++number) {
        const double distance = std::fabs(table->GetLineWidth(number) - width);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = number;
        }
    }
    return best;
}

} // namespace

// Can be run again when LayerID adds a layer: those already in m_layerIDs are passed over, so only
// new ones are made. BuildLineTypes must have run first, as layers look up their line type numbers
// here.
int DxfReader::BuildLayers(Draw2dDocument& document)
{
    for (const Layer& layer : m_layers) {
        const std::string key = Upper(layer.name);
        // Also means that the first of several layers whose names differ only in case is the one
        // that counts.
        if (m_layerIDs.count(key))
            continue;
        LayerFeature feature;
        feature.SetLayerName(m_decoder.Decode(layer.name));
        COLORREF own = 0;
        short color = ColorNumber(document, layer.color, -1, own);
        if (color < 0) {
            int trueColor = -1;
            (void)trueColor;
            // A layer takes table colours only: the nearest one.
            const ColorFeatureTable* table = document.GetColorFeatureTable();
            long bestDistance = -1;
            for (short n = 1; table && n < table->GetColorSize(); ++n) {
                const COLORREF c = table->GetColorRef(n);
                // A COLORREF keeps red in its lowest byte, then green, then blue. The squared
                // distance is enough to compare by, so no root is taken.
                const long dr = long(c & 0xFF) - long(own & 0xFF), dg = long((c >> 8) & 0xFF) - long((own >> 8) & 0xFF),
                           db = long((c >> 16) & 0xFF) - long((own >> 16) & 0xFF);
                const long distance = dr * dr + dg * dg + db * db;
                if (bestDistance < 0 || distance < bestDistance) {
                    bestDistance = distance;
                    color = n;
                }
            }
        }
        // A layer cannot inherit a colour, so 0 or a failed search becomes colour 1.
        feature.SetColorNo(color > 0 ? color : 1);
        const std::string lineType = Upper(layer.lineType);
        const auto found = m_lineTypeNumbers.find(lineType);
        feature.SetLineTypeNo(found != m_lineTypeNumbers.end() ? found->second : 1);
        // Lineweights are hundredths of a millimetre, so 35 is a width of 0.35. Negative values
        // are special codes and take the default width.
        const double width = layer.lineWeight >= 0 ? layer.lineWeight / 100.0 : m_setting.GetDefaultLineWidth();
        // A layer is given a table number only, so the nearest width has to do. ApplyStyle can
        // keep an exact one.
        feature.SetLineWidthNo(NearestWidthNumber(document.GetLineWidthFeatureTable(), width));
        // Frozen (1) or off: not shown; locked (4): shown only.
        LayerFeatureState state = LayerFeatureStateEditable;
        if ((layer.flags & 1) || layer.off)
            state = LayerFeatureStateNotDisplay;
        else if (layer.flags & 4)
            state = LayerFeatureStateDisplayOnly;
        feature.SetLayerState(state);
        const long id = document.AddLayer(LayerFeatureTable::GetRootLayerID(), feature);
        // A layer the document refuses gets no ID, and LayerID then sends its entities to the
        // first layer.
        if (id == -1)
            continue;
        m_layerIDs[key] = id;
        // The first layer made is both the fallback of LayerID and the layer that Build makes
        // current.
        if (m_firstLayerID == -1)
            m_firstLayerID = id;
    }
    return 1;
}

long DxfReader::LayerID(Draw2dDocument& document, const std::string& name)
{
    // An entity without a layer belongs to layer "0", which DXF files have by convention.
    const std::string key = Upper(name.empty() ? std::string("0") : name);
    if (const auto found = m_layerIDs.find(key); found != m_layerIDs.end())
        return found->second;
    // A layer the table does not list: made with the defaults.
    Layer layer;
    layer.name = name.empty() ? std::string("0") : name;
    // The new layer goes through BuildLayers like those of the file, which skips the rest of the
    // list.
    m_layers.push_back(layer);
    BuildLayers(document);
    const auto made = m_layerIDs.find(key);
    // Falls back to the first layer when the document refused the new one. This is -1 while no
    // layer exists, and ApplyStyle then sets none.
    return made != m_layerIDs.end() ? made->second : m_firstLayerID;
}

void DxfReader::ApplyStyle(Draw2dDocument& document, Feature2dBase& feature, const Style& style)
{
    // May create the layer as a side effect when the file's table does not list it.
    const long layer = LayerID(document, style.layer);
    if (layer != -1)
        feature.SetLayerID(static_cast<int>(layer));
    COLORREF own = 0;
    const short color = ColorNumber(document, style.color, style.color24, own);
    if (color < 0) {
        // Number -1 marks a colour that the feature carries itself, set right after.
        feature.SetColorNo(-1);
        feature.SetColor(own);
    } else {
        feature.SetColorNo(color);
    }
    const std::string lineType = Upper(style.lineType);
    if (IsByLayerOrBlock(lineType)) {
        feature.SetLineTypeNo(0);
    } else if (lineType == "CONTINUOUS") {
        feature.SetLineTypeNo(1);
    } else {
        // A line type the file uses without a usable definition is drawn by layer.
        const auto found = m_lineTypeNumbers.find(lineType);
        feature.SetLineTypeNo(found != m_lineTypeNumbers.end() ? found->second : 0);
    }
    // -1 is by layer and -2 by block; both take number 0, as do codes below -3, which have no
    // meaning here.
    if (style.lineWeight == -1 || style.lineWeight == -2 || style.lineWeight < -3) {
        feature.SetLineWidthNo(0);
        return;
    }
    // -3 asks for the default, and 0 is treated alike. Other values are hundredths of a
    // millimetre, so 25 gives 0.25.
    const double width = style.lineWeight == -3 || style.lineWeight == 0 ? m_setting.GetDefaultLineWidth()
                                                                         : style.lineWeight / 100.0;
    const short number = WidthNumber(document.GetLineWidthFeatureTable(), width);
    if (number > 0) {
        feature.SetLineWidthNo(number);
    } else {
        // A width that the table lacks is carried by the feature itself, marked by number -1.
        feature.SetLineWidthNo(-1);
        feature.SetLineWidth(width);
    }
}

// Returns 1 for a block that places no other, one more than its deepest inner block otherwise, and
// -2 for a block that contains itself or nests beyond kMaxBlockNesting. If A places B and B places
// C, the depths are 3, 2 and 1. Results are kept in the block, so shared blocks are walked once.
int DxfReader::NestingDepth(Block& block)
{
    if (block.depth != 0)
        return block.depth;
    // A block met again while its own items are still being walked contains itself.
    if (block.building)
        return -2;
    block.building = true;
    int depth = 1;
    for (const Item& item : block.items) {
        // A dimension counts as well as an insert, because its block may be taken over in its
        // place.
        const std::string* name = item.insert ? &item.insert->block : item.dimension ? &item.dimension->block
                                                                                     : nullptr;
        const auto found = name ? m_blocks.find(Upper(*name)) : m_blocks.end();
        if (found == m_blocks.end())
            continue;
        const int inner = NestingDepth(found->second);
        if (inner < 0 || inner + 1 > kMaxBlockNesting) {
            depth = -2;
            break;
        }
        depth = std::max(depth, inner + 1);
    }
    block.building = false;
    // A failure is kept too: -2 is not 0, so later calls return it at once.
    block.depth = depth;
    return depth;
}

// Tells whether an item of the block takes its colour from the place where the block is inserted.
// The answer is worked out on the first call and kept, with a negative value meaning not yet
// known.
bool DxfReader::UsesBlockColor(Block& block)
{
    if (block.byBlockColor < 0) {
        block.byBlockColor = std::any_of(block.items.begin(), block.items.end(),
                                 [](const Item& item) { return IsByBlockColor(item.style); })
            ? 1
            : 0;
    }
    return block.byBlockColor == 1;
}

CString DxfReader::DefinitionName(const Draw2dDocument& document, const Block& block) const
{
    // The first definition keeps the block's own name; further ones, made for other colours, get a
    // number.
    if (block.defineIDs.empty())
        return m_decoder.Decode(block.name);
    const DrawComponent2dFeatureDefineTable* table = document.GetComponentDefineTable();
    // Clear of the file's blocks, which may come later, and of the definitions made.
    for (size_t n = block.defineIDs.size() + 1;; ++n) {
        // With one definition made, numbering starts at "_2" and goes up until neither the file
        // nor the document has the name.
        const std::string name = block.name + "_" + std::to_string(n);
        const CString decoded = m_decoder.Decode(name);
        if (m_blocks.count(Upper(name)) == 0 && (table == nullptr || !table->IsComponentNameExists(decoded)))
            return decoded;
    }
}

// Returns the definition's ID, -1 for a block the file does not have or a definition the document
// refused, and -2 for nesting that must stop the whole build. Callers treat the two failures
// differently: -1 skips an insert, -2 ends everything.
long DxfReader::DefineBlock(Draw2dDocument& document, const std::string& name, int depth, const BlockColor& placed)
{
    const auto found = m_blocks.find(Upper(name));
    if (found == m_blocks.end())
        return -1;
    Block& block = found->second;
    const bool byColor = UsesBlockColor(block);
    // A definition has fixed colours, so a block with by-block items needs one for each colour it
    // is placed with. Other blocks use the same default key everywhere and share one definition.
    const BlockColor color = byColor ? placed : BlockColor();
    if (const auto made = block.defineIDs.find(color); made != block.defineIDs.end() && made->second != -1)
        return made->second;
    if (block.building || depth > kMaxBlockNesting)
        return -2;
    // Marks the block as under construction, so an item that leads back to it gets -2 instead of
    // endless recursion.
    block.building = true;
    // Building takes the items' features: a block that may be defined again builds copies.
    std::vector<Item> copies;
    if (byColor) {
        for (const Item& item : block.items)
            copies.push_back(item.Copy());
    }
    // Owns the features until the function ends, which is after the definition has been handed to
    // the document.
    std::vector<std::unique_ptr<Feature2dBase>> members;
    const int built = BuildItems(document, byColor ? copies : block.items, depth + 1, color, members);
    block.building = false;
    if (built < 0)
        return -2;
    DrawComponent2dFeatureDefine define;
    define.SetComponentName(DefinitionName(document, block));
    for (auto& member : members)
        define.AddFeature(member.get());
    const long id = document.AddDrawComponentDefine(&define);
    block.defineIDs[color] = id;
    return id;
}

int DxfReader::BuildItems(Draw2dDocument& document, std::vector<Item>& items, int depth, const BlockColor& byBlock,
    std::vector<std::unique_ptr<Feature2dBase>>& out)
{
    // The texts that leaders name as their annotations, by handle: the leads take them.
    std::map<long, size_t> texts;
    for (size_t i = 0; i < items.size(); ++i) {
        // If two texts share a handle, the first keeps it, because emplace does not overwrite.
        if (items[i].handle >= 0 && items[i].feature && items[i].feature->GetFeatureType() == FeatureTypeText)
            texts.emplace(items[i].handle, i);
    }
    std::vector<bool> taken(items.size(), false);
    // These point at features that stay in their items: a taken text is skipped by the main loop
    // and so is not moved out before its leader is built.
    std::vector<const Feature2dBase*> annotations(items.size(), nullptr);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].leader || items[i].leader->annotation < 0)
            continue;
        // A text goes to the first leader that names it; a later leader with the same annotation
        // gets none.
        if (const auto found = texts.find(items[i].leader->annotation); found != texts.end() && !taken[found->second]) {
            taken[found->second] = true;
            annotations[i] = items[found->second].feature.get();
        }
    }

    // A block whose features join the container as they are (a dimension's).
    auto explode = [&](const Item& item, const std::string& name) {
        const auto found = m_blocks.find(Upper(name));
        // An unknown block leaves nothing to draw but is no reason to fail the file.
        if (found == m_blocks.end())
            return 0;
        Block& block = found->second;
        if (block.building || depth > kMaxBlockNesting)
            return -2;
        block.building = true;
        // By-block members take the colour of the item they stand for, which may itself be by
        // block and so come from further out.
        const BlockColor color = ColorOf(item.style, byBlock);
        std::vector<Item> copies;
        for (const Item& member : block.items) {
            Item copy = member.Copy();
            // Members on layer "0" follow the layer of what places them, the DXF rule for block
            // contents.
            if (IsByLayerOrBlock(copy.style.layer) || copy.style.layer == "0")
                copy.style.layer = item.style.layer;
            copies.push_back(std::move(copy));
        }
        std::vector<std::unique_ptr<Feature2dBase>> pieces;
        const int built = BuildItems(document, copies, depth + 1, color, pieces);
        block.building = false;
        // The pieces reach the container only when all of them could be built.
        if (built < 0)
            return -2;
        for (auto& piece : pieces)
            out.push_back(std::move(piece));
        return 0;
    };

    for (size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (taken[i])
            continue;
        std::unique_ptr<Feature2dBase> feature;
        if (item.feature) {
            feature = std::move(item.feature);
            if (item.fill) {
                // The cast holds because FinishHatch is where a fill is attached, and it attaches
                // it to a hatch feature.
                auto* format = static_cast<Hatch2dFeature*>(feature.get())->GetUserDefinedHatchFormat();
                const long pattern = PatternOfFill(document, *item.fill);
                if (format == nullptr || pattern < 0)
                    continue;
                format->SetPatternID(pattern);
                format->SetPatternAngle(item.fill->angle);
                // A scale that the format refuses is replaced by 1.
                if (!format->SetPatternScale(item.fill->scale))
                    format->SetPatternScale(1.0);
            }
        } else if (item.dimension) {
            feature = BuildDimension(document, *item.dimension);
            if (!feature) {
                // With neither a feature nor a block there is nothing to show for this dimension.
                if (item.dimension->block.empty())
                    continue;
                if (explode(item, item.dimension->block) < 0)
                    return -2;
                continue;
            }
        } else if (item.leader) {
            // The annotation is null when the leader has none or another leader took the text.
            feature = BuildLeader(document, *item.leader, annotations[i]);
        } else if (item.image) {
            // Images only where the drawing places them: definitions would share their pictures.
            if (depth == 0)
                feature = BuildImage(*item.image);
        } else if (item.insert) {
            const Insert& insert = *item.insert;
            if (insert.explode) {
                if (explode(item, insert.block) < 0)
                    return -2;
                continue;
            }
            // The insert's own colour is resolved first and handed down, so it reaches by-block
            // items through several levels of blocks.
            const long defineID = DefineBlock(document, insert.block, depth, ColorOf(item.style, byBlock));
            if (defineID == -2)
                return -2;
            if (defineID < 0)
                continue;
            // The block exists, since DefineBlock returned a definition for it, so this lookup
            // adds no entry.
            const Block& block = m_blocks[Upper(insert.block)];
            // The block's base point lands on the insertion point.
            const double radians = insert.angle * kPi / 180.0;
            // The base point is scaled, then turned, then taken off the insertion point. With base
            // (2, 0), scale 3, 90 degrees and insertion at (10, 10), the base lies (0, 6) from the
            // origin, which therefore goes to (10, 4).
            const double bx = block.baseX * insert.scaleX, by = block.baseY * insert.scaleY;
            const gp_Pnt2d origin(insert.x - (std::cos(radians) * bx - std::sin(radians) * by),
                insert.y - (std::sin(radians) * bx + std::cos(radians) * by));
            auto component = std::make_unique<DrawComponent2dFeature>();
            component->SetDefineID(defineID);
            if (!component->SetOrigin(origin) || !component->SetAngle(insert.angle) || !component->SetScale(insert.scaleX, insert.scaleY))
                continue;
            feature = std::move(component);
        }
        if (!feature)
            continue;
        Style style = item.style;
        const BlockColor color = ColorOf(style, byBlock);
        // By-block colours are replaced by the colour of this placing before the style is applied,
        // as ApplyStyle knows nothing of the surrounding block.
        style.color = color.color;
        style.color24 = color.color24;
        ApplyStyle(document, *feature, style);
        out.push_back(std::move(feature));
    }
    return 0;
}

// Returns how many features were added, or -2 when the drawing does not exist or the blocks nest
// wrongly. Line types and layers may already be in the document when it returns -2.
int DxfReader::Build(Draw2dDocument& document, int drawingID)
{
    // Stores a curve that was still open when reading stopped.
    FinishPending();
    const DrawingFeatureBase* drawing = document.GetDrawingFeatureByID(drawingID);
    if (drawing == nullptr)
        return -2;
    BuildLineTypes(document);
    BuildLayers(document);
    // Blocks that place themselves or nest too deep make the file a damaged one.
    for (auto& entry : m_blocks) {
        // Done for all blocks before the first definition is made, so a file with a bad block
        // leaves no definitions behind.
        if (NestingDepth(entry.second) < 0)
            return -2;
    }
    // Named blocks become definitions even when nothing places them; anonymous ones (*D1,
    // *Model_Space …) only through what uses them.
    for (auto& entry : m_blocks) {
        // Only -2 ends the build; a block whose definition the document refused is passed over.
        if (!entry.second.name.empty() && entry.second.name[0] != '*' && DefineBlock(document, entry.second.name, 0, BlockColor()) == -2)
            return -2;
    }
    std::vector<std::unique_ptr<Feature2dBase>> features;
    // The document keeps clones of the pictures of the images added: these are freed here.
    struct PictureRelease {
        // The object is declared after the list it refers to, so it is destroyed first, while the
        // images still exist. Being a destructor, it also covers the return on failure below.
        std::vector<std::unique_ptr<Feature2dBase>>& features;
        ~PictureRelease()
        {
            for (auto& feature : features) {
                if (feature && feature->GetFeatureType() == FeatureTypeImage) {
                    static_cast<Image2dFeature*>(feature.get())->DeleteImage();
                    static_cast<Image2dFeature*>(feature.get())->DeleteEditedImage();
                }
            }
        }
    } release{features};
    if (BuildItems(document, m_model, 0, BlockColor(), features) < 0)
        return -2;
    int added = 0;
    for (const auto& feature : features) {
        // A feature the document refuses is left out of the count, and the others still go in.
        if (document.AddFeature(feature.get(), drawing, 0) >= 0)
            ++added;
    }
    // A file without layers and without entities that needed one still gets layer "0", so there is
    // a layer to make current.
    if (m_firstLayerID == -1)
        m_firstLayerID = LayerID(document, "0");
    if (m_firstLayerID != -1)
        document.SetCurrentLayerID(m_firstLayerID, 0);
    return added;
}
