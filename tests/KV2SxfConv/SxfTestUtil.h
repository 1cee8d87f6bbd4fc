// Helpers of the SXF library tests: files, a content of every record kind, draining a file
// through the operations, and field dumps for comparisons.
#pragma once

#include "Cp932.h"
#include "SxfAP202.h"
#include "SxfFeatureComment.h"
#include "SxfRecordFields.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sxftest {

// Binary mode keeps CR LF and CP932 bytes as they are. A missing file yields an empty string and
// no error, so compare with a text that isn't empty to notice its absence.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the function returns. A failed write isn't reported.
inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// With KV2_WRITE_SXF_READ_CORPUS set, every file written is also kept there as a seed of
/// the reading fuzz target.
inline void KeepAsReadSeed(const std::string& path)
{
    const char* folder = std::getenv("KV2_WRITE_SXF_READ_CORPUS");
    if (folder == nullptr)
        return;
    // Null outside a running test, so this helper may be called from within a test and not from
    // global setup.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Parameterised tests carry slashes in their names, which would be taken for folders in the
    // path built below.
    for (char& c : name)
        if (c == '/')
            c = '-';
    // Counts across the whole process, so a test that writes several files doesn't overwrite its
    // own. Suite "A/B", test "C/0" and a first file x.sfc give A-B-C-0-1.sfc.
    static int count = 0;
    const std::filesystem::path from(path);
    const std::filesystem::path to = std::filesystem::path(folder)
        / (name + "-" + std::to_string(++count) + from.extension().string());
    // The overload with an error code doesn't throw. A failed copy is ignored, because keeping
    // seeds must not decide the outcome of a test.
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
}

// Turns a UTF-8 literal of the source into the bytes that records, messages and files hold.
inline std::string Cp932(const char* utf8)
{
    return CStringFromUtf8(utf8).str();
}

/// The operations of one flavour, so that a test runs over either set.
struct SxfOps {
    const char* name; // for test names
    const char* extension;
    // Handed to open next to the level: 1 for the feature comment flavour, 2 for AP202. A mode of
    // the other flavour is refused.
    int mode;
    // Takes the path, 0 to read or 1 to write, three reals, level, mode, four header texts and the
    // log folder. A function pointer carries no default arguments, so every call through it must
    // name the log folder.
    int (*open)(const char*, int, double, double, double, int, int, char*, char*, char*, char*, const char*);
    int (*readTable)(int, void*, int*);
    // Returns the code given to the entry, or a negative number when it is refused.
    int (*writeTable)(int, const void*);
    // Hands out a record through the pointer, unlike readTable, which fills one that the caller
    // brings.
    int (*readAssemblyName)(int, void**, int*);
    int (*writeAssemblyName)(int, const void*);
    int (*readNextFeature)(char*, void**, int*);
    int (*writeNextFeature)(const char*, const void*);
    int (*deleteFeature)(const char*, void*);
    int (*deleteAssembly)(int, void*);
    int (*close)();
    // Returns 0 as long as it delivers a message and removes that message from the queue.
    int (*popMessage)(char*, int*, char*);
    SxfSession& (*session)();
};

// The static object lives until the program ends, so its address can serve as a gtest parameter.
inline const SxfOps& FeatureCommentOps()
{
    // Filled by position. Several members share a signature, writeTable and writeAssemblyName for
    // example, so swapping two of them would compile and then call the wrong operation.
    static const SxfOps ops{"FeatureComment", "sfc", 1, SXFopen_part21, SXFread_table, SXFwrite_table, SXFread_assembly_name,
        SXFwrite_assembly_name, SXFread_next_feature, SXFwrite_next_feature, SXFdelete_feature, SXFdelete_assembly,
        SXFclose_part21, SXFPopMsg, SxfFeatureCommentSession};
    return ops;
}

inline const SxfOps& AP202Ops()
{
    static const SxfOps ops{"AP202", "p21", 2, SXFopen_AP202, SXFread_table_AP202, SXFwrite_table_AP202,
        SXFread_assembly_name_AP202, SXFwrite_assembly_name_AP202, SXFread_next_feature_AP202, SXFwrite_next_feature_AP202,
        SXFdelete_feature_AP202, SXFdelete_assembly_AP202, SXFclose_AP202, SXFPopMsg_AP202, SxfAP202Session};
    return ops;
}

/// A text of exactly `bytes` bytes of whole CP932 characters: "表示" and "ソ" (trail bytes
/// 0x5C), quotes, backslashes and a comment end, repeated.
inline std::string MixedText(size_t bytes)
{
    // Three characters of two bytes and five single bytes make 11. For 256 bytes the unit fits 23
    // times, giving 253, and three "x" fill the rest.
    const std::string unit = Cp932("表示ソ") + "'\\*/a";
    std::string text;
    // Adds a unit while a whole one still fits, so no two-byte character is cut at the end.
    while (text.size() + unit.size() <= bytes)
        text += unit;
    while (text.size() < bytes)
        text += 'x';
    return text;
}

/// Opens for writing with the author, organisation and translator as the converter gives them.
inline int OpenForWriting(const std::string& path, const char* logFolder = nullptr, const SxfOps& ops = FeatureCommentOps())
{
    // The buffers are writable because open takes plain char pointers: the same parameters receive
    // the texts when a file is read.
    char author[kSxfWriteTextSize] = "author";
    char organisation[kSxfWriteTextSize] = "organisation";
    char translator[kSxfWriteTextSize] = "KV!! Kelvaro";
    // Dividing by pi/180 takes 1e-12 from radians to degrees, about 5.7e-11. The fourth header
    // text is null when writing.
    return ops.open(path.c_str(), 1, 1e-7, 1e-12 / (3.14159265358979323846 / 180.0), 0.0, 2, ops.mode, author, organisation,
        translator, nullptr, logFolder);
}

inline int OpenForReading(const std::string& path, const char* logFolder = nullptr, const SxfOps& ops = FeatureCommentOps())
{
    // Room for the four header texts, which are dropped on return; a test that needs them calls
    // the open itself.
    char texts[4][kSxfHeaderTextSize];
    return ops.open(path.c_str(), 0, 0.00001, 1e-12 / (3.14159265358979323846 / 180.0), 0.0, 2, ops.mode, texts[0], texts[1],
        texts[2], texts[3], logFolder);
}

/// Every message left, newest first, one a line (CP932).
inline std::string PopAllMessages(const SxfOps& ops = FeatureCommentOps())
{
    std::string all;
    char where[kSxfMessageSize];
    char message[kSxfMessageSize];
    int number = 0;
    // Empties the queue as it reads, so a second call returns nothing. In the form EXPECT_EQ(...)
    // << PopAllMessages() gtest evaluates the call on failure alone, and messages of passing
    // checks stay queued.
    while (ops.popMessage(where, &number, message) == 0)
        all += std::string(where) + " " + std::to_string(number) + " " + message + "\n";
    return all;
}

struct TableEntry {
    // The code the library returned when the entry was read, or the one it is expected to return
    // when the entry is written.
    int code = 0;
    SxfRecordPtr record;
};

struct Member {
    std::string name;
    SxfRecordPtr record; // none for an entity passed by name
};

struct Assembly {
    int type = 0;
    // Counted from 1 within its type, so a curve and a figure can both be 1. Fills refer to their
    // boundary curves by this number.
    int index = 0;
    SxfRecordPtr record;
    std::vector<Member> members;
};

struct Content {
    // Indexed by the table number itself, 1 to 7; element 0 stays empty.
    std::vector<TableEntry> tables[8];
    std::vector<Assembly> assemblies;
};

/// Reads the open file in the calling order: tables 1 to 7, then composite curves, composite
/// figures and sheets, each with its features; closes it.
inline Content Drain(const SxfOps& ops = FeatureCommentOps())
{
    Content content;
    for (int table = SxfTableLayer; table <= SxfTableTextFont; ++table) {
        const SxfRecordKind kind = SxfKindOfTable(table);
        // A code below 1 doesn't end the loop, so that one failing entry doesn't hide the ones
        // after it. The guard bounds the loop in case end is never set.
        for (int end = 0, guard = 0; !end && guard < 100000; ++guard) {
            // A fresh record for each pass, because a stored entry takes the record over.
            SxfRecordPtr record = SxfRecordPtr::New(kind);
            const int code = ops.readTable(table, record.Get(), &end);
            // Passes without a usable code, such as an error, leave nothing in the table.
            if (code >= 1)
                content.tables[table].push_back({code, std::move(record)});
        }
    }
    for (int type : {SxfAssemblyCurve, SxfAssemblyFigure, SxfAssemblySheet}) {
        for (int end = 0; !end;) {
            void* record = nullptr;
            const int index = ops.readAssemblyName(type, &record, &end);
            // Leaves this type alone; the following types are still read and the file is still
            // closed.
            if (index < 0)
                break;
            Assembly assembly;
            assembly.type = type;
            assembly.index = index;
            // The void pointer doesn't tell its type, so the record is paired at once with the
            // kind that belongs to the assembly type.
            assembly.record = SxfRecordPtr(SxfKindOfAssembly(type), record);
            // Features belong to the assembly read last, so they are all fetched before the next
            // assembly name is asked for.
            for (int featureEnd = 0; !featureEnd;) {
                char name[kSxfFeatureNameSize];
                void* feature = nullptr;
                // A result of 0 or less brings no feature. A feature that arrives together with
                // the end flag is still stored, since the flag is tested after the body.
                if (ops.readNextFeature(name, &feature, &featureEnd) <= 0)
                    break;
                // For an entity passed by name the pointer stays null, and the empty record marks
                // it as such.
                assembly.members.push_back({name, SxfRecordPtr(SxfKindOfFeatureName(name), feature)});
            }
            content.assemblies.push_back(std::move(assembly));
        }
    }
    // Frees the session for the next open. The result isn't checked, so a test that cares about
    // the close has to call it itself.
    ops.close();
    return content;
}

/// Writes a content through the operations, expecting every code and id the content holds.
inline void WriteContent(const Content& content, const SxfOps& ops = FeatureCommentOps())
{
    // Tables go first because features refer to their codes. Entries must be stored in an order
    // that makes the library hand out exactly the codes they hold.
    for (int table = SxfTableLayer; table <= SxfTableTextFont; ++table)
        for (const TableEntry& entry : content.tables[table])
            EXPECT_EQ(ops.writeTable(table, entry.record.Get()), entry.code) << "table " << table << "\n" << PopAllMessages(ops);
    for (const Assembly& assembly : content.assemblies) {
        // Opens the assembly that the features written next are added to, so its members must
        // follow directly.
        EXPECT_EQ(ops.writeAssemblyName(assembly.type, assembly.record.Get()), assembly.index) << PopAllMessages(ops);
        for (const Member& member : assembly.members)
            EXPECT_EQ(ops.writeNextFeature(member.name.c_str(), member.record.Get()), 0) << member.name << "\n" << PopAllMessages(ops);
    }
}

/// The fields of a record as texts, in field order.
class FieldDump {
public:
    // Runs the dump as a visitor over the record. The visitor takes its fields by mutable
    // reference, hence the cast; the methods here just read, so the caller's record stays
    // unchanged.
    static std::vector<std::string> Of(SxfRecordKind kind, const void* record)
    {
        FieldDump dump;
        SxfVisitRecord(dump, kind, const_cast<void*>(record));
        return dump.m_fields;
    }

    void Int(int& value) { m_fields.push_back(std::to_string(value)); }
    // The limits are ignored on purpose of comparison: a value outside them is shown as it is and
    // not hidden or corrected.
    void Range(int& value, int, int) { Int(value); }
    void Code(int& value, SxfCodeKind) { Int(value); }
    // The count gets its own line, so two records differ in the dump even when the shorter list is
    // the beginning of the longer one.
    void Count(int& value, int, int, bool) { Int(value); }
    void Length(double& value) { Real(value); }
    void Angle(double& value) { Real(value); }
    void Ratio(double& value) { Real(value); }
    // The length is bounded by the field, so a text without terminator can't be read past its end.
    // The quotes make an empty text visible as ''.
    void Text(char (&text)[kSxfTextSize]) { m_fields.push_back("'" + std::string(text, strnlen(text, kSxfTextSize)) + "'"); }
    void Reals(int count, SxfRealArray& values)
    {
        // Stops at the smaller of the stated count and the array size: a count of 3 over two
        // values prints two and doesn't read a third.
        for (int i = 0; i < count && i < values.GetSize(); ++i)
            Real(values[i]);
    }
    void FixedReals(int count, double* values)
    {
        // A bare pointer carries no size, so the capacity of the pitch array is the second limit.
        for (int i = 0; i < count && i < kSxfMaxPitches; ++i)
            Real(values[i]);
    }
    void Codes(int count, SxfIntArray& values, SxfCodeKind)
    {
        for (int i = 0; i < count && i < values.GetSize(); ++i)
            Int(values[i]);
    }
    void Families(int count, SxfHatchingRecord& r)
    {
        // Takes family by family, not array by array, so a difference appears next to the other
        // values of the same family.
        for (int i = 0; i < count && i < kSxfMaxHatchFamilies; ++i) {
            Int(r.colours[i]);
            Int(r.lineTypes[i]);
            Int(r.lineWidths[i]);
            Real(r.startX[i]);
            Real(r.startY[i]);
            Real(r.spacings[i]);
            Real(r.angles[i]);
        }
    }

private:
    void Real(double value)
    {
        char buffer[40];
        // 17 significant digits tell any two different doubles apart, so the comparison is exact
        // and without tolerance: 0.3 and a neighbouring double give different texts. The longest
        // result has 24 characters and fits the buffer.
        std::snprintf(buffer, sizeof(buffer), "%.17g", value);
        m_fields.emplace_back(buffer);
    }
    std::vector<std::string> m_fields;
};

// Copies the record, so the local one may go out of scope. The kind must be the one for T; nothing
// checks that at compile time.
template <class T>
SxfRecordPtr Own(SxfRecordKind kind, const T& record)
{
    return SxfRecordPtr::Copy(kind, &record);
}

// Replaces earlier points and sets the count from the same list, so count and arrays can't
// disagree. The points are split into one array for x and one for y.
inline void SetPoints(int& count, SxfRealArray& xs, SxfRealArray& ys, std::initializer_list<std::pair<double, double>> points)
{
    count = static_cast<int>(points.size());
    xs.RemoveAll();
    ys.RemoveAll();
    for (const auto& [x, y] : points) {
        xs.Add(x);
        ys.Add(y);
    }
}

// The numbers are nearly all different from each other, so two fields swapped between writing and
// reading change the dump.
inline void SetText(SxfTextBlock& block, const std::string& text, int font)
{
    block.font = font;
    // Cuts a text longer than the field allows, so callers pass at most 256 bytes if they expect
    // it back unchanged.
    SxfCopyText(block.string, text.c_str());
    block.x = 10.5;
    block.y = -20.25;
    block.height = 3.5;
    block.width = 2.5;
    block.spacing = 0.125;
    block.angle = 33.3;
    block.slant = -15;
    block.placement = 5;
    block.direction = 2;
}

/// A content with every record kind, each text field holding `text`. Its codes: layer 1,
/// colours 2 ("red") and 17, line types 2 ("dashed") and 17, widths 4 (0.35) and 11 (0.3),
/// font 1, composite curve 1.
inline Content SampleOfEveryKind(const std::string& text)
{
    Content c;
    {
        SxfLayerRecord r;
        SxfCopyText(r.name, text.c_str());
        r.displayFlag = 0;
        c.tables[SxfTableLayer].push_back({1, Own(SxfRecordKind::Layer, r)});
    }
    {
        SxfPredefinedColourRecord r;
        SxfCopyText(r.name, "red");
        c.tables[SxfTablePredefinedColour].push_back({2, Own(SxfRecordKind::PredefinedColour, r)});
        SxfUserColourRecord u;
        // Takes both ends of the range, 255 and 0, with a value between them.
        u.red = 255;
        u.green = 0;
        u.blue = 128;
        c.tables[SxfTableUserColour].push_back({17, Own(SxfRecordKind::UserColour, u)});
    }
    {
        SxfPredefinedLineTypeRecord r;
        SxfCopyText(r.name, "dashed");
        c.tables[SxfTablePredefinedLineType].push_back({2, Own(SxfRecordKind::PredefinedLineType, r)});
        SxfUserLineTypeRecord u;
        SxfCopyText(u.name, text.c_str());
        // Must equal the number of pitches filled in below, since readers of the record go by this
        // count.
        u.segmentCount = 4;
        u.pitches[0] = 5;
        u.pitches[1] = 1.5;
        u.pitches[2] = 0.25;
        u.pitches[3] = 1.5;
        c.tables[SxfTableUserLineType].push_back({17, Own(SxfRecordKind::UserLineType, u)});
    }
    {
        SxfLineWidthRecord standard;
        // A standard width keeps its standard code 4, while 0.3 below isn't one and takes 11, the
        // first code for user widths.
        standard.width = 0.35;
        c.tables[SxfTableLineWidth].push_back({4, Own(SxfRecordKind::LineWidth, standard)});
        SxfLineWidthRecord user;
        user.width = 0.3;
        c.tables[SxfTableLineWidth].push_back({11, Own(SxfRecordKind::LineWidth, user)});
    }
    {
        SxfTextFontRecord r;
        SxfCopyText(r.name, text.c_str());
        c.tables[SxfTableTextFont].push_back({1, Own(SxfRecordKind::TextFont, r)});
    }
    // Layer, colour, line type, line width. A user colour and width stand beside a predefined line
    // type; the curve below mixes them the other way with 2, 17 and 4.
    const SxfAttributes attributes{1, 17, 2, 11};

    Assembly curve;
    curve.type = SxfAssemblyCurve;
    curve.index = 1;
    {
        SxfCurveRecord r{2, 17, 4, 0};
        curve.record = Own(SxfRecordKind::Curve, r);
        SxfPolylineRecord p;
        p.attributes = attributes;
        // The polyline ends at (100, 50), where the arc starts: centre (50, 50) plus radius 50 at
        // angle 0. The two pieces thus join into one curve.
        SetPoints(p.pointCount, p.xValues, p.yValues, {{0, 0}, {100, 0}, {100, 50}});
        curve.members.push_back({"POLYLINE", Own(SxfRecordKind::Polyline, p)});
        SxfArcRecord a;
        a.attributes = attributes;
        a.centerX = 50;
        a.centerY = 50;
        a.radius = 50;
        a.direction = 1;
        a.startAngle = 0;
        a.endAngle = 180;
        curve.members.push_back({"ARC", Own(SxfRecordKind::Arc, a)});
    }
    c.assemblies.push_back(std::move(curve));

    Assembly figure;
    figure.type = SxfAssemblyFigure;
    // Again 1, although curve 1 exists, because each type is counted separately.
    figure.index = 1;
    {
        SxfFigureRecord r;
        SxfCopyText(r.name, text.c_str());
        r.kind = 4;
        figure.record = Own(SxfRecordKind::Figure, r);
        SxfLineRecord line;
        line.attributes = attributes;
        line.startX = 1.5;
        line.startY = -2.25;
        // A large value with a fraction beside a very small one shows whether the writer keeps
        // enough digits. A fixed number of decimals or a short mantissa would lose one of them.
        line.endX = 1000000.125;
        line.endY = 0.000001;
        figure.members.push_back({"LINE", Own(SxfRecordKind::Line, line)});
        SxfCircleRecord circle;
        circle.attributes = attributes;
        circle.centerX = 3;
        circle.centerY = 4;
        circle.radius = 5;
        figure.members.push_back({"CIRCLE", Own(SxfRecordKind::Circle, circle)});
        SxfEllipseRecord ellipse;
        ellipse.attributes = attributes;
        ellipse.centerX = 1;
        ellipse.centerY = 2;
        ellipse.radiusX = 30;
        ellipse.radiusY = 20;
        ellipse.rotationAngle = 12.5;
        figure.members.push_back({"ELLIPSE", Own(SxfRecordKind::Ellipse, ellipse)});
        SxfEllipseArcRecord arc;
        arc.attributes = attributes;
        arc.centerX = 1;
        arc.centerY = 2;
        arc.radiusX = 30;
        arc.radiusY = 20;
        arc.direction = 0;
        arc.rotationAngle = 45;
        arc.startAngle = 10;
        // Fifteen significant digits, to check that angles keep their precision as coordinates do.
        arc.endAngle = 350.123456789012;
        figure.members.push_back({"ELLIPSE_ARC", Own(SxfRecordKind::EllipseArc, arc)});
        SxfSplineRecord spline;
        spline.attributes = attributes;
        spline.openFlag = 0;
        SetPoints(spline.pointCount, spline.xValues, spline.yValues, {{0, 0}, {1, 2}, {3, 2}, {4, 0}});
        figure.members.push_back({"SPLINE", Own(SxfRecordKind::Spline, spline)});
        SxfPointMarkerRecord marker;
        // Markers and texts carry layer and colour without line type or width, so the shared
        // attributes don't apply here.
        marker.layer = 1;
        marker.colour = 2;
        marker.x = 7;
        marker.y = 8;
        marker.markerCode = 3;
        marker.rotationAngle = 90;
        marker.sizeRatio = 0.4;
        figure.members.push_back({"POINT_MARKER", Own(SxfRecordKind::PointMarker, marker)});
        SxfTextRecord textRecord;
        textRecord.layer = 1;
        textRecord.colour = 17;
        // Font 1 is the entry placed in the text font table above.
        SetText(textRecord.text, text, 1);
        figure.members.push_back({"TEXT", Own(SxfRecordKind::Text, textRecord)});
    }
    c.assemblies.push_back(std::move(figure));

    Assembly sheet;
    sheet.type = SxfAssemblySheet;
    sheet.index = 1;
    {
        SxfSheetRecord r;
        SxfCopyText(r.name, text.c_str());
        r.sizeCode = 9;
        r.orientation = 1;
        r.width = 1189;
        r.height = 841;
        sheet.record = Own(SxfRecordKind::Sheet, r);

        SxfLabelRecord label;
        label.attributes = attributes;
        SetPoints(label.pointCount, label.xValues, label.yValues, {{0, 0}, {10, 10}});
        label.arrowCode = 6;
        label.arrowRatio = 1.25;
        label.textFlag = 1;
        SetText(label.text, text, 1);
        sheet.members.push_back({"LABEL", Own(SxfRecordKind::Label, label)});

        SxfBalloonRecord balloon;
        balloon.attributes = attributes;
        SetPoints(balloon.pointCount, balloon.xValues, balloon.yValues, {{0, 0}, {5, 5}, {9, 9}});
        balloon.centerX = 12;
        balloon.centerY = 12;
        balloon.radius = 4;
        balloon.arrowCode = 7;
        balloon.arrowRatio = 0.01;
        balloon.textFlag = 1;
        SetText(balloon.text, text, 1);
        sheet.members.push_back({"BALLOON", Own(SxfRecordKind::Balloon, balloon)});

        // Makes a vertical line at x = base from y = 1 to y = 12, so both dimension kinds can vary
        // just the flag and the position.
        auto projection = [](int flag, double base) {
            SxfProjectionLine p;
            p.flag = flag;
            p.baseX = base;
            p.baseY = 0;
            p.startX = base;
            p.startY = 1;
            p.endX = base;
            p.endY = 12;
            return p;
        };
        auto arrow = [](int code, int placement, double x) {
            SxfDimensionArrow a;
            a.code = code;
            a.placement = placement;
            a.x = x;
            a.y = 10;
            a.ratio = 0.5;
            return a;
        };
        SxfLinearDimensionRecord linear;
        linear.attributes = attributes;
        linear.lineStartX = -5;
        linear.lineStartY = 10;
        linear.lineEndX = 105;
        linear.lineEndY = 10;
        linear.projection1 = projection(1, 0);
        // Flag 0 here and 1 for the first line, so the record covers both values.
        linear.projection2 = projection(0, 100);
        linear.arrow1 = arrow(1, 1, 0);
        linear.arrow2 = arrow(9, 2, 100);
        linear.textFlag = 1;
        SetText(linear.text, text, 1);
        sheet.members.push_back({"LINEAR_DIMENSION", Own(SxfRecordKind::LinearDimension, linear)});

        SxfAngularDimensionRecord angular;
        angular.attributes = attributes;
        angular.centerX = 0;
        angular.centerY = 0;
        angular.radius = 20;
        angular.startAngle = 15;
        angular.endAngle = 75;
        angular.projection1 = projection(1, 3);
        angular.projection2 = projection(1, 4);
        angular.arrow1 = arrow(2, 1, 19);
        angular.arrow2 = arrow(3, 1, 5);
        // The one text flag of 0 in this sample; the other records with a text block set it to 1.
        angular.textFlag = 0;
        SetText(angular.text, text, 1);
        sheet.members.push_back({"ANGULAR_DIMENSION", Own(SxfRecordKind::AngularDimension, angular)});

        SxfRadiusDimensionRecord radius;
        radius.attributes = attributes;
        radius.lineStartX = 0;
        radius.lineStartY = 0;
        radius.lineEndX = 30;
        // From the origin to (30, 40), a length of exactly 50 without rounding.
        radius.lineEndY = 40;
        radius.arrow = arrow(4, 2, 30);
        radius.textFlag = 1;
        SetText(radius.text, text, 1);
        sheet.members.push_back({"RADIUS_DIMENSION", Own(SxfRecordKind::RadiusDimension, radius)});

        SxfDiameterDimensionRecord diameter;
        diameter.attributes = attributes;
        diameter.lineStartX = -10;
        diameter.lineStartY = 0;
        diameter.lineEndX = 10;
        diameter.lineEndY = 0;
        diameter.arrow1 = arrow(5, 1, -10);
        // Code and placement are both 0 here, the low end that the other arrows of the sample
        // don't use.
        diameter.arrow2 = arrow(0, 0, 10);
        diameter.textFlag = 1;
        SetText(diameter.text, text, 1);
        sheet.members.push_back({"DIAMETER_DIMENSION", Own(SxfRecordKind::DiameterDimension, diameter)});

        SxfFigureLocateRecord locate;
        locate.layer = 1;
        // Repeats the name of the figure above, so the placement refers to a figure that exists
        // and is written before the sheet.
        SxfCopyText(locate.name, text.c_str());
        locate.x = 100;
        locate.y = 200;
        locate.angle = 30;
        locate.xRatio = 0.01;
        locate.yRatio = 2;
        sheet.members.push_back({"SFIG_LOCATE", Own(SxfRecordKind::FigureLocate, locate)});

        SxfFillColourRecord fill;
        fill.layer = 1;
        fill.colour = 2;
        // Curve 1 is the composite curve at the start of the assemblies, so it has to be written
        // before this sheet.
        fill.outerCurveId = 1;
        // Kept in step by hand with the ids added next; the dump reads no more ids than this says.
        fill.innerCurveCount = 1;
        fill.innerCurveIds.Add(1);
        sheet.members.push_back({"FILL_AREA_STYLE_COLOUR", Own(SxfRecordKind::FillColour, fill)});

        SxfExternalHatchRecord external;
        external.layer = 1;
        SxfCopyText(external.styleName, text.c_str());
        external.outerCurveId = 1;
        sheet.members.push_back({"EXTERNALLY_DEFINED_HATCH", Own(SxfRecordKind::ExternalHatch, external)});

        SxfHatchingRecord hatching;
        hatching.layer = 1;
        hatching.familyCount = 2;
        // The first family starts at (1.5, -2.5) with spacing 3 and angle 45, the second at (3,
        // -5) with 4 and 135. The codes are predefined in the first and user defined in the
        // second.
        for (int i = 0; i < 2; ++i) {
            hatching.colours[i] = i == 0 ? 2 : 17;
            hatching.lineTypes[i] = i == 0 ? 2 : 17;
            hatching.lineWidths[i] = i == 0 ? 4 : 11;
            hatching.startX[i] = 1.5 * (i + 1);
            hatching.startY[i] = -2.5 * (i + 1);
            hatching.spacings[i] = 3 + i;
            hatching.angles[i] = 45 + 90 * i;
        }
        hatching.outerCurveId = 1;
        hatching.innerCurveCount = 0;
        sheet.members.push_back({"FILL_AREA_STYLE_HATCHING", Own(SxfRecordKind::Hatching, hatching)});

        SxfTilesRecord tiles;
        tiles.layer = 1;
        SxfCopyText(tiles.symbolName, text.c_str());
        tiles.colour = 17;
        tiles.originX = 5;
        tiles.originY = 6;
        tiles.vector1Length = 200;
        tiles.vector1Angle = 0;
        tiles.vector2Length = 100;
        tiles.vector2Angle = 90;
        tiles.xScale = 0.05;
        tiles.yScale = 0.05;
        tiles.angle = 30;
        tiles.outerCurveId = 1;
        // Two entries with the same id: this tests a list longer than one without needing a second
        // curve.
        tiles.innerCurveCount = 2;
        tiles.innerCurveIds.Add(1);
        tiles.innerCurveIds.Add(1);
        sheet.members.push_back({"FILL_AREA_STYLE_TILES", Own(SxfRecordKind::Tiles, tiles)});
    }
    // The assemblies stand as curve, figure, sheet, the order in which Drain returns them.
    // ExpectSameContent compares by position, so another order would fail.
    c.assemblies.push_back(std::move(sheet));
    return c;
}

/// Compares two contents field by field.
inline void ExpectSameContent(const Content& expected, const Content& actual)
{
    for (int table = SxfTableLayer; table <= SxfTableTextFont; ++table) {
        // Sizes are asserted before elements are indexed. An ASSERT leaves this function alone,
        // and the calling test goes on after it.
        ASSERT_EQ(actual.tables[table].size(), expected.tables[table].size()) << "table " << table;
        for (size_t i = 0; i < expected.tables[table].size(); ++i) {
            EXPECT_EQ(actual.tables[table][i].code, expected.tables[table][i].code) << "table " << table;
            const SxfRecordKind kind = SxfKindOfTable(table);
            EXPECT_EQ(FieldDump::Of(kind, actual.tables[table][i].record.Get()), FieldDump::Of(kind, expected.tables[table][i].record.Get()))
                << "table " << table << " entry " << i;
        }
    }
    ASSERT_EQ(actual.assemblies.size(), expected.assemblies.size());
    for (size_t a = 0; a < expected.assemblies.size(); ++a) {
        const Assembly& e = expected.assemblies[a];
        const Assembly& g = actual.assemblies[a];
        EXPECT_EQ(g.type, e.type);
        EXPECT_EQ(g.index, e.index);
        // Each side is dumped by its own kind, so records of different kinds also come out as
        // different lists.
        EXPECT_EQ(FieldDump::Of(g.record.Kind(), g.record.Get()), FieldDump::Of(e.record.Kind(), e.record.Get())) << "assembly " << a;
        ASSERT_EQ(g.members.size(), e.members.size()) << "assembly " << a;
        for (size_t m = 0; m < e.members.size(); ++m) {
            EXPECT_EQ(g.members[m].name, e.members[m].name);
            // A member passed by name has nothing to dump: it is enough that the other side has no
            // record either.
            if (!e.members[m].record) {
                EXPECT_FALSE(g.members[m].record) << e.members[m].name;
                continue;
            }
            // Ends the comparison before a missing record is dumped through a null pointer.
            ASSERT_TRUE(g.members[m].record) << e.members[m].name;
            EXPECT_EQ(FieldDump::Of(g.members[m].record.Kind(), g.members[m].record.Get()),
                FieldDump::Of(e.members[m].record.Kind(), e.members[m].record.Get()))
                << e.members[m].name;
        }
    }
}

} // namespace sxftest
