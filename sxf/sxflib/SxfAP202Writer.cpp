// Writing SXF records as ISO 10303-202 entity graphs.
#include "SxfAP202Mapping.h"

#include "Ap202Schema.h"
#include "Part21Text.h"
#include "Part21Writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Turns degrees into radians for std::cos and std::sin in Direction, and gives AngleUnit its
// conversion factor. Angles are otherwise passed on and written in degrees.
constexpr double kPi = 3.14159265358979323846;

// Part 21 reals need a decimal point in the mantissa and an upper-case exponent mark.
void MakePart21Real(std::string& out, size_t start)
{
    // Searching from start keeps text already in out untouched, because the callers append to a
    // buffer that may hold earlier parameters. With "1e+20" the mantissa ends at offset 1, so the
    // point goes in there and the result is "1.E+20"; a plain "5" becomes "5.", and "0.25" is left
    // as it is.
    size_t exponent = out.find_first_of("eE", start);
    const size_t mantissaEnd = exponent == std::string::npos ? out.size() : exponent;
    if (out.find('.', start) == std::string::npos || out.find('.', start) > mantissaEnd) {
        out.insert(mantissaEnd, 1, '.');
        // The inserted point has pushed the exponent mark one place to the right, so its index
        // must follow or the wrong character would be overwritten with 'E'.
        if (exponent != std::string::npos)
            ++exponent;
    }
    if (exponent != std::string::npos)
        out[exponent] = 'E';
}

// Lengths with six decimals, as the feature-comment form writes them.
void AppendLength(std::string& out, double value)
{
    Part21Writer::AppendFixed6(out, value);
}

// Angles and ratios with at most 15 significant digits.
void AppendShort(std::string& out, double value)
{
    const size_t start = out.size();
    Part21Writer::AppendShortReal(out, value);
    MakePart21Real(out, start);
}

// The shortest form that reads back as the same double (direction ratios, colour parts).
void AppendExact(std::string& out, double value)
{
    // The shortest round-trip form of a double is about two dozen characters at most, so 64 bytes
    // are ample and the conversion result needs no error check. The text may come out as "1" or
    // "1e-07", which MakePart21Real then turns into a valid real.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    const size_t start = out.size();
    out.append(buffer, result.ptr);
    MakePart21Real(out, start);
}

// One entity's parameter list, written left to right.
class Body {
public:
    explicit Body(const char* entity)
    {
        m_s.reserve(64);
        m_s = entity;
        m_s += '(';
    }
    Body& S(std::string_view cp932)
    {
        Sep();
        AppendPart21IsoString(m_s, cp932);
        return *this;
    }
    // A reference; 0 writes $.
    Body& R(long long id)
    {
        Sep();
        if (id > 0) {
            m_s += '#';
            Part21Writer::AppendInt(m_s, id);
        } else {
            m_s += '$';
        }
        return *this;
    }
    Body& L(double value)
    {
        Sep();
        AppendLength(m_s, value);
        return *this;
    }
    Body& N(double value)
    {
        Sep();
        AppendShort(m_s, value);
        return *this;
    }
    Body& X(double value)
    {
        Sep();
        AppendExact(m_s, value);
        return *this;
    }
    Body& I(long long value)
    {
        Sep();
        Part21Writer::AppendInt(m_s, value);
        return *this;
    }
    // An enumeration or logical value: E("T") gives .T. and E("CARTESIAN") gives .CARTESIAN., so
    // callers pass the bare word without the points.
    Body& E(const char* name)
    {
        Sep();
        m_s += '.';
        m_s += name;
        m_s += '.';
        return *this;
    }
    // Takes text that is already valid Part 21, since nothing is escaped here. It serves typed
    // values such as IDENTIFIER('...') or POSITIVE_LENGTH_MEASURE(...), whose strings must have
    // gone through Quoted first.
    Body& Raw(std::string_view text)
    {
        Sep();
        m_s += text;
        return *this;
    }
    // Writes a nested list of references. An empty vector gives "()", and a 0 among the ids gives
    // $ in its place, so the list keeps its length.
    Body& Refs(const std::vector<long long>& ids)
    {
        Open();
        for (long long id : ids)
            R(id);
        return Close();
    }
    // Starts a nested list. The comma before the list is decided first, then m_first is set again
    // so that the first element inside gets none. Each Open needs its own Close before Done.
    Body& Open()
    {
        Sep();
        m_s += '(';
        m_first = true;
        return *this;
    }
    Body& Close()
    {
        m_s += ')';
        // Set outright because an empty list leaves m_first true; without this the parameter after
        // "()" would lose its comma.
        m_first = false;
        return *this;
    }
    // Closes the parameter list and moves the text out, so a body can be finished just once and
    // must not be used afterwards. The explicit move is needed because m_s is a member, which a
    // plain return would copy.
    std::string Done()
    {
        m_s += ')';
        return std::move(m_s);
    }

private:
    void Sep()
    {
        if (!m_first)
            m_s += ',';
        m_first = false;
    }
    std::string m_s;
    bool m_first = true;
};

// What an annotation occurrence is, beyond its style and item: the partial entities that
// make its complex instance.
enum class Occurrence {
    Curve,
    LeaderCurve,
    DimensionCurve,
    ProjectionCurve,
    Text,
    Symbol,
    LeaderTerminator,
    OriginTerminator,
    TargetTerminator,
    Subfigure,
    FillArea,
};

// A written feature: its top instance (what areas and layers list) and, for curves, the
// geometry that a composite curve's segment takes.
struct Written {
    long long top = 0;
    long long geometry = 0;
};

struct Point2 {
    double x, y;
};

// Turns one model into the text of a Part 21 file. Run writes units and tables first, then the
// assemblies in model order, then the layers, the invisibility list and the administrative data.
// Feature picks the builder for a record; builders write the parts from the bottom up through Put
// or Shared and pass instance numbers upward. The tables, composite curves and figures leave their
// numbers in maps that later records look up, so an instance must be written before something
// refers to it. A writer serves one Run.
class Writer {
public:
    explicit Writer(const SxfModel& model)
        : m_model(model) { }

    std::string Run(const char* libraryName);

private:
    // ---- instances ----
    long long Put(const std::string& body)
    {
        ++m_next;
        m_out += '#';
        Part21Writer::AppendInt(m_out, m_next);
        m_out += '=';
        m_out += body;
        m_out += ";\r\n";
        return m_next;
    }
    // Shared instances (units, contexts, styles, symbols) are written once.
    long long Shared(std::string body)
    {
        const auto [found, added] = m_shared.try_emplace(std::move(body), 0);
        // The 0 is a placeholder until the instance has its number. Put does not touch m_shared,
        // so the entry and the reference to its key stay valid during the call.
        if (added)
            found->second = Put(found->first);
        return found->second;
    }

    // ---- shared instances ----
    long long LengthUnit();
    long long AngleUnit();
    long long Context(const std::string& identifier, const char* type);
    long long SheetContext() { return Context("drawing sheet", "2D"); }
    long long FigureContext(int kind) { return Context(std::to_string(kind), "subfigure"); }
    long long Source(const char* name) { return Shared(Body("EXTERNAL_SOURCE").Raw("IDENTIFIER(" + Quoted(name) + ")").Done()); }
    // Styled items need a style even when they have no look of their own. Located figures use this
    // null style, because the colours and line types belong to the features inside the figure.
    long long NullPsa() { return Shared(Body("PRESENTATION_STYLE_ASSIGNMENT").Raw("(NULL_STYLE(.NULL.))").Done()); }
    long long CurveStyle(int colour, int lineType, int width);
    long long CurvePsa(int colour, int lineType, int width);
    long long SymbolPsa(int colour);
    long long TextPsa(int colour, const SxfTextBlock& text);
    long long Origin() { return Shared(Body("CARTESIAN_POINT").S("").Raw("(0.000000,0.000000)").Done()); }
    // Can be shared because both its point and its zero direction are shared too. The sheet box
    // and each figure's mapping origin use this same placement.
    long long OriginPlacement() { return Shared(Body("AXIS2_PLACEMENT_2D").S("").R(Origin()).R(Direction(0)).Done()); }
    static std::string Quoted(std::string_view cp932)
    {
        std::string s;
        AppendPart21IsoString(s, cp932);
        return s;
    }

    // ---- tables ----
    void WriteTables();
    // Gives the instance number for a table code, or 0 when the code is not in the table. Body::R
    // writes that 0 as $, so a feature with an unknown colour, line type, width or font is still
    // written, with that attribute unset.
    long long TableId(const std::map<int, long long>& ids, int code) const
    {
        const auto found = ids.find(code);
        return found == ids.end() ? 0 : found->second;
    }

    // ---- geometry ----
    long long Point(double x, double y) { return Put(Body("CARTESIAN_POINT").S("").Open().L(x).L(y).Close().Done()); }
    long long Direction(double degrees);
    long long DirectionOf(double dx, double dy);
    // Writes a point and, unless the angle is a quarter turn that is already shared, a direction
    // before the placement itself. The angle is that of the local x axis.
    long long Placement(double x, double y, double degrees) { return Put(Body("AXIS2_PLACEMENT_2D").S("").R(Point(x, y)).R(Direction(degrees)).Done()); }
    long long PlacementAt(long long point, double degrees) { return Put(Body("AXIS2_PLACEMENT_2D").S("").R(point).R(Direction(degrees)).Done()); }
    long long Vector(long long direction, double length) { return Put(Body("VECTOR").S("").R(direction).L(length).Done()); }
    // A bounded line from a to b on a line through base.
    long long TrimmedLine(Point2 base, Point2 a, Point2 b);
    long long Polyline(const double* xs, const double* ys, int count);
    long long Circle(double x, double y, double radius) { return Put(Body("CIRCLE").S("").R(Placement(x, y, 0)).L(radius).Done()); }
    // Trims by angle on the basis curve. The angles go out in degrees, as the context's angle unit
    // says. Direction 0 writes T, so the arc runs in the basis curve's own sense; other values
    // write F and run against it.
    long long TrimmedByParameters(long long basis, double start, double end, int direction)
    {
        return Put(Body("TRIMMED_CURVE").S("").R(basis).Open().Raw("PARAMETER_VALUE(" + Short(start) + ")").Close()
                .Open().Raw("PARAMETER_VALUE(" + Short(end) + ")").Close().E(direction == 0 ? "T" : "F").E("PARAMETER").Done());
    }
    static std::string Short(double value)
    {
        std::string s;
        AppendShort(s, value);
        return s;
    }

    // ---- occurrences ----
    long long Occur(Occurrence kind, long long psa, long long item, std::string_view name = {}, long long extra = 0);
    // Notes an item for its layer's list, which Run writes once all features are done. Layer codes
    // count from 1; a code of 0 or less, or one beyond the layer table, puts the item on no layer.
    // WriteTables must have sized m_layerItems first, otherwise no code would be in range.
    void OnLayer(int layer, long long item)
    {
        if (layer > 0 && static_cast<size_t>(layer) < m_layerItems.size())
            m_layerItems[static_cast<size_t>(layer)].push_back(item);
    }
    // Hidden items are still written and still listed by their owner. Run gathers them in one
    // INVISIBILITY instance at the end, so a hidden text or arrow keeps its data in the file.
    void Hide(long long item) { m_invisible.push_back(item); }
    long long Terminator(Occurrence kind, int code, double x, double y, Point2 toward, double ratio, int colour, long long curve,
        std::string_view name = {});
    long long TextLiteral(const SxfTextBlock& text);
    long long TextOccurrence(const SxfTextBlock& text, int colour) { return Occur(Occurrence::Text, TextPsa(colour, text), TextLiteral(text)); }

    // ---- records ----
    Written Feature(const SxfRecordPtr& record);
    Written Line(const void* r);
    Written CircleRecord(const void* r);
    Written Arc(const void* r);
    Written Ellipse(const void* r);
    Written EllipseArc(const void* r);
    Written PolylineRecord(const void* r);
    Written Spline(const void* r);
    Written PointMarker(const void* r);
    Written Text(const void* r);
    Written Label(const void* r);
    Written Balloon(const void* r);
    Written LinearDimension(const void* r);
    Written AngularDimension(const void* r);
    Written RadiusDimension(const void* r);
    Written DiameterDimension(const void* r);
    Written FigureLocate(const void* r);
    Written FillColour(const void* r);
    Written ExternalHatch(const void* r);
    Written Hatching(const void* r);
    Written Tiles(const void* r);

    // Shared ending of the single-curve builders: styles the geometry, puts the occurrence on its
    // layer and returns both numbers. The caller chooses between them: a sheet or figure lists the
    // styled occurrence, while a composite curve takes the bare geometry.
    Written Curve(const SxfAttributes& a, long long geometry)
    {
        const long long top = Occur(Occurrence::Curve, CurvePsa(a.colour, a.lineType, a.lineWidth), geometry);
        OnLayer(a.layer, top);
        return {top, geometry};
    }
    // Wraps finished occurrences in one callout entity, so that a dimension or leader counts as a
    // single item on its sheet and layer.
    long long Callout(Ap202Entity entity, const std::vector<long long>& contents)
    {
        return Put(Body(Ap202EntityName(entity)).S("").Refs(contents).Done());
    }
    Written Leader(const SxfAttributes& a, int count, const SxfRealArray& xs, const SxfRealArray& ys, int arrowCode,
        double arrowRatio, int textFlag, const SxfTextBlock& text, const SxfBalloonRecord* balloon);
    long long Projection(const SxfProjectionLine& p, long long psa);
    long long DimensionArrow(const SxfDimensionArrow& arrow, bool origin, Point2 toward, int colour, long long curve);
    Written Dimension(Ap202Entity entity, const SxfAttributes& a, long long curve, const SxfProjectionLine* p1,
        const SxfProjectionLine* p2, const SxfDimensionArrow* arrow1, Point2 toward1, const SxfDimensionArrow* arrow2,
        Point2 toward2, int textFlag, const SxfTextBlock& text);
    Written Fill(int layer, long long psa, long long target, int outer, int count, const SxfIntArray& inner);

    void WriteSheet(const SxfAssemblyEntry& sheet, const std::vector<long long>& items);
    void WriteAdministration(long long revision);

    const SxfModel& m_model;
    std::string m_out;
    long long m_next = 0;
    std::unordered_map<std::string, long long> m_shared;
    std::map<int, long long> m_colours, m_lineTypes, m_widths, m_fonts;
    // Index 0 is unused, so that a layer code is its own index.
    std::vector<std::vector<long long>> m_layerItems; // by layer code
    std::vector<long long> m_invisible;
    std::vector<long long> m_curves; // COMPOSITE_CURVE by curve id, from 1
    std::unordered_map<std::string, long long> m_figureMaps; // SYMBOL_REPRESENTATION_MAP by figure name
    long long m_revision = 0;
};

// ---- shared instances ----

long long Writer::LengthUnit()
{
    return Shared("(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.))");
}

long long Writer::AngleUnit()
{
    // Angles stand in degrees: a unit converted from the radian.
    const long long radian = Shared("(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.))");
    // An angle has no dimension, so all seven exponents are zero. They must be written out here
    // because a conversion-based unit, unlike an SI unit, does not derive them.
    const long long exponents = Shared("DIMENSIONAL_EXPONENTS(0.,0.,0.,0.,0.,0.,0.)");
    const long long factor = Shared(Body("PLANE_ANGLE_MEASURE_WITH_UNIT").Raw("PLANE_ANGLE_MEASURE(" + Short(kPi / 180.0) + ")").R(radian).Done());
    return Shared("(CONVERSION_BASED_UNIT('DEGREE',#" + std::to_string(factor) + ")NAMED_UNIT(#" + std::to_string(exponents) + ")PLANE_ANGLE_UNIT())");
}

// The context carries the millimetre and degree units for the representations that refer to it.
// Identifier and type are part of the shared text, so the sheet has one context and figures have
// one for each kind; a kind of 3 gives the identifier '3' and the type 'subfigure'.
long long Writer::Context(const std::string& identifier, const char* type)
{
    const long long length = LengthUnit();
    const long long angle = AngleUnit();
    return Shared("(GEOMETRIC_REPRESENTATION_CONTEXT(2)GLOBAL_UNIT_ASSIGNED_CONTEXT((#" + std::to_string(length) + ",#"
        + std::to_string(angle) + "))REPRESENTATION_CONTEXT(" + Quoted(identifier) + "," + Quoted(type) + "))");
}

// The three codes become table instances, and codes missing from the tables become $. Curves with
// the same three codes end up with the same style instance, and hatch line families use it as
// well.
long long Writer::CurveStyle(int colour, int lineType, int width)
{
    return Shared(Body("CURVE_STYLE").S("").R(TableId(m_lineTypes, lineType)).R(TableId(m_widths, width)).R(TableId(m_colours, colour)).Done());
}

long long Writer::CurvePsa(int colour, int lineType, int width)
{
    return Shared(Body("PRESENTATION_STYLE_ASSIGNMENT").Refs({CurveStyle(colour, lineType, width)}).Done());
}

long long Writer::SymbolPsa(int colour)
{
    const long long symbolColour = Shared(Body("SYMBOL_COLOUR").R(TableId(m_colours, colour)).Done());
    const long long style = Shared(Body("SYMBOL_STYLE").S("").R(symbolColour).Done());
    return Shared(Body("PRESENTATION_STYLE_ASSIGNMENT").Refs({style}).Done());
}

// Builds the text style as a complex instance by hand, with its three partial entities in
// alphabetical order. Lengths are rounded to six decimals before the text becomes the shared key,
// so texts whose height, width and spacing agree in the file, with equal slant and colour, get one
// style.
long long Writer::TextPsa(int colour, const SxfTextBlock& text)
{
    const long long appearance = Shared(Body("TEXT_STYLE_FOR_DEFINED_FONT").R(TableId(m_colours, colour)).Done());
    std::string style = "(TEXT_STYLE(" + Quoted("") + ",#" + std::to_string(appearance) + ")TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(";
    AppendLength(style, text.height);
    style += "),BOX_WIDTH(";
    AppendLength(style, text.width);
    style += "),BOX_SLANT_ANGLE(";
    AppendShort(style, text.slant);
    style += ")))TEXT_STYLE_WITH_SPACING(LENGTH_MEASURE(";
    AppendLength(style, text.spacing);
    style += ")))";
    const long long textStyle = Shared(std::move(style));
    return Shared(Body("PRESENTATION_STYLE_ASSIGNMENT").Refs({textStyle}).Done());
}

// ---- tables ----

void Writer::WriteTables()
{
    // Predefined entries keep the first instance for a code, while user entries below replace
    // whatever the code had. Both kinds share one map, so a feature gives just a code and need not
    // know which table it came from.
    for (const SxfTableEntry& entry : m_model.tables[SxfTablePredefinedColour])
        if (!m_colours.count(entry.code))
            m_colours[entry.code] = Put(Body("DRAUGHTING_PRE_DEFINED_COLOUR").S(entry.record.As<SxfPredefinedColourRecord>()->name).Done());
    for (const SxfTableEntry& entry : m_model.tables[SxfTableUserColour]) {
        const auto* r = entry.record.As<SxfUserColourRecord>();
        // Colour parts run from 0 to 255 and are scaled to 0 to 1. The exact form matters as most
        // steps have no short decimal: 128 is written as 0.5019607843137255, which times 255 gives
        // 128 again, while 255 is written as "1.".
        m_colours[entry.code] = Put(Body("COLOUR_RGB").S("").X(r->red / 255.0).X(r->green / 255.0).X(r->blue / 255.0).Done());
    }
    for (const SxfTableEntry& entry : m_model.tables[SxfTablePredefinedLineType])
        if (!m_lineTypes.count(entry.code))
            m_lineTypes[entry.code] = Put(Body("DRAUGHTING_PRE_DEFINED_CURVE_FONT").S(entry.record.As<SxfPredefinedLineTypeRecord>()->name).Done());
    for (const SxfTableEntry& entry : m_model.tables[SxfTableUserLineType]) {
        const auto* r = entry.record.As<SxfUserLineTypeRecord>();
        std::vector<long long> patterns;
        // Pitches are taken in pairs, the visible length and then the gap. Four pitches give the
        // pairs (0,1) and (2,3); with five, the last has no partner and is left out. The second
        // test keeps the index inside the fixed array whatever the segment count says.
        for (int i = 0; i + 1 < r->segmentCount && i + 1 < kSxfMaxPitches; i += 2)
            patterns.push_back(Put(Body("CURVE_STYLE_FONT_PATTERN").L(r->pitches[i]).L(r->pitches[i + 1]).Done()));
        m_lineTypes[entry.code] = Put(Body("CURVE_STYLE_FONT").S(r->name).Refs(patterns).Done());
    }
    for (const SxfTableEntry& entry : m_model.tables[SxfTableLineWidth])
        if (!m_widths.count(entry.code)) {
            std::string measure = "POSITIVE_LENGTH_MEASURE(";
            AppendLength(measure, entry.record.As<SxfLineWidthRecord>()->width);
            measure += ')';
            m_widths[entry.code] = Put(Body("LENGTH_MEASURE_WITH_UNIT").Raw(measure).R(LengthUnit()).Done());
        }
    // The source is written only when there is a font to refer to it, so a model without fonts
    // gets no unused instance. All fonts then share this number.
    const long long fontSource = m_model.tables[SxfTableTextFont].empty() ? 0 : Source("system font");
    for (const SxfTableEntry& entry : m_model.tables[SxfTableTextFont])
        m_fonts[entry.code] = Put(Body("EXTERNALLY_DEFINED_TEXT_FONT").Raw("IDENTIFIER(" + Quoted(entry.record.As<SxfTextFontRecord>()->name) + ")").R(fontSource).Done());
    // One slot more than there are layers, so that codes 1 to n index directly. Run later reads
    // this vector by layer code without a range check, which means the layer table's codes must
    // not exceed its size.
    m_layerItems.assign(m_model.tables[SxfTableLayer].size() + 1, {});
}

// ---- geometry ----

long long Writer::Direction(double degrees)
{
    // Quarter turns exactly, so that they read back as written.
    const double turns = degrees / 90.0;
    // The size limit keeps the cast to long long well within range. Quarter turns use fixed
    // six-decimal text and are shared; computing them would leave residue such as 6.123e-17 for
    // the cosine of 90 degrees.
    if (turns == std::floor(turns) && std::fabs(turns) < 1e9) {
        static const Point2 axes[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        // The double remainder brings negative turns into 0 to 3, as % keeps the sign in C++. For
        // -90 degrees turns is -1, the remainder is -1, plus 4 is 3, which picks (0,-1); 450
        // degrees gives 5 and then 1, the same axis as 90.
        const Point2 axis = axes[((static_cast<long long>(turns) % 4) + 4) % 4];
        return Shared(Body("DIRECTION").S("").Open().L(axis.x).L(axis.y).Close().Done());
    }
    const double radians = degrees * kPi / 180.0;
    return Put(Body("DIRECTION").S("").Open().X(std::cos(radians)).X(std::sin(radians)).Close().Done());
}

long long Writer::DirectionOf(double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    // Written as !(length > 0) so that a NaN is caught as well as a zero. Coinciding points thus
    // get the x direction instead of a division by zero, and an infinite distance is handled the
    // same way.
    if (!(length > 0) || !std::isfinite(length))
        return Direction(0);
    return Put(Body("DIRECTION").S("").Open().X(dx / length).X(dy / length).Close().Done());
}

// Writes a LINE through base and trims it by the end points a and b themselves. Plain lines pass
// their start as base, and projection lines pass their separate base point. The start's instance
// is reused when base equals a, which saves a second identical point.
long long Writer::TrimmedLine(Point2 base, Point2 a, Point2 b)
{
    const long long start = Point(a.x, a.y);
    const long long end = Point(b.x, b.y);
    const bool baseIsStart = base.x == a.x && base.y == a.y;
    const long long basePoint = baseIsStart ? start : Point(base.x, base.y);
    double dx = b.x - a.x, dy = b.y - a.y;
    // A line of zero length has no direction of its own, so the one from base to a is taken. With
    // base (0,0) and both ends at (0,5) the direction is (0,1) and the vector length 0. If base
    // coincides too, DirectionOf falls back to the x axis.
    if (dx == 0 && dy == 0) {
        dx = a.x - base.x;
        dy = a.y - base.y;
    }
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const long long line = Put(Body("LINE").S("").R(basePoint).R(Vector(DirectionOf(dx, dy), std::isfinite(length) ? length : 0)).Done());
    return Put(Body("TRIMMED_CURVE").S("").R(line).Refs({start}).Refs({end}).E("T").E("CARTESIAN").Done());
}

// Writes one point for each vertex, then the list of references. A count of zero or less writes no
// points and gives an empty list; the max keeps a negative count from turning into a huge reserve.
long long Writer::Polyline(const double* xs, const double* ys, int count)
{
    std::vector<long long> points;
    points.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        points.push_back(Point(xs[i], ys[i]));
    return Put(Body("POLYLINE").S("").Refs(points).Done());
}

// ---- occurrences ----

long long Writer::Occur(Occurrence kind, long long psa, long long item, std::string_view name, long long extra)
{
    std::vector<std::pair<std::string_view, std::string>> parts;
    parts.reserve(8);
    parts.emplace_back("ANNOTATION_OCCURRENCE", "");
    parts.emplace_back("GEOMETRIC_REPRESENTATION_ITEM", "");
    parts.emplace_back("REPRESENTATION_ITEM", Quoted(name));
    parts.emplace_back("STYLED_ITEM", "(#" + std::to_string(psa) + "),#" + std::to_string(item));
    const std::string extraRef = "#" + std::to_string(extra);
    switch (kind) {
    case Occurrence::Curve:
        parts.emplace_back("ANNOTATION_CURVE_OCCURRENCE", "");
        break;
    case Occurrence::LeaderCurve:
        parts.emplace_back("ANNOTATION_CURVE_OCCURRENCE", "");
        parts.emplace_back("LEADER_CURVE", "");
        break;
    case Occurrence::DimensionCurve:
        parts.emplace_back("ANNOTATION_CURVE_OCCURRENCE", "");
        parts.emplace_back("DIMENSION_CURVE", "");
        break;
    case Occurrence::ProjectionCurve:
        parts.emplace_back("ANNOTATION_CURVE_OCCURRENCE", "");
        parts.emplace_back("PROJECTION_CURVE", "");
        break;
    case Occurrence::Text:
        parts.emplace_back("ANNOTATION_TEXT_OCCURRENCE", "");
        break;
    case Occurrence::Symbol:
        parts.emplace_back("ANNOTATION_SYMBOL_OCCURRENCE", "");
        break;
    case Occurrence::LeaderTerminator:
        parts.emplace_back("ANNOTATION_SYMBOL_OCCURRENCE", "");
        parts.emplace_back("LEADER_TERMINATOR", "");
        parts.emplace_back("TERMINATOR_SYMBOL", extraRef);
        break;
    case Occurrence::OriginTerminator:
    case Occurrence::TargetTerminator:
        parts.emplace_back("ANNOTATION_SYMBOL_OCCURRENCE", "");
        parts.emplace_back("DIMENSION_CURVE_TERMINATOR", kind == Occurrence::OriginTerminator ? ".ORIGIN." : ".TARGET.");
        parts.emplace_back("TERMINATOR_SYMBOL", extraRef);
        break;
    case Occurrence::Subfigure:
        parts.emplace_back("ANNOTATION_SUBFIGURE_OCCURRENCE", "");
        break;
    case Occurrence::FillArea:
        parts.emplace_back("ANNOTATION_FILL_AREA_OCCURRENCE", extraRef);
        break;
    }
    // Part 21 wants the partial entities of a complex instance in alphabetical order. Sorting here
    // lets the cases above add theirs in any order: a leader curve comes out with
    // ANNOTATION_CURVE_OCCURRENCE before ANNOTATION_OCCURRENCE, and LEADER_CURVE between
    // GEOMETRIC_REPRESENTATION_ITEM and REPRESENTATION_ITEM.
    std::sort(parts.begin(), parts.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string body(1, '(');
    for (const auto& [partName, args] : parts) {
        body += partName;
        body += '(';
        body += args;
        body += ')';
    }
    body += ')';
    return Put(body);
}

// Places a predefined arrow symbol at (x, y), with its x axis pointing to toward and the same
// scale both ways. The curve must already be written, because the terminator refers to it. A code
// without a known name is written as its number, so the code is not lost.
long long Writer::Terminator(Occurrence kind, int code, double x, double y, Point2 toward, double ratio, int colour,
    long long curve, std::string_view name)
{
    const char* symbolName = Ap202TerminatorName(code);
    const long long symbol = Shared(Body("PRE_DEFINED_TERMINATOR_SYMBOL").S(symbolName ? symbolName : std::to_string(code)).Done());
    const long long at = Point(x, y);
    const long long placement = Put(Body("AXIS2_PLACEMENT_2D").S("").R(at).R(DirectionOf(toward.x - x, toward.y - y)).Done());
    const long long target = Put(Body("SYMBOL_TARGET").S("").R(placement).N(ratio).N(ratio).Done());
    const long long defined = Put(Body("DEFINED_SYMBOL").S("").R(symbol).R(target).Done());
    return Occur(kind, SymbolPsa(colour), defined, name, curve);
}

// The string length is bounded by the buffer size, so a text that fills the buffer without a
// closing zero is still read correctly. Direction 2 runs downwards and every other value runs
// right. An alignment code without a name is written as its number.
long long Writer::TextLiteral(const SxfTextBlock& t)
{
    const char* alignment = Ap202AlignmentName(t.placement);
    const long long extent = Put(Body("PLANAR_EXTENT").S("").L(t.width).L(t.height).Done());
    return Put(Body("TEXT_LITERAL_WITH_EXTENT")
            .S("")
            .S(std::string_view(t.string, strnlen(t.string, kSxfTextSize)))
            .R(Placement(t.x, t.y, t.angle))
            .S(alignment ? alignment : std::to_string(t.placement))
            .E(t.direction == 2 ? "DOWN" : "RIGHT")
            .R(TableId(m_fonts, t.font))
            .R(extent)
            .Done());
}

// ---- records ----

Written Writer::Feature(const SxfRecordPtr& record)
{
    using Build = Written (Writer::*)(const void*);
    // Pairs a kind with a member function that takes const void*, so that all builders fit one
    // table. Each builder casts the pointer to its own record type; the compiler cannot check that
    // pairing, so a wrong row would build and then read one record as another.
    struct Entry {
        SxfRecordKind kind;
        Build build;
    };
    static const Entry kBuilders[] = {
        {SxfRecordKind::Line, &Writer::Line},
        {SxfRecordKind::Circle, &Writer::CircleRecord},
        {SxfRecordKind::Arc, &Writer::Arc},
        {SxfRecordKind::Ellipse, &Writer::Ellipse},
        {SxfRecordKind::EllipseArc, &Writer::EllipseArc},
        {SxfRecordKind::Polyline, &Writer::PolylineRecord},
        {SxfRecordKind::Spline, &Writer::Spline},
        {SxfRecordKind::PointMarker, &Writer::PointMarker},
        {SxfRecordKind::Text, &Writer::Text},
        {SxfRecordKind::Label, &Writer::Label},
        {SxfRecordKind::Balloon, &Writer::Balloon},
        {SxfRecordKind::LinearDimension, &Writer::LinearDimension},
        {SxfRecordKind::AngularDimension, &Writer::AngularDimension},
        {SxfRecordKind::RadiusDimension, &Writer::RadiusDimension},
        {SxfRecordKind::DiameterDimension, &Writer::DiameterDimension},
        {SxfRecordKind::FigureLocate, &Writer::FigureLocate},
        {SxfRecordKind::FillColour, &Writer::FillColour},
        {SxfRecordKind::ExternalHatch, &Writer::ExternalHatch},
        {SxfRecordKind::Hatching, &Writer::Hatching},
        {SxfRecordKind::Tiles, &Writer::Tiles},
    };
    for (const Entry& entry : kBuilders)
        if (entry.kind == record.Kind())
            return (this->*entry.build)(record.Get());
    return {};
}

Written Writer::Line(const void* r)
{
    const auto* line = static_cast<const SxfLineRecord*>(r);
    const Point2 start{line->startX, line->startY};
    return Curve(line->attributes, TrimmedLine(start, start, {line->endX, line->endY}));
}

Written Writer::CircleRecord(const void* r)
{
    const auto* circle = static_cast<const SxfCircleRecord*>(r);
    return Curve(circle->attributes, Circle(circle->centerX, circle->centerY, circle->radius));
}

Written Writer::Arc(const void* r)
{
    const auto* arc = static_cast<const SxfArcRecord*>(r);
    const long long circle = Circle(arc->centerX, arc->centerY, arc->radius);
    return Curve(arc->attributes, TrimmedByParameters(circle, arc->startAngle, arc->endAngle, arc->direction));
}

Written Writer::Ellipse(const void* r)
{
    const auto* e = static_cast<const SxfEllipseRecord*>(r);
    const long long ellipse = Put(Body("ELLIPSE").S("").R(Placement(e->centerX, e->centerY, e->rotationAngle)).L(e->radiusX).L(e->radiusY).Done());
    return Curve(e->attributes, ellipse);
}

Written Writer::EllipseArc(const void* r)
{
    const auto* e = static_cast<const SxfEllipseArcRecord*>(r);
    const long long ellipse = Put(Body("ELLIPSE").S("").R(Placement(e->centerX, e->centerY, e->rotationAngle)).L(e->radiusX).L(e->radiusY).Done());
    return Curve(e->attributes, TrimmedByParameters(ellipse, e->startAngle, e->endAngle, e->direction));
}

Written Writer::PolylineRecord(const void* r)
{
    const auto* p = static_cast<const SxfPolylineRecord*>(r);
    return Curve(p->attributes, Polyline(p->xValues.GetData(), p->yValues.GetData(), p->pointCount));
}

Written Writer::Spline(const void* r)
{
    // The control points are read as a chain of Bezier segments: cubics, the last one of 4 to 7
    // points of degree points - 1. A chain of one degree is written exactly as a piecewise
    // Bezier curve; a mixed chain as a clamped cubic over the same control points.
    const auto* s = static_cast<const SxfSplineRecord*>(r);
    // Traces of the split: 5 points give one segment of degree 4. With 8 points, a cubic takes
    // points 0 to 3, then start is 3 and 5 points are left, giving degrees 3 and 4. Stepping by 3
    // rather than 4 lets neighbouring segments share their joint. More than 7 points always leave
    // at least 5 for the last segment.
    const int n = s->pointCount;
    std::vector<int> degrees;
    if (n >= 4) {
        for (int start = 0;;) {
            const int left = n - start;
            if (left <= 7) {
                degrees.push_back(left - 1);
                break;
            }
            degrees.push_back(3);
            start += 3;
        }
    } else if (n >= 2) {
        // Two or three points form a single segment, of degree 1 or 2.
        degrees.push_back(n - 1);
    }
    int degree = 1;
    std::vector<long long> multiplicities, knots;
    const char* knotSpec = "UNSPECIFIED";
    if (!degrees.empty() && std::all_of(degrees.begin(), degrees.end(), [&](int d) { return d == degrees[0]; })) {
        degree = degrees[0];
        knotSpec = "PIECEWISE_BEZIER_KNOTS";
        // End knots are repeated degree + 1 times so that the curve starts and ends on its outer
        // control points. Five points give degree 4, knots 0 and 1 and multiplicities 5 and 5;
        // their sum of 10 is points + degree + 1, as a B-spline requires.
        for (size_t k = 0; k <= degrees.size(); ++k) {
            multiplicities.push_back(k == 0 || k == degrees.size() ? degree + 1 : degree);
            knots.push_back(static_cast<long long>(k));
        }
    } else if (!degrees.empty()) {
        degree = 3;
        knotSpec = "QUASI_UNIFORM_KNOTS";
        // Inner knots are single here. For 8 points the knots run from 0 to 5 with multiplicities
        // 4,1,1,1,1,4, and the sum of 12 again equals 8 + 3 + 1.
        for (int k = 0; k <= n - degree; ++k) {
            multiplicities.push_back(k == 0 || k == n - degree ? degree + 1 : 1);
            knots.push_back(k);
        }
    }
    std::vector<long long> points;
    for (int i = 0; i < n; ++i)
        points.push_back(Point(s->xValues[i], s->yValues[i]));
    Body body("B_SPLINE_CURVE_WITH_KNOTS");
    // The two logical values are the closed flag and the self-intersection flag, so an openFlag of
    // 0 writes T for closed.
    body.S("").I(degree).Refs(points).E("UNSPECIFIED").E(s->openFlag == 0 ? "T" : "F").E("F").Open();
    for (long long m : multiplicities)
        body.I(m);
    body.Close().Open();
    for (long long k : knots)
        body.N(static_cast<double>(k));
    body.Close().E(knotSpec);
    return Curve(s->attributes, Put(body.Done()));
}

// Marker symbols are shared by name, while the target with position, angle and scale belongs to
// this marker. An unnamed marker code is written as its number. The geometry is 0, because a
// marker is no curve.
Written Writer::PointMarker(const void* r)
{
    const auto* m = static_cast<const SxfPointMarkerRecord*>(r);
    const char* name = Ap202MarkerName(m->markerCode);
    const long long symbol = Shared(Body("PRE_DEFINED_POINT_MARKER_SYMBOL").S(name ? name : std::to_string(m->markerCode)).Done());
    const long long target = Put(Body("SYMBOL_TARGET").S("").R(Placement(m->x, m->y, m->rotationAngle)).N(m->sizeRatio).N(m->sizeRatio).Done());
    const long long defined = Put(Body("DEFINED_SYMBOL").S("").R(symbol).R(target).Done());
    const long long top = Occur(Occurrence::Symbol, SymbolPsa(m->colour), defined);
    OnLayer(m->layer, top);
    return {top, 0};
}

Written Writer::Text(const void* r)
{
    const auto* t = static_cast<const SxfTextRecord*>(r);
    const long long top = TextOccurrence(t->text, t->colour);
    OnLayer(t->layer, top);
    return {top, 0};
}

// Common builder for labels and balloons; only a balloon adds the circle, drawn in the leader's
// own style. The leader curve comes first because the terminator refers to it. Just the finished
// callout goes on the layer, not its parts.
Written Writer::Leader(const SxfAttributes& a, int count, const SxfRealArray& xs, const SxfRealArray& ys, int arrowCode,
    double arrowRatio, int textFlag, const SxfTextBlock& text, const SxfBalloonRecord* balloon)
{
    const long long psa = CurvePsa(a.colour, a.lineType, a.lineWidth);
    const long long curve = Occur(Occurrence::LeaderCurve, psa, Polyline(xs.GetData(), ys.GetData(), count));
    // The arrow sits on the first vertex and is aligned with the second. With one vertex it points
    // along x, and with none it is placed at the origin, so xs and ys are never read past count.
    const Point2 tip = count > 0 ? Point2{xs[0], ys[0]} : Point2{0, 0};
    const Point2 toward = count > 1 ? Point2{xs[1], ys[1]} : Point2{tip.x + 1, tip.y};
    std::vector<long long> contents{curve, Terminator(Occurrence::LeaderTerminator, arrowCode, tip.x, tip.y, toward, arrowRatio, a.colour, curve)};
    if (balloon != nullptr)
        contents.push_back(Occur(Occurrence::Curve, psa, Circle(balloon->centerX, balloon->centerY, balloon->radius)));
    const long long textOccurrence = TextOccurrence(text, a.colour);
    // A hidden text still joins the callout's contents, so the label keeps its value; the same
    // holds for dimension texts.
    if (textFlag == 0)
        Hide(textOccurrence);
    contents.push_back(textOccurrence);
    const long long top = Callout(Ap202_LEADER_DIRECTED_CALLOUT, contents);
    OnLayer(a.layer, top);
    return {top, 0};
}

Written Writer::Label(const void* r)
{
    const auto* l = static_cast<const SxfLabelRecord*>(r);
    return Leader(l->attributes, l->pointCount, l->xValues, l->yValues, l->arrowCode, l->arrowRatio, l->textFlag, l->text, nullptr);
}

Written Writer::Balloon(const void* r)
{
    const auto* b = static_cast<const SxfBalloonRecord*>(r);
    return Leader(b->attributes, b->pointCount, b->xValues, b->yValues, b->arrowCode, b->arrowRatio, b->textFlag, b->text, b);
}

// The projection line stays in the dimension's contents even when its flag is 0, and is then also
// listed as hidden.
long long Writer::Projection(const SxfProjectionLine& p, long long psa)
{
    const long long top = Occur(Occurrence::ProjectionCurve, psa, TrimmedLine({p.baseX, p.baseY}, {p.startX, p.startY}, {p.endX, p.endY}));
    if (p.flag == 0)
        Hide(top);
    return top;
}

// Origin picks between the ORIGIN and TARGET roles. A placement outside 0 to 2 is named by its
// number and stays visible.
long long Writer::DimensionArrow(const SxfDimensionArrow& arrow, bool origin, Point2 toward, int colour, long long curve)
{
    // The placement is the terminator's name; an arrow placed nowhere is also hidden.
    static const char* const kPlacements[] = {"none", "inside", "outside"};
    const std::string name = arrow.placement >= 0 && arrow.placement <= 2 ? kPlacements[arrow.placement] : std::to_string(arrow.placement);
    const long long top = Terminator(origin ? Occurrence::OriginTerminator : Occurrence::TargetTerminator, arrow.code, arrow.x, arrow.y,
        toward, arrow.ratio, colour, curve, name);
    if (arrow.placement == 0)
        Hide(top);
    return top;
}

// Common builder for the four dimension kinds; callers pass nullptr for parts that their kind
// lacks. The styled curve is written first, since both arrows refer to it. The callout lists the
// curve, the projection lines and then the arrows, and is what the sheet and layer hold.
Written Writer::Dimension(Ap202Entity entity, const SxfAttributes& a, long long geometry, const SxfProjectionLine* p1,
    const SxfProjectionLine* p2, const SxfDimensionArrow* arrow1, Point2 toward1, const SxfDimensionArrow* arrow2, Point2 toward2,
    int textFlag, const SxfTextBlock& text)
{
    const long long psa = CurvePsa(a.colour, a.lineType, a.lineWidth);
    const long long curve = Occur(Occurrence::DimensionCurve, psa, geometry);
    std::vector<long long> contents{curve};
    for (const SxfProjectionLine* p : {p1, p2})
        if (p != nullptr)
            contents.push_back(Projection(*p, psa));
    if (arrow1 != nullptr)
        contents.push_back(DimensionArrow(*arrow1, arrow2 != nullptr, toward1, a.colour, curve));
    if (arrow2 != nullptr)
        contents.push_back(DimensionArrow(*arrow2, false, toward2, a.colour, curve));
    const long long top = Callout(entity, contents);
    // The value text stands in a callout of its own, related to the dimension.
    const long long textOccurrence = TextOccurrence(text, a.colour);
    if (textFlag == 0)
        Hide(textOccurrence);
    const long long textCallout = Callout(Ap202_DRAUGHTING_CALLOUT, {textOccurrence});
    // Links the two callouts in this order: the dimension relates to its value text. The text
    // callout is not returned or put on a layer, so this relationship is its only tie to the
    // dimension.
    Put(Body("DIMENSION_CALLOUT_RELATIONSHIP").S("primary").S("").R(top).R(textCallout).Done());
    OnLayer(a.layer, top);
    return {top, 0};
}

// Each arrow is aligned with the position of the other, so the toward points are passed crosswise:
// the first arrow gets the second's place and the second gets the first's.
Written Writer::LinearDimension(const void* r)
{
    const auto* d = static_cast<const SxfLinearDimensionRecord*>(r);
    const double xs[] = {d->lineStartX, d->lineEndX};
    const double ys[] = {d->lineStartY, d->lineEndY};
    return Dimension(Ap202_LINEAR_DIMENSION, d->attributes, Polyline(xs, ys, 2), &d->projection1, &d->projection2, &d->arrow1,
        {d->arrow2.x, d->arrow2.y}, &d->arrow2, {d->arrow1.x, d->arrow1.y}, d->textFlag, d->text);
}

Written Writer::AngularDimension(const void* r)
{
    const auto* d = static_cast<const SxfAngularDimensionRecord*>(r);
    // Direction 0 is fixed, so a dimension arc always runs in the circle's own sense from start
    // angle to end angle.
    const long long arc = TrimmedByParameters(Circle(d->centerX, d->centerY, d->radius), d->startAngle, d->endAngle, 0);
    return Dimension(Ap202_ANGULAR_DIMENSION, d->attributes, arc, &d->projection1, &d->projection2, &d->arrow1, {d->arrow2.x, d->arrow2.y},
        &d->arrow2, {d->arrow1.x, d->arrow1.y}, d->textFlag, d->text);
}

// The single arrow is passed as the second one, which makes it a target terminator aligned with
// the line's start. The empty toward point for the first arrow is not read, as that arrow is null.
Written Writer::RadiusDimension(const void* r)
{
    const auto* d = static_cast<const SxfRadiusDimensionRecord*>(r);
    const double xs[] = {d->lineStartX, d->lineEndX};
    const double ys[] = {d->lineStartY, d->lineEndY};
    return Dimension(Ap202_RADIUS_DIMENSION, d->attributes, Polyline(xs, ys, 2), nullptr, nullptr, nullptr, {}, &d->arrow,
        {d->lineStartX, d->lineStartY}, d->textFlag, d->text);
}

Written Writer::DiameterDimension(const void* r)
{
    const auto* d = static_cast<const SxfDiameterDimensionRecord*>(r);
    const double xs[] = {d->lineStartX, d->lineEndX};
    const double ys[] = {d->lineStartY, d->lineEndY};
    return Dimension(Ap202_DIAMETER_DIMENSION, d->attributes, Polyline(xs, ys, 2), nullptr, nullptr, &d->arrow1, {d->arrow2.x, d->arrow2.y},
        &d->arrow2, {d->arrow1.x, d->arrow1.y}, d->textFlag, d->text);
}

// Refers to a figure by name through m_figureMaps, which Run fills when it has finished the
// figure's assembly. The figure must therefore come earlier in the model; otherwise the map
// reference is written as $. SxfAP202AcceptsFeature checks for the same order. The x and y scales
// may differ here, unlike those of markers and arrows.
Written Writer::FigureLocate(const void* r)
{
    const auto* l = static_cast<const SxfFigureLocateRecord*>(r);
    const auto map = m_figureMaps.find(std::string(l->name, strnlen(l->name, kSxfTextSize)));
    const long long target = Put(Body("SYMBOL_TARGET").S("").R(Placement(l->x, l->y, l->angle)).N(l->xRatio).N(l->yRatio).Done());
    const long long mapped = Put(Body("MAPPED_ITEM").S("").R(map == m_figureMaps.end() ? 0 : map->second).R(target).Done());
    const long long top = Occur(Occurrence::Subfigure, NullPsa(), mapped);
    OnLayer(l->layer, top);
    return {top, 0};
}

// Builds the area from composite curve ids that count from 1 and resolve through m_curves, so the
// curves must stand earlier in the model. An id out of range is written as $ in its place. An
// outer id of 0 adds no entry, so the list then starts with an inner curve, and the area's name
// tells readers so.
Written Writer::Fill(int layer, long long psa, long long target, int outer, int count, const SxfIntArray& inner)
{
    // The boundaries list the outer curve first; a fill area without one is named so.
    std::vector<long long> boundaries;
    auto curve = [&](int id) { return id >= 1 && static_cast<size_t>(id) < m_curves.size() ? m_curves[static_cast<size_t>(id)] : 0; };
    if (outer != 0)
        boundaries.push_back(curve(outer));
    for (int i = 0; i < count; ++i)
        boundaries.push_back(curve(inner[i]));
    const long long area = Put(Body("ANNOTATION_FILL_AREA").S(outer != 0 ? "" : "inner boundaries").Refs(boundaries).Done());
    const long long top = Occur(Occurrence::FillArea, psa, area, {}, target);
    OnLayer(layer, top);
    return {top, 0};
}

// The whole style chain can be shared, as it depends on nothing but the colour code. Fills of one
// colour differ only in their area and occurrence.
Written Writer::FillColour(const void* r)
{
    const auto* f = static_cast<const SxfFillColourRecord*>(r);
    const long long colour = Shared(Body("FILL_AREA_STYLE_COLOUR").S("").R(TableId(m_colours, f->colour)).Done());
    const long long style = Shared(Body("FILL_AREA_STYLE").S("").Refs({colour}).Done());
    const long long psa = Shared(Body("PRESENTATION_STYLE_ASSIGNMENT").Refs({style}).Done());
    return Fill(f->layer, psa, Origin(), f->outerCurveId, f->innerCurveCount, f->innerCurveIds);
}

Written Writer::ExternalHatch(const void* r)
{
    const auto* h = static_cast<const SxfExternalHatchRecord*>(r);
    const std::string name(h->styleName, strnlen(h->styleName, kSxfTextSize));
    const long long hatch = Shared(Body("EXTERNALLY_DEFINED_HATCH_STYLE").Raw("IDENTIFIER(" + Quoted(name) + ")").R(Source("SXF")).S("").Done());
    const long long style = Shared(Body("FILL_AREA_STYLE").S("").Refs({hatch}).Done());
    const long long psa = Shared(Body("PRESENTATION_STYLE_ASSIGNMENT").Refs({style}).Done());
    return Fill(h->layer, psa, Origin(), h->outerCurveId, h->innerCurveCount, h->innerCurveIds);
}

Written Writer::Hatching(const void* r)
{
    // One hatching per line family: its curve style, the next line's offset across the lines
    // (the spacing), the line's reference point (the start) and its angle.
    const auto* h = static_cast<const SxfHatchingRecord*>(r);
    std::vector<long long> families;
    // Both limits matter: the count says how many families are set, and the constant is the size
    // of the record's arrays.
    for (int i = 0; i < h->familyCount && i < kSxfMaxHatchFamilies; ++i) {
        // The offset is at right angles to the lines: a family at 0 degrees with a spacing of 5
        // gets the direction (0,1) and the length 5, so each next line lies 5 higher.
        const long long offset = Vector(Direction(h->angles[i] + 90.0), h->spacings[i]);
        const long long repeat = Put(Body("ONE_DIRECTION_REPEAT_FACTOR").S("").R(offset).Done());
        const long long start = Point(h->startX[i], h->startY[i]);
        // The start point is given twice, as the hatch line's reference point and as the start of
        // its dash pattern.
        families.push_back(Put(Body("FILL_AREA_STYLE_HATCHING").S("").R(CurveStyle(h->colours[i], h->lineTypes[i], h->lineWidths[i]))
                .R(repeat).R(start).R(start).N(h->angles[i]).Done()));
    }
    // Put rather than Shared, because each family has a new number and the text would not match an
    // earlier style anyway.
    const long long style = Put(Body("FILL_AREA_STYLE").S("").Refs(families).Done());
    const long long psa = Put(Body("PRESENTATION_STYLE_ASSIGNMENT").Refs({style}).Done());
    return Fill(h->layer, psa, Origin(), h->outerCurveId, h->innerCurveCount, h->innerCurveIds);
}

Written Writer::Tiles(const void* r)
{
    // The tile is the named symbol in the hatch's colour, placed at the origin with the angle
    // and the two scales; the two repeat vectors are the tiling.
    const auto* t = static_cast<const SxfTilesRecord*>(r);
    const std::string name(t->symbolName, strnlen(t->symbolName, kSxfTextSize));
    const long long symbol = Shared(Body("EXTERNALLY_DEFINED_SYMBOL").Raw("IDENTIFIER(" + Quoted(name) + ")").R(Source("SXF")).Done());
    // One instance serves both as the tile symbol's place and as the fill's target point, where
    // the other fills use the drawing origin.
    const long long origin = Point(t->originX, t->originY);
    const long long target = Put(Body("SYMBOL_TARGET").S("").R(PlacementAt(origin, t->angle)).N(t->xScale).N(t->yScale).Done());
    const long long defined = Put(Body("DEFINED_SYMBOL").S("").R(symbol).R(target).Done());
    // The tile's own occurrence is reached through the fill style alone. It is neither returned
    // nor put on a layer, so it does not also appear as a separate symbol on the sheet.
    const long long tileSymbol = Occur(Occurrence::Symbol, SymbolPsa(t->colour), defined);
    const long long tile = Put(Body("FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE").S("").R(tileSymbol).Done());
    const long long first = Vector(Direction(t->vector1Angle), t->vector1Length);
    const long long second = Vector(Direction(t->vector2Angle), t->vector2Length);
    const long long repeat = Put(Body("TWO_DIRECTION_REPEAT_FACTOR").S("").R(first).R(second).Done());
    // The tiling scale stays at 1, since the symbol's two scales are already in its target.
    const long long tiles = Put(Body("FILL_AREA_STYLE_TILES").S("").R(repeat).Refs({tile}).N(1.0).Done());
    const long long style = Put(Body("FILL_AREA_STYLE").S("").Refs({tiles}).Done());
    const long long psa = Put(Body("PRESENTATION_STYLE_ASSIGNMENT").Refs({style}).Done());
    return Fill(t->layer, psa, origin, t->outerCurveId, t->innerCurveCount, t->innerCurveIds);
}

// ---- the sheet and the drawing ----

const char* const kSheetSizes[] = {"A0", "A1", "A2", "A3", "A4"};
const char* const kOrientations[] = {"portrait", "landscape"};

// Writes the sheet with its items, its size box, and the drawing revision that the sheet belongs
// to. Items must be complete on entry, because the list is written at once. Keeping the revision
// in m_revision is what makes Run write the administrative data.
void Writer::WriteSheet(const SxfAssemblyEntry& sheet, const std::vector<long long>& items)
{
    const auto* r = sheet.record.As<SxfSheetRecord>();
    const std::string name(r->name, strnlen(r->name, kSxfTextSize));
    const long long area = Put(Body("DRAWING_SHEET_REVISION").S(name).Refs(items).R(SheetContext()).S("1").Done());
    // The size code and orientation name the sheet's box: "A3 landscape", "free portrait".
    std::string size = r->sizeCode >= 0 && r->sizeCode <= 4 ? kSheetSizes[r->sizeCode] : (r->sizeCode == 9 ? "free" : std::to_string(r->sizeCode));
    size += ' ';
    size += r->orientation == 0 || r->orientation == 1 ? kOrientations[r->orientation] : std::to_string(r->orientation);
    const long long box = Put(Body("PLANAR_BOX").S(size).L(r->width).L(r->height).R(OriginPlacement()).Done());
    Put(Body("PRESENTATION_SIZE").R(area).R(box).Done());
    const long long definition = Put(Body("DRAWING_DEFINITION").S(name).R(0).Done());
    const long long revision = Put(Body("DRAUGHTING_DRAWING_REVISION").S("1").R(definition).R(0).Done());
    Put(Body("DRAWING_SHEET_REVISION_USAGE").R(area).R(revision).S("1").Done());
    m_revision = revision;
}

// Ties creator, approval and security class to the drawing revision. One person and organisation
// instance, taken from the header, serves both as creator and as approver.
void Writer::WriteAdministration(long long revision)
{
    const SxfHeaderTexts& header = m_model.header;
    const long long person = Put(Body("PERSON").S("").S(header.author).R(0).R(0).R(0).R(0).Done());
    const long long organisation = Put(Body("ORGANIZATION").S("").S(header.organisation).S("").Done());
    const long long both = Put(Body("PERSON_AND_ORGANIZATION").R(person).R(organisation).Done());
    const long long creator = Put(Body("PERSON_AND_ORGANIZATION_ROLE").S("creator").Done());
    Put(Body("DRAUGHTING_PERSON_AND_ORGANIZATION_ASSIGNMENT").R(both).R(creator).Refs({revision}).Done());
    const long long status = Put(Body("APPROVAL_STATUS").S("not_yet_approved").Done());
    const long long approval = Put(Body("APPROVAL").R(status).S("").Done());
    Put(Body("DRAUGHTING_APPROVAL_ASSIGNMENT").R(approval).Refs({revision}).Done());
    const long long approver = Put(Body("APPROVAL_ROLE").S("approver").Done());
    Put(Body("APPROVAL_PERSON_ORGANIZATION").R(both).R(approval).R(approver).Done());
    // The time stamp "2024-01-31T12:34:56" dates the approval.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // All six numbers must be read. If the time stamp is empty or cut short, the date instances
    // are left out together and the approval stands without a date.
    if (std::sscanf(header.timeStamp.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second) == 6) {
        // The entity takes the year, then the day, then the month, so "2024-01-31" is written as
        // 2024,31,1.
        const long long date = Put(Body("CALENDAR_DATE").I(year).I(day).I(month).Done());
        const long long zone = Put(Body("COORDINATED_UNIVERSAL_TIME_OFFSET").I(0).R(0).E("EXACT").Done());
        // Hour and minute are integers, but the seconds are a real, hence N.
        const long long time = Put(Body("LOCAL_TIME").I(hour).I(minute).N(second).R(zone).Done());
        const long long dateTime = Put(Body("DATE_AND_TIME").R(date).R(time).Done());
        Put(Body("APPROVAL_DATE_TIME").R(dateTime).R(approval).Done());
    }
    const long long level = Put(Body("SECURITY_CLASSIFICATION_LEVEL").S("unclassified").Done());
    const long long classification = Put(Body("SECURITY_CLASSIFICATION").S("").S("").R(level).Done());
    Put(Body("DRAUGHTING_SECURITY_CLASSIFICATION_ASSIGNMENT").R(classification).Refs({revision}).Done());
}

// Produces the complete file text. The library name must not be null, as it is put into a
// std::string for the header. The order of the steps below matters, since each one relies on
// instance numbers or lists that the earlier ones left behind.
std::string Writer::Run(const char* libraryName)
{
    Part21Header header;
    header.descriptions = {"SCADEC level2 AP202_mode"};
    header.implementationLevel = "2;1";
    header.fileName = m_model.header.fileName;
    header.timeStamp = m_model.header.timeStamp;
    header.authors = {m_model.header.author};
    header.organisations = {m_model.header.organisation};
    header.preprocessorVersion = std::string(libraryName) + "$$3.0";
    header.originatingSystem = m_model.header.translator;
    header.authorisation = "";
    header.schemas = {"ASSOCIATIVE_DRAUGHTING"};
    header.isoStrings = true;
    Part21Writer part21;
    part21.BeginFile(header);
    // Takes over the text that holds the file header, so that Put can append to one buffer. The
    // part21 object must not be written to until the text is handed back before EndFile.
    m_out = std::move(part21.Text());

    // Called for their effect: this gives the units and the sheet context the first numbers. The
    // length unit becomes #1, the radian, exponents, factor and degree #2 to #5, and the sheet
    // context #6. Later calls return these same numbers.
    LengthUnit();
    AngleUnit();
    SheetContext();
    WriteTables();

    std::vector<long long> sheetItems;
    // The dummy at index 0 makes the first curve assembly id 1, the way the fills count them. Ids
    // depend on the order of curve assemblies alone.
    m_curves.assign(1, 0);
    for (const SxfAssemblyEntry& assembly : m_model.assemblies) {
        std::vector<long long> items;
        std::vector<long long> segments;
        for (const SxfFeatureEntry& member : assembly.members) {
            if (!member.record)
                continue;
            const Written written = Feature(member.record);
            // A segment takes the member's bare geometry and not its styled occurrence; the
            // composite gets its style from the curve record instead. This relies on every member
            // being a curve, which is what SxfAP202AcceptsFeature asks for.
            if (assembly.type == SxfAssemblyCurve)
                segments.push_back(Put(Body("COMPOSITE_CURVE_SEGMENT").E("CONTINUOUS").E("T").R(written.geometry).Done()));
            else if (written.top != 0)
                items.push_back(written.top);
        }
        switch (assembly.type) {
        case SxfAssemblyCurve: {
            const auto* r = assembly.record.As<SxfCurveRecord>();
            const long long curve = Put(Body("COMPOSITE_CURVE").S("").Refs(segments).E("U").Done());
            const long long top = Occur(Occurrence::Curve, CurvePsa(r->colour, r->lineType, r->lineWidth), curve);
            if (r->displayFlag == 0)
                Hide(top);
            // Fills need the unstyled composite as a boundary, while the sheet lists the styled
            // occurrence, so the two numbers go to different lists.
            m_curves.push_back(curve);
            sheetItems.push_back(top);
            break;
        }
        // A figure adds nothing to the sheet by itself; it shows only where a FigureLocate record
        // maps it. The map is stored after the members are written, so a figure cannot refer to
        // itself. A later figure of the same name replaces the entry for the locations that
        // follow.
        case SxfAssemblyFigure: {
            const auto* r = assembly.record.As<SxfFigureRecord>();
            const std::string name(r->name, strnlen(r->name, kSxfTextSize));
            const long long representation = Put(Body("DRAUGHTING_SUBFIGURE_REPRESENTATION").S(name).Refs(items).R(FigureContext(r->kind)).Done());
            m_figureMaps[name] = Put(Body("SYMBOL_REPRESENTATION_MAP").R(OriginPlacement()).R(representation).Done());
            break;
        }
        case SxfAssemblySheet:
            // The composite curves gathered from earlier assemblies come first in the list,
            // followed by the sheet's own features.
            sheetItems.insert(sheetItems.end(), items.begin(), items.end());
            WriteSheet(assembly, sheetItems);
            break;
        }
    }

    // Layers come after all features, as each lists its items in one instance. They also have to
    // precede the invisibility list, because a layer with a display flag of 0 is hidden through
    // it.
    for (const SxfTableEntry& entry : m_model.tables[SxfTableLayer]) {
        const auto* r = entry.record.As<SxfLayerRecord>();
        const long long layer = Put(Body("PRESENTATION_LAYER_ASSIGNMENT").S(r->name).S("").Refs(m_layerItems[static_cast<size_t>(entry.code)]).Done());
        if (r->displayFlag == 0)
            Hide(layer);
    }
    // Written once, when nothing more can be hidden, and left out when nothing is hidden, so no
    // empty list arises.
    if (!m_invisible.empty())
        Put(Body("INVISIBILITY").Refs(m_invisible).Done());
    if (m_revision != 0)
        WriteAdministration(m_revision);

    // Hands the text back so that EndFile adds the closing part after the last instance. Text
    // gives access to the writer's own string, so the final move avoids copying the whole file.
    part21.Text() = std::move(m_out);
    part21.EndFile();
    return std::move(part21.Text());
}

} // namespace

// Each call uses a new writer, so numbering starts at #1 again and nothing is carried over between
// files. The writer holds the model by reference, which is fine as it ends with this call.
std::string SxfAP202Serialize(const SxfModel& model, const char* libraryName)
{
    Writer writer(model);
    return writer.Run(libraryName);
}

// Tells whether a feature may join the model's last assembly, keeping the rules that Writer::Run
// depends on. Fault is set just when the answer is false. The record is read for figure locations
// only, and must then be an SxfFigureLocateRecord.
bool SxfAP202AcceptsFeature(const SxfModel& model, SxfRecordKind kind, const void* record, std::string& fault)
{
    if (model.assemblies.empty())
        return true;
    if (model.assemblies.back().type == SxfAssemblyCurve) {
        // These are the kinds whose builders return a geometry number. A new curve kind must be
        // added both here and in the table in Writer::Feature to be usable as a segment.
        switch (kind) {
        case SxfRecordKind::Line:
        case SxfRecordKind::Circle:
        case SxfRecordKind::Arc:
        case SxfRecordKind::Ellipse:
        case SxfRecordKind::EllipseArc:
        case SxfRecordKind::Polyline:
        case SxfRecordKind::Spline:
            return true;
        default:
            fault = "複合曲線には曲線しか置けません";
            return false;
        }
    }
    if (kind == SxfRecordKind::FigureLocate) {
        const char* name = static_cast<const SxfFigureLocateRecord*>(record)->name;
        // The last assembly is left out of the search, so a figure cannot be located inside
        // itself, and one that comes before it must carry the name. The comparison stops at
        // kSxfTextSize, the same limit that the writer uses for its figure names.
        for (size_t i = 0; i + 1 < model.assemblies.size(); ++i)
            if (const SxfAssemblyEntry& assembly = model.assemblies[i]; assembly.type == SxfAssemblyFigure && std::strncmp(assembly.record.As<SxfFigureRecord>()->name, name, kSxfTextSize) == 0)
                return true;
        fault = "配置する複合図形が書かれていません";
        return false;
    }
    return true;
}
