/*
 * Reads a JWW drawing from an archive and turns it into features of a Draw2dDocument. Serialize
 * must run first: it fills the header, then the record list and the block list that Convert works
 * from. Convert builds pen tables, drawings and layers, then block definitions, then the loose
 * records, since each stage looks up ids or tables left by the earlier ones. ConvertRecord sends a
 * record to the method for its class, which multiplies coordinates by the scale of the record's
 * layer group. AddConvertedFeature then puts the result into a drawing or, when a target is given,
 * into a component definition.
 */
#include "JWWDocument.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "ConvertFeatureToGeom2d.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawingFeatureBase.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreator.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "JWRecordConverter.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineTypeFeature.h"
#include "LineTypeFeatureTable.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "Text2dFeature.h"
#include "TransformFeature.h"

#include <Geom2d_TrimmedCurve.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Shared lower limit for distances, radii, text heights and group scales; anything at or below
// about this size counts as zero.
constexpr double kTolerance = 1e-7;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
// Filler for the colour argument of SetFeatureAttributes where the document is null, as the colour
// is then not looked at.
constexpr COLORREF kWhite = 0x00FFFFFF;

// Reads and drops values instead of seeking, so T must match the stored type: Skip<DWORD>(ar, 20)
// moves 80 bytes forward.
template <typename T>
void Skip(CArchive& ar, int count)
{
    T value;
    for (int i = 0; i < count; ++i)
        ar >> value;
}

// 0 editable, 1 display only, 2 hidden.
short StateOf(DWORD jwState)
{
    // State 0 becomes 2 (hidden) and state 1 stays 1; higher values, such as 3 for the group being
    // written, become 0 (editable).
    switch (jwState) {
    case 0:
        return 2;
    case 1:
        return 1;
    default:
        return 0;
    }
}

// The hexadecimal number in front keeps two groups with the same name apart, which matters because
// drawings are later addressed by this label. Number 10 without a name gives "A", and with the
// name "Plan" it gives "A:Plan".
CString LabelOf(int number, const CString& name)
{
    CString label;
    if (name.IsEmpty())
        label.Format("%X", number);
    else
        label.Format("%X:%s", number, name.GetString());
    return label;
}

// Key form of a component name for m_takenNames, so that names differing only in case collide. The
// cast to unsigned char is needed because toupper is undefined for negative char values, which
// bytes above 127 can be.
std::string UpperName(const CString& name)
{
    std::string text(name.GetString(), static_cast<size_t>(name.GetLength()));
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool Coincide(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return a.Distance(b) <= kTolerance;
}

} // namespace

// Returns 1 on success, -3 for a wrong signature and -2 for a version outside the accepted range.
// The fields have no tags, so their order and types are the format: one read too many or too few
// shifts everything after it, including the record lists. When storing, it writes nothing and
// returns 1.
int JWWHeader::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return 1;
    // strcmp below needs a zero after the eight bytes read, and this clearing supplies it, so
    // m_magic must stay longer than eight bytes.
    std::memset(m_magic, 0, sizeof m_magic);
    ar.CheckAvailable(8);
    if (ar.Read(m_magic, 8) != 8)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    if (std::strcmp(m_magic, "JwwData.") != 0)
        return -3;
    ar >> m_version;
    if (m_version < kMinVersion || m_version > kMaxVersion)
        return -2;
    const DWORD v = m_version;
    ar >> m_memo >> m_paperSize >> m_writeGroup;
    for (LayerGroup& group : m_groups) {
        ar >> group.state >> group.writeLayer >> group.scale >> group.protection;
        for (int l = 0; l < 16; ++l)
            ar >> group.layerStates[l] >> group.layerProtections[l];
    }
    // Twenty DWORDs that the conversion has no use for, still read to keep the position.
    Skip<DWORD>(ar, 14 + 5 + 1);
    ar >> m_maxDrawWidth >> m_printOriginX >> m_printOriginY >> m_printScale >> m_printRotation >> m_gridMode;
    for (double& value : m_grid)
        ar >> value;
    // Names come in a separate pass from the states above: first the layer names of every group,
    // then the group names. Merging these loops would break the reading order.
    for (LayerGroup& group : m_groups) {
        for (CString& name : group.layerNames)
            ar >> name;
    }
    for (LayerGroup& group : m_groups)
        ar >> group.name;
    ar >> m_shadeLevel >> m_latitude >> m_shadeHours >> m_wallShadeLevel;
    if (v >= 300)
        ar >> m_skyMapLevel >> m_skyMapRadius;
    ar >> m_unit25D >> m_viewScale >> m_viewX >> m_viewY >> m_rangeScale >> m_rangeX >> m_rangeY;
    // From version 300 there are eight views, each with a group; older files hold four views
    // without one. Reading a version 299 file with the newer layout would swallow the fields that
    // follow.
    for (int i = 0; i < (v >= 300 ? 8 : 4); ++i) {
        View& view = m_views[i];
        ar >> view.scale >> view.x >> view.y;
        if (v >= 300)
            ar >> view.group;
    }
    if (v >= 300) {
        Skip<double>(ar, 3);
        Skip<DWORD>(ar, 1);
        Skip<double>(ar, 2);
        ar >> m_textBackMargin >> m_textBackMode;
    }
    for (double& value : m_parallelSpacings)
        ar >> value;
    ar >> m_parallelEndOffset;
    for (int i = 0; i < 10; ++i)
        ar >> m_screenPenColor[i] >> m_screenPenWidth[i];
    for (int i = 0; i < 10; ++i)
        ar >> m_printerPenColor[i] >> m_printerPenWidth[i] >> m_pointRadius[i];
    for (int i = 2; i <= 9; ++i)
        ar >> m_lineTypePattern[i] >> m_lineTypeUnit[i] >> m_lineTypePitch[i] >> m_lineTypePrinterPitch[i];
    // Entries 11 to 15 carry one extra value, the printer amplitude, between the pitch and the
    // printer pitch. That is why the line types are read in three loops, and entry 10 is not in
    // the stream.
    for (int i = 11; i <= 15; ++i)
        ar >> m_lineTypePattern[i] >> m_lineTypeUnit[i] >> m_lineTypePitch[i] >> m_lineTypePrinterAmplitude[i]
            >> m_lineTypePrinterPitch[i];
    for (int i = 16; i <= 19; ++i)
        ar >> m_lineTypePattern[i] >> m_lineTypeUnit[i] >> m_lineTypePitch[i] >> m_lineTypePrinterPitch[i];
    for (DWORD& value : m_switches)
        ar >> value;
    for (double& value : m_view25D)
        ar >> value;
    if (v >= 225)
        ar >> m_lastLength >> m_lastBoxWidth >> m_lastBoxHeight >> m_lastRadius;
    if (v >= 230)
        ar >> m_solidColorMode >> m_solidColor;
    // The SXF tables are stored from index 100 for colours and from 30 for line types, the same
    // numbers that records use in m_penColor and m_penStyle.
    if (v >= 420) {
        for (int i = 0; i < kSxfCount; ++i)
            ar >> m_screenPenColor[100 + i] >> m_screenPenWidth[100 + i];
        for (int i = 0; i < kSxfCount; ++i)
            ar >> m_sxfColorNames[i] >> m_printerPenColor[100 + i] >> m_printerPenWidth[100 + i] >> m_pointRadius[100 + i];
        for (int i = 0; i < kSxfLineTypeCount; ++i)
            ar >> m_lineTypePattern[30 + i] >> m_lineTypeUnit[30 + i] >> m_lineTypePitch[30 + i]
                >> m_lineTypePrinterPitch[30 + i];
        for (int i = 0; i < kSxfLineTypeCount; ++i) {
            ar >> m_userLineTypeNames[i] >> m_userLineTypeSegments[i];
            for (double& pitch : m_userLineTypePitches[i])
                ar >> pitch;
        }
    }
    for (int i = 0; i < 10; ++i)
        ar >> m_textKindWidth[i] >> m_textKindHeight[i] >> m_textKindSpacing[i] >> m_textKindColor[i];
    ar >> m_textWidth >> m_textHeight >> m_textSpacing >> m_textColor >> m_textKind;
    ar >> m_textLineSpacing >> m_textArrangeCount >> m_baseShiftOn;
    for (double& value : m_baseShifts)
        ar >> value;
    return 1;
}

// The entries of m_blockMap are allocated in ConvertBlockDefinition and owned here, so they are
// deleted one by one before the array is emptied.
JWWDocument::~JWWDocument()
{
    m_blocks.Clear();
    m_records.Clear();
    for (INT_PTR i = 0; i < m_blockMap.GetSize(); ++i)
        delete m_blockMap[i];
    m_blockMap.RemoveAll();
}

// A negative header result is passed on before any record is read. When storing, it returns right
// after the header step, so the lists are left alone.
int JWWDocument::Serialize(CArchive& ar)
{
    const int result = m_header.Serialize(ar);
    if (result < 0 || !ar.IsLoading())
        return result;
    // The version is known only after the header and has to be set before the two lists are read.
    SetJWWDataVersion(m_header.m_version);
    m_records.Serialize(ar);
    m_blocks.Serialize(ar);
    // The second list holds block definitions only.
    for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i) {
        // Convert and MakeIsFeatureLayerArray cast these entries to CDataList with static_cast,
        // and this test is what makes those casts valid.
        if (!m_blocks.GetAt(i)->IsKindOf(RUNTIME_CLASS(CDataList)))
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    }
    return result;
}

// Fills the tables indexed by pen colour 0 to 9 and pen style 0 to 19. Pen 2, for example, gets
// colour 1 and width number 2, while style 2 gets line type 7. Pen 0 has no width of its own and
// takes 1, and styles 10 to 19 all become line type 1.
void JWWDocument::InitPenTables()
{
    static const short kColors[10] = {8, 7, 1, 3, 5, 14, 4, 12, 2, 6};
    static const short kStyles[10] = {1, 1, 7, 3, 2, 10, 4, 12, 5, 7};
    for (int i = 0; i < 10; ++i) {
        m_penColorMap[i] = kColors[i];
        m_penWidthMap[i] = static_cast<short>(i == 0 ? 1 : i);
        m_penStyleMap[i] = kStyles[i];
        m_penStyleMap[10 + i] = 1;
    }
}

// The order of the steps is fixed: used layers must be known before layers are made, and layer and
// drawing ids must exist before records are converted. Negative results from the layer or
// definition steps end the conversion. The positive codes from 2 up, which mark a skipped record,
// do not stop the loop.
int JWWDocument::Convert(Draw2dDocument* document)
{
    InitPenTables();
    if (m_header.m_version >= 420) {
        ConvertColors(document);
        ConvertLineTypes(document);
    }
    MakeIsFeatureLayerArray();
    int result = CreateDrawingsAndLayers(document);
    if (result < 0)
        return result;
    // Starts from the names already in the document, so that imported definitions are renamed
    // rather than clashing with existing ones.
    m_takenNames.clear();
    const DrawComponent2dFeatureDefineTable* definitions = document->GetComponentDefineTable();
    for (int i = 0; i < definitions->GetComponentDefineCount(); ++i)
        m_takenNames.insert(UpperName(definitions->GetComponentDefineByIndex(i)->GetComponentName()));
    // Definitions come before the loose records, because ConvertBlock needs their ids. They are
    // made in list order, so a block inside another block finds its id only if its own definition
    // came earlier.
    for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i) {
        result = ConvertBlockDefinition(static_cast<const CDataList*>(m_blocks.GetAt(i)), document);
        if (result < 0)
            return result;
    }
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        result = ConvertRecord(m_records.GetAt(i), document, nullptr);
    return result;
}

// Works on a copy of the document's table and sets it back, so entries below 17 keep their
// colours. Entry n is taken from pen colour 100 + n, which agrees with SetFeatureAttributes, where
// pen colour 117 becomes colour 17. The mask keeps the 24 RGB bits.
int JWWDocument::ConvertColors(Draw2dDocument* document)
{
    ColorFeatureTable colors;
    document->GetColorFeatureTable(colors);
    for (int number = 17; number <= 256; ++number)
        colors.SetColor(static_cast<short>(number), m_header.m_screenPenColor[100 + number] & 0x00FFFFFF);
    return document->SetColorFeatureTable(&colors, 0);
}

int JWWDocument::ConvertLineTypes(Draw2dDocument* document)
{
    LineTypeFeatureTable lineTypes;
    document->GetLineTypeFeatureTable(lineTypes);
    for (int n = 17; n <= 32; ++n) {
        CArray<double, double> segments;
        for (double pitch : m_header.m_userLineTypePitches[n]) {
            // The pitch array has a fixed size, so slots that are zero are left out: pitches 3, 1,
            // 0, 0 give a line type of two segments.
            if (pitch > 0)
                segments.Add(pitch);
        }
        LineTypeFeature lineType;
        if (lineType.SetLineType(static_cast<short>(n - 1), m_header.m_userLineTypeNames[n], segments))
            lineTypes.SetLineType(lineType);
    }
    return document->SetLineTypeFeatureTable(&lineTypes, 0);
}

void JWWDocument::MarkUsed(const CData* record)
{
    // Records outside the 16 groups and layers are skipped by their conversion.
    if (record->m_layerGroup < 16 && record->m_layer < 16)
        m_usedLayers[record->m_layerGroup][record->m_layer] = true;
}

// Collects the layers that hold records, including records inside block definitions, so that
// layers without a name are still created when something lies on them. A dimension is marked by
// its own layer only, which suffices because ConvertDimension moves its parts there.
void JWWDocument::MakeIsFeatureLayerArray()
{
    std::memset(m_usedLayers, 0, sizeof m_usedLayers);
    for (INT_PTR i = 0; i < m_blocks.GetSize(); ++i) {
        const auto* block = static_cast<const CDataList*>(m_blocks.GetAt(i));
        for (INT_PTR j = 0; j < block->m_records.GetSize(); ++j)
            MarkUsed(block->m_records.GetAt(j));
    }
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        MarkUsed(m_records.GetAt(i));
}

// Needs m_usedLayers from MakeIsFeatureLayerArray. A group counts as empty only if it has no name,
// no named layer and no record, so a named but unused group is still created.
bool JWWDocument::IsEmptyLayerGroup(int group) const
{
    const JWWHeader::LayerGroup& g = m_header.m_groups[group];
    if (!g.name.IsEmpty())
        return false;
    for (int l = 0; l < 16; ++l) {
        if (!g.layerNames[l].IsEmpty() || m_usedLayers[group][l])
            return false;
    }
    return true;
}

// Makes a part drawing and a layer group with the same label for each group that is not empty, and
// fills m_drawingIDs and m_layerIDs for the record conversion. Returns -5 for a group scale that
// is not positive and -7 if all the groups are empty.
int JWWDocument::CreateDrawingsAndLayers(Draw2dDocument* document)
{
    int groupsMade = 0;
    bool drawingActivated = false;
    bool currentLayerSet = false;
    long firstLayer = -1;
    for (int g = 0; g < 16; ++g) {
        if (IsEmptyLayerGroup(g))
            continue;
        const JWWHeader::LayerGroup& group = m_header.m_groups[g];
        const CString label = LabelOf(g, group.name);
        m_drawingIDs[g] = document->AddPartDrawingFeature(label);
        // Written as a negated comparison so that a NaN scale is refused too. A zero scale would
        // collapse all the group's coordinates into the origin.
        if (!(group.scale > kTolerance))
            return -5;
        document->SetPartDrawingScale(label, 1, group.scale, 0, 1, group.scale, 0);
        document->SetDrawingState(label, static_cast<DrawingFeatureState>(StateOf(group.state)), 0);
        if (group.state == 0)
            document->SetDrawingPrintable(label, 0);
        // State 3 marks the group being written; only the first such group is activated.
        if (!drawingActivated && group.state == 3) {
            document->ActivateDrawingFeature(label, 0);
            drawingActivated = true;
        }
        const long groupID = document->AddLayerGroup(label, LayerFeatureTable::GetRootLayerID());
        ++groupsMade;
        for (int l = 0; l < 16; ++l) {
            if (group.layerNames[l].IsEmpty() && !m_usedLayers[g][l])
                continue;
            const short state = StateOf(group.layerStates[l]);
            const long id = document->AddLayer(groupID, LabelOf(l, group.layerNames[l]), static_cast<LayerFeatureState>(state));
            m_layerIDs[g][l] = id;
            // A layer that could not be added must not become the current or the fallback layer.
            if (id < 0)
                continue;
            if (firstLayer < 0)
                firstLayer = id;
            if (group.layerStates[l] == 0)
                document->SetLayerPrintable(id, 0);
            // The current layer is the first editable one in a group of state 3. Here state is the
            // converted value, so 0 means editable, whereas in group.layerStates a 0 means hidden.
            if (!currentLayerSet && group.state == 3 && state == 0) {
                document->SetCurrentLayerID(id, 0);
                currentLayerSet = true;
            }
        }
    }
    if (groupsMade == 0)
        return -7;
    // Without an editable layer in a written group, the first layer created becomes current.
    if (!currentLayerSet && firstLayer >= 0)
        document->SetCurrentLayerID(firstLayer, 0);
    return 1;
}

// Returns the number, 1 to 9, of the first limit that the width does not exceed: 25 is above 21
// but not above 30, so it gives 3, and 171 gives 9. The value is read as signed, so words from
// 32768 up turn negative and give 1.
short JWWDocument::PenWidthToLineWidthNo(WORD penWidth)
{
    static const short kLimits[8] = {15, 21, 30, 42, 60, 85, 120, 170};
    const short width = static_cast<short>(penWidth);
    for (int i = 0; i < 8; ++i) {
        if (width <= kLimits[i])
            return static_cast<short>(i + 1);
    }
    return 9;
}

// Finds the palette entry with the smallest squared RGB distance, trying numbers 1 to 256 or to
// the end of a shorter table. On a tie the lower number wins, since only a smaller distance
// replaces the best. Without a table it returns 8.
short JWWDocument::FindNearestColorNo(COLORREF color, const Draw2dDocument* document)
{
    const ColorFeatureTable* colors = document ? document->GetColorFeatureTable() : nullptr;
    if (colors == nullptr)
        return 8;
    const int red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
    short best = 8;
    long bestDistance = -1;
    const int last = std::min(256, colors->GetColorSize() - 1);
    for (int n = 1; n <= last; ++n) {
        BYTE r = 0, g = 0, b = 0;
        colors->GetColor(static_cast<short>(n), r, g, b);
        const long distance = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        // The distance -1 means that no entry has been compared yet, so the first one is always
        // taken.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<short>(n);
            if (distance == 0)
                break;
        }
    }
    return best;
}

// Sets layer, colour, width and line type, or returns 0 when the record must be skipped. With a
// null document the layer id is not checked and pen colour 10 becomes 8. The color argument counts
// only for pen colour 10 with a document given.
int JWWDocument::SetFeatureAttributes(const CData* record, Feature2dBase* feature, const Draw2dDocument* document, COLORREF color)
{
    if (record->m_layerGroup > 15 || record->m_layer > 15)
        return 0;
    const long layerID = m_layerIDs[record->m_layerGroup][record->m_layer];
    if (document && !document->GetLayerTable()->IsExistLayerID(layerID))
        return 0;
    feature->SetLayerID(static_cast<int>(layerID));
    const int c = record->m_penColor;
    short colorNo = 8;
    // Pen colours 0 to 9 go through the table, 10 means a free RGB colour matched to the palette,
    // and 101 to 356 map to 1 to 256. Other values keep 8.
    if (c <= 9)
        colorNo = m_penColorMap[c];
    else if (c == 10)
        colorNo = document ? FindNearestColorNo(color, document) : 8;
    else if (c >= 101 && c <= 356)
        colorNo = static_cast<short>(c - 100);
    feature->SetColorNo(colorNo);
    short widthNo = 1;
    // A width stored in the record wins over the pen's own: width 30 with pen 5 gives 3, while
    // width 0 with pen 5 gives 5.
    if (record->m_penWidth != 0)
        widthNo = PenWidthToLineWidthNo(record->m_penWidth);
    else if (c <= 9)
        widthNo = m_penWidthMap[c];
    feature->SetLineWidthNo(widthNo);
    const int p = record->m_penStyle;
    short lineTypeNo = 1;
    // Styles 0 to 19 use the table and 30 to 62 map to 0 to 32, so style 35 gives line type 5.
    // Other styles, such as the values above 100 on curved solids, stay at 1.
    if (p <= 19)
        lineTypeNo = m_penStyleMap[p];
    else if (p >= 30 && p <= 62)
        lineTypeNo = static_cast<short>(p - 30);
    feature->SetLineTypeNo(lineTypeNo);
    return 1;
}

// The scale of the record's group. It is 0 for a group above 15, which keeps the index in range
// and makes lines, arcs and texts of such records fail their size tests.
double JWWDocument::ScaleOf(const CData* record) const
{
    return record->m_layerGroup < 16 ? m_header.m_groups[record->m_layerGroup].scale : 0.0;
}

long JWWDocument::FindComponentDefineID(DWORD blockNumber) const
{
    const auto it = m_blockIndex.find(blockNumber);
    return it == m_blockIndex.end() ? -1 : it->second;
}

// Ownership stays with the caller, which passes local objects or the content of a unique_ptr. With
// a target, the feature goes into that component definition and no drawing is involved.
int JWWDocument::AddConvertedFeature(const CData* record, Feature2dBase* feature, Draw2dDocument* document,
    DrawComponent2dFeatureDefine* target)
{
    // Done here because by now the caller has set the text, font, height and angle that the layout
    // depends on.
    if (feature->GetFeatureType() == FeatureTypeText)
        static_cast<Text2dFeature*>(feature)->SetAutoLayoutRect();
    if (target) {
        target->AddFeature(feature);
        return 1;
    }
    if (record->m_layerGroup > 15)
        return 0;
    if (const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(static_cast<int>(m_drawingIDs[record->m_layerGroup])))
        document->AddFeature(feature, drawing, 0);
    return 1;
}

// Returns 1 for a converted record. Otherwise the code tells what was skipped: 3 line, 4 arc, 5
// point, 6 text, 8 solid or block, 2 an unknown class. A dimension instead passes on the code of
// its last converted part.
int JWWDocument::ConvertRecord(const CData* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target)
{
    // Records outside the 16 groups have no scale: skipped at once.
    if (record->m_layerGroup > 15 || record->m_layer > 15) {
        const CRuntimeClass* type = record->GetRuntimeClass();
        if (type == RUNTIME_CLASS(CDataSen))
            return 3;
        if (type == RUNTIME_CLASS(CDataEnko))
            return 4;
        if (type == RUNTIME_CLASS(CDataTen))
            return 5;
        if (type == RUNTIME_CLASS(CDataMoji))
            return 6;
        if (type == RUNTIME_CLASS(CDataSolid) || type == RUNTIME_CLASS(CDataBlock))
            return 8;
        // A dimension outside the range goes on, since its code depends on its parts. They inherit
        // its layer and are refused there: in group 16 the scale is 0, so its line shrinks to a
        // point and gives 3.
        if (type != RUNTIME_CLASS(CDataSunpou))
            return 2;
    }
    const char* name = record->GetRuntimeClass()->m_lpszClassName;
    if (std::strcmp(name, "CDataSen") == 0)
        return ConvertLine(static_cast<const CDataSen*>(record), document, target);
    if (std::strcmp(name, "CDataEnko") == 0)
        return ConvertArc(static_cast<const CDataEnko*>(record), document, target);
    if (std::strcmp(name, "CDataTen") == 0)
        return ConvertPoint(static_cast<const CDataTen*>(record), document, target);
    if (std::strcmp(name, "CDataMoji") == 0)
        return ConvertText(static_cast<const CDataMoji*>(record), document, target);
    if (std::strcmp(name, "CDataSunpou") == 0)
        return ConvertDimension(static_cast<const CDataSunpou*>(record), document, target);
    if (std::strcmp(name, "CDataSolid") == 0)
        return ConvertSolid(static_cast<const CDataSolid*>(record), document, target);
    if (std::strcmp(name, "CDataBlock") == 0)
        return ConvertBlock(static_cast<const CDataBlock*>(record), document, target);
    return 2;
}

int JWWDocument::ConvertLine(const CDataSen* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target)
{
    // Record coordinates are on paper scale: x = 10 in a group of scale 100 becomes 1000.
    const double s = ScaleOf(record);
    const gp_Pnt2d start(s * record->m_startX, s * record->m_startY);
    const gp_Pnt2d end(s * record->m_endX, s * record->m_endY);
    // A line of one point would keep the feature's default points.
    if (Coincide(start, end))
        return 3;
    Line2dFeature line;
    line.SetPoint(start, end);
    if (!SetFeatureAttributes(record, &line, nullptr, kWhite))
        return 3;
    AddConvertedFeature(record, &line, document, target);
    return 1;
}

// Returns a new feature owned by the caller, with its attributes already set, or null if a radius
// is too small or the layer is out of range. Flatness and the full flag choose between circle,
// arc, ellipse and elliptical arc. ConvertArc and ConvertSolid share it.
Feature2dBase* JWWDocument::CreateArcFeature(const CDataEnko* record)
{
    const double s = ScaleOf(record);
    const gp_Pnt2d center(s * record->m_centerX, s * record->m_centerY);
    const double r1 = s * record->m_radius;
    const double r2 = s * record->m_radius * record->m_flatness;
    if (!(r1 > kTolerance) || !(r2 > kTolerance))
        return nullptr;
    // The comparison is exact, so a flatness of 0.9999 already makes an ellipse.
    const bool round = record->m_flatness == 1.0;
    const bool full = record->m_full != 0;
    std::unique_ptr<Feature2dBase> feature;
    if (full && round) {
        auto circle = std::make_unique<Circle2dFeature>();
        circle->SetCenterPoint(center);
        circle->SetRadius(r1);
        feature = std::move(circle);
    } else if (round) {
        Arc2dFeature arc;
        arc.SetCenterPoint(center);
        arc.SetRadius(r1);
        const double start = GeometryTool::CorrectAngle(record->m_startAngle / kDegree);
        // The record holds a start and a signed sweep in radians, while the feature wants two
        // angles in degrees. A start of 90 degrees with a sweep of -30 ends at 60, and the
        // negative sign is kept as the clockwise direction.
        const double end = GeometryTool::CorrectAngle((record->m_startAngle + record->m_arcAngle) / kDegree);
        arc.SetAngle(GeometryTool::CorrectAngle(start), GeometryTool::CorrectAngle(end));
        if (record->m_arcAngle < 0)
            arc.SetDirection(ArcDirectionClockwise);
        // Arc2dFeature is given no tilt, so the arc is turned about its own centre instead. The
        // result is a new object that the unique_ptr takes over.
        feature.reset(TransformFeature::Transformed(&arc, center, 1.0, 1.0, 1.0, record->m_tiltAngle / kDegree, center));
        if (!feature)
            return nullptr;
    } else if (full) {
        auto ellipse = std::make_unique<Ellipse2dFeature>();
        ellipse->SetCenterPoint(center);
        ellipse->SetMajorRadius(std::max(r1, r2));
        ellipse->SetMinorRadius(std::min(r1, r2));
        double angle = GeometryTool::CorrectAngle(record->m_tiltAngle / kDegree);
        // With a flatness above 1 the longer radius lies across the record's axis, so the major
        // axis is turned by 90 degrees. Radius 10 and flatness 2 give a major radius of 20 at tilt
        // + 90.
        if (r2 > r1)
            angle = GeometryTool::CorrectAngle(angle + 90.0);
        ellipse->SetAngle(angle);
        feature = std::move(ellipse);
    } else {
        auto arc = std::make_unique<EllipseArc2dFeature>();
        arc->SetCenterPoint(center);
        arc->SetMajorRadius(std::max(r1, r2));
        arc->SetMinorRadius(std::min(r1, r2));
        double t = record->m_tiltAngle;
        double a = record->m_startAngle;
        double b = record->m_startAngle + record->m_arcAngle;
        // The same swap for an arc: the axis gains a quarter turn, so start and end lose one to
        // stay at the same points. A start of 0 becomes -pi/2 and is then lifted to 3pi/2 below.
        if (r2 > r1) {
            t += kPi / 2;
            a -= kPi / 2;
            b -= kPi / 2;
        }
        if (a < 0)
            a += 2 * kPi;
        if (b < 0)
            b += 2 * kPi;
        arc->SetStartAngle(GeometryTool::GetEllipseAngleFromParameter(r1, r2, a));
        arc->SetEndAngle(GeometryTool::GetEllipseAngleFromParameter(r1, r2, b));
        arc->SetAngle(GeometryTool::CorrectAngle(t / kDegree));
        if (record->m_arcAngle < 0)
            arc->SetDirection(ArcDirectionClockwise);
        feature = std::move(arc);
    }
    if (!SetFeatureAttributes(record, feature.get(), nullptr, kWhite))
        return nullptr;
    return feature.release();
}

int JWWDocument::ConvertArc(const CDataEnko* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target)
{
    std::unique_ptr<Feature2dBase> feature(CreateArcFeature(record));
    if (!feature)
        return 4;
    AddConvertedFeature(record, feature.get(), document, target);
    return 1;
}

int JWWDocument::ConvertPoint(const CDataTen* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target)
{
    const double s = ScaleOf(record);
    PointMarker2dFeature point;
    point.SetPoint(gp_Pnt2d(s * record->m_x, s * record->m_y));
    point.SetPointMarkerType(PointMarkerDot);
    point.SetAngle(0);
    // Pens 0 to 9 take twice their point radius from the header, so a radius of 0.5 gives size 1;
    // other pens use 2.5. Only points with flag 0x40 also grow with the group scale. A size of 0
    // leaves the feature's default.
    double size = 2.5;
    if (record->m_penColor <= 9)
        size = 2 * m_header.m_pointRadius[record->m_penColor];
    if (record->m_flags & 0x40) {
        point.SetPointMarkerType(PointMarkerFilledCircle);
        size *= s;
    }
    if (size != 0)
        point.SetSize(size);
    if (!SetFeatureAttributes(record, &point, nullptr, kWhite))
        return 5;
    AddConvertedFeature(record, &point, document, target);
    return 1;
}

// Returns 6 if the height is below the tolerance or the layer is out of range. The stored angle is
// already in degrees, unlike those of arcs and blocks.
int JWWDocument::ConvertText(const CDataMoji* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target)
{
    const double s = ScaleOf(record);
    const double height = s * record->m_height;
    const double width = s * record->m_width;
    const double spacing = std::max(0.0, s * record->m_spacing);
    double angle = GeometryTool::CorrectAngle(record->m_angle);
    Text2dFeature text;
    text.SetPoint(gp_Pnt2d(s * record->m_startX, s * record->m_startY));
    text.SetAlignment(LocateBottomLeft);
    // Vertical text is anchored at its top left and turned a quarter further: 30 becomes 120, and
    // 300 becomes 390 and then 30.
    if (record->m_flags & 0x20) {
        text.SetOrientType(TextOrientVertical);
        text.SetAlignment(LocateTopLeft);
        angle += 90.0;
        if (angle >= 360.0)
            angle -= 360.0;
    }
    if (!record->m_fontName.IsEmpty() && record->m_fontName.GetLength() <= 256)
        text.SetFontName(record->m_fontName);
    text.SetText(record->m_text);
    text.SetAngle(GeometryTool::CorrectAngle(angle));
    if (height >= 0 && height < 1e15)
        text.SetTextHeight(height);
    // Must come before the division below; the negated form also stops a NaN height.
    if (!(height >= kTolerance))
        return 6;
    const double ratio = width / height;
    if (ratio > 0 && ratio < 1e15)
        text.SetWidthRatio(ratio);
    text.SetSpace(spacing);
    // The thousands of the kind carry the style: 10000 to 19999 is bold, 20000 to 29999 slanted,
    // and from 30000 both.
    const DWORD kind = record->m_kind;
    if ((kind >= 10000 && kind < 20000) || kind >= 30000)
        text.SetBold(1);
    if (kind >= 20000)
        text.SetSlant(15.0);
    if (!SetFeatureAttributes(record, &text, nullptr, kWhite))
        return 6;
    AddConvertedFeature(record, &text, document, target);
    // Images go straight into a drawing, so texts inside a component definition stay plain text.
    // Outside one, the image is added besides the text, not in its place.
    if (target == nullptr)
        AddImageFromText(record, document, &text);
    return 1;
}

// Does nothing if the text does not describe an image. The text must have passed
// SetFeatureAttributes, which guarantees a group below 16 for the m_drawingIDs lookup and supplies
// the attributes copied here.
void JWWDocument::AddImageFromText(const CData* record, Draw2dDocument* document, const Text2dFeature* text)
{
    CString imagePath;
    double width = 0, height = 0;
    if (!ParseImageText(text->GetText(), m_path, imagePath, width, height))
        return;
    const double s = ScaleOf(record);
    if (!(s >= kTolerance))
        return;
    std::unique_ptr<Image2dFeature> image(
        FeatureCreator::CreateImageFeature(imagePath, text->GetPoint(), LocateBottomLeft, s * width, s * height, 0));
    if (!image)
        return;
    image->SetLayerID(text->GetLayerID());
    image->SetColorNo(text->GetColorNo());
    image->SetLineTypeNo(text->GetLineTypeNo());
    image->SetLineWidthNo(text->GetLineWidthNo());
    if (const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(static_cast<int>(m_drawingIDs[record->m_layerGroup])))
        document->AddFeature(image.get(), drawing, 0);
    image->DeleteImage();
}

// Breaks the dimension up into separate lines, texts and points, as no dimension feature is made.
// The parts are copied because the record is const and their layer has to be changed. The result
// is that of the last part converted, or 1 if there was none.
int JWWDocument::ConvertDimension(const CDataSunpou* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target)
{
    // The parts on the dimension's layer, each with its own pen.
    auto onLayer = [record](CData& part) {
        part.m_layer = record->m_layer;
        part.m_layerGroup = record->m_layerGroup;
    };
    int result = 1;
    CDataSen line;
    line.Assign(record->m_line);
    onLayer(line);
    if (std::hypot(line.m_endX - line.m_startX, line.m_endY - line.m_startY) > kTolerance)
        result = ConvertLine(&line, document, target);
    if (!record->m_text.m_text.IsEmpty()) {
        CDataMoji text;
        text.Assign(record->m_text);
        onLayer(text);
        result = ConvertText(&text, document, target);
    }
    // The auxiliary lines and the four points are converted only from version 420 on and only if
    // the SXF mode is set.
    if (m_header.m_version >= 420 && record->m_sxfMode != 0) {
        for (const CDataSen* part : {&record->m_auxLine1, &record->m_auxLine2}) {
            CDataSen aux;
            aux.Assign(*part);
            onLayer(aux);
            result = ConvertLine(&aux, document, target);
        }
        for (const CDataTen* part : {&record->m_point1, &record->m_point2, &record->m_auxPoint1, &record->m_auxPoint2}) {
            CDataTen point;
            point.Assign(*part);
            onLayer(point);
            result = ConvertPoint(&point, document, target);
        }
    }
    return result;
}

// Builds a closed region and fills it with a solid hatch; only the hatch is added to the document.
// Pen styles up to 100 mean a polygon of four corners, higher ones a circular or elliptical shape.
// Any step that fails gives 8.
int JWWDocument::ConvertSolid(const CDataSolid* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target)
{
    const double s = ScaleOf(record);
    const COLORREF color = record->m_color & 0x00FFFFFF;
    Region2dFeature region;
    if (record->m_penStyle <= 100) {
        const double* v = record->m_values;
        const gp_Pnt2d a(s * v[0], s * v[1]), b(s * v[2], s * v[3]), c(s * v[4], s * v[5]), d(s * v[6], s * v[7]);
        TColgp_SequenceOfPnt2d points;
        points.Append(a);
        points.Append(b);
        // A triangle is stored with a repeated corner, which would leave a side of zero length. If
        // c equals a, c is dropped, and if d equals another corner, d is dropped. With d equal to
        // c the outline is a, b, c, a.
        if (Coincide(a, c))
            points.Append(d);
        else if (Coincide(a, d) || Coincide(b, d) || Coincide(c, d))
            points.Append(c);
        else {
            points.Append(c);
            points.Append(d);
        }
        points.Append(a);
        Polyline2dFeature outline;
        if (!outline.SetPointArray(points) || !SetFeatureAttributes(record, &outline, document, color)
            || region.AddFeature(&outline) < 0)
            return 8;
    } else {
        const double* v = record->m_values;
        CDataEnko arc;
        arc.AssignCommon(*record);
        arc.m_centerX = v[0];
        arc.m_centerY = v[1];
        arc.m_radius = v[2];
        arc.m_flatness = v[3];
        arc.m_tiltAngle = v[4];
        arc.m_startAngle = v[5];
        arc.m_arcAngle = v[6];
        // Converting a double outside the int range is undefined, so such values, and NaN, count
        // as a full curve. The cast cuts off decimals, so 0.5 becomes 0, an open arc.
        arc.m_full = std::fabs(v[7]) < 2147483647.0 ? static_cast<DWORD>(static_cast<int>(v[7])) : 1;
        std::unique_ptr<Feature2dBase> curve(CreateArcFeature(&arc));
        // Sets the attributes a second time because CreateArcFeature works without the document,
        // where pen colour 10 is not matched to the palette.
        if (!curve || !SetFeatureAttributes(record, curve.get(), document, color) || region.AddFeature(curve.get()) < 0)
            return 8;
        Handle(Geom2d_TrimmedCurve) form;
        if (curve->GetFeatureType() == FeatureTypeArc)
            form = ConvertFeatureToGeom2d::ConvertArc(static_cast<const Arc2dFeature*>(curve.get()));
        else if (curve->GetFeatureType() == FeatureTypeEllipseArc)
            form = ConvertFeatureToGeom2d::ConvertEllipseArc(static_cast<const EllipseArc2dFeature*>(curve.get()));
        // An open arc does not enclose an area, so two radii from its end through the centre to
        // its start close it into a sector. Full circles and ellipses need no such addition.
        if (curve->GetFeatureType() == FeatureTypeArc || curve->GetFeatureType() == FeatureTypeEllipseArc) {
            if (form.IsNull())
                return 8;
            TColgp_SequenceOfPnt2d points;
            points.Append(form->EndPoint());
            points.Append(gp_Pnt2d(s * v[0], s * v[1]));
            points.Append(form->StartPoint());
            Polyline2dFeature radii;
            if (!radii.SetPointArray(points) || !SetFeatureAttributes(record, &radii, document, color)
                || region.AddFeature(&radii) < 0)
                return 8;
        }
    }
    region.SetDisplay(0);
    Hatch2dFeature hatch;
    if (!region.IsValidConnection() || !hatch.SetHatchType(HatchFeatureTypeSolid) || !hatch.SetOuterRegion(&region)
        || !SetFeatureAttributes(record, &hatch, document, color))
        return 8;
    AddConvertedFeature(record, &hatch, document, target);
    return 1;
}

// Places a component that refers to its definition by id, or returns 8 if the block number is
// unknown.
int JWWDocument::ConvertBlock(const CDataBlock* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target)
{
    const long id = FindComponentDefineID(record->m_blockNumber);
    if (id == -1)
        return 8;
    const double s = ScaleOf(record);
    DrawComponent2dFeature component;
    component.SetDefineID(id);
    component.SetOrigin(gp_Pnt2d(s * record->m_baseX, s * record->m_baseY));
    // The group scale applies to the origin only. The features in the definition were already
    // multiplied by their own group scales, so using it here as well would scale them twice.
    component.SetScale(record->m_scaleX, record->m_scaleY);
    component.SetAngle(record->m_rotation / kDegree);
    if (!SetFeatureAttributes(record, &component, nullptr, kWhite))
        return 8;
    // Has to follow SetFeatureAttributes, which sets a layer id that the component is not meant to
    // keep.
    component.SetLayerIDEmpty();
    AddConvertedFeature(record, &component, document, target);
    return 1;
}

int JWWDocument::ConvertBlockDefinition(const CDataList* block, Draw2dDocument* document)
{
    CString name = block->m_name;
    // Looks for a free name, ignoring case: if "Door" is taken, it tries "Door (2)", then "Door
    // (3)". Each try starts from the block's original name, so suffixes do not pile up. After
    // "(999)" it gives up with -6, which ends the whole conversion.
    for (int counter = 2; m_takenNames.count(UpperName(name)) != 0; ++counter) {
        if (counter >= 1000)
            return -6;
        name.Format("%s (%d)", block->m_name.GetString(), counter);
    }
    DrawComponent2dFeatureDefine definition;
    if (!name.IsEmpty() && name.GetLength() <= 256)
        definition.SetComponentName(name);
    for (INT_PTR i = 0; i < block->m_records.GetSize(); ++i) {
        const int result = ConvertRecord(block->m_records.GetAt(i), document, &definition);
        if (result < 0)
            return result;
    }
    // The definition is added only once it holds all its features.
    const long id = document->AddDrawComponentDefine(&definition);
    // The name is read back from the definition because it differs from the local one when that
    // was empty or longer than 256 bytes and so was never set.
    if (id >= 0)
        m_takenNames.insert(UpperName(definition.GetComponentName()));
    m_blockMap.Add(new JWWBlockEntry{block->m_blockNumber, id});
    // For a repeated block number emplace keeps the first id, so blocks refer to the first
    // definition, while m_blockMap gets an entry for both.
    m_blockIndex.emplace(block->m_blockNumber, id);
    return 1;
}
