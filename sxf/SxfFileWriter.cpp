/*
 * Exports a drawing document as an SXF file through a table of library functions, one table for
 * feature comment files and one for AP202, chosen by path. It first builds a private copy of the
 * document, then writes layers, fonts, hatch curves, component definitions, group and raster
 * figures, part drawings and finally the sheet that places them. Steps share name lists and index
 * maps: what an earlier step records, a later one looks up, so their order is part of the logic.
 * Colours, line types and widths enter their tables on first use and are cached by number.
 * Drawable features go through one dispatcher, which also receives pieces of arrows and resolved
 * components.
 */
#include "SxfFileWriter.h"

#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "ConvertFeatureToGeom2d.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "DrawGroupTool.h"
#include "DrawingFeatureBase.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureResolver.h"
#include "FileTool.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "ImageTool.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineTypeFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "Paper2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "SXFSetting.h"
#include "SxfAP202.h"
#include "SxfCodeTables.h"
#include "SxfFeatureComment.h"
#include "SxfWriteCommon.h"

#include <QCoreApplication>
#include <QFontDatabase>

#include <Geom2dConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <cmath>
#include <cstring>
#include <filesystem>

using namespace sxfwrite;

namespace {

// The leading number is not a function: Write passes it to open as the mode, so it has to stay
// paired with the functions of the same table.
const SxfWriterOperations kFeatureCommentOperations{1, SXFopen_part21, SXFwrite_table, SXFwrite_assembly_name,
    SXFwrite_next_feature, SXFclose_part21, SXFPopMsg};
const SxfWriterOperations kAP202Operations{2, SXFopen_AP202, SXFwrite_table_AP202, SXFwrite_assembly_name_AP202,
    SXFwrite_next_feature_AP202, SXFclose_AP202, SXFPopMsg_AP202};

constexpr const char* kTranslator = "KV!! Kelvaro";
// Put before the TIFF file name to form the name of the figure that holds the raster frame.
constexpr const char* kRasterPrefix = "$$RASTER$$";
constexpr const char* kNoFeatureMessageUtf8 = "変換するフィーチャーがありませんでした。";
constexpr const char* kTiffNotWrittenMessageUtf8 = "イメージファイル (TIFF) を書き込めませんでした。\n%s";
constexpr int kImageColour = 4;

/// The longest head of a CP932 text of at most maxBytes bytes that ends on a character boundary.
std::string CutCp932(const std::string& text, size_t maxBytes)
{
    // A text that already fits is returned byte for byte, so the scan below runs only when
    // something has to go.
    if (text.size() <= maxBytes)
        return text;
    size_t kept = 0;
    while (kept < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[kept]);
        // In CP932 a byte in 0x81-0x9F or 0xE0-0xFC leads a two-byte character. With maxBytes 3
        // and two such characters, kept reaches 2, the second would need 4, and the result is 2
        // bytes rather than a split character.
        const size_t width = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        if (kept + width > maxBytes)
            break;
        kept += width;
    }
    return text.substr(0, kept);
}

/// A TIFF already compressed for fax (CCITT group 3 or 4) is written as it stands.
bool IsCcittTiff(const Gdiplus::Image& image)
{
    // Tests the container format first, since the compression tag is looked up only in a TIFF. A
    // failing query answers false, which sends the image through the black and white conversion in
    // WriteRasterFigure.
    GUID format{};
    if (image.GetRawFormat(&format) != Gdiplus::Ok || !(format == Gdiplus::ImageFormatTIFF))
        return false;
    Gdiplus::PropertyItem item;
    if (image.GetPropertyItem(Gdiplus::PropertyTagCompression, &item) != Gdiplus::Ok || item.value.size() < 2)
        return false;
    // The tag is read as a 16-bit value with the low byte first: bytes 04 00 give 4. The size test
    // above guarantees both bytes exist.
    const int compression = item.value[0] | (item.value[1] << 8);
    return compression == 3 || compression == 4;
}

void AppendPoint(SxfRealArray& x, SxfRealArray& y, const gp_Pnt2d& point)
{
    x.Add(point.X());
    y.Add(point.Y());
}

} // namespace

double sxfwrite::Normalized(double angle)
{
    return GeometryTool::CorrectAngle(angle);
}

// Operations may be null, in which case Write picks a table from the path. A given table is kept
// by pointer and must outlive the writer.
SxfFileWriter::SxfFileWriter(std::string logFolder, const SxfWriterOperations* operations)
    : m_logFolder(std::move(logFolder)), m_givenOps(operations)
{
}

SxfFileWriter::~SxfFileWriter() = default;

// Takes one message from the library and returns -1, so that Write can return the call directly.
// If no message comes back, errorText keeps the empty value Write gave it. m_ops must be set
// before this is called.
int SxfFileWriter::PopError(CString& errorText)
{
    char where[kSxfMessageSize] = {};
    char message[kSxfMessageSize] = {};
    int number = 0;
    if (m_ops->popMessage(where, &number, message) == 0)
        errorText = message;
    return -1;
}

int SxfFileWriter::Feature(const char* name, const void* record)
{
    return m_ops->writeNextFeature(name, record);
}

// Runs the whole export. The name lists, caches and counters filled by the steps are not reset
// here, so use a fresh writer object for each export.
int SxfFileWriter::Write(const CString& path, const Draw2dDocument* document, const SXFSetting& setting,
    CString& errorText)
{
    errorText.Empty();
    // Kept as a plain pointer to the caller's object, because the later steps read their options
    // through it; the setting must stay alive for the whole call.
    m_setting = &setting;
    // A table given to the constructor wins over the file type. Without one, an SFC path selects
    // the feature comment functions and every other type gets AP202.
    m_ops = m_givenOps                               ? m_givenOps
        : FileTool::GetFileType(path) == FileTypeSfc ? &kFeatureCommentOperations
                                                     : &kAP202Operations;
    // The copy is built before open, so a missing document or a copy without a paper drawing ends
    // the export with no file opened.
    if (!document || !BuildExportCopy(*document)) {
        errorText = CStringFromUtf8(kNoFeatureMessageUtf8);
        return WriteNothing;
    }

    // The arrays start zeroed and at most size - 1 bytes are copied into them, so each text stays
    // terminated even when it is cut.
    char author[kSxfWriteTextSize] = {};
    char organisation[kSxfWriteTextSize] = {};
    char translator[kSxfWriteTextSize] = {};
    std::strncpy(author, setting.GetAuthor().GetString(), kSxfWriteTextSize - 1);
    std::strncpy(organisation, setting.GetOrganization().GetString(), kSxfWriteTextSize - 1);
    std::strncpy(translator, kTranslator, kSxfWriteTextSize - 1);
    // The fourth argument is 1e-12 radians turned into degrees, about 5.7e-11. A negative result
    // means that no file is open, hence the return without a close.
    if (m_ops->open(path, 1, 1e-7, 1e-12 / (kPi / 180.0), 0.0, 2, m_ops->mode, author, organisation, translator,
            nullptr, m_logFolder.empty() ? nullptr : m_logFolder.c_str()) < 0)
        return PopError(errorText);

    // Layers go first because every later feature record asks LayerIndex for a table index.
    // Definitions precede groups and part drawings, since both of those pick names that avoid the
    // definitions' names.
    WriteLayers();
    WriteFonts();
    WriteHatchCurves();
    WriteComponentDefines();
    // False comes back only for a TIFF that could not be saved. A raster that is merely left out
    // does not stop the export.
    if (!WriteGroupsAndRaster()) {
        // Closed before the sheet, the library writes nothing.
        m_ops->close();
        const CString tiff = CStringFromUtf8(m_setting->GetTifFilePathName().GetString());
        errorText.Format(CStringFromUtf8(kTiffNotWrittenMessageUtf8).GetString(), tiff.GetString());
        return WriteTiffFailed;
    }
    WritePartDrawings();
    // The sheet comes after all figures because it places them by the names they were written
    // under. Its result is held back so that the file is closed on failure too.
    const int result = WriteSheet();

    // A failure to close replaces the sheet's result, even a successful one.
    if (m_ops->close() < 0)
        return PopError(errorText);
    return result;
}

// ---- The export copy ----

bool SxfFileWriter::BuildExportCopy(const Draw2dDocument& source)
{
    // The steps work on this copy, not on the caller's document. Tables are copied before any
    // feature, because the features refer to colours, line types, widths and layers by number.
    m_copy = std::make_unique<Draw2dDocument>();
    ColorFeatureTable colours;
    source.GetColorFeatureTable(colours);
    m_copy->SetColorFeatureTable(&colours, 0);
    LineTypeFeatureTable lineTypes;
    source.GetLineTypeFeatureTable(lineTypes);
    m_copy->SetLineTypeFeatureTable(&lineTypes, 0);
    LineWidthFeatureTable widths;
    source.GetLineWidthFeatureTable(widths);
    m_copy->SetLineWidthFeatureTable(&widths, 0);
    if (source.GetLayerTable())
        m_copy->SetLayerTable(source.GetLayerTable(), 0);

    const bool onlyDisplayed = m_setting->GetOnlyDisplayDrawingFeatureWrite() != 0;
    // The new document has to bring its own paper drawing: the source's paper is copied over it,
    // not added beside it. Without one there is nothing to build the sheet from.
    const DrawingFeatureBase* copyPaper = m_copy->GetDrawingFeatureByID(m_copy->GetPaperFeatureID());
    if (!copyPaper)
        return false;
    // Nothing between here and EndFeatureBulkLoad returns, so the bulk load is closed on every
    // path. Keep it that way when adding checks to the loop.
    m_copy->BeginFeatureBulkLoad();
    for (const DrawingFeatureBase* drawing = source.GetNextDrawingFeatureByDisplayOrder(-1); drawing;
         drawing = source.GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID())) {
        const bool taken = !onlyDisplayed || drawing->IsDisplayDrawing();
        const DrawingFeatureBase* target = nullptr;
        if (drawing->IsPaperFeature()) {
            // The paper's settings are copied even when the paper is hidden and only displayed
            // drawings are wanted, since the sheet needs them. Its features are then left out by
            // the test on taken below.
            m_copy->SetDrawingFeature(copyPaper->GetDrawingName(), drawing, 0);
            target = m_copy->GetDrawingFeatureByID(m_copy->GetPaperFeatureID());
        } else {
            // A hidden drawing under the option, or an empty one, gets no drawing in the copy at
            // all, so the later steps do not meet it.
            if (!taken || drawing->GetFeatureCount() == 0)
                continue;
            const int id = m_copy->AddPartDrawingFeature(drawing->GetDrawingName());
            if (id < 0)
                continue;
            target = m_copy->GetDrawingFeatureByID(id);
            m_copy->SetDrawingFeature(target->GetDrawingName(), drawing, 0);
            // The target is looked up again by ID after SetDrawingFeature, so no pointer obtained
            // before that call is used for adding features.
            target = m_copy->GetDrawingFeatureByID(id);
        }
        if (!taken || !target)
            continue;
        // Record IDs are positive: -1 asks for the first record of the drawing, and a result of
        // zero or less ends the walk. The other record loops here rely on the same convention.
        for (int id = source.GetNextFeatureRecordID(drawing, -1); id > 0; id = source.GetNextFeatureRecordID(drawing, id)) {
            const Feature2dBase* feature = source.GetFeature(id);
            if (feature)
                m_copy->AddFeature(feature, target, &source, 0);
        }
    }
    m_copy->EndFeatureBulkLoad();

    // The tables are taken from the finished copy, so the numbers stored in its features are
    // looked up in the same document.
    m_colours = std::make_unique<ColorFeatureTable>();
    m_copy->GetColorFeatureTable(*m_colours);
    m_lineTypes = std::make_unique<LineTypeFeatureTable>();
    m_copy->GetLineTypeFeatureTable(*m_lineTypes);
    m_lineWidths = std::make_unique<LineWidthFeatureTable>();
    m_copy->GetLineWidthFeatureTable(*m_lineWidths);
    // Borrowed from m_copy, not owned, and may be null when the source has no layer table. Code
    // that reads m_layers has to allow for that.
    m_layers = m_copy->GetLayerTable();
    // True means the copy is usable, not that it holds features. An export with nothing to draw is
    // recognised later, in WriteSheet.
    return true;
}

// ---- Tables ----

void SxfFileWriter::WriteLayers()
{
    if (!m_layers)
        return;
    // Layers and groups share one index range and position 0 is skipped: with 3 layers and 1
    // group, entries is 5 and the loop visits 1 to 4.
    const int entries = 1 + m_layers->GetLayerCount() + m_layers->GetLayerGroupCount();
    const long current = m_copy->GetCurrentLayerID();
    for (int index = 1; index < entries; ++index) {
        const long id = m_layers->GetLayerID(index);
        // Groups get no entry of their own; their names survive as part of the layer path. A layer
        // without features is left out, and LayerIndex then has no index for it.
        if (m_layers->IsGroup(id) || m_copy->GetFeatureCountByLayer(id) <= 0)
            continue;
        // With 256 entries in place, the next used layer is mapped to entry 256. It is not added
        // to m_layerEntries, so the list stays at the limit.
        if (m_layerEntries.size() >= static_cast<size_t>(kSxfMaxLayers)) {
            // The library's numbering ends at 256: the layer shares the last entry's index.
            const LayerEntry& last = m_layerEntries[kSxfMaxLayers - 1];
            SxfLayerRecord record;
            SxfCopyText(record.name, last.name.c_str());
            record.displayFlag = 1;
            m_ops->writeTable(SxfTableLayer, &record);
            m_layerIndex[id] = last.index;
            continue;
        }
        // The full path keeps layers of the same name in different groups apart: layer "Wall" in
        // group "Plan" becomes "Plan_Wall". A leading separator is dropped.
        std::string name = m_layers->GetLayerPath(id, '_').GetString();
        if (!name.empty() && name[0] == '_')
            name.erase(0, 1);
        name = CutCp932(name, kSxfTextMaxLength);
        // The name is made unique among the entries written so far. Suffixes pile up because each
        // try builds on the last: if "A" is taken it becomes "A~1", and if that is taken too,
        // "A~1~2".
        int counter = 0;
        for (size_t i = 0; i < m_layerEntries.size(); ++i) {
            if (m_layerEntries[i].name != name)
                continue;
            ++counter;
            const std::string suffix = "~" + std::to_string(counter);
            // The name is cut by the length of the suffix first, so the result stays within the
            // limit and the suffix that makes it different is not lost.
            name = CutCp932(name, kSxfTextMaxLength - suffix.size()) + suffix;
            // The loop's increment wraps this to 0, so the changed name is compared with all
            // entries again; it may equal one that was already passed.
            i = static_cast<size_t>(-1);
        }
        SxfLayerRecord record;
        SxfCopyText(record.name, name.c_str());
        // The current layer is written as displayed whatever its own flag says.
        record.displayFlag = (id == current || m_layers->IsDisplayLayer(id)) ? 1 : 0;
        const int result = m_ops->writeTable(SxfTableLayer, &record);
        m_layerEntries.push_back(LayerEntry{id, result, name});
        // The index kept is the one the library returned, not the position in the list. LayerIndex
        // hands it to every feature record of this layer.
        m_layerIndex[id] = result;
    }
}

void SxfFileWriter::WriteFonts()
{
    // The vertical ("@") faces the system offers; where it offers none (Linux) a vertical font
    // is written by its plain name and its texts carry the vertical direction.
    std::vector<CString> verticalFaces;
    // The font database needs a running application object. Without one the list stays empty and
    // every "@" font is written by its plain name.
    if (QCoreApplication::instance() != nullptr) {
        for (const QString& family : QFontDatabase::families())
            if (family.startsWith(QLatin1Char('@')))
                verticalFaces.push_back(CStringFromUtf8(family.toUtf8().constData()));
    }
    auto isVerticalFace = [&](const CString& name) {
        for (const CString& face : verticalFaces)
            if (face == name)
                return true;
        return false;
    };
    CStringArray used;
    m_copy->GetUsedTextFontNames(used, 1);
    std::vector<CString> names;
    for (int i = 0; i < used.GetSize(); ++i)
        names.push_back(used[i]);
    auto isUsed = [&](const CString& name) {
        for (const CString& other : names)
            if (other == name)
                return true;
        return false;
    };
    for (const CString& used : names) {
        // Fonts beyond the limit are not written. FontIndex finds a substitute for their texts.
        if (m_fontNames.size() >= static_cast<size_t>(kSxfMaxTextFonts))
            break;
        CString name = used;
        if (!name.IsEmpty() && name[0] == '@' && !isVerticalFace(name)) {
            name = name.Mid(1);
            // If the plain name is used by the document as well, it has its own turn in this loop.
            // Skipping here leaves the position to that turn.
            if (isUsed(name))
                continue;
        }
        // Two used names can end as one after the "@" is removed, so the list of written fonts is
        // checked before a record goes out.
        bool written = false;
        for (const CString& other : m_fontNames)
            written = written || other == name;
        if (written)
            continue;
        SxfTextFontRecord record;
        SxfCopyText(record.name, name.GetString());
        m_ops->writeTable(SxfTableTextFont, &record);
        // FontIndex returns the position in this list plus one as the table index. Each record
        // written therefore needs exactly one entry here, in the same order.
        m_fontNames.push_back(name);
    }
}

// Searches in steps: the exact name, then the name without "@", because WriteFonts may have
// written it that way, then the fallback font.
int SxfFileWriter::FontIndex(const CString& fontName) const
{
    auto find = [&](const CString& name) -> int {
        for (size_t i = 0; i < m_fontNames.size(); ++i)
            if (m_fontNames[i] == name)
                return static_cast<int>(i) + 1;
        return 0;
    };
    if (const int index = find(fontName))
        return index;
    CString name = fontName;
    if (!name.IsEmpty() && name[0] == '@') {
        name = name.Mid(1);
        if (const int index = find(name))
            return index;
    }
    const CString fallback = CStringFromUtf8(kFallbackFontUtf8);
    if (!name.IsEmpty() && name[0] == '@') {
        if (const int index = find(CString("@") + fallback))
            return index;
    } else if (const int index = find(fallback))
        return index;
    // The last resort is the first font of the table.
    return 1;
}

// ---- Attribute indices ----

long SxfFileWriter::NumberLayer(const Feature2dBase& feature, const SxfWriteContext& context) const
{
    // Finds the layer that supplies pens for features whose number is 0. A group's layer, passed
    // as the override, goes before the feature's own.
    const long layer = context.layerOverride > 0 ? context.layerOverride : feature.GetLayerID();
    // Zero stands for no usable layer: none set, no table, an unknown ID or a group. The callers
    // then take number 1 and do not touch m_layers.
    if (layer <= 0 || !m_layers || !m_layers->IsExistLayerID(layer) || m_layers->IsGroup(layer))
        return 0;
    return layer;
}

int SxfFileWriter::LayerIndex(long layerID) const
{
    // Layer 0 stays 0 in the record. A layer that has an ID but no table entry falls back to index
    // 1.
    if (layerID == 0)
        return 0;
    const auto found = m_layerIndex.find(layerID);
    return found != m_layerIndex.end() ? found->second : 1;
}

int SxfFileWriter::ColourIndex(const Feature2dBase& feature, const SxfWriteContext& context)
{
    int number = feature.GetColorNo();
    // Number 0 means that the colour comes from the layer. It is replaced before the lookup, so
    // the cache works with real colour numbers; line types and widths follow the same scheme.
    if (number == 0) {
        const long layer = NumberLayer(feature, context);
        number = layer > 0 ? m_layers->GetLayerColorNo(layer) : 1;
    }
    return ColourIndexOfNo(number);
}

int SxfFileWriter::ColourIndexOfNo(int number)
{
    // Changed before the cache is searched, so numbers 1 and 8 share one table entry when the
    // option is on.
    if (m_setting->GetKvBlackIsChagedWhite() && number == 1)
        number = 8;
    const auto cached = m_colourCache.find(number);
    if (cached != m_colourCache.end())
        return cached->second;
    int result = 0;
    // Numbers with a predefined name go into the predefined table. The rest are written as user
    // colours with the RGB value from the copied colour table.
    if (const char* name = SxfCodeTables::GetPredefinedColourName(number)) {
        SxfPredefinedColourRecord record;
        SxfCopyText(record.name, name);
        result = m_ops->writeTable(SxfTablePredefinedColour, &record);
    } else {
        BYTE red = 0, green = 0, blue = 0;
        m_colours->GetColor(static_cast<short>(number), red, green, blue);
        SxfUserColourRecord record;
        record.red = red;
        record.green = green;
        record.blue = blue;
        result = m_ops->writeTable(SxfTableUserColour, &record);
    }
    // The result is cached whatever it is, so a number is offered to the library once and a
    // refused one is not tried again.
    m_colourCache[number] = result;
    return result;
}

int SxfFileWriter::LineTypeIndex(const Feature2dBase& feature, const SxfWriteContext& context)
{
    int number = feature.GetLineTypeNo();
    if (number == 0) {
        const long layer = NumberLayer(feature, context);
        number = layer > 0 ? m_layers->GetLayerLineTypeNo(layer) : 1;
    }
    return LineTypeIndexOfNo(number);
}

int SxfFileWriter::LineTypeIndexOfNo(int number)
{
    const auto cached = m_lineTypeCache.find(number);
    if (cached != m_lineTypeCache.end())
        return cached->second;
    int result = 0;
    const bool userFull = m_userLineTypeNames.size() >= static_cast<size_t>(kSxfMaxUserLineTypes);
    // Two cases are drawn with line type 1: numbers below 1, and user line types once their table
    // is full. Predefined types are not affected by that limit.
    if (number < 1 || (number > SxfCodeTables::kPredefinedLineTypeCount && userFull)) {
        const auto continuous = m_lineTypeCache.find(1);
        if (continuous != m_lineTypeCache.end())
            result = continuous->second;
        else {
            SxfPredefinedLineTypeRecord record;
            SxfCopyText(record.name, SxfCodeTables::GetPredefinedLineTypeName(1));
            result = m_ops->writeTable(SxfTablePredefinedLineType, &record);
        }
    } else if (number <= SxfCodeTables::kPredefinedLineTypeCount) {
        SxfPredefinedLineTypeRecord record;
        SxfCopyText(record.name, SxfCodeTables::GetPredefinedLineTypeName(number));
        result = m_ops->writeTable(SxfTablePredefinedLineType, &record);
    } else {
        SxfUserLineTypeRecord record;
        const LineTypeFeature* lineType = m_lineTypes->GetLineTypeByNo(static_cast<short>(number));
        // A number missing from the table yields an empty name and no segments, but still a
        // record, so the feature gets an index.
        std::string base = lineType ? std::string(lineType->GetLineTypeName().GetString()) : std::string();
        base = CutCp932(base, kSxfTextMaxLength);
        std::string name = base;
        // Tries the bare name, then numbers starting at 1. Each try starts from base again, so the
        // second and third "Dash" become "Dash 1" and "Dash 2", without the piled-up suffixes that
        // layers get.
        for (int counter = 1;; ++counter) {
            bool taken = false;
            for (const std::string& other : m_userLineTypeNames)
                taken = taken || other == name;
            if (!taken)
                break;
            const std::string suffix = " " + std::to_string(counter);
            name = CutCp932(base, kSxfTextMaxLength - suffix.size()) + suffix;
        }
        SxfCopyText(record.name, name.c_str());
        CArray<double, double> segments;
        if (lineType)
            lineType->GetLineTypeSegment(segments);
        // The record holds eight pitches: a longer pattern keeps its first eight.
        int count = std::min<int>(static_cast<int>(segments.GetSize()), kSxfMaxPitches);
        // An odd last segment is dropped so that the pitches stay in pairs: 7 segments give 6, and
        // 9 are first limited to 8.
        count -= count % 2;
        record.segmentCount = count;
        for (int i = 0; i < count; ++i)
            record.pitches[i] = segments[i];
        result = m_ops->writeTable(SxfTableUserLineType, &record);
        // The list serves both the uniqueness test and the count against the limit, so every user
        // type written has to be added.
        m_userLineTypeNames.push_back(name);
    }
    m_lineTypeCache[number] = result;
    return result;
}

int SxfFileWriter::LineWidthIndex(const Feature2dBase& feature, const SxfWriteContext& context)
{
    int number = feature.GetLineWidthNo();
    if (number == 0) {
        const long layer = NumberLayer(feature, context);
        number = layer > 0 ? m_layers->GetLayerLineWidthNo(layer) : 1;
    }
    return LineWidthIndexOfNo(number);
}

int SxfFileWriter::LineWidthIndexOfNo(int number)
{
    const auto cached = m_lineWidthCache.find(number);
    if (cached != m_lineWidthCache.end())
        return cached->second;
    // The width itself is written, so the record depends on the copied width table, while the
    // cache is keyed by number.
    SxfLineWidthRecord record;
    record.width = m_lineWidths->GetLineWidth(static_cast<short>(number));
    int result = m_ops->writeTable(SxfTableLineWidth, &record);
    if (result <= 0) {
        // The library declares no more widths: the nearest one written stands for it.
        double best = 0.0;
        for (const auto& [other, index] : m_lineWidthCache) {
            if (index <= 0)
                continue;
            const double distance = std::fabs(m_lineWidths->GetLineWidth(static_cast<short>(other)) - record.width);
            // While result is not positive, the first valid candidate is taken whatever its
            // distance, so the starting value of best does not matter. With no candidate at all
            // the library's refusal is returned.
            if (result <= 0 || distance < best) {
                best = distance;
                result = index;
            }
        }
    }
    m_lineWidthCache[number] = result;
    return result;
}

SxfAttributes SxfFileWriter::Attributes(const Feature2dBase& feature, const SxfWriteContext& context)
{
    SxfAttributes attributes;
    // The record carries the feature's own layer even inside a group. The context's layer override
    // affects only how colour, line type and width numbers of 0 are filled in.
    attributes.layer = LayerIndex(feature.GetLayerID());
    attributes.colour = ColourIndex(feature, context);
    attributes.lineType = LineTypeIndex(feature, context);
    attributes.lineWidth = LineWidthIndex(feature, context);
    return attributes;
}

double SxfFileWriter::Scale(const SxfWriteContext& context) const
{
    // A context without a drawing counts as scale 1. The X scale alone is used, also where a
    // drawing has a separate Y scale.
    return context.drawing ? context.drawing->GetScaleX() : 1.0;
}

// ---- Assemblies ----

void SxfFileWriter::WriteComponentDefines()
{
    const DrawComponent2dFeatureDefineTable* table = m_copy->GetComponentDefineTable();
    if (!table)
        return;
    for (int i = 0; i < table->GetComponentDefineCount(); ++i) {
        const DrawComponent2dFeatureDefine* define = table->GetComponentDefineByIndex(i);
        if (!define)
            continue;
        SxfFigureRecord figure;
        SxfCopyText(figure.name, define->GetComponentName().GetString());
        // The figure kind tells the assemblies apart: 4 for component definitions, 3 for groups
        // and the raster, 1 for part drawings.
        figure.kind = 4;
        // Opens the figure that the following feature records belong to. All members must be
        // written before the next assembly name goes out.
        m_ops->writeAssemblyName(SxfAssemblyFigure, &figure);
        // Remembered so that generated group names and part drawing names can avoid it. The
        // definition keeps its name, because WriteComponent places it by that name.
        m_defineNames.push_back(define->GetComponentName());
        SxfWriteContext context;
        context.kind = SxfWriteContext::ComponentDefine;
        context.name = define->GetComponentName();
        // A definition belongs to no single drawing, so its members are written at the scale of
        // the paper.
        context.drawing = m_copy->GetDrawingFeatureByID(m_copy->GetPaperFeatureID());
        for (int member = 0; member < define->GetFeatureCount(); ++member) {
            if (const Feature2dBase* feature = define->GetFeature(member))
                WriteFeature(*feature, context);
        }
    }
}

namespace {

struct GroupWalk {
    SxfFileWriter* writer;
    SxfWriteContext* context;
};

} // namespace

// Callback for the group enumeration; user1 is the writer and user2 the context shared by all
// figures of one outer group. It returns 1 even if a member could not be written.
int SxfFileWriter::GroupFigureProc(const DrawGroup2dFeature* group, void* user1, void* user2)
{
    auto* writer = static_cast<SxfFileWriter*>(user1);
    auto* context = static_cast<SxfWriteContext*>(user2);
    CString name;
    // Skips numbers that a component definition already uses. With the counter at 0 and a
    // component called "DrawGroup1", the counter moves to 1 and the figure becomes "DrawGroup2".
    for (;;) {
        name.Format("DrawGroup%d", writer->m_groupCounter + 1);
        bool taken = false;
        for (const CString& define : writer->m_defineNames)
            taken = taken || define == name;
        if (!taken)
            break;
        ++writer->m_groupCounter;
    }
    ++writer->m_groupCounter;
    SxfFigureRecord figure;
    SxfCopyText(figure.name, name.GetString());
    figure.kind = 3;
    writer->m_ops->writeAssemblyName(SxfAssemblyFigure, &figure);
    // The key is the feature's address in m_copy, which WriteFigurePlacement looks up later. A
    // group nested as a member can be placed only if its own figure was recorded before this one
    // is written.
    writer->m_figurePlacements[group] = name;
    for (int i = 0; i < group->GetFeatureCount(); ++i) {
        if (const Feature2dBase* member = group->GetFeature(i))
            writer->WriteFeature(*member, *context);
    }
    return 1;
}

bool SxfFileWriter::WriteGroupsAndRaster()
{
    // Group and raster figures from every drawing, the paper included, are written in one pass,
    // because the sheet and the part drawings can place only figures already recorded.
    for (const DrawingFeatureBase* drawing = m_copy->GetNextDrawingFeatureByDisplayOrder(-1); drawing;
         drawing = m_copy->GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID())) {
        for (int id = m_copy->GetNextFeatureRecordID(drawing, -1); id > 0; id = m_copy->GetNextFeatureRecordID(drawing, id)) {
            const Feature2dBase* feature = m_copy->GetFeature(id);
            if (!feature)
                continue;
            if (feature->GetFeatureType() == FeatureTypeDrawGroup) {
                SxfWriteContext context;
                context.kind = SxfWriteContext::Group;
                context.drawing = drawing;
                context.recordID = id;
                // Members whose pens come from the layer take them from the group's layer when it
                // has one.
                if (feature->GetLayerID() != 0)
                    context.layerOverride = feature->GetLayerID();
                DrawGroupTool::EnumerateDrawGroupFeature(
                    static_cast<const DrawGroup2dFeature*>(feature), GroupFigureProc, this, &context);
            } else if (feature->GetFeatureType() == FeatureTypeImage && !m_rasterWritten) {
                // At most one raster is written. An image that yields no raster leaves the flag
                // unset and the next image is tried, while a failed TIFF save ends the whole
                // export.
                const int result = WriteRasterFigure(static_cast<const Image2dFeature&>(*feature));
                if (result == WriteTiffFailed)
                    return false;
                if (result == WriteDone)
                    m_rasterWritten = true;
            }
        }
    }
    return true;
}

int SxfFileWriter::WriteRasterFigure(const Image2dFeature& image)
{
    // The TIFF path is a name of this system (UTF-8); the figure names the file in CP932 and
    // the reader loads it by a CP932 path, so the whole path must have a CP932 form.
    const std::string path = m_setting->GetTifFilePathName().GetString();
    // Without a TIFF path the option is off: no image is converted and no raster figure is
    // written.
    if (path.empty())
        return WriteNoRaster;
    std::unique_ptr<Gdiplus::Image> copy(image.CopyImage());
    if (!copy)
        return WriteNoRaster;
    std::unique_ptr<Gdiplus::Bitmap> reduced;
    // Points at either the copy or the reduced bitmap; both are owned in this scope and live until
    // the save is done.
    Gdiplus::Image* saved = copy.get();
    // Other images are brought to one bit per pixel for the fax compression: first a 32-bit
    // bitmap, then a black and white split at threshold 127, then the 1-bit format.
    if (!IsCcittTiff(*copy)) {
        std::unique_ptr<Gdiplus::Bitmap> colour(ImageTool::ConvertTo32bppARGBFormatBitmap(copy.get()));
        if (!colour || !ImageTool::SetBlackAndWhiteColorDepth(colour.get(), 127))
            return WriteNoRaster;
        reduced.reset(ImageTool::ConvertTo1bppIndexedFormatBitmap(colour.get()));
        if (!reduced)
            return WriteNoRaster;
        saved = reduced.get();
    }
    const CString cp932Path = CStringFromUtf8(path);
    // The round trip exposes characters that CP932 cannot hold: they do not come back the same,
    // and the save is refused. The file is saved before the figure is written, so a failure leaves
    // no figure naming a missing file.
    if (CStringToUtf8(cp932Path) != path || !ImageTool::SaveTiffImageFile(saved, cp932Path, TIFFCompressionCCITT4))
        return WriteTiffFailed;

    // Only the file name goes into the figure: "/data/plan.tif" gives "$$RASTER$$plan.tif".
    const CString name = CString(kRasterPrefix) + CStringFromUtf8(std::filesystem::path(path).filename().string());
    SxfFigureRecord figure;
    SxfCopyText(figure.name, name.GetString());
    figure.kind = 3;
    if (m_ops->writeAssemblyName(SxfAssemblyFigure, &figure) < 0)
        return WriteNoRaster;
    m_figurePlacements[&image] = name;

    TColgp_SequenceOfPnt2d bounds;
    image.GetBounds(bounds);
    // The figure's content is a frame along the image bounds, in a fixed colour and with line type
    // and width 1, whatever pens the image has. This frame carries the image's position.
    SxfPolylineRecord frame;
    frame.attributes.layer = LayerIndex(image.GetLayerID());
    frame.attributes.colour = ColourIndexOfNo(kImageColour);
    frame.attributes.lineType = LineTypeIndexOfNo(1);
    frame.attributes.lineWidth = LineWidthIndexOfNo(1);
    for (int i = 1; i <= bounds.Length(); ++i) {
        // Points 2 and 4 change places, so a frame of five points is taken as 1, 4, 3, 2, 5 and
        // runs the other way round from the same start. The std::min keeps the index valid for
        // shorter lists.
        const int from = i == 2 ? 4 : i == 4 ? 2
                                             : i;
        AppendPoint(frame.xValues, frame.yValues, bounds.Value(std::min(from, bounds.Length())));
    }
    frame.pointCount = bounds.Length();
    Feature("POLYLINE", &frame);
    return WriteDone;
}

void SxfFileWriter::WritePartDrawings()
{
    for (const DrawingFeatureBase* drawing = m_copy->GetNextDrawingFeatureByDisplayOrder(-1); drawing;
         drawing = m_copy->GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID())) {
        if (drawing->IsPaperFeature() || drawing->GetFeatureCount() == 0)
            continue;
        const std::string base = drawing->GetDrawingName().GetString();
        std::string name = CutCp932(base, kSxfTextMaxLength);
        // The name is made different from the component definitions' names: a drawing "Plan"
        // beside a component "Plan" is written as "Plan 1". The base is cut again for each suffix
        // to stay within the length limit.
        for (int counter = 1;; ++counter) {
            bool taken = false;
            for (const CString& define : m_defineNames)
                taken = taken || name == define.GetString();
            if (!taken)
                break;
            const std::string suffix = " " + std::to_string(counter);
            name = CutCp932(base, kSxfTextMaxLength - suffix.size()) + suffix;
        }
        SxfFigureRecord figure;
        SxfCopyText(figure.name, name.c_str());
        figure.kind = 1;
        m_ops->writeAssemblyName(SxfAssemblyFigure, &figure);
        // Maps the drawing's own name to the name written, which may have been cut or numbered.
        // WriteSheet has to place the figure under the written one.
        m_partDrawingNames[drawing->GetDrawingName()] = CString(name.c_str());
        for (int id = m_copy->GetNextFeatureRecordID(drawing, -1); id > 0; id = m_copy->GetNextFeatureRecordID(drawing, id)) {
            const Feature2dBase* feature = m_copy->GetFeature(id);
            if (!feature)
                continue;
            // Each feature gets a new context, so its record ID and any override cannot carry over
            // to the next feature.
            SxfWriteContext context;
            context.kind = SxfWriteContext::PartDrawing;
            context.drawing = drawing;
            context.recordID = id;
            WriteFeature(*feature, context);
        }
    }
}

int SxfFileWriter::WriteSheet()
{
    const DrawingFeatureBase* paper = m_copy->GetDrawingFeatureByID(m_copy->GetPaperFeatureID());
    const auto* paperFeature = m_copy->GetPaperFeature();
    SxfSheetRecord sheet;
    SxfCopyText(sheet.name, paper ? paper->GetDrawingName().GetString() : "");
    if (paperFeature) {
        sheet.sizeCode = SxfCodeTables::GetSheetCodeFromPaperSize(paperFeature->GetPaperSizeType());
        sheet.orientation = SxfCodeTables::GetSheetCodeFromPaperOrient(paperFeature->GetOrientType());
    }
    double width = 0.0, height = 0.0;
    m_copy->GetPaperSize(width, height);
    // The sheet record takes whole numbers, so sizes are rounded to the nearest one: 296.7 becomes
    // 297.
    sheet.width = static_cast<int>(std::lround(width));
    sheet.height = static_cast<int>(std::lround(height));
    // From here on, placements and paper features are written into the sheet. Without the sheet
    // they have nowhere to go, so a failure ends the step.
    if (m_ops->writeAssemblyName(SxfAssemblySheet, &sheet) < 0)
        return WriteSheetFailed;

    int result = WriteDone;
    bool placed = false;
    for (const DrawingFeatureBase* drawing = m_copy->GetNextDrawingFeatureByDisplayOrder(-1); drawing;
         drawing = m_copy->GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID())) {
        if (drawing->IsPaperFeature() || drawing->GetFeatureCount() == 0)
            continue;
        // Uses the same skip rules as WritePartDrawings, then finds the written name. A drawing
        // without one has no figure and is passed over.
        const auto name = m_partDrawingNames.find(drawing->GetDrawingName());
        if (name == m_partDrawingNames.end())
            continue;
        SxfFigureLocateRecord locate;
        locate.layer = 0;
        SxfCopyText(locate.name, name->second.GetString());
        const gp_Pnt2d origin = drawing->GetOrigin();
        locate.x = origin.X();
        locate.y = origin.Y();
        locate.angle = Normalized(drawing->GetAngle());
        // The scales the drawing shows: its Y scale counts only when it is set apart.
        drawing->GetScale(locate.xRatio, locate.yRatio);
        // A part drawing that cannot be placed would lose all its content, so this fails the
        // sheet, whereas a single failed paper feature does not stop the loop.
        if (Feature("SFIG_LOCATE", &locate) < 0)
            return WriteSheetFailed;
        placed = true;
    }

    bool any = false;
    if (paper) {
        // Paper features follow the placements, in the order of their records.
        for (int id = m_copy->GetNextFeatureRecordID(paper, -1); id > 0; id = m_copy->GetNextFeatureRecordID(paper, id)) {
            const Feature2dBase* feature = m_copy->GetFeature(id);
            if (!feature)
                continue;
            any = true;
            SxfWriteContext context;
            context.kind = SxfWriteContext::Paper;
            context.drawing = paper;
            context.recordID = id;
            result = WriteFeature(*feature, context);
        }
    }
    // A sheet with neither a placed drawing nor a paper feature is reported as nothing to write. A
    // feature counts even if its type has no SXF form.
    if (!any && !placed)
        return WriteNothing;
    return result;
}

// ---- Feature dispatch ----

int SxfFileWriter::DispatchProc(const DrawingFeatureBase*, const Feature2dBase* feature, void* user1, void* user2)
{
    // Receives the pieces that FeatureResolver makes from arrows and components. The context kind
    // decides whether a piece goes to the hatch curve pre-pass or is written as a normal feature.
    auto* writer = static_cast<SxfFileWriter*>(user1);
    auto* context = static_cast<SxfWriteContext*>(user2);
    if (!feature)
        return 1;
    if (context->kind == SxfWriteContext::HatchCurves)
        writer->PrePassFeature(*feature, *context);
    else
        writer->WriteFeature(*feature, *context);
    return 1;
}

// The one entry for writing a feature of any type. It calls itself indirectly through regions,
// arrows and resolved components, which pass the same or a new context on.
int SxfFileWriter::WriteFeature(const Feature2dBase& feature, SxfWriteContext& context)
{
    int result = WriteDone;
    switch (feature.GetFeatureType()) {
    case FeatureTypePointMarker:
        result = WritePointMarker(feature, context);
        break;
    case FeatureTypeLine:
        result = WriteLine(feature, context);
        break;
    case FeatureTypePolyline:
        result = WritePolyline(feature, context);
        break;
    case FeatureTypeCircle:
        result = WriteCircle(feature, context);
        break;
    case FeatureTypeArc:
        result = WriteArc(feature, context);
        break;
    case FeatureTypeEllipse:
        result = WriteEllipse(feature, context);
        break;
    case FeatureTypeEllipseArc:
        result = WriteEllipseArc(feature, context);
        break;
    case FeatureTypeBSplineCurve:
        result = WriteSpline(feature, context);
        break;
    case FeatureTypeText:
        result = WriteText(feature, context);
        break;
    case FeatureTypeArrow:
        result = WriteArrow(feature, context);
        break;
    case FeatureTypeLead:
    case FeatureTypeBalloon:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
        result = WriteDimension(feature, context);
        break;
    case FeatureTypeHatch:
        result = WriteHatch(feature, context);
        break;
    case FeatureTypeRegion:
        result = WriteRegion(feature, context);
        break;
    // Only a placement is written here. The figure with the content was made earlier by
    // WriteGroupsAndRaster.
    case FeatureTypeDrawGroup:
    case FeatureTypeImage:
        result = WriteFigurePlacement(feature, context);
        break;
    case FeatureTypeDrawComponent:
        result = WriteComponent(feature, context);
        break;
    default:
        // Infinite lines, rays and embedded objects have no SXF form.
        break;
    }
    // All negative codes from the writers become one failure code. Unsupported types keep
    // WriteDone, so they do not count as failures.
    return result < 0 ? WriteFeatureFailed : WriteDone;
}

int SxfFileWriter::WritePointMarker(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& marker = static_cast<const PointMarker2dFeature&>(feature);
    SxfPointMarkerRecord record;
    record.layer = LayerIndex(feature.GetLayerID());
    record.colour = ColourIndex(feature, context);
    record.x = marker.GetPoint().X();
    record.y = marker.GetPoint().Y();
    record.markerCode = SxfCodeTables::GetPointMarkerCodeFromType(marker.GetPointMarkerType());
    record.rotationAngle = Normalized(marker.GetAngle());
    // The ratio depends on the scale of the drawing that holds the marker, so the same marker size
    // gives different ratios in drawings of different scale.
    record.sizeRatio = SxfCodeTables::GetRatioFromSize(marker.GetSize(), Scale(context));
    return Feature("POINT_MARKER", &record);
}

int SxfFileWriter::WriteLine(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& line = static_cast<const Line2dFeature&>(feature);
    SxfLineRecord record;
    record.attributes = Attributes(feature, context);
    record.startX = line.GetStartPoint().X();
    record.startY = line.GetStartPoint().Y();
    record.endX = line.GetEndPoint().X();
    record.endY = line.GetEndPoint().Y();
    return Feature("LINE", &record);
}

int SxfFileWriter::WritePolyline(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& polyline = static_cast<const Polyline2dFeature&>(feature);
    SxfPolylineRecord record;
    record.attributes = Attributes(feature, context);
    // The point sequence counts from 1, unlike the record's arrays.
    for (int i = 1; i <= polyline.GetPointArray().Length(); ++i)
        AppendPoint(record.xValues, record.yValues, polyline.GetPointArray().Value(i));
    record.pointCount = polyline.GetPointArray().Length();
    return Feature("POLYLINE", &record);
}

int SxfFileWriter::WriteCircle(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& circle = static_cast<const Circle2dFeature&>(feature);
    if (context.kind == SxfWriteContext::HatchCurves) {
        // A boundary curve must be open pieces: two half arcs.
        SxfArcRecord arc;
        arc.attributes = Attributes(feature, context);
        arc.centerX = circle.GetCenterPoint().X();
        arc.centerY = circle.GetCenterPoint().Y();
        arc.radius = circle.GetRadius();
        arc.direction = 0;
        // The halves run from 180 to 0 and from 0 to 180 in the same direction, so they meet at
        // both ends and together cover the full circle. One record serves for both, with only the
        // angles changed.
        arc.startAngle = 180.0;
        arc.endAngle = 0.0;
        const int first = Feature("ARC", &arc);
        arc.startAngle = 0.0;
        arc.endAngle = 180.0;
        const int second = Feature("ARC", &arc);
        // An error of the first half goes before the second half's result; the second is written
        // in either case.
        return first < 0 ? first : second;
    }
    SxfCircleRecord record;
    record.attributes = Attributes(feature, context);
    record.centerX = circle.GetCenterPoint().X();
    record.centerY = circle.GetCenterPoint().Y();
    record.radius = circle.GetRadius();
    return Feature("CIRCLE", &record);
}

int SxfFileWriter::WriteArc(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& arc = static_cast<const Arc2dFeature&>(feature);
    SxfArcRecord record;
    record.attributes = Attributes(feature, context);
    record.centerX = arc.GetCenterPoint().X();
    record.centerY = arc.GetCenterPoint().Y();
    record.radius = arc.GetRadius();
    // Any value other than 0 becomes 1, as the record knows two directions.
    record.direction = arc.GetDirection() != 0 ? 1 : 0;
    record.startAngle = Normalized(arc.GetStartAngle());
    record.endAngle = Normalized(arc.GetEndAngle());
    return Feature("ARC", &record);
}

int SxfFileWriter::WriteEllipse(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& ellipse = static_cast<const Ellipse2dFeature&>(feature);
    SxfEllipseRecord record;
    record.attributes = Attributes(feature, context);
    record.centerX = ellipse.GetCenterPoint().X();
    record.centerY = ellipse.GetCenterPoint().Y();
    record.radiusX = ellipse.GetMajorRadius();
    record.radiusY = ellipse.GetMinorRadius();
    record.rotationAngle = Normalized(ellipse.GetAngle());
    return Feature("ELLIPSE", &record);
}

int SxfFileWriter::WriteEllipseArc(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& arc = static_cast<const EllipseArc2dFeature&>(feature);
    SxfEllipseArcRecord record;
    record.attributes = Attributes(feature, context);
    record.centerX = arc.GetCenterPoint().X();
    record.centerY = arc.GetCenterPoint().Y();
    record.radiusX = arc.GetMajorRadius();
    record.radiusY = arc.GetMinorRadius();
    record.direction = arc.GetDirection() != 0 ? 1 : 0;
    record.rotationAngle = Normalized(arc.GetAngle());
    // The polar angles in degrees give the parameters in radians.
    const double toDegrees = 180.0 / kPi;
    // The record wants the ellipse parameter, not the angle seen from the centre; they agree only
    // on the axes or for equal radii. With radii 2 and 1, the point seen at 45 degrees has the
    // parameter atan(2), about 63.4 degrees.
    record.startAngle = Normalized(
        toDegrees * GeometryTool::GetEllipseParameterFromAngle(arc.GetMajorRadius(), arc.GetMinorRadius(), arc.GetStartAngle()));
    record.endAngle = Normalized(
        toDegrees * GeometryTool::GetEllipseParameterFromAngle(arc.GetMajorRadius(), arc.GetMinorRadius(), arc.GetEndAngle()));
    return Feature("ELLIPSE_ARC", &record);
}

int SxfFileWriter::WriteSpline(const Feature2dBase& feature, SxfWriteContext& context)
{
    Handle(Geom2d_BSplineCurve) curve = ConvertFeatureToGeom2d::ConvertBSplineCurve(static_cast<const BSplineCurve2dFeature*>(&feature));
    if (curve.IsNull())
        return WriteFailed;
    if (curve->IsPeriodic()) {
        // The curve is copied before it is made non-periodic, so the object behind the first
        // handle is left unchanged.
        curve = Handle(Geom2d_BSplineCurve)::DownCast(curve->Copy());
        curve->SetNotPeriodic();
    }
    SxfSplineRecord record;
    record.attributes = Attributes(feature, context);
    // The curve is split into Bezier arcs, and the poles of these arcs are what the record holds.
    Geom2dConvert_BSplineCurveToBezierCurve splitter(curve);
    const int arcs = splitter.NbArcs();
    for (int i = 1; i <= arcs; ++i) {
        Handle(Geom2d_BezierCurve) arc = splitter.Arc(i);
        // Neighbouring arcs share a pole, so all but the last arc leave out their final one. Two
        // cubic arcs of 4 poles give 3 + 4 = 7 points.
        const int last = i < arcs ? arc->NbPoles() - 1 : arc->NbPoles();
        for (int pole = 1; pole <= last; ++pole)
            AppendPoint(record.xValues, record.yValues, arc->Pole(pole));
    }
    record.pointCount = static_cast<int>(record.xValues.GetSize());
    // Closed needs both the curve's own answer and written end points that meet within the
    // tolerance. The size test protects the access to the first and last element.
    const bool closed = curve->IsClosed() && record.pointCount > 1 && gp_Pnt2d(record.xValues[0], record.yValues[0]).Distance(gp_Pnt2d(record.xValues[record.pointCount - 1], record.yValues[record.pointCount - 1])) <= kLengthTolerance;
    record.openFlag = closed ? 0 : 1;
    return Feature("SPLINE", &record);
}

int SxfFileWriter::WriteArrow(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& arrow = static_cast<const Arrow2dFeature&>(feature);
    // During the hatch curve pass only the arrow types from ArrowFilledSquare to ArrowFilledCircle
    // are taken; the others write nothing and count as done. The test relies on the order of the
    // enumeration.
    if (context.kind == SxfWriteContext::HatchCurves && (arrow.GetArrowType() < ArrowFilledSquare || arrow.GetArrowType() > ArrowFilledCircle))
        return WriteDone;
    // The arrow is broken into simple features, which return through DispatchProc with this same
    // context and so keep its drawing, kind and layer override.
    return FeatureResolver::ResolveArrowFeature(context.drawing, &arrow, DispatchProc, this, &context) ? WriteDone
                                                                                                       : WriteArrowFailed;
}

int SxfFileWriter::WriteRegion(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& region = static_cast<const Region2dFeature&>(feature);
    int result = WriteDone;
    for (int i = 0; i < region.GetFeatureCount(); ++i) {
        const Feature2dBase* member = region.GetFeature(i);
        if (!member)
            continue;
        // Members are written as copies, because their layer is changed below and the region in
        // m_copy must stay as it is.
        std::unique_ptr<Feature2dBase> copy;
        if (member->GetFeatureType() == FeatureTypeLine) {
            const auto& line = static_cast<const Line2dFeature&>(*member);
            // A line member goes out as a polyline of two points. Points and pen numbers are
            // carried over by hand; the layer is set afterwards together with the other members'.
            auto polyline = std::make_unique<Polyline2dFeature>();
            TColgp_SequenceOfPnt2d points;
            points.Append(line.GetStartPoint());
            points.Append(line.GetEndPoint());
            polyline->SetPointArray(points);
            polyline->SetColorNo(member->GetColorNo());
            polyline->SetLineTypeNo(member->GetLineTypeNo());
            polyline->SetLineWidthNo(member->GetLineWidthNo());
            copy = std::move(polyline);
        } else
            copy.reset(member->CopyObject(Feature2dBase::CopyAllParts));
        if (!copy)
            continue;
        // The outline takes the region's layer, not the members' own. Pens numbered 0 then follow
        // that layer too, unless the context overrides it.
        if (feature.GetLayerID() > 0)
            copy->SetLayerID(feature.GetLayerID());
        else
            copy->SetLayerIDEmpty();
        result = WriteFeature(*copy, context);
    }
    return result;
}

int SxfFileWriter::WriteFigurePlacement(const Feature2dBase& feature, SxfWriteContext&)
{
    // The search is by address, so only the objects that were recorded can be found. A copy of a
    // group or image, or an image that produced no raster, ends as WriteNoFigure.
    const auto figure = m_figurePlacements.find(&feature);
    if (figure == m_figurePlacements.end())
        return WriteNoFigure;
    const bool image = feature.GetFeatureType() == FeatureTypeImage;
    if (image) {
        // The raster is placed once. A later request returns 0 and so does not count as a failure.
        if (m_rasterPlaced)
            return 0;
        m_rasterPlaced = true;
    }
    // Only layer and name are set; position, angle and ratios keep the record's defaults, because
    // the figure's members were written at their own coordinates.
    SxfFigureLocateRecord record;
    record.layer = image ? 0 : LayerIndex(feature.GetLayerID());
    SxfCopyText(record.name, figure->second.GetString());
    return Feature("SFIG_LOCATE", &record);
}

// ---- Components ----

bool SxfFileWriter::IsDefineOfOtherPen(const DrawComponent2dFeatureDefine& define, long componentLayer, int depth) const
{
    // The limit ends the recursion if definitions contain each other in a loop. The caller must
    // make sure that m_layers is not null, since the comparison below reads it directly.
    if (depth > 64)
        return false;
    // Only pens numbered 0 depend on the layer. A member with colour 0 on a layer of colour 2
    // differs when the component's layer has colour 3; a member with its own colour number does
    // not.
    auto differs = [&](const Feature2dBase& member) {
        const long own = member.GetLayerID();
        if (member.GetColorNo() == 0 && m_layers->GetLayerColorNo(own) != m_layers->GetLayerColorNo(componentLayer))
            return true;
        if (member.GetLineTypeNo() == 0 && m_layers->GetLayerLineTypeNo(own) != m_layers->GetLayerLineTypeNo(componentLayer))
            return true;
        return member.GetLineWidthNo() == 0 && m_layers->GetLayerLineWidthNo(own) != m_layers->GetLayerLineWidthNo(componentLayer);
    };
    for (int i = 0; i < define.GetFeatureCount(); ++i) {
        const Feature2dBase* member = define.GetFeature(i);
        if (!member)
            continue;
        if (member->GetFeatureType() == FeatureTypeDrawComponent) {
            const auto* nested = static_cast<const DrawComponent2dFeature*>(member)->GetComponentDefine();
            // Nested definitions are compared with the outermost component's layer, not with the
            // layer of the nested component.
            if (nested && IsDefineOfOtherPen(*nested, componentLayer, depth + 1))
                return true;
        } else if (member->GetFeatureType() == FeatureTypeHatch) {
            const auto& hatch = static_cast<const Hatch2dFeature&>(*member);
            // For a hatch the region that is displayed decides: the outer one alone if it is
            // shown, otherwise the inner ones.
            if (hatch.GetOuterRegion().IsDisplay()) {
                if (differs(hatch.GetOuterRegion()))
                    return true;
            } else {
                for (int r = 0; r < hatch.GetInnerRegionCount(); ++r)
                    if (hatch.GetInnerRegion(r) && differs(*hatch.GetInnerRegion(r)))
                        return true;
            }
        } else if (differs(*member))
            return true;
    }
    return false;
}

bool SxfFileWriter::IsComponentResolved(const DrawComponent2dFeature& component) const
{
    // WriteComponent places components with absolute ratios, so mirroring by a negative scale is
    // kept only when the component is resolved into its members.
    if (m_setting->GetResolveMinusScaleCompWrite() && (component.GetScaleX() < 0.0 || component.GetScaleY() < 0.0))
        return true;
    // Without a component layer there is nothing to compare the members' layers with. This test
    // also guards IsDefineOfOtherPen against a missing layer table.
    if (!m_setting->GetResolveDifferPenCompWrite() || component.GetLayerID() == 0 || !m_layers)
        return false;
    const DrawComponent2dFeatureDefine* define = component.GetComponentDefine();
    return define && IsDefineOfOtherPen(*define, component.GetLayerID(), 0);
}

int SxfFileWriter::ResolveComponent(const DrawComponent2dFeature& component, SxfWriteContext& context)
{
    // Inside a group, a definition or another resolved component the members stay in the
    // enclosing context, so that their hatches meet the curve sets the pre-pass made there.
    const bool topLevel = context.kind == SxfWriteContext::Paper || context.kind == SxfWriteContext::PartDrawing;
    SxfWriteContext fresh;
    fresh.kind = SxfWriteContext::ResolvedComponent;
    fresh.drawing = context.drawing;
    // The component's own record ID is used if it has one, otherwise that of the enclosing
    // context.
    fresh.recordID = component.GetRecordID() > 0 ? component.GetRecordID() : context.recordID;
    if (component.GetComponentDefine())
        fresh.name = component.GetComponentDefine()->GetComponentName();
    // Bound by reference, so nested calls work on the chosen context itself and not on a copy. The
    // resolver is still given the enclosing drawing.
    SxfWriteContext& target = topLevel ? fresh : context;
    return FeatureResolver::ResolveFeature(context.drawing, &component, DispatchProc, this, &target)
        ? WriteDone
        : WriteResolveFailed;
}

int SxfFileWriter::WriteComponent(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& component = static_cast<const DrawComponent2dFeature&>(feature);
    if (IsComponentResolved(component))
        return ResolveComponent(component, context);
    const DrawComponent2dFeatureDefine* define = component.GetComponentDefine();
    if (!define)
        return WriteNoFigure;
    SxfFigureLocateRecord record;
    record.layer = LayerIndex(feature.GetLayerID());
    // The figure is found by this name, so it has to be the text that WriteComponentDefines wrote
    // for the definition, passed through the same copy function.
    SxfCopyText(record.name, define->GetComponentName().GetString());
    record.x = component.GetOrigin().X();
    record.y = component.GetOrigin().Y();
    record.angle = component.GetAngle();
    record.xRatio = std::fabs(component.GetScaleX());
    record.yRatio = std::fabs(component.GetScaleY());
    return Feature("SFIG_LOCATE", &record);
}
