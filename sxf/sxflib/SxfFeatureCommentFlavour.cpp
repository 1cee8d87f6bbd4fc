/*
 * Converts between the bytes of a feature-comment file and an SxfModel. Parse runs ReadPart21File
 * with a Handler, which turns a data instance into a record through a Decoder and hands it to the
 * model as a table entry, a feature or the assembly that closes the features before it. Serialize
 * goes the other way, using an Encoder per entity and writing tables first, then members ahead of
 * their assembly. Decoder and Encoder are both visitors for SxfVisitRecord, so one description of
 * a record's fields sets the parameter order in both directions.
 */
#include "SxfFeatureCommentFlavour.h"

#include "Part21Reader.h"
#include "Part21Writer.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

struct EntityName {
    SxfRecordKind kind;
    const char* name;
};

// Searched in both directions, by EntityNameOf and KindOfEntityName, so a kind and a name may each
// stand in one row. A kind without a row would be read as an entity without a record, and
// Serialize would have no name to write for it.
const EntityName kEntityNames[] = {
    {SxfRecordKind::Layer, "layer_feature"},
    {SxfRecordKind::PredefinedColour, "pre_defined_colour_feature"},
    {SxfRecordKind::UserColour, "user_defined_colour_feature"},
    {SxfRecordKind::PredefinedLineType, "pre_defined_font_feature"},
    {SxfRecordKind::UserLineType, "user_defined_font_feature"},
    {SxfRecordKind::LineWidth, "width_feature"},
    {SxfRecordKind::TextFont, "text_font_feature"},
    {SxfRecordKind::Sheet, "drawing_sheet_feature"},
    {SxfRecordKind::Figure, "sfig_org_feature"},
    {SxfRecordKind::Curve, "composite_curve_org_feature"},
    {SxfRecordKind::Line, "line_feature"},
    {SxfRecordKind::Circle, "circle_feature"},
    {SxfRecordKind::Arc, "arc_feature"},
    {SxfRecordKind::Ellipse, "ellipse_feature"},
    {SxfRecordKind::EllipseArc, "ellipse_arc_feature"},
    {SxfRecordKind::Polyline, "polyline_feature"},
    {SxfRecordKind::Spline, "spline_feature"},
    {SxfRecordKind::PointMarker, "point_marker_feature"},
    {SxfRecordKind::Text, "text_string_feature"},
    {SxfRecordKind::Label, "label_feature"},
    {SxfRecordKind::Balloon, "balloon_feature"},
    {SxfRecordKind::LinearDimension, "linear_dim_feature"},
    {SxfRecordKind::AngularDimension, "angular_dim_feature"},
    {SxfRecordKind::RadiusDimension, "radius_dim_feature"},
    {SxfRecordKind::DiameterDimension, "diameter_dim_feature"},
    {SxfRecordKind::FigureLocate, "sfig_locate_feature"},
    {SxfRecordKind::FillColour, "fill_area_style_colour_feature"},
    {SxfRecordKind::ExternalHatch, "externally_defined_hatch_feature"},
    {SxfRecordKind::Hatching, "fill_area_style_hatching_feature"},
    {SxfRecordKind::Tiles, "fill_area_style_tiles_feature"},
};

// Indexed by the numeric value of SxfOperation, so the order here must follow the enumerators.
const char* const kOperationNames[] = {
    "SXFopen_part21",
    "SXFread_table",
    "SXFwrite_table",
    "SXFread_assembly_name",
    "SXFwrite_assembly_name",
    "SXFread_next_feature",
    "SXFwrite_next_feature",
    "SXFdelete_feature",
    "SXFdelete_assembly",
    "SXFclose_part21",
    "SXFPopMsg",
};

// True for the first byte of a two-byte Shift_JIS character. The second byte can be 0x5C, the code
// of the backslash, so text has to be scanned in pairs: 0x95 0x5C is one character and not an
// escape.
bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The result is a view into the same characters, so it lasts no longer than they do.
std::string_view Trim(std::string_view s)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// The text must be an integer from end to end, apart from outer blanks: "12.0" stops at the point
// and fails, and so does a number too large for int. One leading plus is removed because
// from_chars does not take it. On failure value may already have been changed, as with "12x".
bool ParseInt(std::string_view s, int& value)
{
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return false;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

enum class RealResult { Ok, NotReal, Overflow };

// Overflow is told apart from NotReal so that the user gets a fitting message. A number too small
// for a double is no error.
RealResult ParseReal(std::string_view s, double& value)
{
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return RealResult::NotReal;
    // Digits, one sign, a point and an exponent only: no "inf", "nan" or hex forms.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return RealResult::NotReal;
    const char* end = s.data() + s.size();
    const auto result = std::from_chars(s.data(), end, value, std::chars_format::general);
    // This test comes before the range test because from_chars moves ptr past the whole number
    // even when it is out of range. Trailing characters therefore make the text NotReal, whatever
    // the size of the number.
    if (result.ptr != end)
        return RealResult::NotReal;
    if (result.ec == std::errc::result_out_of_range) {
        // Over- or underflow: strtod in the C locale tells which.
        static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
        // strtod_l needs a terminating zero, which a view into a longer text does not have.
        const std::string copy(s);
        value = strtod_l(copy.c_str(), nullptr, c);
        // "1e400" comes back infinite and is an Overflow, while "1e-400" comes back as zero or
        // close to it and is accepted.
        return std::isfinite(value) ? RealResult::Ok : RealResult::Overflow;
    }
    if (result.ec != std::errc())
        return RealResult::NotReal;
    return std::isfinite(value) ? RealResult::Ok : RealResult::Overflow;
}

// The elements of "(a,b,...)"; false when the text is not a list.
bool SplitList(std::string_view raw, std::vector<std::string_view>& items)
{
    items.clear();
    raw = Trim(raw);
    if (raw.size() < 2 || raw.front() != '(' || raw.back() != ')')
        return false;
    raw = raw.substr(1, raw.size() - 2);
    // "()" is a valid list with no elements, not one empty element.
    if (Trim(raw).empty())
        return true;
    size_t start = 0;
    for (;;) {
        // Elements are cut at the commas and not trimmed: "(1, 2)" gives "1" and " 2", and the
        // number parsers drop the blank. "(1,,2)" gives an empty middle element, which those
        // parsers reject. The views point into the text passed in.
        const size_t comma = raw.find(',', start);
        items.push_back(raw.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
    }
}

// Reads the parameters of one entity into a record, field by field.
class Decoder {
public:
    explicit Decoder(const std::vector<Part21Value>& params)
        : m_params(params) { }

    // SxfVisitRecord calls the field methods below in the order of the record's fields, and these
    // take the parameters one after another. After a failure the visit still runs to its end, but
    // Next then hands out nothing more. On false the record may be partly filled and must be
    // dropped.
    bool Run(SxfRecordKind kind, void* record, std::string& fault)
    {
        SxfVisitRecord(*this, kind, record);
        if (!m_failed && m_next != m_params.size()) {
            // Names the first surplus parameter, counted from one: with three taken out of five,
            // the message says 4.
            m_position = static_cast<int>(m_next) + 1;
            Fail("パラメータが多すぎます");
        }
        if (m_failed)
            fault = m_fault;
        return !m_failed;
    }

    void Int(int& value)
    {
        const std::string_view* raw = Next();
        if (raw != nullptr && !ParseInt(*raw, value))
            Fail("整数ではありません");
    }
    // The limits are not applied on reading, nor is the kind in Code; the integer itself is all
    // that is checked.
    void Range(int& value, int, int) { Int(value); }
    void Code(int& value, SxfCodeKind) { Int(value); }
    // The limits are enforced here because the count sizes the lists that follow. It is tested
    // only after a successful Int, since otherwise value was not properly read.
    void Count(int& value, int min, int max, bool even)
    {
        Int(value);
        if (!m_failed && (value < min || value > max || (even && value % 2 != 0)))
            Fail("個数が範囲外です");
    }
    void Length(double& value) { Real(value); }
    void Angle(double& value) { Real(value); }
    void Ratio(double& value) { Real(value); }

    void Text(char (&text)[kSxfTextSize])
    {
        const std::string_view* param = Next();
        if (param == nullptr)
            return;
        const std::string_view raw = *param;
        if (raw.size() < 4 || raw[0] != '\\' || raw[1] != '\'') {
            Fail("文字列ではありません");
            return;
        }
        size_t length = 0;
        // Goes on counting past the limit without storing, so the array is not overrun and the
        // length test after the loop still sees that the text was too long.
        auto put = [&](char c) {
            if (length < static_cast<size_t>(kSxfTextMaxLength))
                text[length] = c;
            ++length;
        };
        bool closed = false;
        for (size_t i = 2; i < raw.size() && !closed;) {
            const char c = raw[i];
            // Has to come before the escape tests, or a second byte of 0x5C would be taken for a
            // backslash. A lead byte directly before the closing mark takes that mark's backslash
            // as its partner, and the text is then refused.
            if (IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < raw.size()) {
                put(c);
                put(raw[i + 1]);
                i += 2;
            } else if (c == '\\' && i + 1 < raw.size() && raw[i + 1] == '\\') {
                put('\\');
                i += 2;
            } else if (c == '\\' && i + 1 < raw.size() && raw[i + 1] == '\'') {
                // The closing mark must be the last two bytes, so nothing can follow the text
                // within its parameter.
                if (i + 2 != raw.size()) {
                    Fail("文字列の区切りが不正です");
                    return;
                }
                closed = true;
            } else if (c == '\'' && i + 1 < raw.size() && raw[i + 1] == '\'') {
                put('\'');
                i += 2;
            } else if (c == '\\' || c == '\'' || c == '\0') {
                Fail("文字列に使えない文字があります");
                return;
            } else {
                put(c);
                ++i;
            }
        }
        if (!closed) {
            Fail("文字列が閉じていません");
            return;
        }
        if (length > static_cast<size_t>(kSxfTextMaxLength)) {
            Fail("文字列が256バイトを超えています");
            return;
        }
        // Clears the whole rest of the array, not just one byte, so no old content stays behind
        // the text.
        std::memset(text + length, 0, static_cast<size_t>(kSxfTextSize) - length);
    }

    // The count comes from a field read earlier. The array is sized only once the list is known to
    // have exactly that many elements, so a wrong count causes no allocation.
    void Reals(int count, SxfRealArray& values)
    {
        if (!List(count))
            return;
        values.SetSize(count);
        double* data = values.GetData();
        for (int i = 0; i < count && !m_failed; ++i)
            RealItem(m_items[static_cast<size_t>(i)], data[i]);
    }

    void FixedReals(int count, double* values)
    {
        // The target is a fixed array in the record, so the count is checked against its capacity
        // before anything is written.
        if (count < 0 || count > kSxfMaxPitches) {
            Fail("個数が範囲外です");
            return;
        }
        if (!List(count))
            return;
        for (int i = 0; i < count && !m_failed; ++i)
            RealItem(m_items[static_cast<size_t>(i)], values[i]);
    }

    void Codes(int count, SxfIntArray& values, SxfCodeKind)
    {
        if (!List(count))
            return;
        values.SetSize(count);
        int* data = values.GetData();
        for (int i = 0; i < count && !m_failed; ++i)
            if (!ParseInt(m_items[static_cast<size_t>(i)], data[i]))
                Fail("整数ではありません");
    }

    // Unlike the other lists, this takes one parameter per family, so a count of 2 uses up two. In
    // "(1,2,3,0,0,5,45)" the colour is 1, the line type 2, the width 3, the start point (0,0), the
    // spacing 5 and the angle 45.
    void Families(int count, SxfHatchingRecord& r)
    {
        if (m_failed)
            return;
        // The record holds arrays of fixed size, and i indexes them directly below.
        if (count < 1 || count > kSxfMaxHatchFamilies) {
            Fail("個数が範囲外です");
            return;
        }
        for (int i = 0; i < count && !m_failed; ++i) {
            const std::string_view* raw = Next();
            if (raw == nullptr)
                return;
            if (!SplitList(*raw, m_items) || m_items.size() != 7) {
                Fail("線群のリストが不正です");
                return;
            }
            if (!ParseInt(m_items[0], r.colours[i]) || !ParseInt(m_items[1], r.lineTypes[i]) || !ParseInt(m_items[2], r.lineWidths[i])) {
                Fail("整数ではありません");
                return;
            }
            // A failure in one of these four does not skip the others, but Fail keeps the first
            // message and the loop condition ends the loop.
            RealItem(m_items[3], r.startX[i]);
            RealItem(m_items[4], r.startY[i]);
            RealItem(m_items[5], r.spacings[i]);
            RealItem(m_items[6], r.angles[i]);
        }
    }

private:
    // Hands out the next parameter, or null once something has failed. Numbers and lists must be
    // quoted strings too, as the Encoder writes them.
    const std::string_view* Next()
    {
        if (m_failed)
            return nullptr;
        // Advanced before the test for the end, so the message names the missing parameter: when a
        // fifth is wanted and four exist, it says 5.
        ++m_position;
        if (m_next >= m_params.size()) {
            Fail("パラメータが足りません");
            return nullptr;
        }
        const Part21Value& value = m_params[m_next++];
        if (value.kind != Part21Value::String) {
            Fail("パラメータが引用符で囲まれていません");
            return nullptr;
        }
        return &value.text;
    }

    // The next parameter as a list of exactly count elements, in m_items.
    bool List(int count)
    {
        const std::string_view* raw = Next();
        if (raw == nullptr)
            return false;
        if (!SplitList(*raw, m_items)) {
            Fail("リストではありません");
            return false;
        }
        // A negative count is tested on its own because the cast would turn it into a huge
        // unsigned number.
        if (count < 0 || m_items.size() != static_cast<size_t>(count)) {
            Fail("リストの要素数が個数と合いません");
            return false;
        }
        return true;
    }

    void Real(double& value)
    {
        const std::string_view* raw = Next();
        if (raw != nullptr)
            RealItem(*raw, value);
    }

    // Shared by single values and list elements. The fault gives the number of the parameter, not
    // the place within its list.
    void RealItem(std::string_view raw, double& value)
    {
        switch (ParseReal(raw, value)) {
        case RealResult::Ok:
            break;
        case RealResult::NotReal:
            Fail("実数ではありません");
            break;
        case RealResult::Overflow:
            Fail("実数が範囲を超えています");
            break;
        }
    }

    // The first fault wins; later calls change nothing, so callers need not test m_failed before
    // reporting.
    void Fail(const char* what)
    {
        if (m_failed)
            return;
        m_failed = true;
        m_fault = std::to_string(m_position) + "番目のパラメータ: " + what;
    }

    // Held by reference, so the parameters must outlive the Decoder.
    const std::vector<Part21Value>& m_params;
    // Scratch space for the latest list, overwritten by the next one. Its views point into the
    // parameter texts.
    std::vector<std::string_view> m_items;
    size_t m_next = 0;
    // One-based number of the parameter being read, for messages; m_next is the zero-based index
    // of the one to follow.
    int m_position = 0;
    bool m_failed = false;
    std::string m_fault;
};

// Writes the fields of a record as quoted parameters.
class Encoder {
public:
    // Appends to the caller's string, which must outlive the Encoder and already holds the entity
    // name and opening bracket.
    explicit Encoder(std::string& out)
        : m_out(out) { }

    // The reference is not const because SxfVisitRecord also drives the Decoder, which writes
    // through it. The value is left as it is.
    void Int(int& value)
    {
        Open();
        Part21Writer::AppendInt(m_out, value);
        Close();
    }
    void Range(int& value, int, int) { Int(value); }
    void Code(int& value, SxfCodeKind) { Int(value); }
    void Count(int& value, int, int, bool) { Int(value); }
    void Length(double& value)
    {
        Open();
        Part21Writer::AppendFixed6(m_out, value);
        Close();
    }
    void Angle(double& value) { Short(value); }
    void Ratio(double& value) { Short(value); }
    // Writes the form that Decoder::Text reads, with its own \' marks inside the quotes of the
    // parameter. strnlen keeps the read within the array even if no terminating zero is there.
    void Text(char (&text)[kSxfTextSize])
    {
        Open();
        m_out += "\\'";
        Part21Writer::AppendEscaped(m_out, std::string_view(text, strnlen(text, kSxfTextSize)));
        m_out += "\\'";
        Close();
    }
    void Reals(int count, SxfRealArray& values) { FixedReals(count, values.GetData()); }
    // The count alone bounds the loop, so it must not exceed the elements that values holds.
    void FixedReals(int count, double* values)
    {
        Open();
        m_out += '(';
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                m_out += ',';
            Part21Writer::AppendFixed6(m_out, values[i]);
        }
        m_out += ')';
        Close();
    }
    void Codes(int count, SxfIntArray& values, SxfCodeKind)
    {
        Open();
        m_out += '(';
        const int* data = values.GetData();
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                m_out += ',';
            Part21Writer::AppendInt(m_out, data[i]);
        }
        m_out += ')';
        Close();
    }
    // One quoted list per family, matching Decoder::Families. The angle goes out in the short
    // form, as single angles do, and the other reals with fixed decimals.
    void Families(int count, SxfHatchingRecord& r)
    {
        for (int i = 0; i < count; ++i) {
            Open();
            m_out += '(';
            Part21Writer::AppendInt(m_out, r.colours[i]);
            m_out += ',';
            Part21Writer::AppendInt(m_out, r.lineTypes[i]);
            m_out += ',';
            Part21Writer::AppendInt(m_out, r.lineWidths[i]);
            m_out += ',';
            Part21Writer::AppendFixed6(m_out, r.startX[i]);
            m_out += ',';
            Part21Writer::AppendFixed6(m_out, r.startY[i]);
            m_out += ',';
            Part21Writer::AppendFixed6(m_out, r.spacings[i]);
            m_out += ',';
            Part21Writer::AppendShortReal(m_out, r.angles[i]);
            m_out += ')';
            Close();
        }
    }

private:
    // Puts a comma before each parameter but the first, so 3 and 7 become '3','7'. The count
    // belongs to one entity, which is why a new Encoder is needed for the next.
    void Open()
    {
        if (m_count++ > 0)
            m_out += ',';
        m_out += '\'';
    }
    void Close() { m_out += '\''; }
    void Short(double value)
    {
        Open();
        Part21Writer::AppendShortReal(m_out, value);
        Close();
    }

    std::string& m_out;
    int m_count = 0;
};

// The leading # also matters to Parse, which recognises the faults raised by the Handler by it.
std::string InstanceLabel(long long number)
{
    std::string label(1, '#');
    label += std::to_string(number);
    return label;
}

// The name an entity without a record is passed by: upper case, without "_feature".
std::string PassedName(std::string_view entity)
{
    constexpr std::string_view suffix = "_feature";
    // The name must be longer than the suffix, so "_feature" alone is kept and the result is not
    // emptied.
    if (entity.size() > suffix.size() && EqualsNoCase(entity.substr(entity.size() - suffix.size()), suffix))
        entity.remove_suffix(suffix.size());
    // Cuts the name to 63 characters; "my_mark_feature" is passed as "MY_MARK".
    std::string name(entity.substr(0, 63));
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

// Takes the value itself or the first string of a list, so further authors or organisations are
// dropped. Other values give an empty string.
std::string FirstText(const Part21Value& value)
{
    if (value.kind == Part21Value::String)
        return DecodePart21String(value.text);
    if (value.kind == Part21Value::List && !value.items.empty() && value.items[0].kind == Part21Value::String)
        return DecodePart21String(value.items[0].text);
    return std::string();
}

// Fills the model while the file is being read. It keeps no state of its own: features go to the
// model as they come, and the assembly record that follows them closes the group.
class Handler : public Part21Handler {
public:
    explicit Handler(SxfModel& model)
        : m_model(model) { }

    bool OnHeaderEntity(const Part21Instance& entity, std::string&) override
    {
        // FILE_NAME(name, time stamp, (author), (organisation), preprocessor, system, authorisation)
        if (EqualsNoCase(entity.name, "FILE_NAME") && entity.params.size() >= 6) {
            // The size test covers index 5, the highest used here. A shorter FILE_NAME leaves the
            // model's header untouched and is not an error.
            m_model.header.fileName = FirstText(entity.params[0]);
            m_model.header.timeStamp = FirstText(entity.params[1]);
            m_model.header.author = FirstText(entity.params[2]);
            m_model.header.organisation = FirstText(entity.params[3]);
            m_model.header.translator = FirstText(entity.params[5]);
        }
        return true;
    }

    bool OnDataInstance(const Part21Instance& instance, std::string& fault) override
    {
        const std::string where = InstanceLabel(instance.number) + ": ";
        if (!instance.inFeatureComment) {
            fault = where + "フィーチャコメントの外にインスタンスがあります";
            return false;
        }
        if (instance.name.empty()) {
            fault = where + "複合インスタンスは使えません";
            return false;
        }
        const SxfRecordKind kind = SxfFeatureCommentFlavour::KindOfEntityName(instance.name);
        if (kind == SxfRecordKind::None) {
            // A name of a feature that has a record ("line", "text_feature") would promise
            // that record: such an entity is left out.
            std::string passed = PassedName(instance.name);
            if (SxfKindOfFeatureName(passed.c_str()) == SxfRecordKind::None)
                m_model.AddPassedByName(std::move(passed), instance.number);
            return true;
        }
        // The record goes to the model only after it has decoded completely, so a faulty instance
        // adds nothing.
        SxfRecordPtr record = SxfRecordPtr::New(kind);
        Decoder decoder(instance.params);
        std::string what;
        if (!decoder.Run(kind, record.Get(), what)) {
            fault = where + SxfFeatureCommentFlavour::EntityNameOf(kind) + ": " + what;
            return false;
        }
        if (const int table = SxfTableCodeOf(kind); table != 0) {
            m_model.AddTableEntry(table, std::move(record), instance.number);
        } else if (SxfAssemblyTypeOf(kind) != 0) {
            // A figure whose name has an attribute prefix does not become an assembly: the
            // features collected for it are dropped. Its placement, handled below, is likewise not
            // stored as a feature but passed by name with that prefix.
            if (kind == SxfRecordKind::Figure && SxfAttributeFigurePrefix(record.As<SxfFigureRecord>()->name) != nullptr)
                m_model.DropPending();
            else
                m_model.CloseAssembly(std::move(record), instance.number);
        } else if (kind == SxfRecordKind::FigureLocate) {
            if (const char* prefix = SxfAttributeFigurePrefix(record.As<SxfFigureLocateRecord>()->name))
                m_model.AddPassedByName(prefix, instance.number);
            else
                m_model.AddFeature(std::move(record), instance.number);
        } else {
            m_model.AddFeature(std::move(record), instance.number);
        }
        return true;
    }

private:
    SxfModel& m_model;
};

} // namespace

// The operation is not range-checked and must be one of those named in the table.
const char* SxfFeatureCommentFlavour::OperationName(SxfOperation operation) const
{
    return kOperationNames[static_cast<int>(operation)];
}

// Returns a string literal that callers need not free, or null for a kind without a row.
const char* SxfFeatureCommentFlavour::EntityNameOf(SxfRecordKind kind)
{
    for (const EntityName& entry : kEntityNames)
        if (entry.kind == kind)
            return entry.name;
    return nullptr;
}

// Upper and lower case are treated alike. None tells the Handler that the entity has no record
// here, which is not an error in itself.
SxfRecordKind SxfFeatureCommentFlavour::KindOfEntityName(std::string_view name)
{
    for (const EntityName& entry : kEntityNames)
        if (EqualsNoCase(name, entry.name))
            return entry.kind;
    return SxfRecordKind::None;
}

// The model is filled as instances arrive, so after a false return it may still hold those that
// came before the fault. The fault reads "#120: ..." when the Handler raised it, "#120 (45行目):
// ..." when the reader knows the instance, and "45行目: ..." otherwise.
bool SxfFeatureCommentFlavour::Parse(std::string_view bytes, SxfModel& model, std::string& fault)
{
    Handler handler(model);
    Part21Fault where;
    if (ReadPart21File(bytes, handler, where))
        return true;
    // Handler faults name their instance; the syntax's name the line.
    if (where.text.compare(0, 1, "#") == 0)
        fault = where.text;
    else if (where.instance != 0)
        fault = InstanceLabel(where.instance) + " (" + std::to_string(where.line) + "行目): " + where.text;
    else
        fault = std::to_string(where.line) + "行目: " + where.text;
    return false;
}

// Instances are numbered afresh, so the numbers of a file read earlier do not survive. The header
// fields come from the model, except for the fixed ones set here.
std::string SxfFeatureCommentFlavour::Serialize(const SxfModel& model)
{
    Part21Header header;
    header.descriptions = {"SCADEC level2 feature_mode"};
    header.implementationLevel = "2;1";
    header.fileName = model.header.fileName;
    header.timeStamp = model.header.timeStamp;
    header.authors = {model.header.author};
    header.organisations = {model.header.organisation};
    header.preprocessorVersion = std::string(LibraryName()) + "$$3.0";
    header.originatingSystem = model.header.translator;
    header.authorisation = "";
    header.schemas = {"ASSOCIATIVE_DRAUGHTING"};

    Part21Writer writer;
    writer.BeginFile(header);
    long long number = 0;
    std::string line;
    auto emit = [&](const SxfRecordPtr& record) {
        // Numbers run 10, 20, 30 and so on over tables, features and assemblies alike.
        number += 10;
        line = "#";
        Part21Writer::AppendInt(line, number);
        line += " = ";
        line += EntityNameOf(record.Kind());
        line += '(';
        Encoder encoder(line);
        SxfVisitRecord(encoder, record.Kind(), record.Get());
        line += ')';
        // The entity is wrapped in a comment block of its own; on reading, the Handler refuses
        // instances that stand outside one.
        writer.AppendLine("/*SXF");
        writer.AppendLine(line);
        writer.AppendLine("SXF*/");
    };
    // Tables go first, in code order and with their entries in stored order, ahead of the features
    // that refer to them by code.
    for (int table = SxfTableLayer; table <= SxfTableTextFont; ++table)
        for (const SxfTableEntry& entry : model.tables[table])
            emit(entry.record);
    for (const SxfAssemblyEntry& assembly : model.assemblies) {
        // Members without a record are skipped, as there are no fields to write for them.
        for (const SxfFeatureEntry& member : assembly.members)
            if (member.record)
                emit(member.record);
        // The assembly must follow its members, because on reading it closes the features that
        // came before it.
        emit(assembly.record);
    }
    writer.EndFile();
    // Moves the finished text out instead of copying it; the writer is not used afterwards.
    return std::move(writer.Text());
}
