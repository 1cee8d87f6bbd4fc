/*
 * Turns a drawing document into the text of a DXF file held in memory, with dxflib formatting many
 * of the records. Write chooses the drawing for the entities section, lets CollectBlocks name all
 * blocks, dimensions and images, and then writes header, tables, blocks, entities and objects in
 * that order. The order carries data: the tables fill the layer names that features look up, and
 * images met in blocks and entities leave definitions for the objects. Features without a direct
 * record are resolved into pieces that pass through WriteFeature again, with a depth limit against
 * endless nesting.
 */
#include "DxfWriter.h"

#include "ACadConvSetting.h"
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawingFeatureBase.h"
#include "DxfLineWeight.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "Feature2dList.h"
#include "Hatch2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineTypeFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "Paper2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"
#include "Arrow2dFeature.h"
#include "FeatureResolver.h"
#include "AngularDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "HatchPatternTable.h"
#include "HatchPatternType.h"
#include "Image2dFeature.h"
#include "Lead2dFeature.h"
#include "LineHatchPattern.h"
#include "LinearDimension2dFeature.h"
#include "PatternHatchFormat.h"
#include "RadiusDimension2dFeature.h"
#include "UserDefinedHatchFormat.h"
#include "GdiplusImage.h"

#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

#include <charconv>
#include <cmath>
#include <memory>
#include <set>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// Characters a block name may not hold become '_'.
std::string BlockName(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const BYTE c = static_cast<BYTE>(name[i]);
        // A CP932 trail byte may be 0x5C or 0x7C. Tested on its own it would be taken for a
        // backslash or a bar, and replacing it would spoil the character.
        if (IsCp932LeadByte(c) && i + 1 < name.size()) {
            out += name[i];
            out += name[++i];
            continue;
        }
        // Control characters are replaced as well. "A/B:1" becomes "A_B_1".
        out += std::string("<>/\\\":;?*|,=`").find(static_cast<char>(c)) != std::string::npos || c < 0x20 ? '_' : static_cast<char>(c);
    }
    // A block or layer needs some name, so an empty one becomes "_"; callers that need unique
    // names add a number.
    return out.empty() ? std::string("_") : out;
}

// The result serves only as a key for comparing names without regard to case; the names written to
// the file keep their own case.
std::string Upper(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The lines of a text (CR LF, LF or CR).
std::vector<std::string> TextLines(const std::string& text)
{
    // Starting with one line means that an empty text gives one empty line and a text ending in a
    // break has an empty last one. WriteText and WriteLeader rely on there being at least one.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const BYTE c = static_cast<BYTE>(text[i]);
        if (IsCp932LeadByte(c) && i + 1 < text.size()) {
            lines.back() += text[i];
            lines.back() += text[++i];
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one break; without this step it would add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(c);
        }
    }
    return lines;
}

// An MTEXT's content: backslashes and braces escaped, paragraphs joined by "\P".
std::string MTextContent(const std::vector<std::string>& lines)
{
    std::string out;
    for (size_t n = 0; n < lines.size(); ++n) {
        if (n > 0)
            out += "\\P";
        const std::string& line = lines[n];
        for (size_t i = 0; i < line.size(); ++i) {
            const BYTE c = static_cast<BYTE>(line[i]);
            // A trail byte equal to a backslash or a brace belongs to its character and must not
            // be escaped.
            if (IsCp932LeadByte(c) && i + 1 < line.size()) {
                out += line[i];
                out += line[++i];
                continue;
            }
            // The text "a{b" becomes "a\{b". SplitMTextParagraphs takes the added backslash off
            // again on reading.
            if (c == '\\' || c == '{' || c == '}')
                out += '\\';
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A boundary edge of a hatch: a line (x1, y1, x2, y2) or an arc (cx, cy, radius, start and end
// in radians). Kept apart from dxflib's record, whose copies read flags its constructors leave
// unset.
struct BoundaryEdge {
    bool arc = false;
    // A line fills the first four places and an arc all five.
    double values[5] = {};
    // Read for arcs only; LineEdge sets it to a fixed value.
    bool ccw = true;
};

BoundaryEdge LineEdge(double x1, double y1, double x2, double y2)
{
    return BoundaryEdge{false, {x1, y1, x2, y2, 0.0}, true};
}

BoundaryEdge ArcEdge(double cx, double cy, double radius, double angle1, double angle2, bool ccw)
{
    return BoundaryEdge{true, {cx, cy, radius, angle1, angle2}, ccw};
}

} // namespace

// The base class formats the records, while the overrides below append each code and value to
// m_data instead of a file.
DxfMemoryWriter::DxfMemoryWriter(DL_Codes::version version)
    : DL_WriterA("", version)
{
    m_data.reserve(1 << 16);
}

// Each pair is two lines, the code and the value. The code is padded to three places, so 0 is
// written as "  0".
void DxfMemoryWriter::Code(int gc) const
{
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, "%3d\n", gc);
    m_data.append(buffer, length);
}

void DxfMemoryWriter::dxfReal(int gc, double value) const
{
    Code(gc);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // Readers expect a point in a real.
    if (text.find_first_of(".eEni") == std::string::npos)
        text += ".0";
    // A whole number such as 5 has become "5.0" by now, while 1e20, written "1e+20", is left alone
    // because of its exponent.
    m_data += text;
    m_data += '\n';
}

void DxfMemoryWriter::dxfInt(int gc, int value) const
{
    Code(gc);
    m_data += std::to_string(value);
    m_data += '\n';
}

// Handles are upper-case hex without a prefix: 0x1F is written as "1F".
void DxfMemoryWriter::dxfHex(int gc, int value) const
{
    Code(gc);
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, "%X\n", static_cast<unsigned>(value));
    m_data.append(buffer, length);
}

// A null pointer is written as an empty value, so that the code still has its value line.
void DxfMemoryWriter::dxfString(int gc, const char* value) const
{
    dxfString(gc, std::string(value ? value : ""));
}

void DxfMemoryWriter::dxfString(int gc, const std::string& value) const
{
    Code(gc);
    // A line break inside a value would split the pair.
    for (char c : value)
        m_data += (c == '\n' || c == '\r') ? ' ' : c;
    m_data += '\n';
}

DxfDocumentWriter::DxfDocumentWriter(const Draw2dDocument& document, const ACadConvSetting& setting)
    : m_document(document), m_setting(setting)
{
}

DxfDocumentWriter::~DxfDocumentWriter() = default;

// Lists the images drawing by drawing in display order. The order matters: CollectBlocks pairs the
// image at index i with m_imageFileNames[i], so a list of file names must follow the same order. A
// null or empty name takes the images of all drawings.
std::vector<const Image2dFeature*> DxfDocumentWriter::ImageFeatures(const Draw2dDocument* document, const char* drawingName)
{
    std::vector<const Image2dFeature*> images;
    if (document == nullptr)
        return images;
    const bool all = drawingName == nullptr || *drawingName == '\0';
    for (const DrawingFeatureBase* drawing = document->GetNextDrawingFeatureByDisplayOrder(-1); drawing;
         drawing = document->GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID())) {
        // The name is compared without regard to case, and other drawings with the same name are
        // also taken.
        if (!all && drawing->GetDrawingName().CompareNoCase(drawingName) != 0)
            continue;
        for (int position = drawing->GetFirstFeaturePosition(); position >= 0;
             position = drawing->GetNextFeaturePosition(position)) {
            const Feature2dBase* feature = drawing->GetFeature(position);
            if (feature && feature->GetFeatureType() == FeatureTypeImage)
                images.push_back(static_cast<const Image2dFeature*>(feature));
        }
    }
    return images;
}

// Writes the DIMENSION record that refers to the anonymous block holding its picture. The block is
// not looked up by the feature: the next collected name is taken, so dimensions must be written in
// the order in which CollectBlocks met them.
void DxfDocumentWriter::WriteDimension(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes)
{
    if (m_nextDimension >= m_dimensionBlocks.size())
        return;
    const std::string& block = m_dimensionBlocks[m_nextDimension++].name;
    const auto& dimension = static_cast<const Dimension2dFeatureBase&>(feature);
    gp_Pnt2d textPoint;
    dimension.GetValueTextPoint(textPoint);
    // An empty text makes a reader show the measured value; a manual text is written out and shown
    // instead.
    const std::string text = dimension.GetValueTextManualMode() ? dimension.GetValueText().str() : std::string();
    const int moved = dimension.GetValueTextPosFreeMode() != DimTextPosBySetting ? 128 : 0;
    // The part common to all kinds. It must come before the kind's own subclass marker and points,
    // as a reader assigns the codes that follow a marker to that subclass.
    auto head = [&](int type, const gp_Pnt2d& definition) {
        dw.entity("DIMENSION");
        dw.dxfString(100, "AcDbEntity");
        dw.entityAttributes(attributes);
        dw.dxfString(100, "AcDbDimension");
        dw.dxfString(2, block);
        dw.coord(10, definition.X(), definition.Y(), 0.0);
        dw.coord(11, textPoint.X(), textPoint.Y(), 0.0);
        // The low digits give the kind, 32 says that the block belongs to this dimension alone,
        // and 128 that the text was moved. A linear dimension with a moved text gets 0 | 32 | 128
        // = 160.
        dw.dxfInt(70, type | 32 | moved);
        dw.dxfInt(71, 5);
        dw.dxfString(1, text);
        dw.dxfString(3, "Standard");
    };
    auto point = [&](int code, const gp_Pnt2d& p) { dw.coord(code, p.X(), p.Y(), 0.0); };
    switch (feature.GetFeatureType()) {
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension: {
        const auto& linear = static_cast<const LinearDimension2dFeature&>(feature);
        gp_Pnt2d onStart, onEnd;
        if (!linear.GetDimensionLinePoint(onStart, onEnd))
            onEnd = onStart;
        const bool parallel = feature.GetFeatureType() == FeatureTypeParallelDimension;
        // The definition point lies on the dimension line. BuildDimension gets the line's distance
        // back by projecting the start point onto the line through it.
        head(parallel ? 1 : 0, onEnd);
        dw.dxfString(100, "AcDbAlignedDimension");
        point(13, linear.GetStartPoint());
        point(14, linear.GetEndPoint());
        if (!parallel) {
            dw.dxfReal(50, linear.GetDimensionAngle());
            // Projection lines off the perpendicular: their own angle (0 would read as none).
            double off = std::fmod(linear.GetProjectionAngle() - linear.GetDimensionAngle() - 90.0, 360.0);
            // fmod keeps the sign, so the difference is brought into [0, 360) before the test.
            // With a dimension angle of 0, a projection at 60 gives -30 and then 330.
            if (off < 0)
                off += 360.0;
            // Both ends of the range count as perpendicular, since rounding may leave a tiny
            // negative difference that has just become almost 360. A projection at 90 over a
            // dimension at 0 writes no code 52.
            if (off > 1e-9 && off < 360.0 - 1e-9)
                dw.dxfReal(52, linear.GetProjectionAngle() == 0 ? 360.0 : linear.GetProjectionAngle());
            dw.dxfString(100, "AcDbRotatedDimension");
        }
        break;
    }
    case FeatureTypeAngularDimension: {
        const auto& angular = static_cast<const AngularDimension2dFeature&>(feature);
        const gp_Pnt2d& centre = angular.GetCenterPoint();
        const double from = std::atan2(angular.GetStartPoint().Y() - centre.Y(), angular.GetStartPoint().X() - centre.X());
        double sweep = std::atan2(angular.GetEndPoint().Y() - centre.Y(), angular.GetEndPoint().X() - centre.X()) - from;
        // atan2 jumps at 180 degrees. From 170 to -170 the difference is -340, which becomes the
        // true sweep of 20 counter-clockwise degrees.
        if (sweep < 0)
            sweep += 2 * kPi;
        // The dimension arc's middle.
        const double middle = from + sweep / 2;
        // A point inside the sweep tells a reader which of the two arcs between the arms is meant.
        // With arms at 170 and -170 degrees the middle is 180.
        head(5, gp_Pnt2d(centre.X() + angular.GetRadius() * std::cos(middle), centre.Y() + angular.GetRadius() * std::sin(middle)));
        dw.dxfString(100, "AcDb3PointAngularDimension");
        point(13, angular.GetStartPoint());
        point(14, angular.GetEndPoint());
        point(15, centre);
        break;
    }
    case FeatureTypeRadiusDimension: {
        const auto& radius = static_cast<const RadiusDimension2dFeature&>(feature);
        // The end point goes to code 10 and the start point to 15, the places from which
        // BuildDimension takes them back. Diameters below use the same two codes.
        head(4, radius.GetEndPoint());
        dw.dxfString(100, "AcDbRadialDimension");
        point(15, radius.GetStartPoint());
        dw.dxfReal(40, 0.0);
        break;
    }
    case FeatureTypeDiameterDimension: {
        const auto& diameter = static_cast<const DiameterDimension2dFeature&>(feature);
        head(3, diameter.GetEndPoint());
        dw.dxfString(100, "AcDbDiametricDimension");
        point(15, diameter.GetStartPoint());
        dw.dxfReal(40, 0.0);
        break;
    }
    default:
        break;
    }
}

// Writes up to two entities, the text as an MTEXT and the LEADER that points to it by handle. A
// lead with fewer than two points writes neither.
void DxfDocumentWriter::WriteLeader(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes)
{
    const auto& lead = static_cast<const Lead2dFeature&>(feature);
    const TColgp_SequenceOfPnt2d& points = lead.GetPointArray();
    if (points.Length() < 2)
        return;
    // The text first, as the leader's annotation.
    long annotation = -1;
    const std::vector<std::string> lines = TextLines(lead.GetText().str());
    // TextLines gives one empty line for an empty text; a text of line breaks alone still counts
    // as text.
    const bool hasText = !(lines.size() == 1 && lines.front().empty());
    if (hasText) {
        // Must be read before writeMText, which gives this very handle to the text; afterwards the
        // counter has moved on and the leader would refer to itself.
        annotation = static_cast<long>(dw.getNextHandle());
        const int alignment = static_cast<int>(lead.GetTextLocateOrigin());
        // The origin counts from the bottom left, 0 to 8, while the attachment counts from the top
        // left, 1 to 9, so the rows are turned over. 0 becomes 7, 4 becomes 5 and 8 becomes 3.
        const int attachment = (2 - alignment / 3) * 3 + alignment % 3 + 1;
        const double angle = Radians(lead.GetTextAngle());
        const gp_Pnt2d& point = lead.GetTextPoint();
        m_dxf.writeMText(dw,
            DL_MTextData(point.X(), point.Y(), 0, std::cos(angle), std::sin(angle), 0,
                lead.GetTextHeight() * m_setting.GetTextHiFacterWrite(), 0, attachment, 1, 1, 1.0, MTextContent(lines),
                "Standard", angle),
            attributes);
    }
    dw.entity("LEADER");
    dw.dxfString(100, "AcDbEntity");
    dw.entityAttributes(attributes);
    dw.dxfString(100, "AcDbLeader");
    dw.dxfString(3, "Standard");
    dw.dxfInt(71, lead.GetArrowType() == ArrowNone ? 0 : 1);
    dw.dxfInt(72, 0);
    // 0 announces a text annotation and 3 none, which must agree with whether code 340 is written
    // at the end.
    dw.dxfInt(73, hasText ? 0 : 3);
    dw.dxfInt(74, 0);
    dw.dxfInt(75, 0);
    dw.dxfReal(40, lead.GetTextHeight());
    dw.dxfReal(41, 0.0);
    // The count has to match the points that follow; the sequence is numbered from 1.
    dw.dxfInt(76, points.Length());
    for (int i = 1; i <= points.Length(); ++i)
        dw.coord(10, points(i).X(), points(i).Y(), 0.0);
    if (annotation >= 0)
        dw.dxfHex(340, static_cast<int>(annotation));
}

// Writes the IMAGE entity and queues its definition, which belongs in the objects section and is
// written later by WriteObjects. An image without a file name, a loaded picture or a usable size
// writes nothing and queues nothing.
void DxfDocumentWriter::WriteImage(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes)
{
    const auto& image = static_cast<const Image2dFeature&>(feature);
    const auto found = m_imageNumbers.find(&image);
    // An edited picture takes precedence over the original one, and its pixel counts scale the
    // vectors below.
    Gdiplus::Image* picture = image.GetEditedImage() ? image.GetEditedImage() : image.GetImage();
    if (found == m_imageNumbers.end() || picture == nullptr || picture->GetWidth() == 0 || picture->GetHeight() == 0)
        return;
    const int width = static_cast<int>(picture->GetWidth());
    const int height = static_cast<int>(picture->GetHeight());
    TColgp_SequenceOfPnt2d outline;
    image.GetBounds(outline);
    if (outline.Length() < 4)
        return;
    // The lower left corner, and one pixel along the width and along the height.
    const gp_Pnt2d& corner = outline(1);
    const double angle = Radians(image.GetAngle());
    // The size is stored per pixel: an image 200 wide made of 400 pixels gives 0.5. BuildImage
    // multiplies by the pixel count to get 200 again.
    const double u = image.GetWidth() / width, v = image.GetHeight() / height;
    dw.entity("IMAGE");
    dw.dxfString(100, "AcDbEntity");
    dw.entityAttributes(attributes);
    dw.dxfString(100, "AcDbRasterImage");
    dw.dxfInt(90, 0);
    dw.coord(10, corner.X(), corner.Y(), 0.0);
    dw.coord(11, u * std::cos(angle), u * std::sin(angle), 0.0);
    // The height vector is the width vector's direction turned by 90 degrees, so the image stays
    // rectangular at any angle.
    dw.coord(12, -v * std::sin(angle), v * std::cos(angle), 0.0);
    dw.dxfReal(13, width);
    dw.dxfReal(23, height);
    ImageDefinition definition;
    // Draws a new handle from the counter and writes it here as the reference. The definition must
    // later carry exactly this handle, or the image would have no file.
    definition.handle = dw.handle(340);
    // The index is in range because CollectBlocks numbers no more images than there are file
    // names.
    definition.file = m_imageFileNames[found->second];
    definition.width = width;
    definition.height = height;
    m_imageDefinitions.push_back(definition);
    dw.dxfInt(70, 15);
    dw.dxfInt(280, 0);
    dw.dxfInt(281, 50);
    dw.dxfInt(282, 50);
    dw.dxfInt(283, 0);
}

// Handles below 0x30 are the fixed ones of the tables, blocks and objects every file has;
// dxflib issues the others from 0x30 on.
namespace {

// Objects refer to each other by these numbers, so each must stay unique and below the first
// handle that dxflib's counter issues.
constexpr int kStyleTableHandle = 0x3;
constexpr int kDimStyleTableHandle = 0xA;
constexpr int kDimStyleHandle = 0x27;
constexpr int kRootDictionary = 0xC;
constexpr int kGroupDictionary = 0xD;
constexpr int kPlotStyleDictionary = 0xE;
constexpr int kPlotStyleNormal = 0xF;
constexpr int kMLineStyleDictionary = 0x17;
constexpr int kMLineStyleStandard = 0x18;
constexpr int kPlotSettingsDictionary = 0x19;
constexpr int kLayoutDictionary = 0x1A;
// The layouts and the block records of the spaces they belong to.
constexpr int kPaperSpaceLayout = 0x1E;
constexpr int kModelSpaceLayout = 0x22;
constexpr int kPaperSpace0Layout = 0x26;
// These have to agree with the handles dxflib writes for the three spaces' block records. Each
// layout's handle is its record's plus 3, as in 0x1B and 0x1E.
constexpr int kPaperSpaceRecord = 0x1B;
constexpr int kModelSpaceRecord = 0x1F;
constexpr int kPaperSpace0Record = 0x23;

// The head of an object: its kind, its handle and its owner.
void ObjectHead(DxfMemoryWriter& dw, const char* kind, unsigned long handle, unsigned long owner)
{
    dw.dxfString(0, kind);
    dw.dxfHex(5, static_cast<int>(handle));
    dw.dxfHex(330, static_cast<int>(owner));
}

// A dictionary of named entries.
void Dictionary(DxfMemoryWriter& dw, unsigned long handle, unsigned long owner,
    const std::vector<std::pair<std::string, unsigned long>>& entries, bool hardOwner = false)
{
    ObjectHead(dw, "DICTIONARY", handle, owner);
    dw.dxfString(100, "AcDbDictionary");
    if (hardOwner)
        dw.dxfInt(280, 0);
    dw.dxfInt(281, 1);
    // Each entry is a pair of name and handle, the name first. The object behind the handle must
    // be written separately and name this dictionary as its owner.
    for (const auto& [name, entry] : entries) {
        dw.dxfString(3, name);
        dw.dxfHex(350, static_cast<int>(entry));
    }
}

// A layout without plot settings of its own: its name, tab order, paper limits and the block
// record of its space.
void Layout(DxfMemoryWriter& dw, unsigned long handle, const char* name, int order, double width, double height,
    bool model, unsigned long record)
{
    ObjectHead(dw, "LAYOUT", handle, kLayoutDictionary);
    // The object has two parts. Codes 1 and 70 occur in both with different meanings, so what
    // follows this marker must stay before the second marker.
    dw.dxfString(100, "AcDbPlotSettings");
    dw.dxfString(1, "");
    dw.dxfString(2, "none_device");
    dw.dxfString(4, "");
    dw.dxfString(6, "");
    for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 140, 141})
        dw.dxfReal(code, 0.0);
    dw.dxfReal(142, 1.0);
    dw.dxfReal(143, 1.0);
    dw.dxfInt(70, model ? 1712 : 688);
    dw.dxfInt(72, 0);
    dw.dxfInt(73, 0);
    dw.dxfInt(74, model ? 0 : 5);
    dw.dxfString(7, "");
    dw.dxfInt(75, model ? 0 : 16);
    dw.dxfReal(147, 1.0);
    dw.dxfReal(148, 0.0);
    dw.dxfReal(149, 0.0);
    // From here on the codes belong to the layout itself: code 1 is now its name and 70 its flags.
    dw.dxfString(100, "AcDbLayout");
    dw.dxfString(1, name);
    dw.dxfInt(70, 1);
    dw.dxfInt(71, order);
    dw.dxfReal(10, 0.0);
    dw.dxfReal(20, 0.0);
    dw.dxfReal(11, width);
    dw.dxfReal(21, height);
    dw.coord(12, 0.0, 0.0, 0.0);
    // Extents: none yet for the first layout.
    const double extent = order == 1 ? 1e20 : 0.0;
    // The lower corner lies at +1e20 and the upper one at -1e20. Such an inverted box contains
    // nothing and can be widened by the first point.
    dw.coord(14, extent, extent, extent);
    dw.coord(15, -extent, -extent, -extent);
    dw.dxfReal(146, 0.0);
    dw.coord(13, 0.0, 0.0, 0.0);
    dw.coord(16, 1.0, 0.0, 0.0);
    dw.coord(17, 0.0, 1.0, 0.0);
    dw.dxfInt(76, 0);
    // The second 330 of the object: the one in its head names the owner, this one the space shown
    // by the layout.
    dw.dxfHex(330, static_cast<int>(record));
}

// The name of an image's definition in the image dictionary: its file's name without the
// extension, else one of its number.
std::string ImageEntryName(const std::string& file, size_t number)
{
    // Without a point rfind gives npos and the whole name is kept. "plan.png" gives "plan", and
    // ".png" as the first image gives "IMAGE1".
    const std::string name = file.substr(0, file.rfind('.'));
    return name.empty() ? "IMAGE" + std::to_string(number) : name;
}

} // namespace

// Writes the whole STYLE table with its single record "Standard", the name used by the texts and
// leaders here. It returns the record's handle, which the dimension style needs.
unsigned long DxfDocumentWriter::WriteTextStyle(DxfMemoryWriter& dw)
{
    // Its font files in the record itself: a TrueType font, or the shape font with its big
    // font.
    dw.tableStyle(1);
    dw.dxfString(0, "STYLE");
    // The call also writes the handle into the record, so it has to stand between the record's
    // head and its owner.
    const unsigned long handle = dw.handle();
    dw.dxfHex(330, kStyleTableHandle);
    dw.dxfString(100, "AcDbSymbolTableRecord");
    dw.dxfString(100, "AcDbTextStyleTableRecord");
    dw.dxfString(2, "Standard");
    dw.dxfInt(70, 0);
    dw.dxfReal(40, 0.0);
    dw.dxfReal(41, 1.0);
    dw.dxfReal(50, 0.0);
    dw.dxfInt(71, 0);
    dw.dxfReal(42, 2.5);
    dw.dxfString(3, m_setting.useTrueType ? "msgothic.ttc" : "txt.shx");
    dw.dxfString(4, m_setting.useTrueType ? "" : "extfont2.shx");
    dw.tableEnd();
    return handle;
}

// Writes the DIMSTYLE table with the one style "Standard" that dimensions and leaders name. The
// text style's table must already be written, as its record's handle is passed in.
void DxfDocumentWriter::WriteDimensionStyle(DxfMemoryWriter& dw, unsigned long textStyle)
{
    dw.dxfString(0, "TABLE");
    dw.dxfString(2, "DIMSTYLE");
    dw.dxfHex(5, kDimStyleTableHandle);
    dw.dxfString(100, "AcDbSymbolTable");
    dw.dxfInt(70, 1);
    dw.dxfString(100, "AcDbDimStyleTable");
    dw.dxfInt(71, 0);
    dw.dxfString(0, "DIMSTYLE");
    // A dimension style's handle stands under code 105, not 5 as in the table's own head above.
    dw.dxfHex(105, kDimStyleHandle);
    dw.dxfHex(330, kDimStyleTableHandle);
    dw.dxfString(100, "AcDbSymbolTableRecord");
    dw.dxfString(100, "AcDbDimStyleTableRecord");
    dw.dxfString(2, "Standard");
    // Arrow 2.5, extension line offset 0.625, baseline step 3.75, extension 1.25 and text 2.5
    // high with a gap of 0.625, in millimetres.
    dw.dxfReal(41, 2.5);
    dw.dxfReal(42, 0.625);
    dw.dxfReal(43, 3.75);
    dw.dxfReal(44, 1.25);
    dw.dxfInt(70, 0);
    dw.dxfInt(73, 0);
    dw.dxfInt(74, 0);
    dw.dxfInt(77, 1);
    dw.dxfInt(78, 8);
    dw.dxfReal(140, 2.5);
    dw.dxfReal(141, 2.5);
    dw.dxfReal(143, 0.03937007874016);
    dw.dxfReal(147, 0.625);
    dw.dxfInt(171, 3);
    dw.dxfInt(172, 1);
    dw.dxfInt(271, 2);
    dw.dxfInt(272, 2);
    dw.dxfInt(274, 3);
    dw.dxfInt(278, 44);
    dw.dxfInt(283, 0);
    dw.dxfInt(284, 8);
    // Refers to the text style by handle, not by name.
    dw.dxfHex(340, static_cast<int>(textStyle));
    dw.tableEnd();
}

// Must run after the last entity: the handles taken here are computed from the counter without
// advancing it, so a later record that draws from the counter would get one of them again.
void DxfDocumentWriter::WriteObjects(DxfMemoryWriter& dw)
{
    // Every object names its owner: the root dictionary owns the named dictionaries, they own
    // their entries. The handles the counter has not issued yet go to the objects made here.
    const unsigned long variables = dw.getNextHandle();
    // With a next handle of 0x80, the variables' dictionary gets 0x80 and the other three 0x81 to
    // 0x83. The last one goes unused when there are no images.
    const unsigned long dimensionAssociation = variables + 1;
    const unsigned long hiddenText = variables + 2;
    const unsigned long images = variables + 3;
    dw.sectionObjects();
    std::vector<std::pair<std::string, unsigned long>> named = {
        {"ACAD_GROUP", kGroupDictionary},
        {"ACAD_LAYOUT", kLayoutDictionary},
        {"ACAD_MLINESTYLE", kMLineStyleDictionary},
        {"ACAD_PLOTSETTINGS", kPlotSettingsDictionary},
        {"ACAD_PLOTSTYLENAME", kPlotStyleDictionary},
        {"AcDbVariableDictionary", variables},
    };
    // Placed after the first entry, it keeps the names in alphabetical order. Without images
    // neither this entry nor its dictionary is written, so no reference is left without an object.
    if (!m_imageDefinitions.empty())
        named.insert(named.begin() + 1, {"ACAD_IMAGE_DICT", images});
    // The root comes first in the section and has owner 0, as nothing stands above it.
    Dictionary(dw, kRootDictionary, 0, named, true);
    Dictionary(dw, kGroupDictionary, kRootDictionary, {}, true);

    ObjectHead(dw, "ACDBDICTIONARYWDFLT", kPlotStyleDictionary, kRootDictionary);
    dw.dxfString(100, "AcDbDictionary");
    dw.dxfInt(281, 1);
    dw.dxfString(3, "Normal");
    dw.dxfHex(350, kPlotStyleNormal);
    dw.dxfString(100, "AcDbDictionaryWithDefault");
    // The placeholder is named twice, as the entry "Normal" and as the default for names the
    // dictionary does not hold.
    dw.dxfHex(340, kPlotStyleNormal);
    ObjectHead(dw, "ACDBPLACEHOLDER", kPlotStyleNormal, kPlotStyleDictionary);

    Dictionary(dw, kMLineStyleDictionary, kRootDictionary, {{"Standard", kMLineStyleStandard}}, true);
    ObjectHead(dw, "MLINESTYLE", kMLineStyleStandard, kMLineStyleDictionary);
    dw.dxfString(100, "AcDbMlineStyle");
    dw.dxfString(2, "STANDARD");
    dw.dxfInt(70, 0);
    dw.dxfString(3, "");
    dw.dxfInt(62, 256);
    dw.dxfReal(51, 90.0);
    dw.dxfReal(52, 90.0);
    // Announces the two elements written by the loop, one on each side of the middle line.
    dw.dxfInt(71, 2);
    for (double offset : {0.5, -0.5}) {
        dw.dxfReal(49, offset);
        dw.dxfInt(62, 256);
        dw.dxfString(6, "BYLAYER");
    }

    Dictionary(dw, kPlotSettingsDictionary, kRootDictionary, {}, true);
    // The three names here must match the names inside the layouts written next, and each handle
    // must match its layout.
    Dictionary(dw, kLayoutDictionary, kRootDictionary,
        {{"Layout1", kPaperSpaceLayout}, {"Layout2", kPaperSpace0Layout}, {"Model", kModelSpaceLayout}});
    Layout(dw, kPaperSpaceLayout, "Layout1", 1, 420.0, 297.0, false, kPaperSpaceRecord);
    Layout(dw, kModelSpaceLayout, "Model", 0, 12.0, 9.0, true, kModelSpaceRecord);
    Layout(dw, kPaperSpace0Layout, "Layout2", 2, 12.0, 9.0, false, kPaperSpace0Record);

    Dictionary(dw, variables, kRootDictionary, {{"DIMASSOC", dimensionAssociation}, {"HIDETEXT", hiddenText}});
    // Both variables share one form; the value goes out as an integer under a text code, which
    // gives the same characters.
    for (const auto& [handle, value] : {std::pair{dimensionAssociation, 1}, std::pair{hiddenText, 2}}) {
        ObjectHead(dw, "DICTIONARYVAR", handle, variables);
        dw.dxfString(100, "DictionaryVariables");
        dw.dxfInt(280, 0);
        dw.dxfInt(1, value);
    }

    // The images' definitions, each under its file's name.
    if (!m_imageDefinitions.empty()) {
        std::vector<std::pair<std::string, unsigned long>> entries;
        // entries.size() is read before the entry is added, so the fallback numbers start at 1.
        for (const ImageDefinition& definition : m_imageDefinitions)
            entries.emplace_back(ImageEntryName(definition.file, entries.size() + 1), definition.handle);
        Dictionary(dw, images, kRootDictionary, entries);
    }
    for (const ImageDefinition& definition : m_imageDefinitions) {
        // Carries the handle that WriteImage already put into the image entity, and the image
        // dictionary as owner.
        ObjectHead(dw, "IMAGEDEF", definition.handle, images);
        dw.dxfString(100, "AcDbRasterImageDef");
        dw.dxfInt(90, 0);
        dw.dxfString(1, definition.file);
        // The size is in pixels here; the size in the drawing lies in the entity's vectors.
        dw.dxfReal(10, definition.width);
        dw.dxfReal(20, definition.height);
        dw.dxfReal(11, 1.0);
        dw.dxfReal(21, 1.0);
        dw.dxfInt(280, 1);
        dw.dxfInt(281, 0);
    }
    dw.sectionEnd();
}

// Needs the names stored by WriteTables. A layer that got no record, such as a group, falls back
// to "0", which WriteTables makes sure exists.
std::string DxfDocumentWriter::LayerName(long id) const
{
    const auto found = m_layerNames.find(id);
    return found != m_layerNames.end() ? found->second : std::string("0");
}

// Number 0 takes the layer's line type and 1 is a continuous line; higher numbers are looked up in
// the document's table.
std::string DxfDocumentWriter::LineTypeName(short number) const
{
    if (number == 0)
        return "BYLAYER";
    if (number == 1)
        return "CONTINUOUS";
    CString name;
    const LineTypeFeatureTable* table = m_document.GetLineTypeFeatureTable();
    CArray<double, double> segments;
    // WriteTables gives no record to a line type without segments or name. Returning its name
    // would refer to a missing record, so it is drawn as a continuous line.
    if (table == nullptr || !table->GetLineTypeSegmentByNo(number, segments) || segments.GetSize() == 0 || !table->GetLineTypeName(number, name) || name.IsEmpty())
        return "CONTINUOUS";
    return name.str();
}

// Translates layer, colour, line width and line type into the attributes of an entity. Colour and
// width share one scheme: -1 means a value of the feature's own, a positive number an entry of the
// table, and 0 leaves the matter to the layer.
DL_Attributes DxfDocumentWriter::Attributes(const Feature2dBase& feature) const
{
    // 256 is the index for a colour taken from the layer; it stays when the colour number is 0.
    int color = 256;
    int trueColor = -1;
    const short number = feature.GetColorNo();
    COLORREF rgb = 0;
    bool own = false;
    if (number == -1) {
        rgb = feature.GetColor();
        own = true;
    } else if (number > 0) {
        color = m_setting.GetDWGColor(number, trueColor);
        if (const ColorFeatureTable* table = m_document.GetColorFeatureTable(); table && number < table->GetColorSize())
            rgb = table->GetColorRef(number);
    }
    if (own)
        color = ACadConvSetting::ColorIndexOf(rgb, trueColor);
    // Index 7 is shown black or white depending on the background, so black lines stay visible on
    // a dark screen. The true colour is dropped, as it would override the index. Colours taken
    // from the layer are not touched.
    if ((own || number > 0) && (rgb & 0xFFFFFF) == 0 && m_setting.blackIsChangedWhite) {
        color = 7;
        trueColor = -1;
    }
    // -1 leaves the width to the layer. DXF knows only a fixed set of widths, hence the search for
    // the nearest one.
    int weight = -1;
    const short widthNo = feature.GetLineWidthNo();
    if (widthNo == -1) {
        weight = NearestDxfLineWeight(feature.GetLineWidth());
    } else if (widthNo > 0) {
        const LineWidthFeatureTable* table = m_document.GetLineWidthFeatureTable();
        if (table && widthNo < table->GetLineWidthSize())
            weight = NearestDxfLineWeight(table->GetLineWidth(widthNo));
    }
    DL_Attributes attributes(LayerName(feature.GetLayerID()), color, trueColor, weight, LineTypeName(feature.GetLineTypeNo()));
    return attributes;
}

// Gathers the blocks, dimensions and images before anything is written, as the tables must list
// block names that are used only later. It appends to the members without clearing them, so it
// should run once per writer. m_entities has to be set before the call.
void DxfDocumentWriter::CollectBlocks()
{
    // Names of the blocks every file has, in upper case like the other keys of this set.
    std::set<std::string> taken = {"*MODEL_SPACE", "*PAPER_SPACE", "*PAPER_SPACE0"};
    auto unique = [&](const std::string& wanted) {
        std::string name = BlockName(wanted);
        // Components named "Part" and "PART" become "Part" and "PART_2", since block names are
        // compared without regard to case. The number is always added to the first form, so
        // suffixes do not pile up.
        for (int n = 2; taken.count(Upper(name)); ++n)
            name = BlockName(wanted) + "_" + std::to_string(n);
        taken.insert(Upper(name));
        return name;
    };
    if (const DrawComponent2dFeatureDefineTable* table = m_document.GetComponentDefineTable()) {
        for (int i = 0; i < table->GetComponentDefineCount(); ++i) {
            const DrawComponent2dFeatureDefine* define = table->GetComponentDefineByIndex(i);
            if (define == nullptr)
                continue;
            Block block;
            block.name = unique(define->GetComponentName().str());
            block.define = define;
            // Component features know only the id of their definition; WriteFeature finds the
            // final, possibly numbered name through this map.
            m_componentBlocks[define->GetComponentId()] = block.name;
            m_blocks.push_back(block);
        }
    }
    // In this mode the part drawings become blocks, which Write then inserts. In the other mode
    // only the chosen drawing is written, and only component blocks are needed.
    if (m_setting.drawingSaveType == 0) {
        for (const DrawingFeatureBase* drawing = m_document.GetNextDrawingFeatureByDisplayOrder(-1); drawing;
             drawing = m_document.GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID())) {
            // The paper's own features go straight into the entities section, not into a block.
            if (drawing->IsPaperFeature())
                continue;
            Block block;
            block.name = unique(drawing->GetDrawingName().str());
            block.drawing = drawing;
            m_blocks.push_back(block);
        }
    }
    // The dimensions in the order they are written: the blocks', then the entities'.
    for (const Block& block : m_blocks) {
        if (block.define) {
            for (int i = 0; i < block.define->GetFeatureCount(); ++i)
                CollectDimensions(nullptr, *block.define->GetFeature(i), 0);
        } else if (block.drawing) {
            for (int p = block.drawing->GetFirstFeaturePosition(); p >= 0; p = block.drawing->GetNextFeaturePosition(p))
                if (const Feature2dBase* feature = block.drawing->GetFeature(p))
                    CollectDimensions(block.drawing, *feature, 0);
        }
    }
    for (int p = m_entities->GetFirstFeaturePosition(); p >= 0; p = m_entities->GetNextFeaturePosition(p))
        if (const Feature2dBase* feature = m_entities->GetFeature(p))
            CollectDimensions(m_entities, *feature, 0);
    // The images by the numbers of their files.
    const char* chosen = m_setting.drawingSaveType == 1 ? m_setting.GetSelectDrawingNameA().GetString() : "";
    const std::vector<const Image2dFeature*> images = ImageFeatures(&m_document, chosen);
    // Images beyond the end of the file name list get no number, and WriteImage then leaves them
    // out.
    for (size_t i = 0; i < images.size() && i < m_imageFileNames.size(); ++i)
        m_imageNumbers[images[i]] = i;
}

// Collecting and writing both ask this method, which keeps the list of names in step with the
// records. With the resolving setting on, no dimension is collected and all five kinds go out as
// lines and texts.
bool DxfDocumentWriter::WritesDimension(const Feature2dBase& feature) const
{
    switch (feature.GetFeatureType()) {
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
        return !m_setting.resolveDimensionWrite;
    default:
        return false;
    }
}

// Finds dimensions in the order in which WriteFeature will meet them. A change to how one of the
// two walks through groups, or to its depth limit, has to be made in the other as well, or
// dimensions would point to each other's blocks.
void DxfDocumentWriter::CollectDimensions(const DrawingFeatureBase* drawing, const Feature2dBase& feature, int depth)
{
    if (WritesDimension(feature)) {
        DimensionBlock block;
        // Numbered from "*D1". The asterisk keeps these names apart from other blocks, as
        // BlockName replaces it there.
        block.name = "*D" + std::to_string(m_dimensionBlocks.size() + 1);
        // A copy, since a group's member comes from a temporary list that is gone when the calls
        // return, while the block is drawn much later.
        block.feature.reset(feature.CopyObject(Feature2dBase::CopyAllParts));
        block.drawing = drawing;
        m_dimensionBlocks.push_back(std::move(block));
        return;
    }
    // A group's members are written as the group resolves them, in its order.
    if (feature.GetFeatureType() != FeatureTypeDrawGroup || depth > 8)
        return;
    // The drawing is null for features inside a component's definition.
    std::unique_ptr<Feature2dList> members(Draw2dDocument::CreateResolveData(drawing, &feature));
    for (int i = 0; members && i < members->GetFeatureSize(); ++i) {
        if (const Feature2dBase* member = members->GetFeature(i))
            CollectDimensions(drawing, *member, depth + 1);
    }
}

// Writes the tables in an order with dependencies: line types before the layers that name them,
// the text style before the dimension style that holds its handle. The layer names stored on the
// way are needed by the features written afterwards.
void DxfDocumentWriter::WriteTables(DxfMemoryWriter& dw)
{
    dw.sectionTables();
    m_dxf.writeVPort(dw);

    // Line types: every one of the table that has a pattern.
    const LineTypeFeatureTable* lineTypes = m_document.GetLineTypeFeatureTable();
    struct Pattern {
        std::string name;
        std::vector<double> dashes;
    };
    std::vector<Pattern> patterns;
    std::set<std::string> names;
    for (int i = 0; lineTypes && i < lineTypes->GetLineTypeSize(); ++i) {
        const LineTypeFeature* lineType = lineTypes->GetAt(i);
        CString name;
        CArray<double, double> segments;
        lineType->GetLineType(name, segments);
        // Of several line types whose names differ only in case, the first one is kept.
        if (segments.GetSize() == 0 || name.IsEmpty() || !names.insert(Upper(name.str())).second)
            continue;
        Pattern pattern{name.str(), {}};
        // The model stores dash and gap lengths in turn, all as plain lengths; DXF marks gaps by a
        // minus. The segments 5, 2 become 5, -2.
        for (INT_PTR s = 0; s < segments.GetSize(); ++s)
            pattern.dashes.push_back(s % 2 == 0 ? segments[s] : -segments[s]);
        patterns.push_back(pattern);
    }
    // The table's head holds the record count, so the patterns are gathered first. The 3 stands
    // for the standard types written next.
    dw.tableLinetypes(static_cast<int>(patterns.size()) + 3);
    m_dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    m_dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    m_dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    for (Pattern& pattern : patterns) {
        // The record holds the length of one full repeat, gaps included: 5, -2 gives 7.
        double length = 0;
        for (double dash : pattern.dashes)
            length += std::fabs(dash);
        m_dxf.writeLinetype(dw, DL_LinetypeData(pattern.name, "", 0, static_cast<int>(pattern.dashes.size()), length, pattern.dashes.data()));
    }
    dw.tableEnd();

    // Layers, with unique names.
    const LayerFeatureTable* layers = m_document.GetLayerTable();
    CDWordArray ids;
    if (layers)
        layers->GetChildLayerList(LayerFeatureTable::GetRootLayerID(), ids, TRUE);
    std::vector<const LayerFeature*> entries;
    std::set<std::string> layerNames;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const LayerFeature* layer = layers->GetLayerFeature(static_cast<long>(ids[i]));
        // Groups only arrange other layers and get no record of their own.
        if (layer == nullptr || layer->IsGroup())
            continue;
        // Layer names follow the same character rules as block names. Two layers that end up with
        // the same name are told apart by a number, as in "Wall" and "WALL_2".
        std::string name = BlockName(layer->GetLayerName().str());
        for (int n = 2; layerNames.count(Upper(name)); ++n)
            name = BlockName(layer->GetLayerName().str()) + "_" + std::to_string(n);
        layerNames.insert(Upper(name));
        m_layerNames[layer->GetLayerID()] = name;
        entries.push_back(layer);
    }
    // Layer "0" is written even if the document has none: LayerName falls back to it and Write
    // places the part drawings on it.
    const bool hasZero = layerNames.count("0") != 0;
    dw.tableLayers(static_cast<int>(entries.size()) + (hasZero ? 0 : 1));
    if (!hasZero)
        m_dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 25, "CONTINUOUS", 1.0));
    for (const LayerFeature* layer : entries) {
        int trueColor = -1;
        int color = m_setting.GetDWGColor(layer->GetColorNo(), trueColor);
        // A layer cannot take its colour from a layer, so 256 is replaced by 7.
        if (color == 256)
            color = 7;
        // A layer not shown is off; one shown only is locked.
        const LayerFeatureState state = layer->GetLayerState();
        // A negative colour index marks a layer as off and still keeps its colour: 3 becomes -3.
        // This is why 256 must be replaced first.
        if (!layer->IsDisplay() || state == LayerFeatureStateNotDisplay || state == LayerFeatureStateNotUsed)
            color = -color;
        const int flags = state == LayerFeatureStateDisplayOnly ? 4 : 0;
        // Width used when the layer names none or one outside the table.
        int weight = 25;
        const LineWidthFeatureTable* widths = m_document.GetLineWidthFeatureTable();
        if (widths && layer->GetLineWidthNo() > 0 && layer->GetLineWidthNo() < widths->GetLineWidthSize())
            weight = NearestDxfLineWeight(widths->GetLineWidth(layer->GetLineWidthNo()));
        std::string lineType = LineTypeName(layer->GetLineTypeNo());
        // For the same reason as the colour, a layer needs a line type of its own.
        if (lineType == "BYLAYER")
            lineType = "CONTINUOUS";
        m_dxf.writeLayer(dw, DL_LayerData(m_layerNames[layer->GetLayerID()], flags),
            DL_Attributes("", color, weight, lineType, 1.0));
    }
    dw.tableEnd();

    const unsigned long textStyle = WriteTextStyle(dw);
    m_dxf.writeView(dw);
    m_dxf.writeUcs(dw);
    dw.tableAppid(1);
    m_dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    WriteDimensionStyle(dw, textStyle);
    // This call opens the table with the records of the fixed spaces. The loops add one record for
    // each further block, and tableEnd closes the table after them.
    m_dxf.writeBlockRecord(dw);
    for (const Block& block : m_blocks)
        m_dxf.writeBlockRecord(dw, block.name);
    for (const DimensionBlock& block : m_dimensionBlocks)
        m_dxf.writeBlockRecord(dw, block.name);
    dw.tableEnd();
    dw.sectionEnd();
}

// Each block written here needs the record that WriteTables gave it, so both walk the same two
// lists. The blocks of m_blocks must come first, because their dimensions take the first names.
void DxfDocumentWriter::WriteBlocks(DxfMemoryWriter& dw)
{
    dw.sectionBlocks();
    // These blocks stay empty; the contents of the model space stand in the entities section.
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        m_dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        m_dxf.writeEndBlock(dw, name);
    }
    for (const Block& block : m_blocks) {
        m_dxf.writeBlock(dw, DL_BlockData(block.name, 0, 0.0, 0.0, 0.0));
        if (block.define) {
            for (int i = 0; i < block.define->GetFeatureCount(); ++i)
                WriteFeature(dw, nullptr, *block.define->GetFeature(i), 0);
        } else if (block.drawing) {
            WriteFeatures(dw, block.drawing);
        }
        m_dxf.writeEndBlock(dw, block.name);
    }
    // The dimensions' anonymous blocks, of their lines, arrows and texts where they stand.
    for (const DimensionBlock& block : m_dimensionBlocks) {
        // Flag 1 marks an anonymous block. Its base point is the origin, so the pieces keep their
        // own coordinates.
        m_dxf.writeBlock(dw, DL_BlockData(block.name, 1, 0.0, 0.0, 0.0));
        // The copy kept by CollectDimensions is resolved into the pieces that show the dimension;
        // the DIMENSION record refers to them by the block's name.
        std::unique_ptr<Feature2dList> pieces(Draw2dDocument::CreateResolveData(block.drawing, block.feature.get()));
        for (int i = 0; pieces && i < pieces->GetFeatureSize(); ++i) {
            if (const Feature2dBase* piece = pieces->GetFeature(i))
                WriteFeature(dw, block.drawing, *piece, 1);
        }
        m_dxf.writeEndBlock(dw, block.name);
    }
    dw.sectionEnd();
}

void DxfDocumentWriter::WriteFeatures(DxfMemoryWriter& dw, const DrawingFeatureBase* drawing)
{
    for (int position = drawing->GetFirstFeaturePosition(); position >= 0;
         position = drawing->GetNextFeaturePosition(position)) {
        if (const Feature2dBase* feature = drawing->GetFeature(position))
            WriteFeature(dw, drawing, *feature, 0);
    }
}

// Sends the pieces of a feature through WriteFeature again. They may be of a kind that must itself
// be resolved, as with a group inside a group, hence the depth passed along.
void DxfDocumentWriter::WriteResolved(DxfMemoryWriter& dw, const DrawingFeatureBase* drawing,
    const Feature2dBase& feature, int depth)
{
    // Ends the recursion for a feature nested too deeply, or one that resolves into its own kind;
    // it is then left out without an error.
    if (depth > 8)
        return;
    std::unique_ptr<Feature2dList> pieces(Draw2dDocument::CreateResolveData(drawing, &feature));
    if (!pieces)
        return;
    for (int i = 0; i < pieces->GetFeatureSize(); ++i) {
        if (const Feature2dBase* piece = pieces->GetFeature(i))
            WriteFeature(dw, drawing, *piece, depth + 1);
    }
}

// One line becomes a TEXT and several an MTEXT. The two records describe alignment in different
// ways, so the same value is translated separately for each.
void DxfDocumentWriter::WriteText(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes)
{
    const auto& text = static_cast<const Text2dFeature&>(feature);
    const std::vector<std::string> lines = TextLines(text.GetText().str());
    const gp_Pnt2d point = text.GetPoint();
    const double height = text.GetTextHeight() * m_setting.GetTextHiFacterWrite();
    const int alignment = static_cast<int>(text.GetAlignment());
    // The alignment runs from 0 to 8, left to right within a row and from the bottom row up: 5 is
    // column 2 of row 1, the right end of the middle row.
    const int column = alignment % 3;
    const int row = alignment / 3;
    // Vertical text has no DXF form: its lines run downwards, turned.
    const double angle = Radians(text.GetAngle() - (text.GetOrientType() == TextOrientVertical ? 90.0 : 0.0));
    if (lines.size() == 1) {
        const int flags = (text.GetReverseLeftRight() ? 2 : 0) | (text.GetReverseTopBottom() ? 4 : 0);
        // TEXT counts 1 for bottom, 2 for middle and 3 for top. Bottom left alone takes 0, so
        // alignment 0 gives the plain pair 0, 0, while 1 gives 1, 1 and 8 gives 2, 3.
        const int vertical = row == 2 ? 3 : row == 1 ? 2
                                                     : (column == 0 ? 0 : 1);
        m_dxf.writeText(dw,
            DL_TextData(point.X(), point.Y(), 0, point.X(), point.Y(), 0, height, text.GetWidthRatio(), flags, column,
                vertical, lines.front(), "Standard", angle),
            attributes);
        return;
    }
    // MTEXT counts its nine places from the top left, so the rows are turned over: alignment 0
    // becomes 7 and 6 becomes 1.
    const int attachment = (2 - row) * 3 + column + 1;
    m_dxf.writeMText(dw,
        DL_MTextData(point.X(), point.Y(), 0, std::cos(angle), std::sin(angle), 0, height, text.GetLayoutWidth(),
            attachment, 1, 1, 1.0, MTextContent(lines), "Standard", angle),
        attributes);
}

// Returns false if the hatch cannot be written as a HATCH, and the caller then draws its pieces.
// Every such return has to come before writeHatch1, otherwise half a record would stay in the
// output.
bool DxfDocumentWriter::WriteHatch(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes)
{
    const auto& hatch = static_cast<const Hatch2dFeature&>(feature);
    // The outer region comes first and the inner ones after it; each becomes a loop of its own.
    std::vector<const Region2dFeature*> regions = {&hatch.GetOuterRegion()};
    for (int i = 0; i < hatch.GetInnerRegionCount(); ++i)
        if (const Region2dFeature* region = hatch.GetInnerRegion(i))
            regions.push_back(region);
    std::vector<std::vector<BoundaryEdge>> loops;
    for (const Region2dFeature* region : regions) {
        std::vector<BoundaryEdge> edges;
        for (int i = 0; i < region->GetFeatureCount(); ++i) {
            const Feature2dBase* edge = region->GetFeature(i);
            switch (edge->GetFeatureType()) {
            case FeatureTypeLine: {
                gp_Pnt2d a, b;
                static_cast<const Line2dFeature*>(edge)->GetPoint(a, b);
                edges.push_back(LineEdge(a.X(), a.Y(), b.X(), b.Y()));
                break;
            }
            case FeatureTypeArc: {
                const auto* arc = static_cast<const Arc2dFeature*>(edge);
                gp_Pnt2d c;
                arc->GetCenterPoint(c);
                const bool ccw = arc->GetDirection() == ArcDirectionCounterClockwise;
                edges.push_back(ArcEdge(c.X(), c.Y(), arc->GetRadius(), Radians(arc->GetStartAngle()),
                    Radians(arc->GetEndAngle()), ccw));
                break;
            }
            case FeatureTypeCircle: {
                const auto* circle = static_cast<const Circle2dFeature*>(edge);
                gp_Pnt2d c;
                circle->GetCenterPoint(c);
                // A circle has no start or end, so it becomes an arc over a full turn.
                edges.push_back(ArcEdge(c.X(), c.Y(), circle->GetRadius(), 0.0, 2 * kPi, true));
                break;
            }
            case FeatureTypePolyline: {
                TColgp_SequenceOfPnt2d points;
                static_cast<const Polyline2dFeature*>(edge)->GetPointArray(points);
                // A polyline of n points gives n - 1 lines. The points are numbered from 1, so p +
                // 1 is still valid in the last round.
                for (int p = 1; p < points.Length(); ++p)
                    edges.push_back(LineEdge(points(p).X(), points(p).Y(), points(p + 1).X(), points(p + 1).Y()));
                break;
            }
            default:
                break;
            }
        }
        // A region without an edge of a known kind makes no loop, and so is not counted in the
        // head of the record.
        if (!edges.empty())
            loops.push_back(edges);
    }
    if (loops.empty())
        return false;
    const bool solid = hatch.GetHatchType() == HatchFeatureTypeSolid;
    std::string name = "SOLID";
    double angle = 0, scale = 1;
    std::vector<std::vector<double>> lines;
    // A solid fill skips PatternLines and keeps the name, angle and scale set above.
    if (!solid && !PatternLines(feature, name, angle, scale, lines))
        return false;
    // The same data, with the loop count, serves the head here and, for a solid fill, the end of
    // the record.
    const DL_HatchData data(static_cast<int>(loops.size()), solid, scale, angle, name);
    m_dxf.writeHatch1(dw, data, attributes);
    for (const auto& loop : loops) {
        const DL_HatchLoopData loopData(static_cast<int>(loop.size()));
        m_dxf.writeHatchLoop1(dw, loopData);
        for (const BoundaryEdge& edge : loop) {
            const double* v = edge.values;
            if (edge.arc)
                m_dxf.writeHatchEdge(dw, DL_HatchEdgeData(v[0], v[1], v[2], v[3], v[4], edge.ccw));
            else
                m_dxf.writeHatchEdge(dw, DL_HatchEdgeData(v[0], v[1], v[2], v[3]));
        }
        m_dxf.writeHatchLoop2(dw, loopData);
    }
    // For a solid fill dxflib writes the closing part as well; for a pattern that part is written
    // below.
    if (solid) {
        m_dxf.writeHatch2(dw, data, attributes);
        return true;
    }
    // The pattern's own lines (dxflib would write a fixed one): style normal, custom pattern.
    dw.dxfInt(75, 0);
    dw.dxfInt(76, 2);
    dw.dxfReal(52, angle);
    dw.dxfReal(41, scale);
    dw.dxfInt(77, 0);
    // The count announces how many groups of codes follow; a reader needs it to tell where the
    // pattern's lines end.
    dw.dxfInt(78, static_cast<int>(lines.size()));
    for (const std::vector<double>& line : lines) {
        dw.dxfReal(53, line[0]);
        dw.dxfReal(43, line[1]);
        dw.dxfReal(44, line[2]);
        dw.dxfReal(45, line[3]);
        dw.dxfReal(46, line[4]);
        // The first five values are the angle, the base point and the offset; what remains are the
        // dashes. A count of 0 means an unbroken line.
        dw.dxfInt(79, static_cast<int>(line.size() - 5));
        for (size_t i = 5; i < line.size(); ++i)
            dw.dxfReal(49, line[i]);
    }
    dw.dxfInt(98, 0);
    return true;
}

// Finds name, angle, scale and lines of a hatch pattern. False means that there are no lines to
// write, as for a pattern of shapes or an empty one.
bool DxfDocumentWriter::PatternLines(const Feature2dBase& feature, std::string& name, double& angle, double& scale,
    std::vector<std::vector<double>>& lines) const
{
    const auto& hatch = static_cast<const Hatch2dFeature&>(feature);
    lines.clear();
    // A family of lines: angle, base point, the offset to the next line, then the dashes.
    auto addLine = [&](double lineAngle, const gp_Pnt2d& point, double space, short lineTypeNo) {
        // The lambda reads angle and scale by reference, so both must be set before it is called.
        const double a = Radians(lineAngle + angle);
        const double c = std::cos(Radians(angle)), s = std::sin(Radians(angle));
        // A file's pattern lines are stored already turned and scaled. A line at 45 degrees with
        // space 3, in a hatch turned by 30 and scaled by 2, is written at 75 degrees with the
        // offset (-5.796, 1.553), which is 6 long and perpendicular to the line. PatternOfFill
        // undoes this on reading.
        std::vector<double> line = {lineAngle + angle, (c * point.X() - s * point.Y()) * scale,
            (s * point.X() + c * point.Y()) * scale, -std::sin(a) * space * scale, std::cos(a) * space * scale};
        CArray<double, double> segments;
        const LineTypeFeatureTable* table = m_document.GetLineTypeFeatureTable();
        // Numbers up to 1 mean a continuous line and add no dashes. Gaps become negative as in the
        // line type table, here with the hatch's scale.
        if (lineTypeNo > 1 && table && table->GetLineTypeSegmentByNo(lineTypeNo, segments)) {
            for (INT_PTR i = 0; i < segments.GetSize(); ++i)
                line.push_back(i % 2 == 0 ? segments[i] * scale : -segments[i] * scale);
        }
        lines.push_back(line);
    };
    // A user-defined format is tried first. If its pattern is gone, is not made of lines or is
    // empty, the method gives up and does not go on to the built-in styles.
    if (const UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat()) {
        const HatchPatternTable* table = m_document.GetHatchPatternTable();
        const auto* pattern = table ? dynamic_cast<const LineHatchPattern*>(table->GetHatchPattern(format->GetPatternID())) : nullptr;
        if (pattern == nullptr || pattern->GetLineItemCount() == 0)
            return false;
        name = BlockName(pattern->GetPatternName().str());
        angle = format->GetPatternAngle();
        scale = format->GetPatternScale();
        for (int i = 0; i < pattern->GetLineItemCount(); ++i) {
            const LineHatchPatternLineItem& item = *pattern->GetLineItem(i);
            addLine(item.GetAngle(), item.GetPoint(), item.GetSpace(), item.GetLineTypeNo());
        }
        return true;
    }
    const PatternHatchFormat* format = hatch.GetPatternHatchFormat();
    if (format == nullptr)
        return false;
    // A built-in style has no lines of its own: the nearest families of lines 2 mm apart.
    const int type = format->GetPatternType();
    // The name keeps the built-in style recognisable although its lines are only approximated; a
    // type outside the table takes the first name.
    name = BlockName(HATCH_PATTERN_TYPE_NAMES[IsHatchPatternType(type) ? type : 0]);
    // Set again because addLine multiplies by them: a built-in style is neither turned nor scaled.
    angle = 0;
    scale = 1;
    constexpr double kSpace = 2.0;
    const gp_Pnt2d origin(0, 0);
    switch (type) {
    case HatchPatternHorizontal:
    case HatchPatternLightHorizontal:
    case HatchPatternNarrowHorizontal:
    case HatchPatternDarkHorizontal:
    case HatchPatternDashedHorizontal:
        addLine(0, origin, kSpace, 0);
        break;
    case HatchPatternVertical:
    case HatchPatternLightVertical:
    case HatchPatternNarrowVertical:
    case HatchPatternDarkVertical:
    case HatchPatternDashedVertical:
        addLine(90, origin, kSpace, 0);
        break;
    case HatchPatternForwardDiagonal:
    case HatchPatternLightDownwardDiagonal:
    case HatchPatternDarkDownwardDiagonal:
    case HatchPatternWideDownwardDiagonal:
    case HatchPatternDashedDownwardDiagonal:
        addLine(135, origin, kSpace, 0);
        break;
    case HatchPatternCross:
    case HatchPatternPlaid:
    case HatchPatternDottedGrid:
    case HatchPatternSmallGrid:
    case HatchPatternSmallCheckerBoard:
    case HatchPatternLargeCheckerBoard:
    case HatchPatternHorizontalBrick:
        addLine(0, origin, kSpace, 0);
        addLine(90, origin, kSpace, 0);
        break;
    case HatchPatternDiagonalCross:
    case HatchPatternDiagonalBrick:
    case HatchPatternDottedDiamond:
    case HatchPatternTrellis:
    case HatchPatternOutlinedDiamond:
    case HatchPatternSolidDiamond:
        addLine(45, origin, kSpace, 0);
        addLine(135, origin, kSpace, 0);
        break;
    // A style not listed still gets lines, at 45 degrees, so the hatched area does not appear
    // empty.
    default:
        addLine(45, origin, kSpace, 0);
        break;
    }
    return true;
}

// Brings both kinds of curve to one form, flat knots with one weight per pole, and writes that.
// Flat means that a repeated knot is listed as often as it counts, so a cubic with 4 poles has 4 +
// 3 + 1 = 8 knots.
void DxfDocumentWriter::WriteSpline(DxfMemoryWriter& dw, const Feature2dBase& feature, const DL_Attributes& attributes)
{
    const auto& spline = static_cast<const BSplineCurve2dFeature&>(feature);
    std::vector<double> knots;
    std::vector<gp_Pnt2d> poles;
    std::vector<double> weights;
    int degree = spline.GetDegree();
    TColStd_SequenceOfReal flat;
    if (!spline.GetKnotsArray(flat)) {
        for (int i = 1; i <= flat.Length(); ++i)
            knots.push_back(flat(i));
        TColgp_SequenceOfPnt2d points;
        spline.GetPointArray(points);
        // Points are numbered from 1 and weights from 0, hence i - 1.
        for (int i = 1; i <= points.Length(); ++i) {
            poles.push_back(points(i));
            weights.push_back(spline.GetWeight(i - 1));
        }
    } else {
        // A periodic curve goes out as the same curve with clamped ends.
        Handle(Geom2d_BSplineCurve) curve = Handle(Geom2d_BSplineCurve)::DownCast(ConvertFeatureToGeom2d::Convert(&spline));
        if (curve.IsNull())
            return;
        // Works on a copy, because SetNotPeriodic changes the curve in place and the converted one
        // may be shared through its handle.
        curve = Handle(Geom2d_BSplineCurve)::DownCast(curve->Copy());
        curve->SetNotPeriodic();
        degree = curve->Degree();
        // SetNotPeriodic adds poles and knots, so the sizes, like the degree, are read only after
        // it.
        TColStd_Array1OfReal flatKnots(1, curve->NbPoles() + curve->Degree() + 1);
        curve->KnotSequence(flatKnots);
        for (int i = flatKnots.Lower(); i <= flatKnots.Upper(); ++i)
            knots.push_back(flatKnots(i));
        for (int i = 1; i <= curve->NbPoles(); ++i) {
            poles.push_back(curve->Pole(i));
            weights.push_back(curve->Weight(i));
        }
    }
    bool rational = false;
    // A single weight other than exactly 1 makes the curve rational, and the weights are then
    // written.
    for (double weight : weights)
        rational = rational || weight != 1.0;
    // 8 marks the curve as planar and 4 as rational, so a weighted curve gets 12. The counts must
    // match the knots and poles that follow.
    DL_SplineData data(degree, static_cast<int>(knots.size()), static_cast<int>(poles.size()), 0, 8 | (rational ? 4 : 0));
    m_dxf.writeSpline(dw, data, attributes);
    for (double knot : knots)
        m_dxf.writeKnot(dw, DL_KnotData(knot));
    for (size_t i = 0; i < poles.size(); ++i) {
        if (rational)
            dw.dxfReal(41, weights[i]);
        m_dxf.writeControlPoint(dw, DL_ControlPointData(poles[i].X(), poles[i].Y(), 0.0, weights[i]));
    }
}

// Chooses the record by the feature's type. The attributes are worked out from the piece itself,
// so a resolved piece is written with its own layer, colour and width. depth is the number of
// resolving steps so far.
void DxfDocumentWriter::WriteFeature(DxfMemoryWriter& dw, const DrawingFeatureBase* drawing,
    const Feature2dBase& feature, int depth)
{
    const DL_Attributes attributes = Attributes(feature);
    switch (feature.GetFeatureType()) {
    case FeatureTypeLine: {
        gp_Pnt2d a, b;
        static_cast<const Line2dFeature&>(feature).GetPoint(a, b);
        m_dxf.writeLine(dw, DL_LineData(a.X(), a.Y(), 0, b.X(), b.Y(), 0), attributes);
        break;
    }
    case FeatureTypePolyline: {
        TColgp_SequenceOfPnt2d points;
        static_cast<const Polyline2dFeature&>(feature).GetPointArray(points);
        // A closed polyline repeats its first point in the model but not in DXF, where a flag
        // closes it. A, B, C, A becomes three vertices with the flag 1; a line of two equal points
        // is not closed.
        const bool closed = points.Length() > 2 && points.First().Distance(points.Last()) < 1e-12;
        const int count = closed ? points.Length() - 1 : points.Length();
        m_dxf.writePolyline(dw, DL_PolylineData(count, 0, 0, closed ? 1 : 0), attributes);
        for (int i = 1; i <= count; ++i)
            m_dxf.writeVertex(dw, DL_VertexData(points(i).X(), points(i).Y(), 0, 0));
        m_dxf.writePolylineEnd(dw);
        break;
    }
    case FeatureTypeCircle: {
        const auto& circle = static_cast<const Circle2dFeature&>(feature);
        gp_Pnt2d c;
        circle.GetCenterPoint(c);
        m_dxf.writeCircle(dw, DL_CircleData(c.X(), c.Y(), 0, circle.GetRadius()), attributes);
        break;
    }
    case FeatureTypeArc: {
        const auto& arc = static_cast<const Arc2dFeature&>(feature);
        gp_Pnt2d c;
        arc.GetCenterPoint(c);
        double start = arc.GetStartAngle(), end = arc.GetEndAngle();
        // A DXF arc always runs counter-clockwise from start to end. A clockwise arc from 90 to 0
        // covers the same points as a counter-clockwise one from 0 to 90.
        if (arc.GetDirection() == ArcDirectionClockwise)
            std::swap(start, end);
        m_dxf.writeArc(dw, DL_ArcData(c.X(), c.Y(), 0, arc.GetRadius(), start, end), attributes);
        break;
    }
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc: {
        const bool isArc = feature.GetFeatureType() == FeatureTypeEllipseArc;
        gp_Pnt2d c;
        double major = 0, minor = 0, angle = 0;
        if (isArc) {
            const auto& e = static_cast<const EllipseArc2dFeature&>(feature);
            e.GetCenterPoint(c);
            major = e.GetMajorRadius();
            minor = e.GetMinorRadius();
            angle = e.GetAngle();
        } else {
            const auto& e = static_cast<const Ellipse2dFeature&>(feature);
            e.GetCenterPoint(c);
            major = e.GetMajorRadius();
            minor = e.GetMinorRadius();
            angle = e.GetAngle();
        }
        // Written with a negation so that a NaN radius is refused too; it also keeps the ratio
        // below from dividing by zero.
        if (!(major > 0) || !(minor > 0))
            break;
        double axisAngle = angle;
        double offset = 0;
        // DXF wants a ratio of at most 1, so the longer axis has to be the major one. Radii 10 and
        // 20 at angle 0 become 20 and 10 at 90 degrees.
        if (minor > major) {
            std::swap(major, minor);
            axisAngle += 90;
            offset = 90;
        }
        const double ratio = minor / major;
        double p1 = 0, p2 = 2 * kPi;
        if (isArc) {
            const auto& e = static_cast<const EllipseArc2dFeature&>(feature);
            // Arc angles are measured from the major axis. Where the axes were swapped that axis
            // has turned by 90, so a start at 90 becomes 0.
            double start = e.GetStartAngle() - offset, end = e.GetEndAngle() - offset;
            if (e.GetDirection() == ArcDirectionClockwise)
                std::swap(start, end);
            // Polar angles to the ellipse's parameters.
            p1 = std::atan2(std::sin(Radians(start)), ratio * std::cos(Radians(start)));
            // The parameter is not the angle seen from the centre. With ratio 0.5, an angle of 45
            // degrees gives atan2(0.707, 0.354), about 63.4 degrees; for a ratio of 1 both are
            // equal.
            p2 = std::atan2(std::sin(Radians(end)), ratio * std::cos(Radians(end)));
            if (p1 < 0)
                p1 += 2 * kPi;
            // The end has to lie after the start. Equal angles become a full turn, not an empty
            // arc.
            while (p2 <= p1)
                p2 += 2 * kPi;
        }
        const double a = Radians(axisAngle);
        m_dxf.writeEllipse(dw, DL_EllipseData(c.X(), c.Y(), 0, major * std::cos(a), major * std::sin(a), 0, ratio, p1, p2),
            attributes);
        break;
    }
    case FeatureTypeBSplineCurve:
        WriteSpline(dw, feature, attributes);
        break;
    case FeatureTypeInfiniteLine: {
        const auto& line = static_cast<const InfiniteLine2dFeature&>(feature);
        gp_Pnt2d p;
        gp_Dir2d d;
        line.GetPoint(p);
        line.GetDirection(d);
        m_dxf.writeXLine(dw, DL_XLineData(p.X(), p.Y(), 0, d.X(), d.Y(), 0), attributes);
        break;
    }
    case FeatureTypeSemiInfiniteLine: {
        const auto& line = static_cast<const SemiInfiniteLine2dFeature&>(feature);
        gp_Pnt2d p;
        gp_Dir2d d;
        line.GetPoint(p);
        line.GetDirection(d);
        m_dxf.writeRay(dw, DL_RayData(p.X(), p.Y(), 0, d.X(), d.Y(), 0), attributes);
        break;
    }
    case FeatureTypePointMarker: {
        const gp_Pnt2d& p = static_cast<const PointMarker2dFeature&>(feature).GetPoint();
        m_dxf.writePoint(dw, DL_PointData(p.X(), p.Y(), 0), attributes);
        break;
    }
    case FeatureTypeText:
        WriteText(dw, feature, attributes);
        break;
    case FeatureTypeHatch:
        // A shape pattern, or a boundary that makes no loop: the primitives.
        if (!WriteHatch(dw, feature, attributes))
            WriteResolved(dw, drawing, feature, depth);
        break;
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
        if (WritesDimension(feature))
            WriteDimension(dw, feature, attributes);
        else
            WriteResolved(dw, drawing, feature, depth);
        break;
    case FeatureTypeLead:
        WriteLeader(dw, feature, attributes);
        break;
    case FeatureTypeArrow: {
        // Arrowheads stay whole in a full resolve: their own lines and fills.
        struct Context {
            DxfDocumentWriter* writer;
            DxfMemoryWriter* dw;
            int depth;
        } context{this, &dw, depth};
        // The callback captures nothing, so the writer, the output and the depth travel through
        // the user pointer. The context lives on this stack frame and is valid only during the
        // call.
        FeatureResolver::ResolveArrowFeature(
            drawing, &static_cast<const Arrow2dFeature&>(feature),
            [](const DrawingFeatureBase* owner, const Feature2dBase* piece, void* user, void*) {
                auto* c = static_cast<Context*>(user);
                // A piece that is itself an arrow is skipped; written again, it would come back to
                // this case.
                if (piece && piece->GetFeatureType() != FeatureTypeArrow && c->depth < 8)
                    c->writer->WriteFeature(*c->dw, owner, *piece, c->depth + 1);
                return 1;
            },
            &context, nullptr);
        break;
    }
    case FeatureTypeDrawComponent: {
        const auto& component = static_cast<const DrawComponent2dFeature&>(feature);
        // Only the reference is written; the contents were put into the block of that name. A
        // component whose definition is unknown leaves nothing.
        const auto found = m_componentBlocks.find(component.GetDefineID());
        if (found == m_componentBlocks.end())
            break;
        const gp_Pnt2d& origin = component.GetOrigin();
        m_dxf.writeInsert(dw,
            DL_InsertData(found->second, origin.X(), origin.Y(), 0, component.GetScaleX(), component.GetScaleY(), 1.0,
                component.GetAngle(), 1, 1, 0, 0),
            attributes);
        break;
    }
    case FeatureTypeImage:
        WriteImage(dw, feature, attributes);
        break;
    case FeatureTypeOleObject:
        // Embedded objects have no DXF form.
        break;
    default:
        // Arc-length dimensions, balloons, arrows and regions: their primitives; groups: their
        // members.
        WriteResolved(dw, drawing, feature, depth);
        break;
    }
}

// Writes the whole document into the string and returns 0. Without a drawing to write it returns
// -5 and leaves the string as it was.
int DxfDocumentWriter::Write(std::string& data)
{
    const DrawingFeatureBase* entities = nullptr;
    // In this mode a single part drawing, chosen by name, becomes the contents of the file, placed
    // as drawn, without its origin, scale or angle. Otherwise the paper is written with all part
    // drawings placed on it.
    if (m_setting.drawingSaveType == 1) {
        entities = m_document.GetDrawingFeatureByName(m_setting.GetSelectDrawingNameA());
        if (entities == nullptr || entities->IsPaperFeature())
            return -5;
    } else {
        entities = m_document.GetPaperFeature();
        if (entities == nullptr)
            return -5;
    }
    // CollectBlocks reads this member to find the dimensions of the entities section.
    m_entities = entities;
    CollectBlocks();

    // This version lies before AC1021, so a reader takes the encoding from the code page written
    // below and not UTF-8.
    DxfMemoryWriter dw(DL_Codes::AC1015);
    // Leaves the header section open, so that two more variables can be added before sectionEnd.
    m_dxf.writeHeader(dw);
    // The texts are CP932 as the model keeps them; lengths in millimetres.
    dw.dxfString(9, "$DWGCODEPAGE");
    dw.dxfString(3, "ANSI_932");
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, 4);
    dw.sectionEnd();
    WriteTables(dw);
    WriteBlocks(dw);
    dw.sectionEntities();
    // The dimensions written here take the names left over by the blocks, and those are the ones
    // collected last.
    WriteFeatures(dw, entities);
    if (m_setting.drawingSaveType == 0) {
        // Each part drawing as its block, placed with its origin, scale and angle.
        for (const Block& block : m_blocks) {
            if (block.drawing == nullptr)
                continue;
            // The block holds the drawing in its own coordinates; this insert alone brings it to
            // its place on the paper. Component blocks have no drawing and are skipped, as
            // features insert them.
            const gp_Pnt2d origin = block.drawing->GetOrigin();
            m_dxf.writeInsert(dw,
                DL_InsertData(block.name, origin.X(), origin.Y(), 0, block.drawing->GetScaleX(),
                    block.drawing->GetScaleY(), 1.0, block.drawing->GetAngle(), 1, 1, 0, 0),
                DL_Attributes("0", 256, -1, "BYLAYER", 1.0));
        }
    }
    dw.sectionEnd();
    // Comes last, since only now are all images known and all handles of the counter issued.
    WriteObjects(dw);
    dw.dxfEOF();
    data = dw.GetData();
    return 0;
}
