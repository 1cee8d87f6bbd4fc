/*
 * Reads an SXF drawing file into a Draw2dDocument through a table of library functions chosen by
 * file type. Tables come first, since the layer map and font names they fill are needed by later
 * steps; curves, figures and sheets then follow, and a sheet places by name what the figures left
 * behind. ReadFeatures hands records to one reader method by feature name, which builds a feature,
 * runs MapAttributes and passes it to AddToTarget. Once the file is closed, sizes meant for paper
 * are divided by the drawing scale, and then hidden layers are switched off.
 */
#include "SxfFileReader.h"

#include "AngularDimension2dFeature.h"
#include "Arc2dFeature.h"
#include "Balloon2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "Draw2dDocument.h"
#include "DiameterDimension2dFeature.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "DrawingFeatureBase.h"
#include "DrawingManager.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreator.h"
#include "FileTool.h"
#include "Image2dFeature.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "GeometryTool.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineTypeFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "PartDrawing2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Region2dFeature.h"
#include "SXFSetting.h"
#include "SxfAP202.h"
#include "SxfCodeTables.h"
#include "SxfFeatureComment.h"
#include "SxfReadCommon.h"
#include "SxfRecords.h"
#include "Text2dFeature.h"

#include <Convert_CompBezierCurves2dToBSplineCurve2d.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_SequenceOfInteger.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <cmath>
#include <cstring>
#include <filesystem>


using namespace sxfread;

// Limits the count stated in a record to the coordinates that both arrays really hold, and turns a
// negative count into 0. A stated count of 5 with 4 x values and 6 y values gives 4.
int sxfread::PointCount(int count, const SxfRealArray& x, const SxfRealArray& y)
{
    return std::max(0, std::min<int>(count, static_cast<int>(std::min(x.GetSize(), y.GetSize()))));
}

// Measures a copy of the text at width ratio 1 and angle 0, then divides the box length along the
// writing direction by that natural length. A box 30 wide around text 40 wide gives 0.75. The
// result is rounded to two decimals; 0 means no usable ratio, and ReadText then leaves the ratio
// of the text alone.
double sxfread::TextWidthRatio(const Text2dFeature& text, double boxHeight, double boxWidth, bool vertical)
{
    double naturalWidth = 0.0;
    double naturalHeight = 0.0;
    Text2dFeature natural(text);
    natural.SetWidthRatio(1.0);
    natural.SetAngle(0.0);
    DrawingManager::GetTextSize(&natural, naturalWidth, naturalHeight, nullptr);
    // Vertical text runs down the box, so its ratio comes from the heights instead of the widths.
    const double divisor = vertical ? naturalHeight : naturalWidth;
    // Text with next to no natural length, such as an empty string, is divided by 1 so that the
    // quotient stays finite.
    double ratio = (vertical ? boxHeight : boxWidth) / (divisor < kLengthTolerance ? 1.0 : divisor);
    ratio = std::round(ratio * 100.0) / 100.0;
    // A quotient below 0.005 has been rounded to 0 by now and is reported as unusable, as are
    // negative and huge ones.
    return ratio > 0.0 && ratio < kHuge ? ratio : 0.0;
}

namespace {

// The entries are matched to the fields of SxfReaderOperations by position, so both tables must
// follow the field order of that struct. The leading number is the mode that Read passes on to
// open.
const SxfReaderOperations kFeatureCommentOperations{1, SXFopen_part21, SXFread_table, SXFread_assembly_name,
    SXFread_next_feature, SXFdelete_feature, SXFdelete_assembly, SXFclose_part21, SXFPopMsg};
const SxfReaderOperations kAP202Operations{2, SXFopen_AP202, SXFread_table_AP202, SXFread_assembly_name_AP202,
    SXFread_next_feature_AP202, SXFdelete_feature_AP202, SXFdelete_assembly_AP202, SXFclose_AP202, SXFPopMsg_AP202};

// Font used for a text whose font index the font table lacks.
constexpr const char* kFallbackFontUtf8 = "ＭＳ ゴシック";
// A group of this name prefix stands for the image file named after it.
constexpr const char* kRasterPrefix = "$$RASTER$$";
// An index as a file would give it, not a document colour number: it still goes through
// MapAttributes.
constexpr int kImageColour = 4;

// A caller that gets false skips its setter, so the feature keeps the radius it was constructed
// with. NaN fails both comparisons and is out of range too.
bool IsRadiusInRange(double radius)
{
    return radius >= kLengthTolerance && radius < kHuge;
}

// Code 0 is counterclockwise; any other value counts as clockwise.
ArcDirection DirectionFromCode(int code)
{
    return code == 0 ? ArcDirectionCounterClockwise : ArcDirectionClockwise;
}

/// Frees the record handed over by a read when it goes.
class FeatureRecordHolder {
public:
    // Keeps the name pointer without copying the text, so the name buffer must outlive the holder.
    // The record may be null, and then nothing is freed.
    FeatureRecordHolder(const SxfReaderOperations* ops, const char* name, void* record)
        : m_ops(ops), m_name(name), m_record(record) { }
    ~FeatureRecordHolder()
    {
        if (m_record)
            m_ops->deleteFeature(m_name, m_record);
    }
    // A copy would free the same record a second time.
    FeatureRecordHolder(const FeatureRecordHolder&) = delete;
    FeatureRecordHolder& operator=(const FeatureRecordHolder&) = delete;

private:
    const SxfReaderOperations* m_ops;
    const char* m_name;
    void* m_record;
};

} // namespace

SxfFileReader::SxfFileReader(std::string logFolder, const SxfReaderOperations* operations)
    : m_logFolder(std::move(logFolder))
    , m_givenOps(operations)
{
    // -1 marks an index with no layer behind it; MapAttributes refuses features that use one.
    for (long& entry : m_layerMap)
        entry = -1;
    for (bool& shown : m_layerShown)
        shown = true;
}

SxfFileReader::~SxfFileReader() = default;

// Takes one message from the library and returns -1 in either case, so callers can return its
// result directly. With no message waiting, errorText stays as it was, which in Read is empty.
int SxfFileReader::PopError(CString& errorText)
{
    char where[kSxfMessageSize] = {};
    char message[kSxfMessageSize] = {};
    int number = 0;
    if (m_ops->popMessage(where, &number, message) == 0)
        errorText = message;
    return -1;
}

int SxfFileReader::Read(const CString& path, Draw2dDocument* document, const SXFSetting& setting, CString& errorText)
{
    errorText.Empty();
    m_path = path;
    m_document = document;
    m_setting = &setting;
    // Operations given to the constructor win over the file type. Without them, an SFC file gets
    // the feature comment functions and any other type the AP202 ones.
    m_ops = m_givenOps                             ? m_givenOps
        : FileTool::GetFileType(path) == FileTypeSfc ? &kFeatureCommentOperations
                                                     : &kAP202Operations;
    // Checked before open, so that no library file is left open on this path.
    if (!document)
        return -1;

    char header[4][kSxfHeaderTextSize] = {};
    if (m_ops->open(path, 0, 0.00001, 1e-12 / (kPi / 180.0), 0.0, 2, m_ops->mode, header[0], header[1], header[2],
            header[3], m_logFolder.empty() ? nullptr : m_logFolder.c_str())
        < 0)
        return PopError(errorText);

    // No step up to EndFeatureBulkLoad returns from here, so the pair stays matched even when a
    // read fails. Keep early returns out of this stretch.
    document->BeginFeatureBulkLoad();
    ReadLayers();
    ReadColours();
    ReadLineTypes();
    ReadLineWidths();
    ReadFonts();
    // Figures must precede sheets, because ReadFigureLocate looks up part drawings, groups and
    // component definitions by name. A negative result passes through the later calls, whose loops
    // then do not start.
    int result = ReadCurves();
    result = ReadFigures(result);
    result = ReadSheets(result);
    document->EndFeatureBulkLoad();

    if (m_ops->close() < 0)
        return PopError(errorText);
    // A negative read result skips the size pass, yet the layers below are still hidden.
    if (result >= 0)
        result = ResizeFeatures(result);
    HideLayers();
    return result;
}

// ---- Tables ----

// Hidden layers are added editable and hidden after the size pass, which can only update
// features of editable layers.
void SxfFileReader::ReadLayers()
{
    bool currentSet = false;
    int end = 0;
    while (!end) {
        SxfLayerRecord record;
        const int index = m_ops->readTable(SxfTableLayer, &record, &end);
        // The end flag is tested before the index because the call that sets it brings no layer to
        // add.
        if (end || index < 1)
            continue;
        const bool displayed = record.displayFlag != 0;
        const long id = m_document->AddLayer(-1, record.name, LayerFeatureStateEditable);
        // The map entry stays -1, so features on this layer are refused later instead of landing
        // on another one.
        if (id < 0)
            continue;
        // The first displayed layer becomes the current one. Hidden layers are only collected
        // here, by document id, so those with an index above kSxfMaxLayers are hidden in the end
        // as well.
        if (!displayed)
            m_hiddenLayers.push_back(id);
        else if (!currentSet) {
            m_document->SetCurrentLayerID(id, 0);
            currentSet = true;
        }
        // An index the map has no room for leaves the layer unmapped.
        if (index <= kSxfMaxLayers) {
            m_layerMap[index] = id;
            m_layerShown[index] = displayed;
        }
    }
}

// Has to run after ResizeFeatures. The layers are also taken out of printing.
void SxfFileReader::HideLayers()
{
    for (long id : m_hiddenLayers) {
        m_document->SetLayerState(id, LayerFeatureStateNotDisplay, 0);
        m_document->SetLayerPrintable(id, 0);
    }
}

void SxfFileReader::ReadColours()
{
    int end = 0;
    // Predefined colours are read to their end and dropped; the document's own table already
    // stands for them.
    while (!end) {
        SxfPredefinedColourRecord record;
        m_ops->readTable(SxfTablePredefinedColour, &record, &end);
    }
    // The table is fetched, changed and put back whole, so colours the file does not redefine keep
    // their values.
    ColorFeatureTable colours;
    m_document->GetColorFeatureTable(colours);
    end = 0;
    while (!end) {
        SxfUserColourRecord record;
        const int index = m_ops->readTable(SxfTableUserColour, &record, &end);
        // The file index serves as the colour number unchanged, unlike line types and widths,
        // which are stored one lower.
        if (!end && index >= 1)
            colours.SetColor(static_cast<short>(index), RGB(record.red, record.green, record.blue));
    }
    m_document->SetColorFeatureTable(&colours, 0);
}

void SxfFileReader::ReadLineTypes()
{
    int end = 0;
    while (!end) {
        SxfPredefinedLineTypeRecord record;
        m_ops->readTable(SxfTablePredefinedLineType, &record, &end);
    }
    LineTypeFeatureTable lineTypes;
    m_document->GetLineTypeFeatureTable(lineTypes);
    end = 0;
    while (!end) {
        SxfUserLineTypeRecord record;
        const int index = m_ops->readTable(SxfTableUserLineType, &record, &end);
        // Codes below the first user code belong to predefined types and must not be overwritten.
        if (end || index < SxfCodeTables::kFirstUserLineTypeCode)
            continue;
        CArray<double, double> segments;
        // The second bound keeps the loop inside the pitch array even if the record states a
        // larger count.
        for (int i = 0; i < record.segmentCount && i < kSxfMaxPitches; ++i)
            segments.Add(record.pitches[i]);
        LineTypeFeature lineType;
        // File codes start at 1 and table numbers at 0, so user code 20 is stored as number 19. A
        // definition that SetLineType rejects is left out, and the previous table entry remains.
        if (lineType.SetLineType(static_cast<short>(index - 1), record.name, segments))
            lineTypes.SetLineType(lineType);
    }
    m_document->SetLineTypeFeatureTable(&lineTypes, 0);
}

void SxfFileReader::ReadLineWidths()
{
    LineWidthFeatureTable widths;
    m_document->GetLineWidthFeatureTable(widths);
    int end = 0;
    while (!end) {
        SxfLineWidthRecord record;
        const int index = m_ops->readTable(SxfTableLineWidth, &record, &end);
        // As with line types, widths under the first user code are left alone and the number
        // stored is the code less one.
        if (!end && index >= SxfCodeTables::kFirstUserLineWidthCode)
            widths.SetLineWidth(static_cast<short>(index - 1), record.width);
    }
    m_document->SetLineWidthFeatureTable(&widths, 0);
}

void SxfFileReader::ReadFonts()
{
    int end = 0;
    while (!end) {
        SxfTextFontRecord record;
        const int index = m_ops->readTable(SxfTableTextFont, &record, &end);
        if (end || index < 1)
            continue;
        // "Name-12-34" and "Name-12" both give "Name".
        CString name(record.name);
        // Cuts at the last dash and then once more, so at most two trailing parts go: "A-B-12-34"
        // becomes "A-B". A name without a dash is kept whole.
        int dash = name.ReverseFind('-');
        if (dash >= 0) {
            name = name.Left(dash);
            dash = name.ReverseFind('-');
            if (dash >= 0)
                name = name.Left(dash);
        }
        // Indexes may arrive with gaps. If index 5 comes first, entries 1 to 4 are created as
        // empty names, and FontName returns those as empty, not as the fallback.
        if (static_cast<size_t>(index) > m_fontNames.size())
            m_fontNames.resize(index);
        m_fontNames[index - 1] = name;
    }
}

// Font indexes count from 1. The fallback covers indexes outside the table; an empty entry inside
// it comes back empty, and ReadText then sets no font.
CString SxfFileReader::FontName(int fontIndex) const
{
    if (fontIndex < 1 || static_cast<size_t>(fontIndex) > m_fontNames.size())
        return CStringFromUtf8(kFallbackFontUtf8);
    return m_fontNames[fontIndex - 1];
}

// ---- Assemblies ----

int SxfFileReader::ReadCurves()
{
    int result = ReadDone;
    int end = 0;
    while (!end) {
        void* record = nullptr;
        const int index = m_ops->readAssemblyName(SxfAssemblyCurve, &record, &end);
        // A record can be handed over even when the end flag is set or the index is negative, so
        // it is freed before it is passed over.
        if (end || index < 0 || !record) {
            if (record)
                m_ops->deleteAssembly(SxfAssemblyCurve, record);
            continue;
        }
        // The fields are copied so that the library's record can be released before the member
        // features are read.
        const SxfCurveRecord curve = *static_cast<SxfCurveRecord*>(record);
        m_ops->deleteAssembly(SxfAssemblyCurve, record);

        auto region = std::make_unique<Region2dFeature>();
        region->SetDisplay(curve.displayFlag);
        SxfReadTarget target;
        target.kind = SxfReadTarget::Region;
        target.region = region.get();
        // Curves carry no layer of their own, so layer 1 stands in. Since the target is a region,
        // colour, line type and width may be 0 here, which MapAttributes turns into 1.
        const SxfAttributes attributes{1, curve.colour, curve.lineType, curve.lineWidth};
        MapAttributes(*region, attributes, target);
        const int featureResult = ReadFeatures(target);
        // The region is stored under its file index even if its members failed. Moving the pointer
        // leaves the object where it is, and target.region is not used after this.
        m_regions.emplace_back(index, std::move(region));
        if (featureResult < 0)
            return featureResult;
        // The last curve decides the result; a negative one has already ended the loop.
        result = featureResult;
    }
    return result;
}

// The kind selects where the members go: 1 and 2 make a part drawing, 3 a group kept in this
// reader, 4 a component definition. An incoming negative result means nothing is read.
int SxfFileReader::ReadFigures(int result)
{
    int end = 0;
    while (!end && result >= 0) {
        void* record = nullptr;
        const int index = m_ops->readAssemblyName(SxfAssemblyFigure, &record, &end);
        if (end || index < 0 || !record) {
            if (record)
                m_ops->deleteAssembly(SxfAssemblyFigure, record);
            continue;
        }
        const SxfFigureRecord figure = *static_cast<SxfFigureRecord*>(record);
        m_ops->deleteAssembly(SxfAssemblyFigure, record);

        SxfReadTarget target;
        if (figure.kind == 1 || figure.kind == 2) {
            const int drawingID = m_document->AddPartDrawingFeature(figure.name);
            target.kind = SxfReadTarget::PartDrawing;
            // If the drawing could not be added, the pointer is null. Its records are still read
            // to their end, and AddToTarget refuses them.
            target.drawing = drawingID >= 0 ? m_document->GetDrawingFeatureByID(drawingID) : nullptr;
            result = ReadFeatures(target);
        } else if (figure.kind == 3) {
            auto group = std::make_unique<DrawGroup2dFeature>();
            group->SetGroupName(figure.name);
            target.kind = SxfReadTarget::Group;
            target.group = group.get();
            result = ReadFeatures(target);
            // Stored only after its members are read, so a placement inside the group finds groups
            // read earlier but not the group itself.
            m_groups.push_back(std::move(group));
        } else if (figure.kind == 4) {
            DrawComponent2dFeatureDefine define;
            const size_t length = std::strlen(figure.name);
            // A name that is empty or too long is not set, and a placement by that name will then
            // not find this definition.
            if (length > 0 && length <= kSxfTextMaxLength)
                define.SetComponentName(figure.name);
            target.kind = SxfReadTarget::ComponentDefine;
            target.define = &define;
            result = ReadFeatures(target);
            // Added once complete, because the members were collected in the local object. It also
            // means a definition cannot find itself while its members are being read.
            m_document->AddDrawComponentDefine(&define);
        } else {
            // A figure of no known kind: its members are passed over.
            target.kind = SxfReadTarget::Region;
            // There is no region for the members to go to, so AddToTarget refuses them, but the
            // library's sequence of features is still read through.
            result = ReadFeatures(target);
        }
    }
    return result;
}

int SxfFileReader::ReadSheets(int result)
{
    int end = 0;
    while (!end && result >= 0) {
        void* record = nullptr;
        const int index = m_ops->readAssemblyName(SxfAssemblySheet, &record, &end);
        // Unlike the curve and figure loops, this one does not test the end flag here, so a sheet
        // that arrives together with the flag is still read.
        if (index < 0 || !record) {
            if (record)
                m_ops->deleteAssembly(SxfAssemblySheet, record);
            break;
        }
        const SxfSheetRecord sheet = *static_cast<SxfSheetRecord*>(record);
        m_ops->deleteAssembly(SxfAssemblySheet, record);

        // The paper drawing is renamed through its current name. An empty sheet name leaves it
        // unchanged.
        const DrawingFeatureBase* paperDrawing = m_document->GetDrawingFeatureByID(m_document->GetPaperFeatureID());
        if (paperDrawing && sheet.name[0])
            m_document->SetDrawingName(paperDrawing->GetDrawingName(), sheet.name);
        // Size code 9 takes width and height from the record; other codes select a standard size
        // and an orientation.
        if (sheet.sizeCode == 9)
            m_document->SetPaperSize(sheet.width, sheet.height, 0);
        else {
            m_document->SetPaperSizeType(SxfCodeTables::GetPaperSizeFromSheetCode(sheet.sizeCode), 0);
            m_document->SetPaperOrientType(SxfCodeTables::GetPaperOrientFromSheetCode(sheet.orientation), 0);
        }
        SxfReadTarget target;
        target.kind = SxfReadTarget::Paper;
        target.drawing = m_document->GetDrawingFeatureByID(m_document->GetPaperFeatureID());
        result = ReadFeatures(target);
    }
    return result;
}

// ---- Features ----

int SxfFileReader::ReadFeatures(const SxfReadTarget& target)
{
    // An assembly without features counts as done.
    int result = ReadDone;
    int end = 0;
    while (!end) {
        char name[kSxfFeatureNameSize] = {};
        void* record = nullptr;
        const int read = m_ops->readNextFeature(name, &record, &end);
        // Declared after the name buffer and inside the loop, so the record is freed at the end of
        // each pass, on every continue, while the name it needs still exists.
        FeatureRecordHolder holder(m_ops, name, record);
        if (read <= 0 || end)
            continue;
        // Such symbols are not imported but leave their own result code. The test comes before the
        // null check, so it works without a record as well.
        if (std::strcmp(name, "EXTERNALLY_DEFINED_SYMBOL") == 0) {
            result = ReadExternalSymbol;
            continue;
        }
        if (!record)
            continue;
        // The last feature that gives a result decides: a line that is too short followed by a
        // good circle ends in ReadDone. Failures do not stop the loop.
        const int featureResult = ReadFeature(name, record, target);
        if (featureResult != 0)
            result = featureResult;
    }
    return result;
}

// 0: a name this reader passes over (the result stays).
int SxfFileReader::ReadFeature(const char* name, const void* record, const SxfReadTarget& target)
{
    using Reader = int (SxfFileReader::*)(const void*, const SxfReadTarget&);
    // The name alone decides which record type a reader casts the untyped pointer to, so a name
    // paired with the wrong method would read memory as the wrong struct. Names must match
    // exactly, case included.
    static const struct {
        const char* name;
        Reader reader;
    } kReaders[] = {
        {"LINE", &SxfFileReader::ReadLine},
        {"CIRCLE", &SxfFileReader::ReadCircle},
        {"ARC", &SxfFileReader::ReadArc},
        {"ELLIPSE", &SxfFileReader::ReadEllipse},
        {"ELLIPSE_ARC", &SxfFileReader::ReadEllipseArc},
        {"POLYLINE", &SxfFileReader::ReadPolyline},
        {"SPLINE", &SxfFileReader::ReadSpline},
        {"POINT_MARKER", &SxfFileReader::ReadPointMarker},
        {"TEXT", &SxfFileReader::ReadText},
        {"SFIG_LOCATE", &SxfFileReader::ReadFigureLocate},
        {"LABEL", &SxfFileReader::ReadLabel},
        {"BALLOON", &SxfFileReader::ReadBalloon},
        {"LINEAR_DIMENSION", &SxfFileReader::ReadLinearDimension},
        {"ANGULAR_DIMENSION", &SxfFileReader::ReadAngularDimension},
        {"RADIUS_DIMENSION", &SxfFileReader::ReadRadiusDimension},
        {"DIAMETER_DIMENSION", &SxfFileReader::ReadDiameterDimension},
        {"FILL_AREA_STYLE_COLOUR", &SxfFileReader::ReadFillColour},
        {"EXTERNALLY_DEFINED_HATCH", &SxfFileReader::ReadExternalHatch},
        {"FILL_AREA_STYLE_HATCHING", &SxfFileReader::ReadHatching},
        {"FILL_AREA_STYLE_TILES", &SxfFileReader::ReadTiles},
    };
    for (const auto& entry : kReaders) {
        if (std::strcmp(entry.name, name) == 0)
            return (this->*entry.reader)(record, target);
    }
    return 0;
}

// Translates the file's indexes into document numbers. All checks come before the first setter, so
// a feature refused with ReadBadIndex has not been changed. Index 0 is allowed for colour, line
// type and width in regions only, and stands for 1.
int SxfFileReader::MapAttributes(Feature2dBase& feature, const SxfAttributes& attributes,
    const SxfReadTarget& target) const
{
    const FeatureType type = feature.GetFeatureType();
    const bool inRegion = target.kind == SxfReadTarget::Region;
    const bool groupLike = type == FeatureTypeDrawGroup || type == FeatureTypeDrawComponent;
    // Layer 0 is accepted for region content, groups, components and images; other features need 1
    // or more.
    const bool zeroLayer = inRegion || groupLike || type == FeatureTypeImage;

    int layer = attributes.layer;
    if (layer < (zeroLayer ? 0 : 1) || layer > kSxfMaxLayers)
        return ReadBadIndex;
    long layerID = 0;
    // Layer 0 leaves a group or component without a layer, while the other cases use the layer of
    // file index 1, which must then be mapped.
    if (layer == 0)
        layerID = groupLike ? 0 : m_layerMap[1];
    else
        layerID = m_layerMap[layer];
    if (layerID < 0 && !(groupLike && layer == 0))
        return ReadBadIndex;

    int colour = attributes.colour;
    if (colour < (inRegion ? 0 : 1) || colour > 256)
        return ReadBadIndex;
    if (colour == 0)
        colour = 1;
    // With this option on, file colour 8 is treated as colour 1 before the lookup below.
    if (m_setting->GetWhiteIsChagedKvBlack() && colour == 8)
        colour = 1;

    int lineType = attributes.lineType;
    // For these types the line type in the record is not looked at, so a bad value there cannot
    // refuse the feature. The range test relies on the order of the dimension types in the enum.
    const bool fixedLineType = type == FeatureTypeLead || type == FeatureTypeBalloon
        || (type >= FeatureTypeLinearDimension && type <= FeatureTypeDiameterDimension)
        || type == FeatureTypeParallelDimension;
    if (fixedLineType)
        lineType = 1;
    else if (lineType < (inRegion ? 0 : 1) || lineType > 32)
        return ReadBadIndex;
    if (lineType == 0)
        lineType = 1;

    int lineWidth = attributes.lineWidth;
    if (lineWidth < (inRegion ? 0 : 1) || lineWidth > 16)
        return ReadBadIndex;
    if (lineWidth == 0)
        lineWidth = 1;

    if (layerID > 0)
        feature.SetLayerID(static_cast<int>(layerID));
    else
        feature.SetLayerIDEmpty();
    feature.SetColorNo(static_cast<short>(SxfCodeTables::GetColorNoFromIndex(colour)));
    feature.SetLineTypeNo(static_cast<short>(SxfCodeTables::GetLineTypeNoFromIndex(lineType)));
    feature.SetLineWidthNo(static_cast<short>(SxfCodeTables::GetLineWidthNoFromIndex(lineWidth)));
    return ReadDone;
}

// Puts the feature into the container the target names. The success tests differ: a document or
// group must return more than 0, a definition or region may return 0. Callers pass local objects,
// so a container must not hold on to the address.
int SxfFileReader::AddToTarget(const Feature2dBase& feature, const SxfReadTarget& target)
{
    switch (target.kind) {
    case SxfReadTarget::Paper:
    case SxfReadTarget::PartDrawing:
        if (!target.drawing)
            return ReadRefused;
        return m_document->AddFeature(&feature, target.drawing, 0) > 0 ? ReadDone : ReadRefused;
    case SxfReadTarget::Group:
        return target.group->AddFeature(&feature, 1) > 0 ? ReadDone : ReadRefused;
    case SxfReadTarget::ComponentDefine:
        return target.define->AddFeature(&feature) >= 0 ? ReadDone : ReadRefused;
    // A region outline takes four open curve types only. Lines and full circles are refused, as is
    // everything when the target has no region.
    case SxfReadTarget::Region: {
        const FeatureType type = feature.GetFeatureType();
        if (!target.region
            || (type != FeatureTypePolyline && type != FeatureTypeArc && type != FeatureTypeEllipseArc
                && type != FeatureTypeBSplineCurve))
            return ReadRefused;
        return target.region->AddFeature(&feature) >= 0 ? ReadDone : ReadRefused;
    }
    }
    return ReadRefused;
}

int SxfFileReader::ReadLine(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfLineRecord*>(data);
    const gp_Pnt2d start(record.startX, record.startY);
    const gp_Pnt2d end(record.endX, record.endY);
    // Points exactly at the tolerance apart count as too short as well.
    if (start.Distance(end) <= kLengthTolerance)
        return ReadShortLine;
    Line2dFeature line;
    line.SetPoint(start, end);
    const int mapped = MapAttributes(line, record.attributes, target);
    return mapped == ReadDone ? AddToTarget(line, target) : mapped;
}

int SxfFileReader::ReadCircle(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfCircleRecord*>(data);
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(record.centerX, record.centerY));
    if (IsRadiusInRange(record.radius))
        circle.SetRadius(record.radius);
    const int mapped = MapAttributes(circle, record.attributes, target);
    return mapped == ReadDone ? AddToTarget(circle, target) : mapped;
}

int SxfFileReader::ReadArc(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfArcRecord*>(data);
    // Equal start and end angles mean a full turn here, so the record is passed on as a circle.
    // The raw angles are compared, before CorrectAngle is applied.
    if (std::fabs(record.startAngle - record.endAngle) < 1e-12) {
        SxfCircleRecord circle;
        circle.attributes = record.attributes;
        circle.centerX = record.centerX;
        circle.centerY = record.centerY;
        circle.radius = record.radius;
        return ReadCircle(&circle, target);
    }
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(record.centerX, record.centerY));
    if (IsRadiusInRange(record.radius))
        arc.SetRadius(record.radius);
    arc.SetDirection(DirectionFromCode(record.direction));
    arc.SetAngle(GeometryTool::CorrectAngle(record.startAngle), GeometryTool::CorrectAngle(record.endAngle));
    const int mapped = MapAttributes(arc, record.attributes, target);
    return mapped == ReadDone ? AddToTarget(arc, target) : mapped;
}

int SxfFileReader::ReadEllipse(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfEllipseRecord*>(data);
    Ellipse2dFeature ellipse;
    ellipse.SetCenterPoint(gp_Pnt2d(record.centerX, record.centerY));
    // The feature wants the larger radius first. If that is the record's Y radius, the axis is
    // turned by 90 degrees to keep the shape: radii 10 and 20 at 30 degrees become 20 and 10 at
    // 120.
    const double major = std::max(record.radiusX, record.radiusY);
    const double minor = std::min(record.radiusX, record.radiusY);
    ellipse.SetRadius(major, minor);
    double angle = record.rotationAngle;
    if (record.radiusY > record.radiusX)
        angle += 90.0;
    ellipse.SetAngle(GeometryTool::CorrectAngle(angle));
    const int mapped = MapAttributes(ellipse, record.attributes, target);
    return mapped == ReadDone ? AddToTarget(ellipse, target) : mapped;
}

int SxfFileReader::ReadEllipseArc(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfEllipseArcRecord*>(data);
    EllipseArc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(record.centerX, record.centerY));
    const double major = std::max(record.radiusX, record.radiusY);
    const double minor = std::min(record.radiusX, record.radiusY);
    // The radii are checked one by one, so one that is out of range does not stop the other from
    // being set.
    if (IsRadiusInRange(major))
        arc.SetMajorRadius(major);
    if (IsRadiusInRange(minor))
        arc.SetMinorRadius(minor);
    arc.SetDirection(DirectionFromCode(record.direction));
    double rotation = record.rotationAngle;
    double start = record.startAngle;
    double end = record.endAngle;
    // Turning the major axis by 90 degrees moves the zero of the arc angles with it, so they go
    // back by the same amount. With radii 10 and 20, rotation 0 and an arc from 90 to 180, the
    // result is rotation 90 and an arc from 0 to 90, covering the same points.
    if (record.radiusX < record.radiusY) {
        rotation += 90.0;
        start -= 90.0;
        end -= 90.0;
    }
    start = GeometryTool::CorrectAngle(start);
    end = GeometryTool::CorrectAngle(end);
    const double toRadians = kPi / 180.0;
    // The record's angles are taken as ellipse parameters, which differ from the angle seen from
    // the centre unless the radii are equal. With radii 20 and 10, parameter 45 degrees is the
    // point (14.1, 7.07), seen at about 26.6 degrees. The swap above must come first, as both
    // radii go into the conversion.
    start = GeometryTool::GetEllipseAngleFromParameter(major, minor, start * toRadians);
    end = GeometryTool::GetEllipseAngleFromParameter(major, minor, end * toRadians);
    arc.SetAngle(GeometryTool::CorrectAngle(rotation));
    arc.SetStartEndAngle(GeometryTool::CorrectAngle(start), GeometryTool::CorrectAngle(end));
    const int mapped = MapAttributes(arc, record.attributes, target);
    return mapped == ReadDone ? AddToTarget(arc, target) : mapped;
}

int SxfFileReader::ReadPolyline(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfPolylineRecord*>(data);
    TColgp_SequenceOfPnt2d points;
    // The stated count is limited to what both arrays hold; with a negative count the loop below
    // does not run.
    const int count = std::min<int>(record.pointCount,
        static_cast<int>(std::min(record.xValues.GetSize(), record.yValues.GetSize())));
    for (int i = 0; i < count; ++i)
        points.Append(gp_Pnt2d(record.xValues[i], record.yValues[i]));
    Polyline2dFeature polyline;
    polyline.SetPointArray(points);
    const int mapped = MapAttributes(polyline, record.attributes, target);
    return mapped == ReadDone ? AddToTarget(polyline, target) : mapped;
}

int SxfFileReader::ReadSpline(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfSplineRecord*>(data);
    const int count = std::min<int>(record.pointCount,
        static_cast<int>(std::min(record.xValues.GetSize(), record.yValues.GetSize())));
    // Four points make one cubic Bezier segment, the smallest this reader accepts.
    if (count < 4)
        return ReadShortSpline;

    // Bezier segments chained end to start: 4 to 7 points left form the last one.
    Convert_CompBezierCurves2dToBSplineCurve2d joiner(0.0001);
    int first = 0;
    // Ten points give a segment of 4 (points 0 to 3) and one of 7 (points 3 to 9). A cut is made
    // only with 8 or more points left, so at least 5 remain after it and the last segment is never
    // too short.
    while (first < count - 1) {
        const int left = count - first;
        const int size = left <= 7 ? left : 4;
        TColgp_Array1OfPnt2d poles(1, size);
        for (int i = 0; i < size; ++i)
            poles(i + 1) = gp_Pnt2d(record.xValues[first + i], record.yValues[first + i]);
        joiner.AddCurve(poles);
        // Steps one less than the segment size, because the last pole of one segment is the first
        // of the next.
        first += size - 1;
    }
    // The joined poles, knots and degree can be read only after this call. Segments of lower
    // degree are raised to the highest one, since a B-spline has a single degree.
    joiner.Perform();

    TColgp_Array1OfPnt2d poles(1, joiner.NbPoles());
    joiner.Poles(poles);
    TColStd_Array1OfReal knots(1, joiner.NbKnots());
    TColStd_Array1OfInteger multiplicities(1, joiner.NbKnots());
    joiner.KnotsAndMults(knots, multiplicities);

    // The feature takes sequences where the joiner fills arrays, so the values are copied over.
    // Bezier segments without weights give a non-rational curve, hence a weight of 1 for each
    // pole.
    TColgp_SequenceOfPnt2d poleSequence;
    TColStd_SequenceOfReal weights;
    for (int i = poles.Lower(); i <= poles.Upper(); ++i) {
        poleSequence.Append(poles(i));
        weights.Append(1.0);
    }
    TColStd_SequenceOfReal knotSequence;
    TColStd_SequenceOfInteger multiplicitySequence;
    for (int i = knots.Lower(); i <= knots.Upper(); ++i) {
        knotSequence.Append(knots(i));
        multiplicitySequence.Append(multiplicities(i));
    }
    BSplineCurve2dFeature spline;
    spline.SetDegree(joiner.Degree());
    spline.SetPointArray(poleSequence);
    spline.SetWeights(weights);
    spline.SetKnots(knotSequence, multiplicitySequence);
    spline.SetPeriodic(0);
    const int mapped = MapAttributes(spline, record.attributes, target);
    return mapped == ReadDone ? AddToTarget(spline, target) : mapped;
}

int SxfFileReader::ReadPointMarker(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfPointMarkerRecord*>(data);
    PointMarker2dFeature marker;
    marker.SetPoint(gp_Pnt2d(record.x, record.y));
    marker.SetPointMarkerType(static_cast<PointMarkerType>(SxfCodeTables::GetPointMarkerTypeFromCode(record.markerCode)));
    // An angle outside 0 to below 360 is ignored, not wrapped round, and the marker keeps its
    // default.
    if (record.rotationAngle >= 0.0 && record.rotationAngle < 360.0)
        marker.SetAngle(record.rotationAngle);
    const double size = SxfCodeTables::GetSizeFromRatio(record.sizeRatio);
    // Size 0 means no usable size, so the default stays. The value set is a paper size, which
    // ResizeFeature later divides by the drawing scale.
    if (size != 0.0)
        marker.SetSize(size);
    // The record has no line type or width, so index 1 is passed for both to get through the range
    // checks.
    const int mapped = MapAttributes(marker, SxfAttributes{record.layer, record.colour, 1, 1}, target);
    return mapped == ReadDone ? AddToTarget(marker, target) : mapped;
}

int SxfFileReader::ReadText(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfTextRecord*>(data);
    const SxfTextBlock& block = record.text;
    Text2dFeature text;
    CString font = FontName(block.font);
    // The leading '@' is not part of the font name that is set. Writing direction comes from the
    // record's direction field below.
    if (!font.IsEmpty() && font[0] == '@')
        font = font.Mid(1);
    if (!font.IsEmpty() && font.GetLength() <= kSxfTextMaxLength)
        text.SetFontName(font);
    text.SetText(block.string);
    text.SetPoint(gp_Pnt2d(block.x, block.y));
    if (block.placement >= 1 && block.placement <= 9)
        text.SetAlignment(SxfCodeTables::GetAlignmentFromPlacementCode(block.placement));
    if (block.slant >= -85.0 && block.slant <= 85.0)
        text.SetSlant(block.slant);
    const bool vertical = block.direction == 2;
    if (vertical)
        text.SetOrientType(SxfCodeTables::GetTextOrientFromDirection(block.direction));
    // The character size lies across the writing direction. A vertical block 5 wide and 40 high
    // gives a text height of 5, and the 40 goes into the width ratio.
    const double height = vertical ? block.width : block.height;
    if (height >= 0.0 && height < kHuge)
        text.SetTextHeight(height);
    text.SetSpace(block.spacing);

    // Font, string, direction, height and spacing must be set before this, because the natural
    // size is measured on a copy of the text as it stands.
    const double ratio = TextWidthRatio(text, block.height, block.width, vertical);
    if (ratio > 0.0)
        text.SetWidthRatio(ratio);
    text.SetAngle(GeometryTool::CorrectAngle(block.angle));
    // Called after the settings that shape the text, so the layout follows their final values.
    text.SetAutoLayoutRect();
    const int mapped = MapAttributes(text, SxfAttributes{record.layer, record.colour, 1, 1}, target);
    return mapped == ReadDone ? AddToTarget(text, target) : mapped;
}

// Looks the name up in a fixed order: a part drawing if placed on the paper, then a group, then a
// component definition. The first match that can be used wins; with none, the result is
// ReadNoFigure. Inside a region the placement is passed over and reported as done.
int SxfFileReader::ReadFigureLocate(const void* data, const SxfReadTarget& target)
{
    const auto& record = *static_cast<const SxfFigureLocateRecord*>(data);
    if (target.kind == SxfReadTarget::Region)
        return ReadDone;
    const CString name(record.name);

    if (target.kind == SxfReadTarget::Paper) {
        const DrawingFeatureBase* drawing = m_document->GetDrawingFeatureByName(name);
        // A name that belongs to the paper itself is not a part drawing and goes on to the group
        // and component lookups.
        if (drawing && drawing->GetDrawingID() != m_document->GetPaperFeatureID()) {
            m_document->SetPartDrawingOrigin(name, gp_Pnt2d(record.x, record.y), 0);
            m_document->SetPartDrawingAngle(name, record.angle, 0);
            // X and Y get separate scales only if the ratios differ by more than the tolerance. A
            // ratio of 0 is replaced by 1 to avoid dividing by zero; a ratio of 0.01 becomes the
            // scale 1 to 100.
            const bool separate = std::fabs(record.xRatio - record.yRatio) > kLengthTolerance;
            const double rx = record.xRatio != 0.0 ? record.xRatio : 1.0;
            const double ry = record.yRatio != 0.0 ? record.yRatio : 1.0;
            m_document->SetPartDrawingScale(name, 1.0, 1.0 / rx, separate ? 1 : 0, 1.0, 1.0 / ry, 0);
            // Drawings are ordered as they are placed, counting from the counter's start and
            // across sheets.
            m_document->SetDrawingDisplayOrder(drawing->GetDrawingID(), m_placedDrawingCount);
            ++m_placedDrawingCount;
            // The drawing is hidden when its layer is not displayed. An index out of range or
            // without a layer leaves it visible.
            if (record.layer >= 1 && record.layer <= kSxfMaxLayers && m_layerMap[record.layer] > 0
                && !m_layerShown[record.layer])
                m_document->SetDrawingState(name, DrawingStateHidden, 0);
            return ReadDone;
        }
    }

    // A component definition does not take groups, so a name there goes straight to the component
    // lookup.
    if (target.kind != SxfReadTarget::ComponentDefine) {
        for (const auto& group : m_groups) {
            if (group->GetGroupName() != name)
                continue;
            // The prefix must be at the very start: "$$RASTER$$map.tif" asks for the image file
            // map.tif, and the group's members serve only as its frame.
            if (name.Find(kRasterPrefix) == 0)
                return ReadRasterImage(name.Mid(static_cast<int>(std::strlen(kRasterPrefix))), *group, record.layer, target);
            // Works on a copy, because the stored group may be placed again on another layer.
            DrawGroup2dFeature copy(*group);
            // If the layer is refused, the search goes on with the next group of the same name and
            // then with the components.
            if (MapAttributes(copy, SxfAttributes{record.layer, 1, 1, 1}, target) != ReadDone)
                continue;
            return AddToTarget(copy, target);
        }
    }

    const DrawComponent2dFeatureDefine* define = m_document->GetComponentDefineTable()->GetComponentDefine(name);
    if (!define)
        return ReadNoFigure;
    DrawComponent2dFeature component;
    component.SetDefineID(m_document->GetComponentDefineTable()->GetComponentDefineID(name));
    component.SetOrigin(gp_Pnt2d(record.x, record.y));
    component.SetScale(record.xRatio, record.yRatio);
    component.SetAngle(record.angle);
    // A refused layer is reported as a missing figure, not as a bad index.
    if (MapAttributes(component, SxfAttributes{record.layer, 1, 1, 1}, target) != ReadDone)
        return ReadNoFigure;
    return AddToTarget(component, target);
}

// ---- Raster images ----

int SxfFileReader::ReadRasterImage(const CString& fileName, const DrawGroup2dFeature& group, int layer,
    const SxfReadTarget& target)
{
    // Only a file directly in the folder of the SXF file, whatever path the name holds. The name
    // is the file's CP932 text; the SXF file's own path is a name of this system (UTF-8).
    const std::string name = CStringToUtf8(FileTool::SplitFileName(fileName, FileTool::splitFileName | FileTool::splitExtension));
    // These names would lead to the folder itself or its parent, not to a file in it.
    if (name.empty() || name == "." || name == "..")
        return ReadNoImage;
    // The error_code form makes a file system failure return false instead of throwing.
    std::error_code error;
    const std::filesystem::path imagePath = std::filesystem::path(m_path.GetString()).parent_path() / name;
    if (!std::filesystem::is_regular_file(imagePath, error))
        return ReadNoImage;

    // The first member must be a polyline of five points whose last one closes on the first, that
    // is, a four-sided frame. Points count from 1.
    const auto* frame = group.GetFeatureCount() > 0 ? dynamic_cast<const Polyline2dFeature*>(group.GetFeature(0)) : nullptr;
    if (!frame || frame->GetPointSize() != 5 || frame->GetPoint(1).Distance(frame->GetPoint(5)) > kLengthTolerance)
        return ReadNoImage;
    const gp_Pnt2d p1 = frame->GetPoint(1);
    const gp_Pnt2d p2 = frame->GetPoint(2);
    const gp_Pnt2d p3 = frame->GetPoint(3);
    const gp_Pnt2d p4 = frame->GetPoint(4);
    // The corners run from bottom left up to top left, then top right and bottom right. With
    // (0,0), (0,50), (100,50) and (100,0) the lengths passed are 100 and 50, and the direction
    // from p1 to p4 gives angle 0.
    std::unique_ptr<Image2dFeature> image(FeatureCreator::CreateImageFeature(CStringFromUtf8(imagePath.string()), p1,
        LocateBottomLeft, p2.Distance(p3), p1.Distance(p2),
        GeometryTool::CorrectAngle(GeometryTool::GetAngleFromXAxis(p1, p4))));
    if (!image)
        return ReadNoImage;
    int result = MapAttributes(*image, SxfAttributes{layer, kImageColour, 1, 1}, target);
    if (result == ReadDone)
        result = AddToTarget(*image, target);
    image->DeleteImage();
    // Any refusal, by the attributes or by the target, is reported as ReadNoImage.
    return result == ReadDone ? ReadDone : ReadNoImage;
}

// ---- Size pass ----

// 0: the feature holds no paper size; 1 resized; ReadResizeFailed.
int SxfFileReader::ResizeFeature(const Feature2dBase& feature, double scale, std::unique_ptr<Feature2dBase>& resized) const
{
    const FeatureType type = feature.GetFeatureType();
    // Only these types carry sizes measured on paper, or, for a group, may hold members that do.
    // The range test depends on the enum order of the dimension types.
    const bool sized = type == FeatureTypePointMarker || type == FeatureTypeLead || type == FeatureTypeBalloon
        || (type >= FeatureTypeLinearDimension && type <= FeatureTypeDiameterDimension)
        || type == FeatureTypeParallelDimension || type == FeatureTypeDrawGroup;
    if (!sized)
        return 0;
    // The sizes below are divided by the scale, so one at or near zero, or negative, is refused
    // first.
    if (scale < kLengthTolerance)
        return ReadResizeFailed;
    if (type == FeatureTypeDrawGroup) {
        const auto& group = static_cast<const DrawGroup2dFeature&>(feature);
        // The copy keeps the group's own data; its members are removed and added again in their
        // old order, resized where needed. Nested groups go through the same call. One member that
        // fails makes the whole group fail, and resized then stays empty.
        std::unique_ptr<Feature2dBase> copy(group.CopyObject(Feature2dBase::CopyAllParts));
        auto* rebuilt = dynamic_cast<DrawGroup2dFeature*>(copy.get());
        if (!rebuilt)
            return ReadResizeFailed;
        rebuilt->DeleteAllFeatures();
        for (int i = 0; i < group.GetFeatureCount(); ++i) {
            const Feature2dBase* member = group.GetFeature(i);
            std::unique_ptr<Feature2dBase> resizedMember;
            const int memberResult = member ? ResizeFeature(*member, scale, resizedMember) : ReadResizeFailed;
            if (memberResult == ReadResizeFailed)
                return ReadResizeFailed;
            // A member without a paper size left resizedMember empty and is added as it was.
            if (rebuilt->AddFeature(resizedMember ? resizedMember.get() : member, 1) <= 0)
                return ReadResizeFailed;
        }
        resized = std::move(copy);
        return ReadDone;
    }

    std::unique_ptr<Feature2dBase> copy(feature.CopyObject(Feature2dBase::CopyAllParts));
    if (!copy)
        return ReadResizeFailed;
    // Dividing cancels the drawing scale: at scale 0.01 an arrow of size 3 is stored as 300, which
    // comes out as 3 on paper. The types store their sizes under different setters, hence one
    // branch for each.
    if (auto* marker = dynamic_cast<PointMarker2dFeature*>(copy.get())) {
        // A marker size of 0 is not set, the same rule as in ReadPointMarker.
        if (marker->GetSize() / scale != 0.0)
            marker->SetSize(marker->GetSize() / scale);
    } else if (auto* lead = dynamic_cast<Lead2dFeature*>(copy.get()))
        lead->SetArrowSize(lead->GetArrowSize() / scale);
    else if (auto* balloon = dynamic_cast<Balloon2dFeature*>(copy.get()))
        balloon->SetArrowSize(balloon->GetArrowSize() / scale);
    else if (auto* linear = dynamic_cast<LinearDimension2dFeature*>(copy.get())) {
        linear->SetArrowSize1(linear->GetArrowSize1() / scale);
        linear->SetArrowSize2(linear->GetArrowSize2() / scale);
    } else if (auto* angular = dynamic_cast<AngularDimension2dFeature*>(copy.get())) {
        angular->SetArrowSize1(angular->GetArrowSize1() / scale);
        angular->SetArrowSize2(angular->GetArrowSize2() / scale);
    } else if (auto* diameter = dynamic_cast<DiameterDimension2dFeature*>(copy.get())) {
        diameter->SetArrowSize1(diameter->GetArrowSize1() / scale);
        diameter->SetArrowSize2(diameter->GetArrowSize2() / scale);
    } else if (auto* radius = dynamic_cast<RadiusDimension2dFeature*>(copy.get()))
        radius->SetArrowSize1(radius->GetArrowSize1() / scale);
    resized = std::move(copy);
    return ReadDone;
}

// The result of the last feature resized; with none, the read's result stands.
int SxfFileReader::ResizeFeatures(int readResult)
{
    int result = readResult;
    for (int position = 0;; ++position) {
        // Positions are taken from 0 upwards until one has no drawing, so the display orders must
        // run without gaps for all drawings to be reached.
        const DrawingFeatureBase* drawing = m_document->GetDrawingFeatureByDisplayOrder(position);
        if (!drawing)
            break;
        // The X scale is used for both directions, since a size is a single number.
        const double scale = drawing->GetScaleX();
        // The next id is found from the current one after the update, so the loop depends on
        // UpdateFeature leaving the feature under its id.
        for (int id = m_document->GetNextFeatureRecordID(drawing, -1); id > 0;
             id = m_document->GetNextFeatureRecordID(drawing, id)) {
            const Feature2dBase* feature = m_document->GetFeature(id);
            if (!feature)
                continue;
            std::unique_ptr<Feature2dBase> resized;
            // Result 0 means the feature has no paper size; it stays untouched and does not affect
            // the overall result.
            const int featureResult = ResizeFeature(*feature, scale, resized);
            if (featureResult == 0)
                continue;
            // A failed feature keeps its old size in the document, and the pass goes on with the
            // next one, whose result may replace the failure.
            if (featureResult == ReadDone && m_document->UpdateFeature(id, resized.get(), 0, Feature2dBase::CopyWithoutAttributes) <= 0)
                result = ReadResizeFailed;
            else
                result = featureResult;
        }
    }
    return result;
}
