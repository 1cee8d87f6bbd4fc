// Recognising SXF records in the entity graphs of ISO 10303-202 files.
#include "SxfAP202Mapping.h"

#include "Ap202Graph.h"
#include "Part21Text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <unordered_map>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kNone = UINT32_MAX;
constexpr size_t kMaxNotes = 200;

// Values as the feature-comment form would carry them: lengths with six decimals, angles
// and ratios with 15 significant digits.
double RoundTo(double value, bool fixed6)
{
    char buffer[400];
    const auto written = fixed6 ? std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6)
                                : std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

double Round15(double value)
{
    return RoundTo(value, false);
}

// An angle in degrees in [0, 360), with 15 significant digits.
double NormalisedDegrees(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    degrees = Round15(degrees);
    return degrees >= 360.0 ? 0.0 : degrees;
}

double DirectionDegrees(double dx, double dy)
{
    return NormalisedDegrees(std::atan2(dy, dx) * 180.0 / kPi);
}

// A whole record being recognised: Ok, not of a form the mapping knows (skipped with a note),
// or a damaged file.
enum class Outcome { Ok, Skip, Fail };

struct Styled {
    uint32_t at = kNone;
    std::string_view name; // raw, as written
    Ap202Span styles;
    uint32_t item = kNone;
};

struct CurveAttributes {
    int colour = 0, lineType = 0, lineWidth = 0;
};

class Reader {
public:
    Reader(const Ap202Graph& graph, SxfModel& model)
        : m_g(graph)
        , m_model(model)
        , m_code(graph.Size(), 0)
        , m_layer(graph.Size(), 0)
        , m_invisible(graph.Size(), 0)
        , m_claimed(graph.Size(), 0)
        , m_softRefs(graph.Size(), 0)
        , m_firstStyler(graph.Size(), kNone)
        , m_nextStyler(graph.Size(), kNone)
        , m_curveId(graph.Size(), 0)
    {
    }

    bool Run(std::string& fault);

private:
    // ---- faults and notes ----
    std::string Where(uint32_t at) const
    {
        std::string where = Ap202Label(m_g.Number(at));
        const std::string_view name = m_g.EntityNameOf(at);
        if (!name.empty()) {
            where += ' ';
            where += name;
        }
        return where + ": ";
    }
    bool Fail(uint32_t at, const std::string& what)
    {
        if (m_fault.empty())
            m_fault = Where(at) + what;
        return false;
    }
    void Note(uint32_t at, const std::string& what)
    {
        if (m_model.notes.size() < kMaxNotes)
            m_model.notes.push_back(Where(at) + what);
        else
            ++m_notesLeftOut;
    }
    Outcome Skip(uint32_t at, const std::string& why)
    {
        Note(at, "読めない形なので読み飛ばしました (" + why + ")");
        return Outcome::Skip;
    }

    // ---- values ----
    bool Count(uint32_t owner, const Ap202Span& params, uint32_t count)
    {
        return params.size >= count || Fail(owner, "パラメータが足りません");
    }
    // The parameters of an instance that must be of the entity.
    bool Entity(uint32_t owner, uint32_t at, uint32_t entity, uint32_t count, Ap202Span& params)
    {
        if (!m_g.Part(at, entity, params)) {
            const std::string_view found = m_g.EntityNameOf(at);
            return Fail(owner, Ap202Label(m_g.Number(at)) + " が " + Ap202EntityName(entity) + " ではありません ("
                    + (found.empty() ? std::string("複合インスタンス") : std::string(found)) + ")");
        }
        return Count(at, params, count);
    }
    bool Ref(uint32_t owner, const Ap202Value& v, uint32_t& target)
    {
        if (v.kind != Ap202Value::Reference)
            return Fail(owner, "参照ではありません");
        target = v.a;
        return true;
    }
    // A reference that may be $ (kNone).
    bool OptionalRef(uint32_t owner, const Ap202Value& v, uint32_t& target)
    {
        if (v.kind == Ap202Value::Null) {
            target = kNone;
            return true;
        }
        return Ref(owner, v, target);
    }
    bool RefTo(uint32_t owner, const Ap202Value& v, uint32_t entity, uint32_t count, uint32_t& target, Ap202Span& params)
    {
        return Ref(owner, v, target) && Entity(owner, target, entity, count, params);
    }
    bool List(uint32_t owner, const Ap202Value& v, Ap202Span& items)
    {
        if (v.kind != Ap202Value::List)
            return Fail(owner, "リストではありません");
        items = m_g.Items(v);
        return true;
    }
    bool Real(uint32_t owner, const Ap202Value& v, double& value)
    {
        const Ap202Value* number = &v;
        if (v.kind == Ap202Value::Typed && v.b == 1) // a measure: LENGTH_MEASURE(1.5)
            number = &m_g.Items(v)[0];
        if (number->kind != Ap202Value::Real && number->kind != Ap202Value::Integer)
            return Fail(owner, "実数ではありません");
        const std::string_view text = m_g.Text(*number);
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            // Over- or underflow: strtod in the C locale tells which.
            static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
            value = strtod_l(std::string(text).c_str(), nullptr, c);
        } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            return Fail(owner, "実数ではありません");
        }
        return std::isfinite(value) || Fail(owner, "実数が範囲を超えています");
    }
    bool Length(uint32_t owner, const Ap202Value& v, double& value)
    {
        if (!Real(owner, v, value))
            return false;
        if (m_lengthFactor != 1.0)
            value = RoundTo(value * m_lengthFactor, true);
        return std::isfinite(value) || Fail(owner, "実数が範囲を超えています");
    }
    bool Angle(uint32_t owner, const Ap202Value& v, double& value)
    {
        if (!Real(owner, v, value))
            return false;
        if (m_angleFactor != 1.0)
            value = Round15(value * m_angleFactor);
        return true;
    }
    bool Int(uint32_t owner, const Ap202Value& v, int& value)
    {
        if (v.kind != Ap202Value::Integer)
            return Fail(owner, "整数ではありません");
        const std::string_view text = m_g.Text(v);
        const auto result = std::from_chars(text.data() + (text[0] == '+' ? 1 : 0), text.data() + text.size(), value);
        return (result.ec == std::errc() && result.ptr == text.data() + text.size()) || Fail(owner, "整数ではありません");
    }
    bool Enum(uint32_t owner, const Ap202Value& v, std::string_view& name)
    {
        if (v.kind != Ap202Value::Enumeration)
            return Fail(owner, "列挙値ではありません");
        name = m_g.Text(v);
        return true;
    }
    // A string, or a string of a select type: IDENTIFIER('...').
    bool Text(uint32_t owner, const Ap202Value& v, std::string& text)
    {
        const Ap202Value* s = &v;
        if (v.kind == Ap202Value::Typed && v.b == 1)
            s = &m_g.Items(v)[0];
        if (s->kind != Ap202Value::String)
            return Fail(owner, "文字列ではありません");
        std::string what;
        if (!DecodePart21IsoString(m_g.Text(*s), text, what))
            return Fail(owner, what);
        return true;
    }
    bool Field(uint32_t owner, const Ap202Value& v, char (&field)[kSxfTextSize])
    {
        std::string text;
        if (!Text(owner, v, text))
            return false;
        if (text.size() > static_cast<size_t>(kSxfTextMaxLength))
            return Fail(owner, "文字列が256バイトを超えています");
        std::memcpy(field, text.data(), text.size());
        std::memset(field + text.size(), 0, static_cast<size_t>(kSxfTextSize) - text.size());
        return true;
    }

    // ---- geometry ----
    bool Point(uint32_t owner, const Ap202Value& v, double& x, double& y)
    {
        uint32_t at = kNone;
        Ap202Span p, coordinates;
        if (!RefTo(owner, v, Ap202_CARTESIAN_POINT, 2, at, p) || !List(at, p[1], coordinates))
            return false;
        if (coordinates.size < 2)
            return Fail(at, "座標が足りません");
        return Length(at, coordinates[0], x) && Length(at, coordinates[1], y);
    }
    bool Direction(uint32_t owner, const Ap202Value& v, double& dx, double& dy)
    {
        uint32_t at = kNone;
        Ap202Span p, ratios;
        if (!RefTo(owner, v, Ap202_DIRECTION, 2, at, p) || !List(at, p[1], ratios))
            return false;
        if (ratios.size < 2)
            return Fail(at, "方向比が足りません");
        return Real(at, ratios[0], dx) && Real(at, ratios[1], dy);
    }
    bool Placement(uint32_t owner, const Ap202Value& v, double& x, double& y, double& angle)
    {
        uint32_t at = kNone;
        Ap202Span p;
        if (!RefTo(owner, v, Ap202_AXIS2_PLACEMENT_2D, 2, at, p) || !Point(at, p[1], x, y))
            return false;
        angle = 0;
        if (p.size < 3 || p[2].kind == Ap202Value::Null)
            return true;
        double dx = 1, dy = 0;
        if (!Direction(at, p[2], dx, dy))
            return false;
        angle = DirectionDegrees(dx, dy);
        return true;
    }
    bool VectorOf(uint32_t owner, const Ap202Value& v, double& length, double& angle)
    {
        uint32_t at = kNone;
        Ap202Span p;
        double dx = 1, dy = 0;
        if (!RefTo(owner, v, Ap202_VECTOR, 3, at, p) || !Direction(at, p[1], dx, dy) || !Length(at, p[2], length))
            return false;
        angle = DirectionDegrees(dx, dy);
        return true;
    }
    // SYMBOL_TARGET(name, placement, x scale, y scale).
    bool Target(uint32_t owner, const Ap202Value& v, double& x, double& y, double& angle, double& xScale, double& yScale)
    {
        uint32_t at = kNone;
        Ap202Span p;
        return RefTo(owner, v, Ap202_SYMBOL_TARGET, 4, at, p) && Placement(at, p[1], x, y, angle) && Real(at, p[2], xScale)
            && Real(at, p[3], yScale);
    }
    bool Points(uint32_t owner, const Ap202Value& list, int& count, SxfRealArray& xs, SxfRealArray& ys)
    {
        Ap202Span points;
        if (!List(owner, list, points))
            return false;
        count = static_cast<int>(points.size);
        xs.SetSize(count);
        ys.SetSize(count);
        for (uint32_t i = 0; i < points.size; ++i)
            if (!Point(owner, points[i], xs[i], ys[i]))
                return false;
        return true;
    }
    // A trim of a trimmed curve: its parameter, or its point when it has no parameter.
    bool Trim(uint32_t owner, const Ap202Value& v, bool& hasParameter, double& parameter, bool& hasPoint, double& x, double& y)
    {
        Ap202Span items;
        if (!List(owner, v, items))
            return false;
        hasParameter = hasPoint = false;
        for (const Ap202Value& item : items) {
            if (item.kind == Ap202Value::Typed && item.type == Ap202_PARAMETER_VALUE && item.b == 1) {
                if (!Real(owner, item, parameter))
                    return false;
                hasParameter = true;
            } else if (item.kind == Ap202Value::Reference) {
                if (!Point(owner, item, x, y))
                    return false;
                hasPoint = true;
            } else {
                return Fail(owner, "トリムが不正です");
            }
        }
        return hasParameter || hasPoint || Fail(owner, "トリムがありません");
    }

    // ---- styles ----
    bool ReadStyled(uint32_t at, Styled& styled)
    {
        Ap202Span p;
        if (!m_g.Part(at, Ap202_STYLED_ITEM, p))
            return Fail(at, "STYLED_ITEM ではありません");
        if (!Count(at, p, 2) || !List(at, p[0], styled.styles) || !Ref(at, p[1], styled.item))
            return false;
        styled.at = at;
        styled.name = std::string_view();
        Ap202Span name;
        if (m_g.Part(at, Ap202_REPRESENTATION_ITEM, name) && name.size >= 1 && name[0].kind == Ap202Value::String)
            styled.name = m_g.Text(name[0]);
        return true;
    }
    // The first style of the entity among the occurrence's style assignments; kNone if none.
    bool FindStyle(const Styled& styled, uint32_t entity, uint32_t& style)
    {
        style = kNone;
        for (const Ap202Value& assignment : styled.styles) {
            uint32_t psa = kNone;
            Ap202Span p, styles;
            if (!RefTo(styled.at, assignment, Ap202_PRESENTATION_STYLE_ASSIGNMENT, 1, psa, p) || !List(psa, p[0], styles))
                return false;
            for (const Ap202Value& s : styles)
                if (s.kind == Ap202Value::Reference && m_g.Is(s.a, entity)) {
                    style = s.a;
                    return true;
                }
        }
        return true;
    }
    bool TableCode(uint32_t owner, const Ap202Value& v, int table, int& code)
    {
        uint32_t at = kNone;
        if (!OptionalRef(owner, v, at))
            return false;
        if (at == kNone) {
            code = 0;
            return true;
        }
        if (m_tableOf.count(at) == 0 || m_tableOf[at] != table) {
            static const char* const kWhat[] = {"", "レイヤ", "色", "色", "線種", "線種", "線幅", "文字フォント"};
            return Fail(owner, Ap202Label(m_g.Number(at)) + " が" + kWhat[table] + "ではありません");
        }
        code = m_code[at];
        return true;
    }
    bool ColourCode(uint32_t owner, const Ap202Value& v, int& code)
    {
        uint32_t at = kNone;
        if (!OptionalRef(owner, v, at))
            return false;
        if (at != kNone && m_tableOf.count(at) && m_tableOf[at] == SxfTableUserColour)
            return TableCode(owner, v, SxfTableUserColour, code);
        return TableCode(owner, v, SxfTablePredefinedColour, code);
    }
    bool LineTypeCode(uint32_t owner, const Ap202Value& v, int& code)
    {
        uint32_t at = kNone;
        if (!OptionalRef(owner, v, at))
            return false;
        if (at != kNone && m_tableOf.count(at) && m_tableOf[at] == SxfTableUserLineType)
            return TableCode(owner, v, SxfTableUserLineType, code);
        return TableCode(owner, v, SxfTablePredefinedLineType, code);
    }
    bool WidthCode(uint32_t owner, const Ap202Value& v, int& code);
    bool CurveStyleCodes(uint32_t style, CurveAttributes& a)
    {
        Ap202Span p;
        return Entity(style, style, Ap202_CURVE_STYLE, 4, p) && LineTypeCode(style, p[1], a.lineType) && WidthCode(style, p[2], a.lineWidth)
            && ColourCode(style, p[3], a.colour);
    }
    // The curve style of a curve occurrence: false only for a damaged file; found false when
    // the occurrence has no curve style.
    bool CurveStyleOf(const Styled& styled, CurveAttributes& a, bool& found)
    {
        uint32_t style = kNone;
        if (!FindStyle(styled, Ap202_CURVE_STYLE, style))
            return false;
        found = style != kNone;
        return !found || CurveStyleCodes(style, a);
    }
    bool SymbolColour(const Styled& styled, int& colour)
    {
        uint32_t style = kNone;
        colour = 0;
        if (!FindStyle(styled, Ap202_SYMBOL_STYLE, style))
            return false;
        if (style == kNone)
            return true;
        Ap202Span p, c;
        uint32_t symbolColour = kNone;
        return Entity(style, style, Ap202_SYMBOL_STYLE, 2, p) && RefTo(style, p[1], Ap202_SYMBOL_COLOUR, 1, symbolColour, c)
            && ColourCode(symbolColour, c[0], colour);
    }

    // ---- the parts of a drawing ----
    void ReadUnits();
    bool ReadTables();
    bool AddTableEntry(uint32_t at, int table, SxfRecordPtr record);
    void IndexStyledItems();
    bool ReadCurves();
    bool ReadFigures();
    bool ReadSheets();
    bool ReadItems(uint32_t owner, const Ap202Value& items);
    void NoteUnread();

    // ---- records ----
    Outcome Item(uint32_t at, SxfRecordPtr& record, std::string& passedName);
    Outcome CurveGeometry(uint32_t owner, uint32_t geometry, const CurveAttributes& style, int layer, SxfRecordPtr& record);
    Outcome CurveOccurrence(const Styled& styled, SxfRecordPtr& record);
    Outcome TextBlock(uint32_t occurrence, SxfTextBlock& text, int& colour);
    Outcome TextOccurrence(const Styled& styled, SxfRecordPtr& record);
    Outcome SymbolOccurrence(const Styled& styled, SxfRecordPtr& record, std::string& passedName);
    Outcome SubfigureOccurrence(const Styled& styled, SxfRecordPtr& record);
    Outcome FillAreaOccurrence(const Styled& styled, SxfRecordPtr& record);
    Outcome LeaderCallout(uint32_t at, SxfRecordPtr& record);
    Outcome DimensionCallout(uint32_t at, SxfRecordPtr& record);
    Outcome Terminator(uint32_t at, SxfDimensionArrow& arrow);

    void SetAttributes(SxfAttributes& a, const CurveAttributes& style, int layer)
    {
        a.layer = layer;
        a.colour = style.colour;
        a.lineType = style.lineType;
        a.lineWidth = style.lineWidth;
    }
    void Claim(uint32_t at) { m_claimed[at] = 1; }
    // The first occurrence that styles a geometry, of the given kind; kNone when none.
    uint32_t StylerOf(uint32_t item, uint32_t kind) const
    {
        for (uint32_t s = m_firstStyler[item]; s != kNone; s = m_nextStyler[s])
            if (m_g.Is(s, kind))
                return s;
        return kNone;
    }

    const Ap202Graph& m_g;
    SxfModel& m_model;
    SxfCodeBook m_book;
    std::string m_fault;
    size_t m_notesLeftOut = 0;
    double m_lengthFactor = 1.0; // to millimetres
    double m_angleFactor = 1.0; // to degrees

    std::vector<int> m_code; // table entries: their code
    std::unordered_map<uint32_t, int> m_tableOf; // table entries: their table
    std::unordered_map<double, int> m_typedWidths; // widths given as measures: their code
    std::vector<int> m_layer; // layered items: the first layer's code
    std::vector<uint8_t> m_invisible;
    std::vector<uint8_t> m_claimed;
    std::vector<uint32_t> m_softRefs; // references from layers and invisibility
    std::vector<uint32_t> m_firstStyler, m_nextStyler; // occurrences by the item they style
    std::vector<int> m_curveId; // composite curves: their id
    std::unordered_map<uint32_t, uint32_t> m_sizeOf; // presentation areas: their size
    std::unordered_map<uint32_t, uint32_t> m_textCalloutOf; // dimensions: their text callout
};

bool Reader::WidthCode(uint32_t owner, const Ap202Value& v, int& code)
{
    // A width may also stand as a measure of its own: POSITIVE_LENGTH_MEASURE(0.35).
    if (v.kind == Ap202Value::Typed) {
        double width = 0;
        if (!Length(owner, v, width))
            return false;
        const auto found = m_typedWidths.find(width);
        if (found != m_typedWidths.end()) {
            code = found->second;
            return true;
        }
        SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::LineWidth);
        record.As<SxfLineWidthRecord>()->width = width;
        std::string what;
        code = m_book.Assign(SxfTableLineWidth, record.Get(), what);
        if (code == 0)
            return Fail(owner, what);
        m_typedWidths.emplace(width, code);
        m_model.AddTableEntry(SxfTableLineWidth, std::move(record), m_g.Number(owner));
        return true;
    }
    return TableCode(owner, v, SxfTableLineWidth, code);
}

// ---- units and tables ----

void Reader::ReadUnits()
{
    // The units of the sheet's context: lengths in millimetres, angles in degrees unless
    // they say otherwise.
    const std::vector<uint32_t>& sheets = m_g.OfEntity(Ap202_DRAWING_SHEET_REVISION);
    Ap202Span sheet, context, units;
    if (sheets.empty() || !m_g.Part(sheets[0], Ap202_DRAWING_SHEET_REVISION, sheet) || sheet.size < 3
        || sheet[2].kind != Ap202Value::Reference || !m_g.Part(sheet[2].a, Ap202_GLOBAL_UNIT_ASSIGNED_CONTEXT, context)
        || context.size < 1 || context[0].kind != Ap202Value::List)
        return;
    static const struct {
        const char* prefix;
        double factor;
    } kPrefixes[] = {{"MILLI", 1.0}, {"CENTI", 10.0}, {"DECI", 100.0}, {"KILO", 1e6}, {"MICRO", 1e-3}, {"NANO", 1e-6}};
    for (const Ap202Value& unit : m_g.Items(context[0])) {
        if (unit.kind != Ap202Value::Reference)
            continue;
        Ap202Span si, conversion, measure;
        if (m_g.Is(unit.a, Ap202_LENGTH_UNIT) && m_g.Part(unit.a, Ap202_SI_UNIT, si) && si.size >= 2) {
            double factor = 1000.0;
            if (si[0].kind == Ap202Value::Enumeration)
                for (const auto& prefix : kPrefixes)
                    if (m_g.Text(si[0]) == prefix.prefix)
                        factor = prefix.factor;
            m_lengthFactor = factor;
        } else if (m_g.Is(unit.a, Ap202_PLANE_ANGLE_UNIT)) {
            if (m_g.Part(unit.a, Ap202_SI_UNIT, si)) {
                m_angleFactor = 180.0 / kPi;
            } else if (m_g.Part(unit.a, Ap202_CONVERSION_BASED_UNIT, conversion) && conversion.size >= 2
                && conversion[1].kind == Ap202Value::Reference && m_g.Part(conversion[1].a, Ap202_PLANE_ANGLE_MEASURE_WITH_UNIT, measure)
                && measure.size >= 1) {
                double radians = 0;
                std::string ignored;
                if (Real(conversion[1].a, measure[0], radians)) {
                    const double factor = radians * 180.0 / kPi;
                    m_angleFactor = std::fabs(factor - 1.0) < 1e-9 ? 1.0 : factor;
                }
                m_fault.clear();
            }
        }
    }
}

bool Reader::AddTableEntry(uint32_t at, int table, SxfRecordPtr record)
{
    std::string what;
    const int code = m_book.Assign(table, record.Get(), what);
    if (code == 0)
        return Fail(at, what);
    m_code[at] = code;
    m_tableOf[at] = table;
    Claim(at);
    m_model.AddTableEntry(table, std::move(record), m_g.Number(at));
    return true;
}

bool Reader::ReadTables()
{
    for (uint32_t at : m_g.OfEntity(Ap202_INVISIBILITY)) {
        Ap202Span p, items;
        if (!Entity(at, at, Ap202_INVISIBILITY, 1, p) || !List(at, p[0], items))
            return false;
        for (const Ap202Value& item : items) {
            uint32_t target = kNone;
            if (!Ref(at, item, target))
                return false;
            m_invisible[target] = 1;
            ++m_softRefs[target];
        }
        Claim(at);
    }
    for (uint32_t at : m_g.OfEntity(Ap202_DRAUGHTING_PRE_DEFINED_COLOUR)) {
        Ap202Span p;
        SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::PredefinedColour);
        if (!Entity(at, at, Ap202_DRAUGHTING_PRE_DEFINED_COLOUR, 1, p) || !Field(at, p[0], record.As<SxfPredefinedColourRecord>()->name)
            || !AddTableEntry(at, SxfTablePredefinedColour, std::move(record)))
            return false;
    }
    for (uint32_t at : m_g.OfEntity(Ap202_COLOUR_RGB)) {
        Ap202Span p;
        SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::UserColour);
        auto* r = record.As<SxfUserColourRecord>();
        if (!Entity(at, at, Ap202_COLOUR_RGB, 4, p))
            return false;
        int* parts[] = {&r->red, &r->green, &r->blue};
        for (uint32_t k = 0; k < 3; ++k) {
            double value = 0;
            if (!Real(at, p[k + 1], value))
                return false;
            // Parts beyond 0 to 1 become out-of-range components, which the check refuses.
            const double scaled = std::round(value * 255.0);
            *parts[k] = scaled < -1 ? -1 : (scaled > 256 ? 256 : static_cast<int>(scaled));
        }
        if (!AddTableEntry(at, SxfTableUserColour, std::move(record)))
            return false;
    }
    for (uint32_t at : m_g.OfEntity(Ap202_DRAUGHTING_PRE_DEFINED_CURVE_FONT)) {
        Ap202Span p;
        SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::PredefinedLineType);
        if (!Entity(at, at, Ap202_DRAUGHTING_PRE_DEFINED_CURVE_FONT, 1, p)
            || !Field(at, p[0], record.As<SxfPredefinedLineTypeRecord>()->name)
            || !AddTableEntry(at, SxfTablePredefinedLineType, std::move(record)))
            return false;
    }
    for (uint32_t at : m_g.OfEntity(Ap202_CURVE_STYLE_FONT)) {
        Ap202Span p, patterns;
        SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::UserLineType);
        auto* r = record.As<SxfUserLineTypeRecord>();
        if (!Entity(at, at, Ap202_CURVE_STYLE_FONT, 2, p) || !Field(at, p[0], r->name) || !List(at, p[1], patterns))
            return false;
        if (patterns.size < 1 || patterns.size * 2 > static_cast<uint32_t>(kSxfMaxPitches))
            return Fail(at, "個数が範囲外です");
        r->segmentCount = static_cast<int>(patterns.size * 2);
        for (uint32_t k = 0; k < patterns.size; ++k) {
            uint32_t pattern = kNone;
            Ap202Span lengths;
            if (!RefTo(at, patterns[k], Ap202_CURVE_STYLE_FONT_PATTERN, 2, pattern, lengths) || !Length(pattern, lengths[0], r->pitches[2 * k])
                || !Length(pattern, lengths[1], r->pitches[2 * k + 1]))
                return false;
        }
        if (!AddTableEntry(at, SxfTableUserLineType, std::move(record)))
            return false;
    }
    for (uint32_t at : m_g.OfEntity(Ap202_LENGTH_MEASURE_WITH_UNIT)) {
        Ap202Span p;
        SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::LineWidth);
        if (!Entity(at, at, Ap202_LENGTH_MEASURE_WITH_UNIT, 2, p) || !Length(at, p[0], record.As<SxfLineWidthRecord>()->width)
            || !AddTableEntry(at, SxfTableLineWidth, std::move(record)))
            return false;
    }
    for (uint32_t entity : {Ap202_EXTERNALLY_DEFINED_TEXT_FONT, Ap202_DRAUGHTING_PRE_DEFINED_TEXT_FONT})
        for (uint32_t at : m_g.OfEntity(entity)) {
            Ap202Span p;
            SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::TextFont);
            if (!Entity(at, at, entity, 1, p) || !Field(at, p[0], record.As<SxfTextFontRecord>()->name)
                || !AddTableEntry(at, SxfTableTextFont, std::move(record)))
                return false;
        }
    for (uint32_t at : m_g.OfEntity(Ap202_PRESENTATION_LAYER_ASSIGNMENT)) {
        Ap202Span p, items;
        SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::Layer);
        auto* r = record.As<SxfLayerRecord>();
        if (!Entity(at, at, Ap202_PRESENTATION_LAYER_ASSIGNMENT, 3, p) || !Field(at, p[0], r->name) || !List(at, p[2], items))
            return false;
        r->displayFlag = m_invisible[at] ? 0 : 1;
        if (!AddTableEntry(at, SxfTableLayer, std::move(record)))
            return false;
        for (const Ap202Value& item : items) {
            uint32_t target = kNone;
            if (!Ref(at, item, target))
                return false;
            if (m_layer[target] == 0)
                m_layer[target] = m_code[at];
            ++m_softRefs[target];
        }
    }
    return true;
}

void Reader::IndexStyledItems()
{
    const std::vector<uint32_t>& styled = m_g.OfEntity(Ap202_STYLED_ITEM);
    // Backwards, so that each list runs in the order of the occurrences' numbers.
    for (size_t k = styled.size(); k-- > 0;) {
        const uint32_t at = styled[k];
        Ap202Span p;
        if (!m_g.Part(at, Ap202_STYLED_ITEM, p) || p.size < 2 || p[1].kind != Ap202Value::Reference)
            continue;
        m_nextStyler[at] = m_firstStyler[p[1].a];
        m_firstStyler[p[1].a] = at;
    }
    for (uint32_t at : m_g.OfEntity(Ap202_PRESENTATION_SIZE)) {
        Ap202Span p;
        if (m_g.Part(at, Ap202_PRESENTATION_SIZE, p) && p.size >= 2 && p[0].kind == Ap202Value::Reference)
            m_sizeOf.emplace(p[0].a, at);
    }
    for (uint32_t at : m_g.OfEntity(Ap202_DIMENSION_CALLOUT_RELATIONSHIP)) {
        Ap202Span p;
        if (m_g.Part(at, Ap202_DIMENSION_CALLOUT_RELATIONSHIP, p) && p.size >= 4 && p[2].kind == Ap202Value::Reference
            && p[3].kind == Ap202Value::Reference && m_textCalloutOf.emplace(p[2].a, p[3].a).second)
            Claim(at);
    }
}

// ---- assemblies ----

bool Reader::ReadCurves()
{
    const std::vector<uint32_t>& curves = m_g.OfEntity(Ap202_COMPOSITE_CURVE);
    int id = 0;
    for (uint32_t at : curves)
        m_curveId[at] = ++id;
    for (uint32_t at : curves) {
        Ap202Span p, segments;
        if (!Entity(at, at, Ap202_COMPOSITE_CURVE, 2, p) || !List(at, p[1], segments))
            return false;
        Claim(at);
        SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::Curve);
        auto* r = record.As<SxfCurveRecord>();
        CurveAttributes style;
        int layer = 0;
        r->displayFlag = 0;
        // Its occurrence gives its style; one that is not hidden shows it.
        if (const uint32_t occurrence = StylerOf(at, Ap202_ANNOTATION_CURVE_OCCURRENCE); occurrence != kNone) {
            Styled styled;
            bool found = false;
            if (!ReadStyled(occurrence, styled) || !CurveStyleOf(styled, style, found))
                return false;
            r->colour = style.colour;
            r->lineType = style.lineType;
            r->lineWidth = style.lineWidth;
            r->displayFlag = m_invisible[occurrence] ? 0 : 1;
            layer = m_layer[occurrence];
            Claim(occurrence);
        }
        for (const Ap202Value& segmentRef : segments) {
            uint32_t segment = kNone, parent = kNone;
            Ap202Span s;
            if (!RefTo(at, segmentRef, Ap202_COMPOSITE_CURVE_SEGMENT, 3, segment, s) || !Ref(segment, s[2], parent))
                return false;
            // A member styled on its own keeps its attributes; others take the curve's.
            CurveAttributes memberStyle = style;
            int memberLayer = layer;
            if (const uint32_t occurrence = StylerOf(parent, Ap202_ANNOTATION_CURVE_OCCURRENCE); occurrence != kNone) {
                Styled styled;
                bool found = false;
                if (!ReadStyled(occurrence, styled) || !CurveStyleOf(styled, memberStyle, found))
                    return false;
                if (!found)
                    memberStyle = style;
                memberLayer = m_layer[occurrence];
                Claim(occurrence);
            }
            SxfRecordPtr member;
            const Outcome outcome = CurveGeometry(segment, parent, memberStyle, memberLayer, member);
            if (outcome == Outcome::Fail)
                return false;
            if (outcome == Outcome::Ok)
                m_model.AddFeature(std::move(member), m_g.Number(parent));
        }
        m_model.CloseAssembly(std::move(record), m_g.Number(at));
    }
    return true;
}

bool Reader::ReadFigures()
{
    for (uint32_t at : m_g.OfEntity(Ap202_DRAUGHTING_SUBFIGURE_REPRESENTATION)) {
        Ap202Span p;
        SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::Figure);
        auto* r = record.As<SxfFigureRecord>();
        if (!Entity(at, at, Ap202_DRAUGHTING_SUBFIGURE_REPRESENTATION, 3, p) || !Field(at, p[0], r->name))
            return false;
        Claim(at);
        // The kind is the identifier of the figure's context; a figure of another writer is a group.
        r->kind = 3;
        Ap202Span context;
        if (p[2].kind == Ap202Value::Reference && m_g.Part(p[2].a, Ap202_REPRESENTATION_CONTEXT, context) && context.size >= 1
            && context[0].kind == Ap202Value::String) {
            const std::string_view identifier = m_g.Text(context[0]);
            int kind = 0;
            const auto result = std::from_chars(identifier.data(), identifier.data() + identifier.size(), kind);
            if (result.ec == std::errc() && result.ptr == identifier.data() + identifier.size())
                r->kind = kind;
        }
        if (!ReadItems(at, p[1]))
            return false;
        m_model.CloseAssembly(std::move(record), m_g.Number(at));
    }
    for (uint32_t at : m_g.OfEntity(Ap202_SYMBOL_REPRESENTATION_MAP))
        Claim(at);
    return true;
}

bool Reader::ReadSheets()
{
    static const int kSizes[][2] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
    for (uint32_t at : m_g.OfEntity(Ap202_DRAWING_SHEET_REVISION)) {
        Ap202Span p;
        SxfRecordPtr record = SxfRecordPtr::New(SxfRecordKind::Sheet);
        auto* r = record.As<SxfSheetRecord>();
        if (!Entity(at, at, Ap202_DRAWING_SHEET_REVISION, 3, p) || !Field(at, p[0], r->name))
            return false;
        Claim(at);
        r->sizeCode = 9;
        if (const auto size = m_sizeOf.find(at); size != m_sizeOf.end()) {
            Ap202Span s, box;
            uint32_t boxAt = kNone;
            double width = 0, height = 0;
            std::string designation;
            if (!Entity(size->second, size->second, Ap202_PRESENTATION_SIZE, 2, s) || !RefTo(size->second, s[1], Ap202_PLANAR_BOX, 3, boxAt, box)
                || !Text(boxAt, box[0], designation) || !Length(boxAt, box[1], width) || !Length(boxAt, box[2], height))
                return false;
            if (!(std::fabs(width) < 2e9) || !(std::fabs(height) < 2e9))
                return Fail(boxAt, "用紙の大きさが範囲を超えています");
            r->width = static_cast<int>(std::lround(width));
            r->height = static_cast<int>(std::lround(height));
            Claim(size->second);
            // "A3 landscape"; a box named otherwise takes its size from the standard sizes.
            static const char* const kNames[] = {"A0", "A1", "A2", "A3", "A4"};
            const size_t space = designation.find(' ');
            const std::string sizeName = designation.substr(0, space);
            const std::string orientation = space == std::string::npos ? std::string() : designation.substr(space + 1);
            bool named = false;
            for (int k = 0; k < 5; ++k)
                if (sizeName == kNames[k]) {
                    r->sizeCode = k;
                    named = true;
                }
            if (sizeName == "free") {
                r->sizeCode = 9;
                named = true;
            } else if (!named && !sizeName.empty()) {
                named = std::from_chars(sizeName.data(), sizeName.data() + sizeName.size(), r->sizeCode).ptr == sizeName.data() + sizeName.size();
            }
            if (orientation == "portrait" || orientation == "landscape") {
                r->orientation = orientation == "landscape" ? 1 : 0;
            } else if (!named || std::from_chars(orientation.data(), orientation.data() + orientation.size(), r->orientation).ptr
                    != orientation.data() + orientation.size()
                || orientation.empty()) {
                named = false;
            }
            if (!named) {
                r->sizeCode = 9;
                r->orientation = r->width > r->height ? 1 : 0;
                for (int k = 0; k < 5; ++k) {
                    const int longer = std::max(r->width, r->height), shorter = std::min(r->width, r->height);
                    if (longer == kSizes[k][0] && shorter == kSizes[k][1])
                        r->sizeCode = k;
                }
            }
        }
        if (!ReadItems(at, p[1]))
            return false;
        m_model.CloseAssembly(std::move(record), m_g.Number(at));
    }
    for (uint32_t entity : {Ap202_DRAWING_SHEET_REVISION_USAGE, Ap202_DRAUGHTING_DRAWING_REVISION, Ap202_DRAWING_DEFINITION})
        for (uint32_t at : m_g.OfEntity(entity))
            Claim(at);
    return true;
}

bool Reader::ReadItems(uint32_t owner, const Ap202Value& list)
{
    Ap202Span items;
    if (!List(owner, list, items))
        return false;
    for (const Ap202Value& item : items) {
        uint32_t at = kNone;
        if (!Ref(owner, item, at))
            return false;
        if (m_claimed[at])
            continue; // a composite curve or one of its members
        SxfRecordPtr record;
        std::string passedName;
        const Outcome outcome = Item(at, record, passedName);
        if (outcome == Outcome::Fail)
            return false;
        if (outcome == Outcome::Skip)
            continue;
        Claim(at);
        if (record)
            m_model.AddFeature(std::move(record), m_g.Number(at));
        else
            m_model.AddPassedByName(passedName, m_g.Number(at));
    }
    return true;
}

void Reader::NoteUnread()
{
    for (uint32_t at = 0; at < m_g.Size(); ++at) {
        if (m_claimed[at] || m_g.RefCount(at) > m_softRefs[at])
            continue;
        const uint32_t entity = m_g.At(at).entity;
        if (Ap202IsAdministrative(entity))
            continue;
        Note(at, "どこからも参照されていないので読み飛ばしました");
    }
    if (m_notesLeftOut > 0)
        m_model.notes.push_back("ほかに " + std::to_string(m_notesLeftOut) + " 個の要素を読み飛ばしました");
}

// ---- records ----

Outcome Reader::Item(uint32_t at, SxfRecordPtr& record, std::string& passedName)
{
    if (m_g.Is(at, Ap202_LEADER_DIRECTED_CALLOUT))
        return LeaderCallout(at, record);
    for (uint32_t dimension : {Ap202_LINEAR_DIMENSION, Ap202_ANGULAR_DIMENSION, Ap202_RADIUS_DIMENSION, Ap202_DIAMETER_DIMENSION})
        if (m_g.Is(at, dimension))
            return DimensionCallout(at, record);
    if (!m_g.Is(at, Ap202_STYLED_ITEM) || !m_g.Is(at, Ap202_ANNOTATION_OCCURRENCE))
        return Skip(at, "図面に置けない要素です");
    Styled styled;
    if (!ReadStyled(at, styled))
        return Outcome::Fail;
    if (m_g.Is(at, Ap202_ANNOTATION_CURVE_OCCURRENCE))
        return CurveOccurrence(styled, record);
    if (m_g.Is(at, Ap202_ANNOTATION_TEXT_OCCURRENCE))
        return TextOccurrence(styled, record);
    if (m_g.Is(at, Ap202_ANNOTATION_SYMBOL_OCCURRENCE))
        return SymbolOccurrence(styled, record, passedName);
    if (m_g.Is(at, Ap202_ANNOTATION_SUBFIGURE_OCCURRENCE))
        return SubfigureOccurrence(styled, record);
    if (m_g.Is(at, Ap202_ANNOTATION_FILL_AREA_OCCURRENCE))
        return FillAreaOccurrence(styled, record);
    return Skip(at, "この種類の注記は読めません");
}

Outcome Reader::CurveOccurrence(const Styled& styled, SxfRecordPtr& record)
{
    CurveAttributes style;
    bool found = false;
    if (!CurveStyleOf(styled, style, found))
        return Outcome::Fail;
    return CurveGeometry(styled.at, styled.item, style, m_layer[styled.at], record);
}

Outcome Reader::CurveGeometry(uint32_t owner, uint32_t geometry, const CurveAttributes& style, int layer, SxfRecordPtr& record)
{
    Ap202Span p;
    if (m_g.Part(geometry, Ap202_TRIMMED_CURVE, p)) {
        uint32_t basis = kNone;
        if (!Count(geometry, p, 6) || !Ref(geometry, p[1], basis))
            return Outcome::Fail;
        bool hasParameter[2] = {}, hasPoint[2] = {};
        double parameter[2] = {}, x[2] = {}, y[2] = {};
        std::string_view sense;
        for (int k = 0; k < 2; ++k)
            if (!Trim(geometry, p[2 + static_cast<uint32_t>(k)], hasParameter[k], parameter[k], hasPoint[k], x[k], y[k]))
                return Outcome::Fail;
        if (!Enum(geometry, p[4], sense))
            return Outcome::Fail;
        const int direction = sense == "F" ? 1 : 0;
        Ap202Span b;
        if (m_g.Part(basis, Ap202_LINE, b)) {
            // A bounded line: its trims' points, or the points at their parameters.
            double px = 0, py = 0, length = 0, angle = 0;
            if (!Count(basis, b, 3) || !Point(basis, b[1], px, py) || !VectorOf(basis, b[2], length, angle))
                return Outcome::Fail;
            record = SxfRecordPtr::New(SxfRecordKind::Line);
            auto* r = record.As<SxfLineRecord>();
            SetAttributes(r->attributes, style, layer);
            double* ends[2][2] = {{&r->startX, &r->startY}, {&r->endX, &r->endY}};
            for (int k = 0; k < 2; ++k) {
                if (hasPoint[k]) {
                    *ends[k][0] = x[k];
                    *ends[k][1] = y[k];
                } else {
                    const double along = parameter[k] * m_lengthFactor * length;
                    *ends[k][0] = RoundTo(px + along * std::cos(angle * kPi / 180.0), true);
                    *ends[k][1] = RoundTo(py + along * std::sin(angle * kPi / 180.0), true);
                }
            }
            return Outcome::Ok;
        }
        const bool circle = m_g.Is(basis, Ap202_CIRCLE);
        if (!circle && !m_g.Is(basis, Ap202_ELLIPSE))
            return Skip(owner, "この曲線のトリムは読めません");
        double cx = 0, cy = 0, rotation = 0, radius1 = 0, radius2 = 0;
        if (!m_g.Part(basis, circle ? Ap202_CIRCLE : Ap202_ELLIPSE, b) || !Count(basis, b, circle ? 3 : 4) || !Placement(basis, b[1], cx, cy, rotation)
            || !Length(basis, b[2], radius1) || (!circle && !Length(basis, b[3], radius2)))
            return Outcome::Fail;
        // Parameters in the angle unit, from the placement's axis; a trim by point only gives
        // the angle (circle) or eccentric anomaly (ellipse) of the point.
        double angles[2] = {};
        for (int k = 0; k < 2; ++k) {
            if (hasParameter[k]) {
                const double degrees = m_angleFactor == 1.0 ? parameter[k] : Round15(parameter[k] * m_angleFactor);
                angles[k] = circle && rotation != 0 ? Round15(degrees + rotation) : degrees;
            } else {
                const double dx = x[k] - cx, dy = y[k] - cy;
                if (circle) {
                    angles[k] = DirectionDegrees(dx, dy);
                } else {
                    const double c = std::cos(rotation * kPi / 180.0), s = std::sin(rotation * kPi / 180.0);
                    const double u = dx * c + dy * s, v = -dx * s + dy * c;
                    angles[k] = DirectionDegrees(radius1 != 0 ? u / radius1 : u, radius2 != 0 ? v / radius2 : v);
                }
            }
        }
        if (circle) {
            record = SxfRecordPtr::New(SxfRecordKind::Arc);
            auto* r = record.As<SxfArcRecord>();
            SetAttributes(r->attributes, style, layer);
            r->centerX = cx;
            r->centerY = cy;
            r->radius = radius1;
            r->direction = direction;
            r->startAngle = angles[0];
            r->endAngle = angles[1];
        } else {
            record = SxfRecordPtr::New(SxfRecordKind::EllipseArc);
            auto* r = record.As<SxfEllipseArcRecord>();
            SetAttributes(r->attributes, style, layer);
            r->centerX = cx;
            r->centerY = cy;
            r->radiusX = radius1;
            r->radiusY = radius2;
            r->direction = direction;
            r->rotationAngle = rotation;
            r->startAngle = angles[0];
            r->endAngle = angles[1];
        }
        return Outcome::Ok;
    }
    if (m_g.Part(geometry, Ap202_CIRCLE, p)) {
        record = SxfRecordPtr::New(SxfRecordKind::Circle);
        auto* r = record.As<SxfCircleRecord>();
        SetAttributes(r->attributes, style, layer);
        double rotation = 0;
        return Count(geometry, p, 3) && Placement(geometry, p[1], r->centerX, r->centerY, rotation) && Length(geometry, p[2], r->radius)
            ? Outcome::Ok
            : Outcome::Fail;
    }
    if (m_g.Part(geometry, Ap202_ELLIPSE, p)) {
        record = SxfRecordPtr::New(SxfRecordKind::Ellipse);
        auto* r = record.As<SxfEllipseRecord>();
        SetAttributes(r->attributes, style, layer);
        return Count(geometry, p, 4) && Placement(geometry, p[1], r->centerX, r->centerY, r->rotationAngle) && Length(geometry, p[2], r->radiusX)
                && Length(geometry, p[3], r->radiusY)
            ? Outcome::Ok
            : Outcome::Fail;
    }
    if (m_g.Part(geometry, Ap202_POLYLINE, p)) {
        record = SxfRecordPtr::New(SxfRecordKind::Polyline);
        auto* r = record.As<SxfPolylineRecord>();
        SetAttributes(r->attributes, style, layer);
        return Count(geometry, p, 2) && Points(geometry, p[1], r->pointCount, r->xValues, r->yValues) ? Outcome::Ok : Outcome::Fail;
    }
    if (m_g.Part(geometry, Ap202_B_SPLINE_CURVE_WITH_KNOTS, p)) {
        // The control points; degree and knots follow from them as the records read them.
        record = SxfRecordPtr::New(SxfRecordKind::Spline);
        auto* r = record.As<SxfSplineRecord>();
        SetAttributes(r->attributes, style, layer);
        std::string_view closed;
        if (!Count(geometry, p, 5) || !Points(geometry, p[2], r->pointCount, r->xValues, r->yValues) || !Enum(geometry, p[4], closed))
            return Outcome::Fail;
        r->openFlag = closed == "T" ? 0 : 1;
        return Outcome::Ok;
    }
    if (m_g.Is(geometry, Ap202_COMPOSITE_CURVE))
        return Skip(owner, "複合曲線の中の複合曲線は読めません");
    return Skip(owner, std::string(m_g.EntityNameOf(geometry).empty() ? "複合インスタンス" : m_g.EntityNameOf(geometry)) + " の曲線は読めません");
}

Outcome Reader::TextBlock(uint32_t occurrence, SxfTextBlock& t, int& colour)
{
    Styled styled;
    if (!ReadStyled(occurrence, styled))
        return Outcome::Fail;
    Ap202Span p;
    const bool withExtent = m_g.Part(styled.item, Ap202_TEXT_LITERAL_WITH_EXTENT, p);
    if (!withExtent && !m_g.Part(styled.item, Ap202_TEXT_LITERAL, p))
        return Skip(occurrence, "文字列でない注記文字です");
    const uint32_t literal = styled.item;
    std::string alignment;
    std::string_view path;
    if (!Count(literal, p, withExtent ? 7 : 6) || !Field(literal, p[1], t.string) || !Placement(literal, p[2], t.x, t.y, t.angle)
        || !Text(literal, p[3], alignment) || !Enum(literal, p[4], path) || !TableCode(literal, p[5], SxfTableTextFont, t.font))
        return Outcome::Fail;
    if (!Ap202AlignmentCode(alignment, t.placement))
        return Skip(literal, "文字の配置 '" + alignment + "' は読めません");
    if (path == "RIGHT")
        t.direction = 1;
    else if (path == "DOWN")
        t.direction = 2;
    else
        return Skip(literal, "文字の向き ." + std::string(path) + ". は読めません");
    bool sized = false;
    if (withExtent) {
        uint32_t extent = kNone;
        Ap202Span e;
        if (!RefTo(literal, p[6], Ap202_PLANAR_EXTENT, 3, extent, e) || !Length(extent, e[1], t.width) || !Length(extent, e[2], t.height))
            return Outcome::Fail;
        sized = true;
    }
    // The text style: colour, box (height, width, slant) and spacing.
    uint32_t style = kNone;
    colour = 0;
    t.spacing = 0;
    t.slant = 0;
    if (!FindStyle(styled, Ap202_TEXT_STYLE, style))
        return Outcome::Fail;
    if (style == kNone)
        return Outcome::Ok;
    Ap202Span s, appearance, box, spacing;
    uint32_t font = kNone;
    if (!Entity(style, style, Ap202_TEXT_STYLE, 2, s) || !RefTo(style, s[1], Ap202_TEXT_STYLE_FOR_DEFINED_FONT, 1, font, appearance)
        || !ColourCode(font, appearance[0], colour))
        return Outcome::Fail;
    if (m_g.Part(style, Ap202_TEXT_STYLE_WITH_BOX_CHARACTERISTICS, box)) {
        Ap202Span characteristics;
        if (!Count(style, box, 1) || !List(style, box[0], characteristics))
            return Outcome::Fail;
        for (const Ap202Value& c : characteristics) {
            if (c.kind != Ap202Value::Typed) {
                Fail(style, "文字枠の特性が不正です");
                return Outcome::Fail;
            }
            const bool ok = c.type == Ap202_BOX_SLANT_ANGLE  ? Angle(style, c, t.slant)
                : c.type == Ap202_BOX_HEIGHT && !sized       ? Length(style, c, t.height)
                : c.type == Ap202_BOX_WIDTH && !sized        ? Length(style, c, t.width)
                                                             : true;
            if (!ok)
                return Outcome::Fail;
        }
    }
    if (m_g.Part(style, Ap202_TEXT_STYLE_WITH_SPACING, spacing) && (!Count(style, spacing, 1) || !Length(style, spacing[0], t.spacing)))
        return Outcome::Fail;
    return Outcome::Ok;
}

Outcome Reader::TextOccurrence(const Styled& styled, SxfRecordPtr& record)
{
    record = SxfRecordPtr::New(SxfRecordKind::Text);
    auto* r = record.As<SxfTextRecord>();
    r->layer = m_layer[styled.at];
    return TextBlock(styled.at, r->text, r->colour);
}

Outcome Reader::SymbolOccurrence(const Styled& styled, SxfRecordPtr& record, std::string& passedName)
{
    Ap202Span d, symbol;
    uint32_t defined = kNone, definition = kNone;
    if (!RefTo(styled.at, Ap202Value{Ap202Value::Reference, styled.item}, Ap202_DEFINED_SYMBOL, 3, defined, d) || !Ref(defined, d[1], definition))
        return Outcome::Fail;
    if (m_g.Is(definition, Ap202_EXTERNALLY_DEFINED_SYMBOL)) {
        passedName = "EXTERNALLY_DEFINED_SYMBOL";
        return Outcome::Ok;
    }
    if (!m_g.Part(definition, Ap202_PRE_DEFINED_POINT_MARKER_SYMBOL, symbol))
        return Skip(styled.at, "点マーカでない記号です");
    record = SxfRecordPtr::New(SxfRecordKind::PointMarker);
    auto* r = record.As<SxfPointMarkerRecord>();
    std::string name;
    double yScale = 0;
    if (!Count(definition, symbol, 1) || !Text(definition, symbol[0], name) || !Target(defined, d[2], r->x, r->y, r->rotationAngle, r->sizeRatio, yScale)
        || !SymbolColour(styled, r->colour))
        return Outcome::Fail;
    if (!Ap202MarkerCode(name, r->markerCode))
        return Skip(definition, "点マーカ '" + name + "' は読めません");
    r->layer = m_layer[styled.at];
    return Outcome::Ok;
}

Outcome Reader::SubfigureOccurrence(const Styled& styled, SxfRecordPtr& record)
{
    Ap202Span m, map, representation;
    uint32_t mapped = kNone, mapAt = kNone, representationAt = kNone;
    if (!RefTo(styled.at, Ap202Value{Ap202Value::Reference, styled.item}, Ap202_MAPPED_ITEM, 3, mapped, m) || !Ref(mapped, m[1], mapAt))
        return Outcome::Fail;
    if (!m_g.Part(mapAt, Ap202_SYMBOL_REPRESENTATION_MAP, map))
        return Skip(styled.at, "複合図形の配置でない写像です");
    if (!Count(mapAt, map, 2) || !Ref(mapAt, map[1], representationAt))
        return Outcome::Fail;
    if (!m_g.Part(representationAt, Ap202_DRAUGHTING_SUBFIGURE_REPRESENTATION, representation))
        return Skip(styled.at, "複合図形でない表現の配置です");
    record = SxfRecordPtr::New(SxfRecordKind::FigureLocate);
    auto* r = record.As<SxfFigureLocateRecord>();
    r->layer = m_layer[styled.at];
    if (!Count(representationAt, representation, 1) || !Field(representationAt, representation[0], r->name))
        return Outcome::Fail;
    uint32_t target = kNone;
    if (!Ref(mapped, m[2], target))
        return Outcome::Fail;
    if (m_g.Is(target, Ap202_AXIS2_PLACEMENT_2D)) {
        r->xRatio = r->yRatio = 1;
        return Placement(mapped, m[2], r->x, r->y, r->angle) ? Outcome::Ok : Outcome::Fail;
    }
    return Target(mapped, m[2], r->x, r->y, r->angle, r->xRatio, r->yRatio) ? Outcome::Ok : Outcome::Fail;
}

Outcome Reader::FillAreaOccurrence(const Styled& styled, SxfRecordPtr& record)
{
    Ap202Span area, boundaries;
    uint32_t areaAt = kNone;
    std::string areaName;
    if (!RefTo(styled.at, Ap202Value{Ap202Value::Reference, styled.item}, Ap202_ANNOTATION_FILL_AREA, 2, areaAt, area)
        || !Text(areaAt, area[0], areaName) || !List(areaAt, area[1], boundaries))
        return Outcome::Fail;
    // The outer boundary first, unless the area is named for its inner boundaries only.
    std::vector<int> ids;
    for (const Ap202Value& boundary : boundaries) {
        uint32_t curve = kNone;
        if (!Ref(areaAt, boundary, curve))
            return Outcome::Fail;
        if (m_curveId[curve] == 0)
            return Skip(styled.at, "複合曲線でない境界です");
        ids.push_back(m_curveId[curve]);
    }
    const bool outer = areaName != "inner boundaries" && !ids.empty();
    const int outerId = outer ? ids.front() : 0;
    SxfIntArray inner;
    for (size_t k = outer ? 1 : 0; k < ids.size(); ++k)
        inner.Add(ids[k]);
    const int layer = m_layer[styled.at];

    uint32_t style = kNone;
    Ap202Span fill, fillStyles;
    if (!FindStyle(styled, Ap202_FILL_AREA_STYLE, style))
        return Outcome::Fail;
    if (style == kNone)
        return Skip(styled.at, "塗りの様式がありません");
    if (!Entity(style, style, Ap202_FILL_AREA_STYLE, 2, fill) || !List(style, fill[1], fillStyles))
        return Outcome::Fail;
    if (fillStyles.size == 0 || fillStyles[0].kind != Ap202Value::Reference)
        return Skip(style, "塗りの様式が空です");
    const uint32_t first = fillStyles[0].a;
    auto setBoundaries = [&](int& outerField, int& count, SxfIntArray& ids) {
        outerField = outerId;
        count = static_cast<int>(inner.GetSize());
        ids.Copy(inner);
    };
    Ap202Span s;
    if (m_g.Part(first, Ap202_FILL_AREA_STYLE_COLOUR, s)) {
        record = SxfRecordPtr::New(SxfRecordKind::FillColour);
        auto* r = record.As<SxfFillColourRecord>();
        r->layer = layer;
        setBoundaries(r->outerCurveId, r->innerCurveCount, r->innerCurveIds);
        return Count(first, s, 2) && ColourCode(first, s[1], r->colour) ? Outcome::Ok : Outcome::Fail;
    }
    if (m_g.Part(first, Ap202_EXTERNALLY_DEFINED_HATCH_STYLE, s)) {
        record = SxfRecordPtr::New(SxfRecordKind::ExternalHatch);
        auto* r = record.As<SxfExternalHatchRecord>();
        r->layer = layer;
        setBoundaries(r->outerCurveId, r->innerCurveCount, r->innerCurveIds);
        return Count(first, s, 1) && Field(first, s[0], r->styleName) ? Outcome::Ok : Outcome::Fail;
    }
    if (m_g.Is(first, Ap202_FILL_AREA_STYLE_HATCHING)) {
        record = SxfRecordPtr::New(SxfRecordKind::Hatching);
        auto* r = record.As<SxfHatchingRecord>();
        r->layer = layer;
        setBoundaries(r->outerCurveId, r->innerCurveCount, r->innerCurveIds);
        if (fillStyles.size > static_cast<uint32_t>(kSxfMaxHatchFamilies)) {
            Fail(style, "個数が範囲外です");
            return Outcome::Fail;
        }
        r->familyCount = static_cast<int>(fillStyles.size);
        for (uint32_t k = 0; k < fillStyles.size; ++k) {
            uint32_t hatching = kNone, curveStyle = kNone, repeat = kNone;
            Ap202Span h, rf;
            CurveAttributes a;
            double angle = 0, startY = 0;
            if (!RefTo(style, fillStyles[k], Ap202_FILL_AREA_STYLE_HATCHING, 6, hatching, h) || !Ref(hatching, h[1], curveStyle)
                || !CurveStyleCodes(curveStyle, a) || !RefTo(hatching, h[2], Ap202_ONE_DIRECTION_REPEAT_FACTOR, 2, repeat, rf)
                || !VectorOf(repeat, rf[1], r->spacings[k], angle) || !Point(hatching, h[3], r->startX[k], startY)
                || !Angle(hatching, h[5], r->angles[k]))
                return Outcome::Fail;
            r->startY[k] = startY;
            r->colours[k] = a.colour;
            r->lineTypes[k] = a.lineType;
            r->lineWidths[k] = a.lineWidth;
        }
        return Outcome::Ok;
    }
    if (m_g.Part(first, Ap202_FILL_AREA_STYLE_TILES, s)) {
        record = SxfRecordPtr::New(SxfRecordKind::Tiles);
        auto* r = record.As<SxfTilesRecord>();
        r->layer = layer;
        setBoundaries(r->outerCurveId, r->innerCurveCount, r->innerCurveIds);
        uint32_t repeat = kNone, tile = kNone, symbolAt = kNone, defined = kNone, definition = kNone;
        Ap202Span rf, tiles, t, d, e;
        if (!Count(first, s, 3) || !RefTo(first, s[1], Ap202_TWO_DIRECTION_REPEAT_FACTOR, 3, repeat, rf)
            || !VectorOf(repeat, rf[1], r->vector1Length, r->vector1Angle) || !VectorOf(repeat, rf[2], r->vector2Length, r->vector2Angle)
            || !List(first, s[2], tiles))
            return Outcome::Fail;
        if (tiles.size != 1 || tiles[0].kind != Ap202Value::Reference || !m_g.Is(tiles[0].a, Ap202_FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE))
            return Skip(first, "記号の一つでないタイルです");
        tile = tiles[0].a;
        Styled symbol;
        if (!Entity(first, tile, Ap202_FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE, 2, t) || !Ref(tile, t[1], symbolAt) || !ReadStyled(symbolAt, symbol)
            || !SymbolColour(symbol, r->colour)
            || !RefTo(symbolAt, Ap202Value{Ap202Value::Reference, symbol.item}, Ap202_DEFINED_SYMBOL, 3, defined, d)
            || !Ref(defined, d[1], definition))
            return Outcome::Fail;
        if (!m_g.Part(definition, Ap202_EXTERNALLY_DEFINED_SYMBOL, e))
            return Skip(first, "名前で定義されていないタイルの記号です");
        return Count(definition, e, 1) && Field(definition, e[0], r->symbolName)
                && Target(defined, d[2], r->originX, r->originY, r->angle, r->xScale, r->yScale)
            ? Outcome::Ok
            : Outcome::Fail;
    }
    return Skip(first, "この塗りの様式は読めません");
}

Outcome Reader::LeaderCallout(uint32_t at, SxfRecordPtr& record)
{
    Ap202Span p, contents;
    if (!Entity(at, at, Ap202_LEADER_DIRECTED_CALLOUT, 2, p) || !List(at, p[1], contents))
        return Outcome::Fail;
    uint32_t leader = kNone, terminator = kNone, text = kNone, circle = kNone;
    for (const Ap202Value& content : contents) {
        uint32_t c = kNone;
        if (!Ref(at, content, c))
            return Outcome::Fail;
        uint32_t* slot = m_g.Is(c, Ap202_LEADER_CURVE)                   ? &leader
            : m_g.Is(c, Ap202_LEADER_TERMINATOR)                          ? &terminator
            : m_g.Is(c, Ap202_ANNOTATION_TEXT_OCCURRENCE)                 ? &text
            : m_g.Is(c, Ap202_ANNOTATION_CURVE_OCCURRENCE)                ? &circle
                                                                           : nullptr;
        if (slot == nullptr || *slot != kNone)
            return Skip(at, "引出線の中身が読めません");
        *slot = c;
    }
    if (leader == kNone)
        return Skip(at, "引出線がありません");
    Styled leaderStyled, circleStyled;
    CurveAttributes style;
    bool found = false;
    Ap202Span polyline;
    if (!ReadStyled(leader, leaderStyled) || !CurveStyleOf(leaderStyled, style, found))
        return Outcome::Fail;
    if (!m_g.Part(leaderStyled.item, Ap202_POLYLINE, polyline))
        return Skip(leader, "折れ線でない引出線です");
    double cx = 0, cy = 0, radius = 0, rotation = 0;
    if (circle != kNone) {
        Ap202Span c;
        if (!ReadStyled(circle, circleStyled))
            return Outcome::Fail;
        if (!m_g.Part(circleStyled.item, Ap202_CIRCLE, c))
            return Skip(circle, "円でない引出線の曲線です");
        if (!Count(circleStyled.item, c, 3) || !Placement(circleStyled.item, c[1], cx, cy, rotation) || !Length(circleStyled.item, c[2], radius))
            return Outcome::Fail;
    }
    int arrowCode = 0;
    double arrowRatio = 1.0;
    if (terminator != kNone) {
        SxfDimensionArrow arrow;
        const Outcome outcome = Terminator(terminator, arrow);
        if (outcome != Outcome::Ok)
            return outcome;
        arrowCode = arrow.code;
        arrowRatio = arrow.ratio;
    }
    SxfTextBlock block;
    block.placement = 1;
    int textColour = 0;
    if (text != kNone) {
        const Outcome outcome = TextBlock(text, block, textColour);
        if (outcome != Outcome::Ok)
            return outcome;
    }
    const int textFlag = text != kNone && !m_invisible[text] ? 1 : 0;
    const int layer = m_layer[at];
    if (circle != kNone) {
        record = SxfRecordPtr::New(SxfRecordKind::Balloon);
        auto* r = record.As<SxfBalloonRecord>();
        SetAttributes(r->attributes, style, layer);
        if (!Count(leaderStyled.item, polyline, 2) || !Points(leaderStyled.item, polyline[1], r->pointCount, r->xValues, r->yValues))
            return Outcome::Fail;
        r->centerX = cx;
        r->centerY = cy;
        r->radius = radius;
        r->arrowCode = arrowCode;
        r->arrowRatio = arrowRatio;
        r->textFlag = textFlag;
        r->text = block;
    } else {
        record = SxfRecordPtr::New(SxfRecordKind::Label);
        auto* r = record.As<SxfLabelRecord>();
        SetAttributes(r->attributes, style, layer);
        if (!Count(leaderStyled.item, polyline, 2) || !Points(leaderStyled.item, polyline[1], r->pointCount, r->xValues, r->yValues))
            return Outcome::Fail;
        r->arrowCode = arrowCode;
        r->arrowRatio = arrowRatio;
        r->textFlag = textFlag;
        r->text = block;
    }
    return Outcome::Ok;
}

Outcome Reader::Terminator(uint32_t at, SxfDimensionArrow& arrow)
{
    Styled styled;
    Ap202Span d, symbol;
    uint32_t defined = kNone, definition = kNone;
    if (!ReadStyled(at, styled) || !RefTo(at, Ap202Value{Ap202Value::Reference, styled.item}, Ap202_DEFINED_SYMBOL, 3, defined, d)
        || !Ref(defined, d[1], definition))
        return Outcome::Fail;
    if (!m_g.Part(definition, Ap202_PRE_DEFINED_TERMINATOR_SYMBOL, symbol))
        return Skip(at, "既定義でない矢印の記号です");
    std::string name;
    double angle = 0, yScale = 0;
    if (!Count(definition, symbol, 1) || !Text(definition, symbol[0], name) || !Target(defined, d[2], arrow.x, arrow.y, angle, arrow.ratio, yScale))
        return Outcome::Fail;
    if (!Ap202TerminatorCode(name, arrow.code))
        return Skip(definition, "矢印 '" + name + "' は読めません");
    // The placement is the terminator's name; a terminator of another writer is inside when shown.
    std::string placement;
    std::string what;
    DecodePart21IsoString(styled.name, placement, what);
    if (placement == "none")
        arrow.placement = 0;
    else if (placement == "inside")
        arrow.placement = 1;
    else if (placement == "outside")
        arrow.placement = 2;
    else if (std::from_chars(placement.data(), placement.data() + placement.size(), arrow.placement).ptr != placement.data() + placement.size()
        || placement.empty())
        arrow.placement = m_invisible[at] ? 0 : 1;
    return Outcome::Ok;
}

Outcome Reader::DimensionCallout(uint32_t at, SxfRecordPtr& record)
{
    const uint32_t entity = m_g.At(at).entity;
    Ap202Span p, contents;
    if (!Entity(at, at, entity, 2, p) || !List(at, p[1], contents))
        return Outcome::Fail;
    uint32_t curve = kNone, origin = kNone, target = kNone;
    std::vector<uint32_t> projections;
    for (const Ap202Value& content : contents) {
        uint32_t c = kNone;
        if (!Ref(at, content, c))
            return Outcome::Fail;
        if (m_g.Is(c, Ap202_DIMENSION_CURVE) && curve == kNone) {
            curve = c;
        } else if (m_g.Is(c, Ap202_PROJECTION_CURVE) && projections.size() < 2) {
            projections.push_back(c);
        } else if (m_g.Is(c, Ap202_DIMENSION_CURVE_TERMINATOR)) {
            Ap202Span role;
            std::string_view name;
            if (!m_g.Part(c, Ap202_DIMENSION_CURVE_TERMINATOR, role) || !Count(c, role, 1) || !Enum(c, role[0], name))
                return Outcome::Fail;
            uint32_t& slot = name == "ORIGIN" ? origin : target;
            if (slot != kNone)
                return Skip(at, "寸法の矢印が多すぎます");
            slot = c;
        } else {
            return Skip(at, "寸法の中身が読めません");
        }
    }
    if (curve == kNone)
        return Skip(at, "寸法線がありません");
    Styled curveStyled;
    CurveAttributes style;
    bool found = false;
    if (!ReadStyled(curve, curveStyled) || !CurveStyleOf(curveStyled, style, found))
        return Outcome::Fail;
    const uint32_t geometry = curveStyled.item;

    SxfProjectionLine lines[2];
    for (size_t k = 0; k < projections.size(); ++k) {
        Styled styled;
        Ap202Span t, line;
        uint32_t basis = kNone;
        bool hasParameter = false, hasPoint = false;
        double parameter = 0;
        SxfProjectionLine& l = lines[k];
        if (!ReadStyled(projections[k], styled))
            return Outcome::Fail;
        if (!m_g.Part(styled.item, Ap202_TRIMMED_CURVE, t) || !Count(styled.item, t, 4) || t[1].kind != Ap202Value::Reference
            || !m_g.Part(t[1].a, Ap202_LINE, line))
            return Skip(projections[k], "線分でない引出補助線です");
        basis = t[1].a;
        if (!Count(basis, line, 2) || !Point(basis, line[1], l.baseX, l.baseY)
            || !Trim(styled.item, t[2], hasParameter, parameter, hasPoint, l.startX, l.startY)
            || !Trim(styled.item, t[3], hasParameter, parameter, hasPoint, l.endX, l.endY))
            return Outcome::Fail;
        l.flag = m_invisible[projections[k]] ? 0 : 1;
    }
    SxfDimensionArrow arrows[2];
    const uint32_t terminators[2] = {origin, target};
    for (int k = 0; k < 2; ++k)
        if (terminators[k] != kNone) {
            const Outcome outcome = Terminator(terminators[k], arrows[k]);
            if (outcome != Outcome::Ok)
                return outcome;
        } else {
            arrows[k].ratio = 1.0;
        }
    SxfTextBlock text;
    int textFlag = 0, textColour = 0;
    if (const auto callout = m_textCalloutOf.find(at); callout != m_textCalloutOf.end()) {
        Ap202Span c, items;
        if (!Entity(callout->second, callout->second, Ap202_DRAUGHTING_CALLOUT, 2, c) || !List(callout->second, c[1], items))
            return Outcome::Fail;
        for (const Ap202Value& item : items)
            if (item.kind == Ap202Value::Reference && m_g.Is(item.a, Ap202_ANNOTATION_TEXT_OCCURRENCE)) {
                const Outcome outcome = TextBlock(item.a, text, textColour);
                if (outcome != Outcome::Ok)
                    return outcome;
                textFlag = m_invisible[item.a] ? 0 : 1;
                break;
            }
        Claim(callout->second);
    }
    const int layer = m_layer[at];

    Ap202Span line;
    const bool straight = m_g.Part(geometry, Ap202_POLYLINE, line);
    double ends[4] = {};
    if (straight) {
        SxfRealArray xs, ys;
        int count = 0;
        if (!Count(geometry, line, 2) || !Points(geometry, line[1], count, xs, ys))
            return Outcome::Fail;
        if (count != 2)
            return Skip(curve, "二点でない寸法線です");
        ends[0] = xs[0];
        ends[1] = ys[0];
        ends[2] = xs[1];
        ends[3] = ys[1];
    }
    switch (entity) {
    case Ap202_LINEAR_DIMENSION:
    case Ap202_RADIUS_DIMENSION:
    case Ap202_DIAMETER_DIMENSION: {
        if (!straight)
            return Skip(curve, "直線でない寸法線です");
        if (entity == Ap202_LINEAR_DIMENSION) {
            record = SxfRecordPtr::New(SxfRecordKind::LinearDimension);
            auto* r = record.As<SxfLinearDimensionRecord>();
            SetAttributes(r->attributes, style, layer);
            r->lineStartX = ends[0];
            r->lineStartY = ends[1];
            r->lineEndX = ends[2];
            r->lineEndY = ends[3];
            r->projection1 = lines[0];
            r->projection2 = lines[1];
            r->arrow1 = arrows[0];
            r->arrow2 = arrows[1];
            r->textFlag = textFlag;
            r->text = text;
        } else if (entity == Ap202_RADIUS_DIMENSION) {
            record = SxfRecordPtr::New(SxfRecordKind::RadiusDimension);
            auto* r = record.As<SxfRadiusDimensionRecord>();
            SetAttributes(r->attributes, style, layer);
            r->lineStartX = ends[0];
            r->lineStartY = ends[1];
            r->lineEndX = ends[2];
            r->lineEndY = ends[3];
            r->arrow = target != kNone ? arrows[1] : arrows[0];
            r->textFlag = textFlag;
            r->text = text;
        } else {
            record = SxfRecordPtr::New(SxfRecordKind::DiameterDimension);
            auto* r = record.As<SxfDiameterDimensionRecord>();
            SetAttributes(r->attributes, style, layer);
            r->lineStartX = ends[0];
            r->lineStartY = ends[1];
            r->lineEndX = ends[2];
            r->lineEndY = ends[3];
            r->arrow1 = arrows[0];
            r->arrow2 = arrows[1];
            r->textFlag = textFlag;
            r->text = text;
        }
        return Outcome::Ok;
    }
    default: {
        SxfRecordPtr arc;
        const Outcome outcome = CurveGeometry(curve, geometry, style, layer, arc);
        if (outcome != Outcome::Ok)
            return outcome;
        if (arc.Kind() != SxfRecordKind::Arc)
            return Skip(curve, "円弧でない角度寸法線です");
        const auto* a = arc.As<SxfArcRecord>();
        record = SxfRecordPtr::New(SxfRecordKind::AngularDimension);
        auto* r = record.As<SxfAngularDimensionRecord>();
        SetAttributes(r->attributes, style, layer);
        r->centerX = a->centerX;
        r->centerY = a->centerY;
        r->radius = a->radius;
        r->startAngle = a->startAngle;
        r->endAngle = a->endAngle;
        r->projection1 = lines[0];
        r->projection2 = lines[1];
        r->arrow1 = arrows[0];
        r->arrow2 = arrows[1];
        r->textFlag = textFlag;
        r->text = text;
        return Outcome::Ok;
    }
    }
}

bool Reader::Run(std::string& fault)
{
    ReadUnits();
    const bool ok = ReadTables() && (IndexStyledItems(), true) && ReadCurves() && ReadFigures() && ReadSheets();
    if (!ok) {
        fault = m_fault;
        return false;
    }
    NoteUnread();
    return true;
}

} // namespace

bool SxfAP202Parse(std::string_view bytes, SxfModel& model, std::string& fault)
{
    Ap202Graph graph;
    if (!graph.Load(bytes, fault))
        return false;
    model.header.fileName = graph.FileHeader().fileName;
    model.header.timeStamp = graph.FileHeader().timeStamp;
    model.header.author = graph.FileHeader().author;
    model.header.organisation = graph.FileHeader().organisation;
    model.header.translator = graph.FileHeader().translator;
    if (graph.FeatureComments() > 0)
        model.notes.push_back("フィーチャコメント " + std::to_string(graph.FeatureComments()) + " 個を読み飛ばしました");
    Reader reader(graph, model);
    return reader.Run(fault);
}
