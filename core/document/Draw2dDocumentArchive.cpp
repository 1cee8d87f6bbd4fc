// The native drawing archive: writing and reading the document's records.
#include "Draw2dDocument.h"

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "ColorFeatureTable.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeatureTable.h"
#include "DrawViewInfo.h"
#include "DrawingFeatureBase.h"
#include "Draw2dDocumentLoad.h"
#include "FeatureRecordTable.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "KV2FileVersion.h"
#include "KV2ProductVersion.h"
#include "LayerFeatureTable.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "OperationHistoryManager.h"
#include "PlotSetting.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

#include <unordered_set>

namespace {

// The general setting heads the drawing data up to this version.
constexpr DWORD kVersionGeneralInDrawData = 0x1003C;
// The drawing records carry their ids from this version on.
constexpr DWORD kVersionDrawingIDs = 0x1003C;
// The line cap and join modes are in the drawing data from this version on; files up to it
// get their link mode and standard width repaired.
constexpr DWORD kVersionCapJoin = 0x10046;
// Features on missing layers are dropped from files up to this version.
constexpr DWORD kVersionLayerCheck = 0x10047;
// The user hatch pattern table is in the file from this version on.
constexpr DWORD kVersionHatchPatterns = 0x10050;

// Stands in for a standard width that SerializeDrawData cannot use when it reads a file up to
// kVersionCapJoin.
constexpr double kDefaultStandardLineWidth = 0.5;
// The least a drawing entry takes: type, id, name length, state and feature count.
constexpr ULONGLONG kMinDrawingEntrySize = 4 + 4 + 1 + 4 + 4;

// Reads an entry count and has the archive check it before the caller starts to loop. A negative
// count throws, and zero passes and is returned as it is. minEntrySize has to be a lower bound: a
// figure larger than the smallest real entry could turn down a valid file.
int32_t ReadCount(CArchive& ar, ULONGLONG minEntrySize)
{
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The count is widened before the multiplication, so the product is formed in 64 bits:
    // 2147483647 entries of 17 bytes come to 36507221999, far beyond 32 bits. The sign test has to
    // come first, because a count of -1 would turn into a huge unsigned number here.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * minEntrySize);
    return count;
}

} // namespace

// Saving and loading both run through this one list, so its order is the record order in the file.
// Nothing is written here between the records to mark where one starts. Moving, adding or dropping
// a call therefore shifts what every later record reads, unless the change is tied to a version.
void Draw2dDocument::SerializeRecords(CArchive& ar, DWORD version, DrawViewInfo* views)
{
    SerializeDrawData(ar, version);
    SerializeColorTable(ar);
    SerializeLineTypeTable(ar);
    SerializeLineWidthTable(ar);
    SerializeLayerTable(ar);
    SerializeComponentDefineTable(ar, version);
    SerializeHatchPatternTable(ar, version);
    SerializePlotSetting(ar, version);
    SerializeGeneralFeatureSetting(ar, version);
    SerializePointMarkerSetting(ar, version);
    SerializeTextSetting(ar, version);
    SerializeLeadSetting(ar, version);
    SerializeBalloonSetting(ar, version);
    SerializeDimensionSetting(ar, version);
    SerializeHatchSetting(ar, version);
    SerializeGeneralFeatureSettingStyles(ar, version);
    SerializePointMarkerSettingStyles(ar, version);
    SerializeTextSettingStyles(ar, version);
    SerializeLeadSettingStyles(ar, version);
    SerializeBalloonSettingStyles(ar, version);
    SerializeDimensionSettingStyles(ar, version);
    SerializeHatchSettingStyles(ar, version);
    SerializeDrawingFeature(ar, version);
    // Without a caller's view info a temporary one takes its place, so the view record is still
    // written on saving and still read past on loading.
    DrawViewInfo none;
    (views ? views : &none)->Serialize(ar, version);
}

int Draw2dDocument::SaveToArchive(CArchive& ar, DrawViewInfo* views)
{
    // Loading fills m_fileVersion from the file, so it may hold an older version by now. It is
    // brought up to date before the number is taken, which keeps the header and the layout of the
    // records in step.
    KV2FileVersion::GetCurrentFileVersion(*m_fileVersion);
    const DWORD version = m_fileVersion->GetVersionNumber();
    m_fileVersion->Serialize(ar);
    m_productVersion->Serialize(ar);
    SerializeRecords(ar, version, views);
    ar.Flush();
    return 1;
}

// Returns 0 for a storing archive, and otherwise what RunGuardedLoad returns. The first function
// passed to it does the reading and gives 0 for a file whose version is not accepted; the second
// one empties the document.
int Draw2dDocument::LoadFromArchive(CArchive& ar, DrawViewInfo* views)
{
    // A storing archive is refused before anything is touched.
    if (!ar.IsLoading())
        return 0;
    ClearAllObjects();
    return RunGuardedLoad(
        [&]() {
            // The archive belongs to the caller, so its earlier setting is kept and put back both
            // on the early return and after the last record. A new return in between would have to
            // do the same.
            const BOOL finiteOnly = ar.IsFiniteValuesOnly();
            ar.SetFiniteValuesOnly(TRUE);
            m_fileVersion->Serialize(ar);
            // This test comes before any other record is read, since the layout of what follows is
            // chosen by the version number.
            if (!m_fileVersion->IsKV2DrawFile() || m_fileVersion->IsUnknownVersion()) {
                ar.SetFiniteValuesOnly(finiteOnly);
                return 0;
            }
            const DWORD version = m_fileVersion->GetVersionNumber();
            m_productVersion->Serialize(ar);
            SerializeRecords(ar, version, views);
            ar.SetFiniteValuesOnly(finiteOnly);
            ar.Flush();
            // The check needs the layers and the drawings, so it waits until all records are read.
            // It also has to run before LoadRecord, which registers the features that are left.
            if (version <= kVersionLayerCheck)
                CheckFeatureLayer();
            return LoadRecord();
        },
        [this]() { ClearAllObjects(); }, true);
}

// Storing writes one fixed layout and does not look at version; only reading branches on it. A
// file of version 0x1003C, for instance, gives the general setting first, then the layer and the
// two display modes, no cap or join, and then the link mode and width, which are repaired.
void Draw2dDocument::SerializeDrawData(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        // The modes are cast to int32_t so that their size in the file does not depend on the enum
        // types. The order has to match the reads below.
        ar << m_currentLayerID << static_cast<int32_t>(m_lineWidthDisplayMode)
           << static_cast<int32_t>(m_linePitchDisplayMode) << static_cast<int32_t>(m_lineCapMode)
           << static_cast<int32_t>(m_lineJoinMode) << static_cast<int32_t>(m_linkLineWidth) << m_standardLineWidth;
        return;
    }
    // The setting sits directly before the layer id in these files, so it has to be read here for
    // the following values to line up.
    if (version <= kVersionGeneralInDrawData)
        m_generalSetting->Serialize(ar, version);
    int32_t layerID = 0, widthMode = 0, pitchMode = 0;
    ar >> layerID >> widthMode >> pitchMode;
    m_currentLayerID = layerID;
    m_lineWidthDisplayMode = static_cast<LineWidthDisplayMode>(widthMode);
    m_linePitchDisplayMode = static_cast<LinePitchDisplayMode>(pitchMode);
    // For earlier files the two members stay as they were. Version 0x10046 itself meets both this
    // test and the repair test below.
    if (version >= kVersionCapJoin) {
        int32_t cap = 0, join = 0;
        ar >> cap >> join;
        m_lineCapMode = static_cast<LineCapMode>(cap);
        m_lineJoinMode = static_cast<LineJoinMode>(join);
    }
    int32_t link = 0;
    double width = 0.0;
    ar >> link >> width;
    // A link mode of 5 becomes 1, for example, and a width of 1e-8 becomes 0.5, while 0.25 is
    // kept. The negated comparisons are deliberate in effect: every comparison with NaN is false,
    // so !(width > 0.0) catches it too.
    if (version <= kVersionCapJoin) {
        // What older versions let through.
        if (link != 0 && link != 1)
            link = 1;
        if (!(width > 0.0) || width < 1e-7 || !(width < 1e15))
            width = kDefaultStandardLineWidth;
    }
    m_linkLineWidth = static_cast<LinePitchProportionalMode>(link);
    m_standardLineWidth = width;
}

// Each drawing is stored as its type, its own data and then its shapes, in the order of
// m_drawings. Reading rebuilds the list in that same order.
void Draw2dDocument::SerializeDrawingFeature(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_drawings.size()) << static_cast<int32_t>(m_activeDrawingID);
        for (DrawingFeatureBase* drawing : m_drawings) {
            ar << static_cast<int32_t>(drawing->GetDrawingType());
            drawing->SerializeDrawingFeature(ar, version);
            drawing->SerializeShapeFeature(ar, version);
        }
        return;
    }
    DeleteAllDrawingFeatures();
    const int32_t count = ReadCount(ar, kMinDrawingEntrySize);
    // The active id precedes the drawings in the file, so it can only be matched to one after the
    // loop, in FinishLoadedDrawings.
    int32_t activeID = -1;
    ar >> activeID;
    std::unordered_set<int> ids;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        ar >> type;
        // The holder keeps the new drawing until release() passes it to m_drawings. With no object
        // for the type, the entry's data cannot be read and the start of the next entry is
        // unknown, so the load stops.
        LoadedDrawing drawing(DrawingFeatureBase::CreateObject(static_cast<DrawingType>(type)));
        if (!drawing)
            AfxThrowArchiveException(CArchiveException::genericException);
        drawing->SerializeDrawingFeature(ar, version);
        // Records of that age carry no id: the position in the file stands for it.
        if (version < kVersionDrawingIDs)
            drawing->SetDrawingID(i);
        // insert() reports false in second when the id is already in the set. The test has to
        // follow SetDrawingID, so that old files are checked by position and not by an id they
        // never stored.
        if (!ids.insert(drawing->GetDrawingID()).second)
            AfxThrowArchiveException(CArchiveException::genericException);
        drawing->SerializeShapeFeature(ar, version);
        m_drawings.push_back(drawing.release());
    }
    FinishLoadedDrawings(activeID);
}

// Runs once all drawings are in m_drawings. If the file names 7 as active and no drawing has that
// id, the paper's id is used instead, so the active id always belongs to a loaded drawing.
void Draw2dDocument::FinishLoadedDrawings(int activeID)
{
    int papers = 0;
    int paperID = -1;
    for (const DrawingFeatureBase* drawing : m_drawings) {
        if (drawing->IsPaperFeature()) {
            ++papers;
            paperID = drawing->GetDrawingID();
        }
    }
    // A document holds one paper, always.
    if (papers != 1)
        AfxThrowArchiveException(CArchiveException::genericException);
    m_activeDrawingID = GetDrawingFeature(activeID) ? activeID : paperID;
}

void Draw2dDocument::SerializeColorTable(CArchive& ar)
{
    m_colorTable->Serialize(ar);
}

void Draw2dDocument::SerializeLineTypeTable(CArchive& ar)
{
    m_lineTypeTable->Serialize(ar);
}

void Draw2dDocument::SerializeLineWidthTable(CArchive& ar)
{
    m_lineWidthTable->Serialize(ar);
}

void Draw2dDocument::SerializeLayerTable(CArchive& ar)
{
    m_layerTable->Serialize(ar);
}

void Draw2dDocument::SerializeComponentDefineTable(CArchive& ar, DWORD version)
{
    m_componentDefineTable->Serialize(ar, version);
}

// Reading the table from an older file would use up bytes of the plot setting, which comes next.
// For such files the table is left as it stands.
void Draw2dDocument::SerializeHatchPatternTable(CArchive& ar, DWORD version)
{
    if (version >= kVersionHatchPatterns)
        m_hatchPatternTable->Serialize(ar, version);
}

void Draw2dDocument::SerializeGeneralFeatureSetting(CArchive& ar, DWORD version)
{
    m_generalSetting->Serialize(ar, version);
}

void Draw2dDocument::SerializePointMarkerSetting(CArchive& ar, DWORD version)
{
    m_pointMarkerSetting->Serialize(ar, version);
}

void Draw2dDocument::SerializeTextSetting(CArchive& ar, DWORD version)
{
    m_textSetting->Serialize(ar, version);
}

void Draw2dDocument::SerializeLeadSetting(CArchive& ar, DWORD version)
{
    m_leadSetting->Serialize(ar, version);
}

void Draw2dDocument::SerializeBalloonSetting(CArchive& ar, DWORD version)
{
    m_balloonSetting->Serialize(ar, version);
}

void Draw2dDocument::SerializeDimensionSetting(CArchive& ar, DWORD version)
{
    m_dimensionSetting->Serialize(ar, version);
}

void Draw2dDocument::SerializeHatchSetting(CArchive& ar, DWORD version)
{
    m_hatchSetting->Serialize(ar, version);
}

void Draw2dDocument::SerializePlotSetting(CArchive& ar, DWORD version)
{
    m_plotSetting->Serialize(ar, version);
}

void Draw2dDocument::SerializeGeneralFeatureSettingStyles(CArchive& ar, DWORD version)
{
    m_generalStyles->Serialize(ar, version);
}

void Draw2dDocument::SerializePointMarkerSettingStyles(CArchive& ar, DWORD version)
{
    m_pointMarkerStyles->Serialize(ar, version);
}

void Draw2dDocument::SerializeTextSettingStyles(CArchive& ar, DWORD version)
{
    m_textStyles->Serialize(ar, version);
}

void Draw2dDocument::SerializeLeadSettingStyles(CArchive& ar, DWORD version)
{
    m_leadStyles->Serialize(ar, version);
}

void Draw2dDocument::SerializeBalloonSettingStyles(CArchive& ar, DWORD version)
{
    m_balloonStyles->Serialize(ar, version);
}

void Draw2dDocument::SerializeDimensionSettingStyles(CArchive& ar, DWORD version)
{
    m_dimensionStyles->Serialize(ar, version);
}

void Draw2dDocument::SerializeHatchSettingStyles(CArchive& ar, DWORD version)
{
    m_hatchStyles->Serialize(ar, version);
}

// Copies into the object the document already holds, and skips the copy when handed that same
// object. SaveToArchive writes this value, and a later load replaces it.
void Draw2dDocument::SetProductVersion(const KV2ProductVersion& version)
{
    if (&version != m_productVersion.get())
        *m_productVersion = version;
}

namespace {

// Ends the document's bulk load however the bracket is left.
class FeatureBulkLoad {
public:
    explicit FeatureBulkLoad(Draw2dDocument& document)
        : m_document(document)
    {
        m_document.BeginFeatureBulkLoad();
    }
    ~FeatureBulkLoad() { m_document.EndFeatureBulkLoad(); }
    // Copying is ruled out because each copy would end the bulk load once more in its destructor.
    FeatureBulkLoad(const FeatureBulkLoad&) = delete;
    FeatureBulkLoad& operator=(const FeatureBulkLoad&) = delete;

private:
    Draw2dDocument& m_document;
};

} // namespace

// Registers the features of every drawing already in m_drawings. It does not empty the record
// table first, unlike CompressDrawData.
int Draw2dDocument::LoadRecord()
{
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, and the bulk load would be over before the loop.
    const FeatureBulkLoad bulk(*this);
    for (DrawingFeatureBase* drawing : m_drawings)
        AddDrawingFeatureRecord(drawing);
    return 1;
}

// Compresses every drawing and rebuilds the record table from the result. Groups and operation
// history do not survive the call.
int Draw2dDocument::CompressDrawData()
{
    m_recordTable->RemoveAll();
    // Record ids are issued anew: a selection of the old ones would name other features.
    ResetRecordDependents();
    m_groupTable->DeleteAllGroups();
    m_history->ClearHistory();
    const FeatureBulkLoad bulk(*this);
    for (DrawingFeatureBase* drawing : m_drawings) {
        // Compression comes before registration, so the new records are made from the drawing as
        // it is afterwards.
        drawing->CompressData();
        AddDrawingFeatureRecord(drawing);
    }
    return 1;
}
