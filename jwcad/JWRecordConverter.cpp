/*
 * Turns the records a JWConvert has read into features, placed either in the part drawings of a
 * document or in one component definition. For a drawing, the groups and layers are made first,
 * because that pass fills the tables of drawing and layer IDs by which the lines, arcs, texts and
 * points find their place. For a symbol the same pass can run for the labels alone, and layers are
 * then looked up by name, or added, as records need them. Coordinates are passed on as read, while
 * text, picture and temporary point sizes are fitted to a scale. A text can also name a picture
 * file, which is accepted only from the folder of the drawing.
 */
#include "JWRecordConverter.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawingFeatureBase.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreator.h"
#include "GeometryTool.h"
#include "Image2dFeature.h"
#include "JWConvert.h"
#include "JWRecords.h"
#include "JWSetting.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Text2dFeature.h"

#include <gp_Pnt2d.hxx>

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Scales and text heights must reach this bound before they are used as divisors or factors. The
// tests are written negated, as in !(scale > kMinScale), so that NaN is turned down as well.
constexpr double kMinScale = 1e-7;
constexpr double kPi = 3.14159265358979323846;
// Image files beside a drawing are taken up to this size.
constexpr long long kMaxImageFileSize = 256LL * 1024 * 1024;

const char* const kTextFontUtf8 = "ＭＳ ゴシック";

// 2 hidden, 1 shown and not editable, 0 editable.
short StateOf(BYTE visible, BYTE editable)
{
    // Visibility is tested first, so a hidden layer gives 2 even when it is marked editable. The
    // callers cast the number straight to the drawing and layer state enumerations.
    if (!visible)
        return 2;
    return editable ? 0 : 1;
}

CString LabelOf(int number, const CString& name)
{
    // Group 10 named "Walls" becomes "A:Walls", and without a name just "A". The leading hex digit
    // keeps two groups, or two layers of one group, apart when their names are equal, which
    // matters because drawings and layers are addressed by these labels.
    CString label;
    if (name.IsEmpty())
        label.Format("%X", number);
    else
        label.Format("%X:%s", number, name.GetString());
    return label;
}

// The index of the last separator ('\' or '/') outside double-byte characters, or -1.
int LastSeparator(const CString& path, bool backslashOnly)
{
    // The second byte of a CP932 character can be 0x5C, the code of the backslash, so a plain
    // reverse search could cut a character in half. The scan therefore runs forward and steps over
    // both bytes of a pair.
    int last = -1;
    const int length = path.GetLength();
    for (int i = 0; i < length; ++i) {
        const BYTE c = static_cast<BYTE>(path[i]);
        // A lead byte at the very end has no partner and is treated as a single byte, which keeps
        // the index within the text.
        if (IsCp932LeadByte(c) && i + 1 < length) {
            ++i;
            continue;
        }
        if (c == '\\' || (!backslashOnly && c == '/'))
            last = i;
    }
    return last;
}

// The path with its backslashes (outside double-byte characters) as slashes.
CString WithSlashes(const CString& path)
{
    // Works on the CP932 bytes and so has to run before the path is converted to UTF-8, where the
    // lead byte test would no longer fit. One byte replaces one byte, so the length stays the
    // same.
    std::string bytes(path.GetString(), static_cast<size_t>(path.GetLength()));
    for (size_t i = 0; i < bytes.size(); ++i) {
        const BYTE c = static_cast<BYTE>(bytes[i]);
        if (IsCp932LeadByte(c) && i + 1 < bytes.size())
            ++i;
        else if (c == '\\')
            bytes[i] = '/';
    }
    return CString(bytes.c_str(), static_cast<int>(bytes.size()));
}

std::string RealPath(const std::string& path)
{
    // With a null buffer realpath allocates the result itself, hence the free below. It follows
    // links, removes "." and ".." and fails when the path does not exist, so an empty result also
    // means that there is no such file.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// The resolved path when the candidate is a regular file of an allowed size directly in the
// folder (itself resolved), else empty.
std::string FileInFolder(const std::string& candidate, const std::string& folder)
{
    // The comparison is made on the resolved path, so a link or a ".." leading out of the folder
    // is refused, and so is a file in a subfolder, whose parent differs.
    const std::string resolved = RealPath(candidate);
    if (resolved.empty())
        return {};
    const size_t slash = resolved.rfind('/');
    // For a file directly under the root the slash is at 0 and the parent has to be "/" rather
    // than an empty text, because that is how the resolved root folder is written.
    if (slash == std::string::npos || resolved.substr(0, slash == 0 ? 1 : slash) != folder)
        return {};
    struct stat info { };
    if (::stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxImageFileSize)
        return {};
    return resolved;
}

} // namespace

// Splits a text of the form ^@BMpath,width,height from its right end, so the path itself may
// contain commas: "^@BMa,b.bmp,100,50" gives the path "a,b.bmp", width 100 and height 50. The
// three results are written only on success (1). With 0 they keep their former values, and the
// text is just a text.
int ParseImageText(const CString& text, const CString& sourcePath, CString& imagePath, double& width, double& height)
{
    if (text.GetLength() < 4 || text.Left(4) != CString("^@BM"))
        return 0;
    const CString rest = text.Mid(4);
    const int last = rest.ReverseFind(',');
    if (last < 0)
        return 0;
    // A byte search is enough here: the comma, 0x2C, lies below the range of CP932 second bytes
    // and cannot be half of a character.
    const int secondLast = rest.Left(last).ReverseFind(',');
    if (secondLast < 0)
        return 0;
    const double h = JWFile::ToReal(rest.Mid(last + 1));
    const double w = JWFile::ToReal(rest.Mid(secondLast + 1, last - secondLast - 1));
    if (w == 0 || h == 0)
        return 0;
    const CString path = rest.Left(secondLast);
    if (path.IsEmpty())
        return 0;

    std::string folder = std::filesystem::path(sourcePath.GetString()).parent_path().string();
    // A source path without a folder part has an empty parent, so the current directory stands in.
    // The folder is then resolved because FileInFolder compares it with a resolved parent.
    if (folder.empty())
        folder = "./";
    folder = RealPath(folder);
    if (folder.empty())
        return 0;
    // The path as written, when it leads to a file of the drawing's folder.
    std::string written = CStringToUtf8(WithSlashes(path));
    // Only a leading slash counts as absolute. "C:\pics\a.bmp" has become "C:/pics/a.bmp" and is
    // tried below the drawing's folder, where it normally fails and leaves the work to the search
    // by last element.
    if (!written.empty() && written[0] != '/')
        written = folder + "/" + written;
    std::string found = FileInFolder(written, folder);
    if (found.empty()) {
        // Its last element, looked for in that folder.
        const int separator = LastSeparator(path, false);
        // The original path is searched, still in CP932, so "C:\pics\a.bmp" yields "a.bmp". A path
        // that ends with a separator yields an empty name, which the next test turns down together
        // with the two directory names.
        const CString name = separator < 0 ? path : path.Mid(separator + 1);
        if (name.IsEmpty() || name == CString(".") || name == CString(".."))
            return 0;
        found = FileInFolder(folder + "/" + CStringToUtf8(name), folder);
        if (found.empty())
            return 0;
    }
    imagePath = CStringFromUtf8(found);
    width = w;
    height = h;
    return 1;
}

// Layers start at ID 1 and drawings at -1, meaning none made. A symbol import that takes no layers
// from a reference drawing therefore puts its records on layer 1 unless SetAllLayerIDs was called
// with another ID.
JWRecordConverter::JWRecordConverter()
{
    SetAllLayerIDs(1);
    for (long& id : m_drawingIDs)
        id = -1;
    SetDefaultPenMaps();
}

// Overwrites the whole table, so a call after MakeDrawingsAndLayers would lose the IDs of the
// layers made there.
void JWRecordConverter::SetAllLayerIDs(long layerID)
{
    for (long& id : m_layerIDs)
        id = layerID;
}

// The file counts pens and line types from 1, the tables from 0. Pen 1 gets colour 7 and width 1,
// pen 2 colour 1 and width 2. Line type 2 becomes 7, and types 10 to 18 all become 1.
void JWRecordConverter::SetDefaultPenMaps()
{
    static const long kColors[6] = {7, 1, 3, 5, 6, 4};
    static const long kLineTypes[18] = {1, 7, 3, 2, 10, 4, 12, 5, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        m_colorMap[i] = kColors[i];
        m_widthMap[i] = i + 1;
    }
    for (int i = 0; i < 18; ++i)
        m_lineTypeMap[i] = kLineTypes[i];
}

// Pens outside 1 to 6 and line types outside 1 to 18 have no entry: they take the first
// colour, width and line type.
short JWRecordConverter::ColorOfPen(int pen) const
{
    return static_cast<short>(pen >= 1 && pen <= 6 ? m_colorMap[pen - 1] : 1);
}

short JWRecordConverter::WidthOfPen(int pen) const
{
    return static_cast<short>(pen >= 1 && pen <= 6 ? m_widthMap[pen - 1] : 1);
}

short JWRecordConverter::LineTypeOf(int lineType) const
{
    return static_cast<short>(lineType >= 1 && lineType <= 18 ? m_lineTypeMap[lineType - 1] : 1);
}

// The first step to fail ends the chain, and its code is folded into -1, including the -7 for a
// drawing without groups in use. What earlier steps added to the document stays there.
int JWRecordConverter::ConvertJWC(JWConvert* convert, Draw2dDocument* document)
{
    if (MakeDrawingsAndLayers(convert, document, 0) < 0 || ConvertLines(convert, document, nullptr, nullptr) < 0
        || ConvertArcs(convert, document, nullptr, nullptr) < 0 || ConvertTexts(convert, document, nullptr, nullptr) < 0
        || ConvertPoints(convert, document, nullptr, nullptr) < 0)
        return -1;
    return 1;
}

// The labels pass runs under the same setting that makes GetLayerID read the labels. The two
// conditions must stay alike, or GetLayerID would index empty arrays.
int JWRecordConverter::ConvertJWK(JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition,
    const JWSetting* setting)
{
    if (setting && setting->GetJwkLayerUseReferenceJwc() && MakeDrawingsAndLayers(convert, document, 1) < 0)
        return -1;
    if (ConvertLines(convert, document, definition, setting) < 0 || ConvertArcs(convert, document, definition, setting) < 0
        || ConvertTexts(convert, document, definition, setting) < 0 || ConvertPoints(convert, document, definition, setting) < 0)
        return -1;
    return 1;
}

// In full mode makes a drawing and a layer group for each JW group in use, and a layer for each JW
// layer in use. With labelsOnly it leaves the document alone and stores a label for all 16 groups
// and 256 layers, skipping none, so that GetLayerID can index them by number. In full mode empty
// ones are skipped and the label positions do not match the numbers.
int JWRecordConverter::MakeDrawingsAndLayers(JWConvert* convert, Draw2dDocument* document, int labelsOnly)
{
    // Emptied first, since the labels are appended: after a second pass they would otherwise stand
    // behind the old ones and the old ones would be found.
    if (labelsOnly) {
        convert->m_groupLabels.RemoveAll();
        convert->m_layerLabels.RemoveAll();
    }
    if (convert->m_layerGroups.GetSize() < 16 || convert->m_layers.GetSize() < 256)
        return -1;
    int groupsMade = 0;
    bool drawingActivated = false;
    bool currentLayerSet = false;
    long firstLayer = -1;
    for (int g = 0; g < 16; ++g) {
        if (!labelsOnly && convert->IsEmptyLayerGroup(g))
            continue;
        const JWLayerGroup* group = convert->m_layerGroups[g];
        const CString label = LabelOf(g, group->m_name);
        long groupID = -1;
        if (!labelsOnly) {
            m_drawingIDs[g] = document->AddPartDrawingFeature(label);
            const double scale = group->m_scale;
            if (!(scale > kMinScale))
                return -1;
            document->SetPartDrawingScale(label, 1, scale, 0, 1, scale, 0);
            const short state = StateOf(group->m_visible, group->m_editable);
            document->SetDrawingState(label, static_cast<DrawingFeatureState>(state), 1);
            if (!group->m_visible)
                document->SetDrawingPrintable(label, 0);
            // Only the first group that is both visible and editable is activated. When there is
            // none, no drawing is activated here.
            if (state == 0 && !drawingActivated) {
                document->ActivateDrawingFeature(label, 1);
                drawingActivated = true;
            }
            groupID = document->AddLayerGroup(label, LayerFeatureTable::GetRootLayerID());
            ++groupsMade;
        }
        convert->m_groupLabels.Add(label);
        for (int p = 0; p < 16; ++p) {
            // The same number a record carries in its layer byte: group 2, layer 5 is 37, and 37 /
            // 16 and 37 % 16 lead back to 2 and 5.
            const int n = g * 16 + p;
            if (!labelsOnly && convert->IsEmptyLayer(n))
                continue;
            const JWLayer* layer = convert->m_layers[n];
            const CString layerLabel = LabelOf(p, layer->m_name);
            const short state = StateOf(layer->m_visible, layer->m_editable);
            convert->m_layerLabels.Add(layerLabel);
            convert->m_layerStates[n] = state;
            if (labelsOnly)
                continue;
            const long id = document->AddLayer(groupID, layerLabel, static_cast<LayerFeatureState>(state));
            m_layerIDs[n] = id;
            if (id < 0)
                continue;
            if (!layer->m_visible)
                document->SetLayerPrintable(id, 0);
            if (firstLayer < 0)
                firstLayer = id;
            if (state == 0 && !currentLayerSet) {
                document->SetCurrentLayerID(id, 0);
                currentLayerSet = true;
            }
        }
    }
    if (labelsOnly)
        return 1;
    if (groupsMade == 0)
        return -7;
    // Without an editable layer the first layer made becomes the current one, even if it is hidden
    // or locked.
    if (!currentLayerSet && firstLayer >= 0)
        document->SetCurrentLayerID(firstLayer, 0);
    return 1;
}

// Drawings, and symbols that do not use the reference layers, take the ID from the table.
// Otherwise the reference's group and layer are looked up by label in the document and added when
// absent, so only layers that carry a record are created, and the next record finds them by name.
long JWRecordConverter::GetLayerID(BYTE jwLayer, JWConvert* convert, Draw2dDocument* document,
    const DrawComponent2dFeatureDefine* definition, const JWSetting* setting)
{
    if (definition == nullptr || setting == nullptr || !setting->GetJwkLayerUseReferenceJwc())
        return m_layerIDs[jwLayer];
    // A selected group number of 0 or more replaces the record's group but keeps its layer within
    // the group: layer 37 with group 3 selected becomes 3 * 16 + 5 = 53.
    const int g = setting->GetJwkSelectLayerGroupNo() >= 0 ? setting->GetJwkSelectLayerGroupNo() : jwLayer / 16;
    const int index = g * 16 + jwLayer % 16;
    const CString& groupLabel = convert->m_groupLabels.GetAt(g);
    const CString& layerLabel = convert->m_layerLabels.GetAt(index);
    const LayerFeatureTable* table = document->GetLayerTable();
    const long root = LayerFeatureTable::GetRootLayerID();
    long groupID = table->IsExistGroupName(root, groupLabel, -2) ? table->GetLayerGroupIDFromName(root, groupLabel)
                                                                  : document->AddLayerGroup(groupLabel, root);
    if (groupID < 0)
        return m_layerIDs[jwLayer];
    // The table is fetched again because AddLayerGroup may have changed the document since the
    // first call.
    table = document->GetLayerTable();
    if (table->IsExistLayerName(groupID, layerLabel, -2))
        return table->GetLayerIDFromName(groupID, layerLabel);
    return document->AddLayer(groupID, layerLabel, static_cast<LayerFeatureState>(convert->m_layerStates[index]));
}

const DrawingFeatureBase* JWRecordConverter::DrawingOfLayer(BYTE layer, const Draw2dDocument* document) const
{
    const long id = m_drawingIDs[layer / 16];
    return id < 0 ? nullptr : document->GetDrawingFeatureByID(static_cast<int>(id));
}

// Serves lines and the arc kinds. Texts and points set layer and colour themselves, since a text
// takes its pen from its style and a point gets no width or line type.
void JWRecordConverter::SetShapeBase(Feature2dBase& feature, BYTE layer, BYTE pen, BYTE lineType, JWConvert* convert,
    Draw2dDocument* document, const DrawComponent2dFeatureDefine* definition, const JWSetting* setting)
{
    feature.SetLayerID(static_cast<int>(GetLayerID(layer, convert, document, definition, setting)));
    feature.SetColorNo(ColorOfPen(pen));
    feature.SetLineWidthNo(WidthOfPen(pen));
    feature.SetLineTypeNo(LineTypeOf(lineType));
}

// The callers pass a local object, so neither target may hold on to the pointer. Outside a
// definition, a record whose group has no drawing is left out.
void JWRecordConverter::AddToTarget(const Feature2dBase& feature, BYTE layer, Draw2dDocument* document,
    DrawComponent2dFeatureDefine* definition)
{
    if (definition) {
        definition->AddFeature(&feature);
        return;
    }
    if (const DrawingFeatureBase* drawing = DrawingOfLayer(layer, document))
        document->AddFeature(&feature, drawing, 0);
}

int JWRecordConverter::ConvertLines(JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition,
    const JWSetting* setting)
{
    for (INT_PTR i = 0; i < convert->m_lines.GetSize(); ++i) {
        const JWLine* record = convert->m_lines[i];
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(record->m_x1, record->m_y1), gp_Pnt2d(record->m_x2, record->m_y2));
        SetShapeBase(line, record->m_layer, record->m_pen, record->m_lineType, convert, document, definition, setting);
        AddToTarget(line, record->m_layer, document, definition);
    }
    return 1;
}

int JWRecordConverter::ConvertArcs(JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition,
    const JWSetting* setting)
{
    for (INT_PTR i = 0; i < convert->m_arcs.GetSize(); ++i) {
        const JWArc* arc = convert->m_arcs[i];
        const float a = arc->m_startAngle;
        const float b = arc->m_endAngle;
        // Full turns are recognised by exact comparison: equal angles, or an end exactly 360 above
        // the start, such as 0 and 360. The start and end angles are then ignored, apart from
        // choosing this branch.
        const bool closed = a == b || a == b - 360.0f;
        int result;
        if (arc->m_flatness == 1.0f)
            result = closed ? ConvertCircle(arc, convert, document, definition, setting)
                            : ConvertArc(arc, convert, document, definition, setting);
        else
            result = closed ? ConvertEllipse(arc, convert, document, definition, setting)
                            : ConvertEllipseArc(arc, convert, document, definition, setting);
        if (result < 0)
            return -1;
    }
    return 1;
}

int JWRecordConverter::ConvertCircle(const JWArc* arc, JWConvert* convert, Draw2dDocument* document,
    DrawComponent2dFeatureDefine* definition, const JWSetting* setting)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(arc->m_cx, arc->m_cy));
    circle.SetRadius(arc->m_radius);
    SetShapeBase(circle, arc->m_layer, arc->m_pen, arc->m_lineType, convert, document, definition, setting);
    AddToTarget(circle, arc->m_layer, document, definition);
    return 1;
}

int JWRecordConverter::ConvertArc(const JWArc* arc, JWConvert* convert, Draw2dDocument* document,
    DrawComponent2dFeatureDefine* definition, const JWSetting* setting)
{
    Arc2dFeature feature;
    feature.SetCenterPoint(gp_Pnt2d(arc->m_cx, arc->m_cy));
    feature.SetRadius(arc->m_radius);
    // A circular arc has no rotation of its own, so the tilt goes into both ends: 30 to 120 with a
    // tilt of 45 becomes 75 to 165.
    feature.SetAngle(GeometryTool::CorrectAngle(arc->m_startAngle + arc->m_tilt),
        GeometryTool::CorrectAngle(arc->m_endAngle + arc->m_tilt));
    SetShapeBase(feature, arc->m_layer, arc->m_pen, arc->m_lineType, convert, document, definition, setting);
    AddToTarget(feature, arc->m_layer, document, definition);
    return 1;
}

int JWRecordConverter::ConvertEllipse(const JWArc* arc, JWConvert* convert, Draw2dDocument* document,
    DrawComponent2dFeatureDefine* definition, const JWSetting* setting)
{
    const double r = arc->m_radius;
    // The flatness is the ratio of the second axis to the first and may exceed 1. Radius 10 with
    // flatness 2 gives a major radius of 20 and a minor one of 10, and the angle gains 90 degrees
    // because the long axis is now the second one.
    const double other = r * arc->m_flatness;
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(arc->m_cx, arc->m_cy));
    ellipse.SetMajorRadius(std::max(r, other));
    ellipse.SetMinorRadius(std::min(r, other));
    ellipse.SetAngle(GeometryTool::CorrectAngle(arc->m_tilt + (other > r ? 90.0 : 0.0)));
    SetShapeBase(ellipse, arc->m_layer, arc->m_pen, arc->m_lineType, convert, document, definition, setting);
    AddToTarget(ellipse, arc->m_layer, document, definition);
    return 1;
}

int JWRecordConverter::ConvertEllipseArc(const JWArc* arc, JWConvert* convert, Draw2dDocument* document,
    DrawComponent2dFeatureDefine* definition, const JWSetting* setting)
{
    const double r = arc->m_radius;
    const double other = r * arc->m_flatness;
    const double major = std::max(r, other);
    const double minor = std::min(r, other);
    EllipseArc2dFeature feature;
    feature.SetCenterPoint(gp_Pnt2d(arc->m_cx, arc->m_cy));
    feature.SetMajorRadius(major);
    feature.SetMinorRadius(minor);
    double rotation = arc->m_tilt;
    double a = arc->m_startAngle;
    double b = arc->m_endAngle;
    // Turning the axes by +90 is balanced by taking 90 from both parameters, so the points stay
    // where they were: parameter 90, the tip of the second axis, becomes 0, the tip of the new
    // major axis.
    if (other > r) {
        rotation = GeometryTool::CorrectAngle(rotation + 90.0);
        a = GeometryTool::CorrectAngle(a - 90.0);
        b = GeometryTool::CorrectAngle(b - 90.0);
    }
    // The file's angles are parameters of the ellipse; the feature's are polar angles.
    feature.SetAngle(GeometryTool::CorrectAngle(rotation));
    // The parameter goes in as radians. With radii 20 and 10, parameter 45 degrees lies at a polar
    // angle of about 26.57, since the tangent is scaled by 10 / 20.
    feature.SetStartAngle(GeometryTool::CorrectAngle(GeometryTool::GetEllipseAngleFromParameter(major, minor, a * kPi / 180.0)));
    feature.SetEndAngle(GeometryTool::CorrectAngle(GeometryTool::GetEllipseAngleFromParameter(major, minor, b * kPi / 180.0)));
    SetShapeBase(feature, arc->m_layer, arc->m_pen, arc->m_lineType, convert, document, definition, setting);
    AddToTarget(feature, arc->m_layer, document, definition);
    return 1;
}

int JWRecordConverter::ConvertTexts(JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition,
    const JWSetting* setting)
{
    static const CString kFont = CStringFromUtf8(kTextFontUtf8);
    for (INT_PTR i = 0; i < convert->m_texts.GetSize(); ++i) {
        const JWText* record = convert->m_texts[i];
        Text2dFeature text;
        text.SetText(record->m_text);
        text.SetPoint(gp_Pnt2d(record->m_x1, record->m_y1));
        text.SetAlignment(LocateBottomLeft);
        const double dx = record->m_x2 - record->m_x1;
        const double dy = record->m_y2 - record->m_y1;
        // A text without direction lies along the x axis.
        double angle = dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx) * 180.0 / kPi;
        // atan2 answers from -180 to 180, so a text running straight down gives -90 and becomes
        // 270.
        if (angle < 0)
            angle += 360.0;
        // Vertical writing stores the direction in which the characters follow each other. A
        // quarter turn makes it the angle of the text frame: straight down, 270, becomes 360 and
        // then 0. The anchor moves to the top left to match.
        if (record->m_flags & 0x20) {
            angle += 90.0;
            if (angle >= 360.0)
                angle -= 360.0;
            text.SetOrientType(TextOrientVertical);
            text.SetAlignment(LocateTopLeft);
        }
        text.SetAngle(GeometryTool::CorrectAngle(angle));
        // The kind is the index into the text styles, 0 to 10. A higher one has no style and makes
        // the whole conversion fail.
        if (record->m_kind > 10)
            return -1;
        const JWTextStyle* style = convert->m_textStyles.GetAt(record->m_kind);
        double height = style->m_height;
        double width = style->m_width;
        double spacing = style->m_spacing;
        text.SetFontName(kFont);
        text.SetLayerID(static_cast<int>(GetLayerID(record->m_layer, convert, document, definition, setting)));
        text.SetColorNo(ColorOfPen(style->m_pen));
        const DrawingFeatureBase* drawing = nullptr;
        if (definition) {
            if (setting && setting->GetJwkTextUseReferenceJwc()) {
                // A definition has no drawing to ask, so the scale comes from the layer group of
                // the reference: with 100, a height of 3 becomes 300. Without the setting the
                // sizes stay as the style gives them.
                const double scale = convert->m_layerGroups.GetAt(record->m_layer / 16)->m_scale;
                if (!(scale > kMinScale))
                    return 1;
                height *= scale;
                width *= scale;
                spacing *= scale;
            }
        } else {
            drawing = DrawingOfLayer(record->m_layer, document);
            const double s = drawing ? drawing->GetScaleX() : 0.0;
            if (!(s >= kMinScale))
                return 1;
            // The style sizes are divided by the drawing's scale: at 0.01 a height of 3 becomes
            // 300, which the drawing shows as 3 again.
            height /= s;
            width /= s;
            spacing /= s;
        }
        if (!(height > kMinScale) || !text.SetTextHeight(height))
            return 1;
        // Height and width were scaled alike, so the ratio does not depend on the scale: width 2
        // and height 4 give 0.5. The height was checked above because it is the divisor here.
        text.SetWidthRatio(width / height);
        text.SetSpace(spacing);
        text.SetAutoLayoutRect();
        if (definition) {
            definition->AddFeature(&text);
        } else {
            // The text is added even when it names a picture, and the picture comes in addition to
            // it. Texts of a component definition are not searched for pictures.
            document->AddFeature(&text, drawing, 0);
            ConvertImageText(document, &text, drawing);
        }
    }
    return 1;
}

int JWRecordConverter::ConvertImageText(Draw2dDocument* document, const Text2dFeature* text, const DrawingFeatureBase* drawing)
{
    CString imagePath;
    double width = 0, height = 0;
    if (drawing == nullptr || !ParseImageText(text->GetText(), m_sourcePath, imagePath, width, height))
        return 0;
    // The picture's width and height are divided by the drawing's scale just as text sizes are, so
    // picture and text keep their proportion.
    const double s = drawing->GetScaleX();
    if (!(s >= kMinScale))
        return 0;
    std::unique_ptr<Image2dFeature> image(
        FeatureCreator::CreateImageFeature(imagePath, text->GetPoint(), LocateBottomLeft, width / s, height / s, 0));
    if (!image)
        return 0;
    image->SetBrightness(0.5f);
    image->SetContrast(0.5f);
    image->CopyBase(text);
    document->AddFeature(image.get(), drawing, 0);
    // The document keeps its own copy of the picture.
    image->DeleteImage();
    return 1;
}

int JWRecordConverter::ConvertPoints(JWConvert* convert, Draw2dDocument* document, DrawComponent2dFeatureDefine* definition,
    const JWSetting* setting)
{
    for (INT_PTR i = 0; i < convert->m_points.GetSize(); ++i) {
        const JWPoint* record = convert->m_points[i];
        PointMarker2dFeature point;
        point.SetPoint(gp_Pnt2d(record->m_x, record->m_y));
        const bool temporary = (record->m_flags & 0x40) != 0;
        point.SetPointMarkerType(temporary ? PointMarkerFilledCircle : PointMarkerDot);
        // A temporary point follows the scale: in a drawing at 0.01 its 0.4 becomes 40. The 2.5 of
        // an ordinary point is set unchanged in drawings and definitions alike.
        double size = temporary ? 0.4 : 2.5;
        point.SetLayerID(static_cast<int>(GetLayerID(record->m_layer, convert, document, definition, setting)));
        point.SetColorNo(ColorOfPen(record->m_pen));
        if (definition) {
            // In a symbol the size of temporary points hangs on the setting for texts, not on the
            // one for layers.
            if (temporary && setting && setting->GetJwkTextUseReferenceJwc()) {
                const double scale = convert->m_layerGroups.GetAt(record->m_layer / 16)->m_scale;
                if (!(scale > kMinScale))
                    return 1;
                size *= scale;
            }
            point.SetSize(size);
            definition->AddFeature(&point);
            continue;
        }
        const DrawingFeatureBase* drawing = DrawingOfLayer(record->m_layer, document);
        // Only temporary points need a usable scale. An ordinary point without a drawing passes
        // here and is left out by the test before AddFeature.
        if (temporary) {
            const double s = drawing ? drawing->GetScaleX() : 0.0;
            if (!(s >= kMinScale))
                return 1;
            size /= s;
        }
        point.SetSize(size);
        if (drawing)
            document->AddFeature(&point, drawing, 0);
    }
    return 1;
}
