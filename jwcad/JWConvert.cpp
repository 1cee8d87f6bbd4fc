/*
 * Brings Jw_cad drawings and symbol files into a document. JWC and JWK files are read in the fixed
 * order of their bytes into arrays the converter owns, which JWRecordConverter then turns into
 * features; a JWW file goes through an archive and JWWDocument instead. The public read methods
 * wrap unguarded ones so that platform exceptions come back as negative codes. A symbol import may
 * first read a reference JWC for its layers and text styles, then runs through its files with the
 * same converter, clearing the entities before each.
 */
#include "JWConvert.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "Exceptions.h"
#include "File.h"
#include "FileTool.h"
#include "JWRecordConverter.h"
#include "JWSetting.h"
#include "JWWDocument.h"
#include "Paper2dFeature.h"

#include <Bnd_Box2d.hxx>
#include <gp_Pnt2d.hxx>

#include <filesystem>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(JWConvert, CObject)

namespace {

// Shared by all converters; while it is null, a name clash counts as cancelled.
JWConvert::MessageBoxProc g_messageBox = nullptr;

// The three answers explained in the text match the branches of MakeComponentNames: yes renames,
// no leaves the component out, cancel stops.
const char kNameClashQuestion[] = "同じ名前の作図部品がすでに登録されています。自動的に名前を変更して処理を続けますか？\n"
                                  "[いいえ] を選ぶと同じ名前の作図部品はインポートしないで処理を続けます。\n"
                                  "[キャンセル] を選ぶと処理を中止します。";

// The arrays hold bare pointers that RemoveAll would merely forget, so each record is deleted
// first.
template <class T>
void DeleteAll(CArray<T*, T*>& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        delete records[i];
    records.RemoveAll();
}

// Runs a read, answering the platform's exceptions with -1.
template <class Body>
int Guarded(Body body)
{
    try {
        return body();
    } catch (CException* e) {
        // MFC exceptions are thrown as pointers and are released through their own Delete.
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return -1;
}

} // namespace

JWConvert::JWConvert()
{
    // ReadData fills the text styles by index without making them, so they have to exist from the
    // start.
    ResetTextStyles();
}

JWConvert::~JWConvert()
{
    delete m_header1;
    delete m_dataHeader;
    delete m_settingHeader;
    delete m_textBlockHeader;
    delete m_symbolHeader;
    DeleteAll(m_positions);
    DeleteAll(m_textStyles);
    DeleteAll(m_layerGroups);
    DeleteAll(m_layers);
    ClearEntity();
}

void JWConvert::SetMessageBoxFunction(MessageBoxProc proc)
{
    g_messageBox = proc;
}

// Makes styles 0 to 10 anew, the eleven that ReadData expects.
void JWConvert::ResetTextStyles()
{
    DeleteAll(m_textStyles);
    for (int kind = 0; kind <= 10; ++kind)
        m_textStyles.Add(new JWTextStyle(kind));
}

// Gives null when the file does not open. Sharing is not denied, so another program may have the
// drawing open meanwhile.
std::unique_ptr<CFile> JWConvert::OpenFile(const CString& path)
{
    auto file = std::make_unique<CFile>();
    if (!file->Open(path.GetString(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return nullptr;
    return file;
}

int JWConvert::ReadJWCFile(const CString& path, Draw2dDocument* document, int headersOnly)
{
    return Guarded([&] { return ReadJWCFileUnguarded(path, document, headersOnly); });
}

// Reads a drawing and converts it; with headersOnly the converter keeps the headers, layers and
// text styles, and the document stays untouched.
int JWConvert::ReadJWCFileUnguarded(const CString& path, Draw2dDocument* document, int headersOnly)
{
    if (document == nullptr || FileTool::GetFileType(path) != FileTypeJwc)
        return -1;
    JWRecordConverter converter;
    converter.SetSourcePath(path);
    const std::unique_ptr<CFile> file = OpenFile(path);
    if (!file)
        return -1;
    file->SeekToBegin();
    delete m_header1;
    delete m_dataHeader;
    delete m_settingHeader;
    delete m_textBlockHeader;
    m_header1 = new JWHeader1;
    m_dataHeader = new JWDataHeader;
    m_settingHeader = new JWSettingHeader;
    m_textBlockHeader = new JWTextBlockHeader;
    // The headers lie one after another in the file, and the chain stops at the first that fails.
    // A unit of zero or less is refused here because the length conversions use it later.
    if (m_header1->Read(file.get(), 0) < 0 || m_dataHeader->Read(file.get()) < 0 || m_dataHeader->m_unit <= 0
        || m_settingHeader->Read(file.get()) < 0 || m_textBlockHeader->Read(file.get()) < 0) {
        file->Close();
        return -1;
    }
    // Even for headersOnly the entities are read through, since the names of layers and groups
    // come after them in the file; keep 0 merely drops the records.
    const int keep = headersOnly ? 0 : 1;
    if (ReadData(file.get(), keep, keep, keep, keep) < 0) {
        file->Close();
        return -1;
    }
    file->Close();
    if (headersOnly)
        return 1;
    const int result = converter.ConvertJWC(this, document);
    if (result < 0)
        return -1;
    // The paper is set only once the conversion has succeeded.
    ConvertPaperSize(m_dataHeader->m_paperCode, document);
    return result;
}

int JWConvert::ReadJWWFile(const CString& path, Draw2dDocument* document, int)
{
    // A damaged or cut file raises the archive's errors: the whole read fails with -8.
    try {
        return ReadJWWFileUnguarded(path, document);
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return -8;
}

int JWConvert::ReadJWWFileUnguarded(const CString& path, Draw2dDocument* document)
{
    // The codes tell the causes apart: -3 for a wrong file type, -4 for no document or a file that
    // does not open. Errors of the reading and converting steps are passed on as they are.
    if (FileTool::GetFileType(path) != FileTypeJww)
        return -3;
    if (document == nullptr)
        return -4;
    JWWDocument jww;
    jww.SetPath(path);
    const std::unique_ptr<CFile> file = OpenFile(path);
    if (!file)
        return -4;
    {
        // The archive works through the file, so this block ends its life before the file is
        // closed.
        CArchive ar(file.get(), CArchive::load, 4096);
        ar.m_strFileName = path;
        ar.SetFiniteValuesOnly(TRUE);
        const int header = jww.Serialize(ar);
        ar.Close();
        if (header < 0) {
            file->Close();
            return header;
        }
    }
    file->Close();
    const int result = jww.Convert(document);
    if (result < 0)
        return result;
    // The paper size must be set before the centring, which measures against it.
    if (ConvertPaperSize(static_cast<long>(static_cast<int>(jww.GetHeader().m_paperSize)), document) >= 0)
        PostDrawingFeatureOnCenterOfPaper(document);
    return result;
}

// Moves the drawings together so that the middle of their common box falls on the middle of the
// paper; one shift for all keeps their places relative to each other.
void JWConvert::PostDrawingFeatureOnCenterOfPaper(Draw2dDocument* document)
{
    double width = 0, height = 0;
    document->GetPaperSize(width, height);
    Bnd_Box2d box;
    document->GetAllFeatureBox(box);
    // A document without features gives a void box, which has no corners to ask for.
    if (box.IsVoid())
        return;
    double xMin, yMin, xMax, yMax;
    box.Get(xMin, yMin, xMax, yMax);
    // On paper of 420 by 297, a box from (0, 0) to (100, 50) gives dx = 210 - 50 = 160 and dy =
    // 148.5 - 25 = 123.5.
    const double dx = width / 2 - (xMin + xMax) / 2;
    const double dy = height / 2 - (yMin + yMax) / 2;
    for (int i = 0; i < document->GetDrawingFeatureCount(); ++i) {
        const DrawingFeatureBase* drawing = document->GetDrawingFeatureByDisplayOrder(i);
        // The paper is itself in the list of drawings and must stay where it is.
        if (drawing == nullptr || drawing == document->GetPaperFeature())
            continue;
        const gp_Pnt2d origin = drawing->GetOrigin();
        document->SetPartDrawingOrigin(drawing->GetDrawingName(), gp_Pnt2d(origin.X() + dx, origin.Y() + dy), 0);
    }
}

// Codes 0 to 4 are passed on as the paper size type, and 8 to 14 take their measures from the
// table: 9 gives 2378 by 1682. Another code, such as 6, falls back to 420 by 297.
int JWConvert::ConvertPaperSize(long paperCode, Draw2dDocument* document)
{
    struct LongPaper {
        long code;
        double width;
        double height;
    };
    static const LongPaper kLongPapers[] = {
        {8, 1682, 1189},
        {9, 2378, 1682},
        {10, 3364, 2378},
        {11, 4756, 3364},
        {12, 10000, 1189},
        {13, 50000, 1189},
        {14, 100000, 1189},
    };
    if (paperCode >= 0 && paperCode <= 4) {
        document->SetPaperSizeType(static_cast<PaperSizeType>(paperCode), 0);
    } else {
        double width = 420, height = 297;
        for (const LongPaper& paper : kLongPapers) {
            if (paper.code == paperCode) {
                width = paper.width;
                height = paper.height;
            }
        }
        document->SetPaperSize(width, height, 0);
    }
    // Holds for each branch; the table's sizes are wider than high to suit it.
    document->SetPaperOrientType(PaperOrientLandscape, 1);
    return 1;
}

// Drops the entities alone. Layers, groups and text styles stay, because those of a reference JWC
// have to last for all symbol files of an import.
void JWConvert::ClearEntity()
{
    DeleteAll(m_lines);
    DeleteAll(m_arcs);
    DeleteAll(m_texts);
    DeleteAll(m_points);
}

// Marks each layer number that carries at least one record, for IsEmptyLayer to look up. It works
// on the records kept, so after a headersOnly read on a new converter the positions alone set
// marks.
void JWConvert::MakeIsFeatureLayerArray()
{
    std::fill(std::begin(m_featureLayers), std::end(m_featureLayers), BYTE(0));
    // The last of the 101 positions does not count.
    for (INT_PTR i = 0; i < m_positions.GetSize() && i < 100; ++i)
        m_featureLayers[m_positions[i]->m_layer] = 1;
    for (INT_PTR i = 0; i < m_lines.GetSize(); ++i)
        m_featureLayers[m_lines[i]->m_layer] = 1;
    for (INT_PTR i = 0; i < m_arcs.GetSize(); ++i)
        m_featureLayers[m_arcs[i]->m_layer] = 1;
    for (INT_PTR i = 0; i < m_texts.GetSize(); ++i)
        m_featureLayers[m_texts[i]->m_layer] = 1;
    for (INT_PTR i = 0; i < m_points.GetSize(); ++i)
        m_featureLayers[m_points[i]->m_layer] = 1;
}

// A layer is empty when it has neither a name nor a record; a named layer without entities does
// not count as empty.
int JWConvert::IsEmptyLayer(int jwLayer) const
{
    const JWLayer* layer = m_layers.GetAt(jwLayer);
    return layer->m_name.IsEmpty() && (jwLayer < 0 || jwLayer > 255 || !m_featureLayers[jwLayer]) ? 1 : 0;
}

int JWConvert::IsEmptyLayerGroup(int group) const
{
    if (!m_layerGroups.GetAt(group)->m_name.IsEmpty())
        return 0;
    // A group owns sixteen consecutive layer numbers: group 2 covers 32 to 47.
    for (int n = group * 16; n < group * 16 + 16; ++n) {
        if (!IsEmptyLayer(n))
            return 0;
    }
    return 1;
}

// Reads count records of one kind and appends them if keep is set. The count is widened to 64 bits
// before it is multiplied by the record size, so a huge count cannot wrap to a small one.
template <class Record>
int JWConvert::ReadRecords(CFile* file, int count, int symbolFile, int keep, CArray<Record*, Record*>& records)
{
    // A count the file cannot hold is refused before anything is made.
    if (count < 0 || static_cast<ULONGLONG>(count) * Record::kSize > JWFile::BytesLeft(file))
        return -1;
    // A symbol file has no data header of its own; without a reference drawing, paper code 0 and
    // unit 1 apply.
    const int paperCode = m_dataHeader ? m_dataHeader->m_paperCode : 0;
    const int unit = m_dataHeader ? m_dataHeader->m_unit : 1;
    for (int i = 0; i < count; ++i) {
        // The record frees itself when its read fails or it is not kept; release hands it to the
        // array otherwise.
        auto record = std::make_unique<Record>();
        if (record->Read(file, symbolFile, paperCode, unit, m_layerGroups) < 0)
            return -1;
        if (keep)
            records.Add(record.release());
    }
    return 1;
}

// Reads everything after the JWC headers. The file stores columns rather than records: 101 x
// values, then 101 y values, then their layers, and likewise for text styles, groups and layers.
// Each object is therefore filled over several loops, and the order of the loops is the order of
// the file.
int JWConvert::ReadData(CFile* file, int keepLines, int keepArcs, int keepTexts, int keepPoints)
{
    // Entries are appended, so this read's own begin here and the later loops count from this
    // index; groups and layers do the same.
    const INT_PTR firstPosition = m_positions.GetSize();
    for (int i = 0; i < 101; ++i) {
        auto entry = std::make_unique<JWPositionEntry>();
        if (entry->ReadX(file) < 0)
            return -1;
        m_positions.Add(entry.release());
    }
    for (int i = 0; i < 101; ++i) {
        if (m_positions[firstPosition + i]->ReadY(file) < 0)
            return -1;
    }
    for (int i = 0; i < 101; ++i) {
        if (m_positions[firstPosition + i]->ReadLayer(file) < 0)
            return -1;
    }
    for (int i = 0; i < 11; ++i) {
        if (m_textStyles[i]->ReadPen(file) < 0)
            return -1;
    }
    for (int i = 0; i < 11; ++i) {
        if (m_textStyles[i]->ReadWidth(file) < 0)
            return -1;
    }
    for (int i = 0; i < 11; ++i) {
        if (m_textStyles[i]->ReadHeight(file) < 0)
            return -1;
    }
    for (int i = 0; i < 11; ++i) {
        if (m_textStyles[i]->ReadSpacing(file) < 0)
            return -1;
    }
    const INT_PTR firstGroup = m_layerGroups.GetSize();
    for (int g = 0; g < 16; ++g) {
        auto group = std::make_unique<JWLayerGroup>(g, m_header1 ? m_header1->m_realScale : 1);
        if (group->ReadScale(file) < 0)
            return -1;
        m_layerGroups.Add(group.release());
    }
    for (int g = 0; g < 16; ++g) {
        if (m_layerGroups[firstGroup + g]->ReadEditable(file) < 0)
            return -1;
    }
    const INT_PTR firstLayer = m_layers.GetSize();
    for (int n = 0; n < 256; ++n) {
        auto layer = std::make_unique<JWLayer>();
        if (layer->ReadEditable(file) < 0)
            return -1;
        m_layers.Add(layer.release());
    }
    for (int g = 0; g < 16; ++g) {
        if (m_layerGroups[firstGroup + g]->ReadVisible(file) < 0)
            return -1;
    }
    for (int n = 0; n < 256; ++n) {
        if (m_layers[firstLayer + n]->ReadVisible(file) < 0)
            return -1;
    }
    for (int g = 0; g < 16; ++g) {
        if (m_layerGroups[firstGroup + g]->ReadLayerNumber(file) < 0)
            return -1;
    }
    // The positions are converted only now, because the conversion takes each one's layer and the
    // layer groups, which were read after the coordinates.
    const int paperCode = m_dataHeader->m_paperCode;
    const int unit = m_dataHeader->m_unit;
    for (int i = 0; i < 101; ++i) {
        JWPositionEntry* entry = m_positions[firstPosition + i];
        entry->m_x = JWFile::ConvertJWLength(entry->m_x, entry->m_layer, paperCode, unit, m_layerGroups);
        entry->m_y = JWFile::ConvertJWLength(entry->m_y, entry->m_layer, paperCode, unit, m_layerGroups);
    }
    // Lines, arcs, texts and points follow in this order, and the evaluation from left to right
    // keeps it.
    if (ReadRecords(file, m_dataHeader->m_lineCount, 0, keepLines, m_lines) < 0
        || ReadRecords(file, m_dataHeader->m_arcCount, 0, keepArcs, m_arcs) < 0
        || ReadTextsData(file, 0, keepTexts) < 0
        || ReadRecords(file, m_dataHeader->m_pointCount, 0, keepPoints, m_points) < 0)
        return -1;
    for (int n = 0; n < 256; ++n) {
        if (m_layers[firstLayer + n]->ReadName(file) < 0)
            return -1;
    }
    for (int g = 0; g < 16; ++g) {
        if (m_layerGroups[firstGroup + g]->ReadName(file) < 0)
            return -1;
    }
    // Comes last, when the positions and entities it looks at are complete.
    MakeIsFeatureLayerArray();
    return 1;
}

// Reads the entities of a symbol file in the same order as a drawing's, with all of them kept. The
// symbol header must have been read, since the counts come from it.
int JWConvert::ReadJWKData(CFile* file)
{
    if (ReadRecords(file, m_symbolHeader->m_lineCount, 1, 1, m_lines) < 0
        || ReadRecords(file, m_symbolHeader->m_arcCount, 1, 1, m_arcs) < 0 || ReadTextsData(file, 1, 1) < 0
        || ReadRecords(file, m_symbolHeader->m_pointCount, 1, 1, m_points) < 0)
        return -1;
    return 1;
}

// The text records come first, then one area of bytes with all their strings. Each record holds an
// address into that area, so the strings can be filled in only after both are read.
int JWConvert::ReadTextsData(CFile* file, int symbolFile, int keep)
{
    const int count = symbolFile ? m_symbolHeader->m_textCount : m_dataHeader->m_textCount;
    const INT_PTR first = m_texts.GetSize();
    // Kept for now even if keep is 0, since the loop below works on the array; the end of the
    // method drops them.
    if (ReadRecords(file, count, symbolFile, 1, m_texts) < 0)
        return -1;
    // The area's size is checked against the bytes left before anything is allocated.
    ULONGLONG areaSize = 0;
    // Stays 0 for a symbol file, whose addresses count from the beginning of the area. In a
    // drawing with a start of 1000, address 1012 gives offset 12.
    unsigned long areaStart = 0;
    if (symbolFile) {
        if (m_symbolHeader->m_textAreaSize < 0)
            return -1;
        areaSize = static_cast<ULONGLONG>(m_symbolHeader->m_textAreaSize);
    } else {
        areaStart = m_textBlockHeader->m_areaStart;
        // The numbers are unsigned, so an end before the start would wrap to a huge size.
        if (m_textBlockHeader->m_areaEnd < areaStart)
            return -1;
        areaSize = m_textBlockHeader->m_areaEnd - areaStart;
    }
    if (areaSize > JWFile::BytesLeft(file))
        return -1;
    std::vector<BYTE> area(static_cast<size_t>(areaSize), 0);
    // An empty area needs no read; each text then becomes empty, as no offset lies inside it.
    if (areaSize > 0 && JWFile::ReadExact(file, area.data(), static_cast<UINT>(areaSize)) < 0)
        return -1;
    for (INT_PTR i = first; i < m_texts.GetSize(); ++i) {
        JWText* text = m_texts[i];
        // For an address below the start this subtraction wraps, so the test that follows compares
        // the address itself before the offset is used.
        const unsigned long offset = symbolFile ? text->m_address : text->m_address - areaStart;
        // An address outside the area gives an empty text; a string without its zero byte
        // ends with the area.
        if (text->m_address < areaStart || offset >= area.size())
            text->m_text.Empty();
        else
            text->m_text = JWFile::TextOfBytes(area.data() + offset, area.size() - offset);
    }
    if (!keep)
        DeleteAll(m_texts);
    return 1;
}

// Gives one name for each file, at the same index; an empty name means the file is left out. FALSE
// means the user cancelled.
BOOL JWConvert::MakeComponentNames(const CStringArray& fileNames, const Draw2dDocument* document, CStringArray& names) const
{
    const DrawComponent2dFeatureDefineTable* table = document->GetComponentDefineTable();
    // A name is taken if the document has it or an earlier file of this import received it, the
    // latter regardless of case. Left-out files have empty names and are passed over.
    const auto taken = [&](const CString& name) {
        if (table && table->IsComponentNameExists(name))
            return true;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            if (!names[i].IsEmpty() && names[i].CompareNoCase(name) == 0)
                return true;
        }
        return false;
    };
    // 0 means not asked yet. The first answer serves all later clashes, so the question appears at
    // most once in an import.
    int answer = 0;
    for (INT_PTR i = 0; i < fileNames.GetSize(); ++i) {
        // The title of a file name of this system, as the model's CP932 text.
        const CString base = CStringFromUtf8(std::filesystem::path(fileNames[i].GetString()).stem().string());
        CString name = base;
        if (taken(name)) {
            if (answer == 0)
                answer = g_messageBox ? g_messageBox(kNameClashQuestion, kYesNoCancel | kIconQuestion) : kAnswerCancel;
            if (answer == kAnswerYes) {
                // Each try starts again from the file's title: if Door is taken, Door (2) is
                // tried, then Door (3), never Door (2) (3).
                for (int number = 2; taken(name); ++number)
                    name.Format("%s (%d)", base.GetString(), number);
            } else if (answer == kAnswerNo) {
                name.Empty();
            } else {
                return FALSE;
            }
        }
        names.Add(name);
    }
    return TRUE;
}

int JWConvert::ReadJWKFile(const CString& folder, const CStringArray& fileNames, Draw2dDocument* document,
    const JWSetting* setting)
{
    return Guarded([&] { return ReadJWKFileUnguarded(folder, fileNames, document, setting); });
}

// Imports each symbol file as one component definition. A failure ends the loop, but definitions
// added for earlier files are not taken back.
int JWConvert::ReadJWKFileUnguarded(const CString& folder, const CStringArray& fileNames, Draw2dDocument* document,
    const JWSetting* setting)
{
    if (document == nullptr || setting == nullptr)
        return -1;
    CStringArray names;
    // Cancelling is no error: the result is 1, and nothing has been added yet.
    if (!MakeComponentNames(fileNames, document, names))
        return 1;
    if (setting->GetJwkLayerUseReferenceJwc() || setting->GetJwkTextUseReferenceJwc()) {
        // The last argument 1 reads the reference for its layers and text styles only, without
        // adding its drawing to the document. The setting holds the path as CP932 text, while
        // opening a file takes UTF-8.
        if (ReadJWCFile(CString(CStringToUtf8(setting->GetJwkReferenceJwcFilePath()).c_str()), document, 1) < 0)
            return -2;
        // The reference read fills the text styles in any case; if just its layers are wanted, the
        // default styles are put back.
        if (!setting->GetJwkTextUseReferenceJwc())
            ResetTextStyles();
    }
    JWRecordConverter converter;
    converter.SetAllLayerIDs(setting->GetJwkLayerOfKvLayerID());
    DrawComponent2dFeatureDefine definition;
    int result = 1;
    for (INT_PTR i = 0; i < fileNames.GetSize(); ++i) {
        // The converter and the definition serve all files, so what the previous symbol left in
        // them has to go first.
        ClearEntity();
        definition.DeleteAllFeatures();
        // A name the definition refuses (longer than it takes) is not imported either.
        if (names[i].IsEmpty() || !definition.SetComponentName(names[i]))
            continue;
        // Joined without a separator, so the folder has to end with one.
        const CString path = folder + fileNames[i];
        if (FileTool::GetFileType(path) != FileTypeJwk)
            return -1;
        const std::unique_ptr<CFile> file = OpenFile(path);
        if (!file)
            return -1;
        converter.SetSourcePath(path);
        file->SeekToBegin();
        delete m_header1;
        delete m_symbolHeader;
        m_header1 = new JWHeader1;
        m_symbolHeader = new JWSymbolHeader;
        // The symbol header must come before ReadJWKData, which takes its counts from it.
        if (m_header1->Read(file.get(), 1) < 0 || m_symbolHeader->Read(file.get()) < 0 || ReadJWKData(file.get()) < 0) {
            file->Close();
            return -1;
        }
        file->Close();
        result = converter.ConvertJWK(this, document, &definition, setting);
        if (result < 0)
            return result;
        document->AddDrawComponentDefine(&definition);
    }
    // The result of the last file converted, or 1 if none was.
    return result;
}
