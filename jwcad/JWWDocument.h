// A JWW drawing: its header, its record and block lists, and their conversion into a document.
#pragma once

#include "JWWRecords.h"
#include "Mfc.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

class Draw2dDocument;
class DrawComponent2dFeatureDefine;
class Feature2dBase;
class Text2dFeature;

/// The fixed header of a JWW file. Pen tables hold the standard pens at 0 to 9 and the SXF
/// colours 0 to 256 at 100 to 356; line-type tables the standard and random line types at 2 to
/// 19 and the SXF line types 0 to 32 at 30 to 62, so a record's codes index them directly.
class JWWHeader {
public:
    static constexpr DWORD kMinVersion = 223;
    static constexpr DWORD kMaxVersion = 420;
    static constexpr int kPenCount = 357;
    static constexpr int kLineTypeCount = 63;
    static constexpr int kSxfCount = 257;
    static constexpr int kSxfLineTypeCount = 33;

    JWWHeader() = default;
    virtual ~JWWHeader() = default;

    /// 1 when read (at once when the archive is not loading); -3 for a wrong magic; -2 for a
    /// version outside 223 to 420 (nothing more is read). Archive errors pass unchanged.
    int Serialize(CArchive& ar);

    struct LayerGroup {
        DWORD state = 0;
        DWORD writeLayer = 0;
        double scale = 1;
        DWORD protection = 0;
        DWORD layerStates[16] = {};
        DWORD layerProtections[16] = {};
        CString name;
        CString layerNames[16];
    };
    struct View {
        double scale = 1, x = 0, y = 0;
        DWORD group = 1;
    };

    char m_magic[9] = {};
    DWORD m_version = kMinVersion;
    CString m_memo;
    DWORD m_paperSize = 0;
    DWORD m_writeGroup = 0;
    LayerGroup m_groups[16];
    DWORD m_maxDrawWidth = 0;
    double m_printOriginX = 0, m_printOriginY = 0, m_printScale = 1;
    DWORD m_printRotation = 0, m_gridMode = 0;
    double m_grid[5] = {};
    double m_shadeLevel = 0, m_latitude = 0;
    DWORD m_shadeHours = 0;
    double m_wallShadeLevel = 0;
    double m_skyMapLevel = 0, m_skyMapRadius = 0;
    DWORD m_unit25D = 0;
    double m_viewScale = 1, m_viewX = 0, m_viewY = 0;
    double m_rangeScale = 1, m_rangeX = 0, m_rangeY = 0;
    View m_views[8];
    double m_textBackMargin = 0;
    DWORD m_textBackMode = 1;
    double m_parallelSpacings[10] = {};
    double m_parallelEndOffset = 0;
    DWORD m_screenPenColor[kPenCount] = {};
    DWORD m_screenPenWidth[kPenCount] = {};
    DWORD m_printerPenColor[kPenCount] = {};
    DWORD m_printerPenWidth[kPenCount] = {};
    double m_pointRadius[kPenCount] = {};
    CString m_sxfColorNames[kSxfCount];
    DWORD m_lineTypePattern[kLineTypeCount] = {};
    DWORD m_lineTypeUnit[kLineTypeCount] = {}; // unit dots, or amplitude of a random line
    DWORD m_lineTypePitch[kLineTypeCount] = {};
    DWORD m_lineTypePrinterAmplitude[kLineTypeCount] = {};
    DWORD m_lineTypePrinterPitch[kLineTypeCount] = {};
    DWORD m_switches[16] = {};
    double m_view25D[5] = {};
    double m_lastLength = 0, m_lastBoxWidth = 0, m_lastBoxHeight = 0, m_lastRadius = 0;
    DWORD m_solidColorMode = 0, m_solidColor = 0;
    CString m_userLineTypeNames[kSxfLineTypeCount];
    DWORD m_userLineTypeSegments[kSxfLineTypeCount] = {};
    double m_userLineTypePitches[kSxfLineTypeCount][10] = {};
    double m_textKindWidth[10] = {}, m_textKindHeight[10] = {}, m_textKindSpacing[10] = {};
    DWORD m_textKindColor[10] = {};
    double m_textWidth = 0, m_textHeight = 0, m_textSpacing = 0;
    DWORD m_textColor = 0, m_textKind = 0;
    double m_textLineSpacing = 0, m_textArrangeCount = 0;
    DWORD m_baseShiftOn = 0;
    double m_baseShifts[6] = {};
};

/// A block definition made for a JW block number.
struct JWWBlockEntry {
    DWORD blockNumber = 0;
    long defineID = -1;
};

/// One JWW file during its import: what was read and the tables the conversion fills.
class JWWDocument {
public:
    JWWDocument() = default;
    virtual ~JWWDocument();
    JWWDocument(const JWWDocument&) = delete;
    JWWDocument& operator=(const JWWDocument&) = delete;

    void SetPath(const CString& path) { m_path = path; }
    const CString& GetPath() const { return m_path; }
    JWWHeader& GetHeader() { return m_header; }
    const JWWHeader& GetHeader() const { return m_header; }
    const JWWRecordList& GetRecords() const { return m_records; }
    const JWWRecordList& GetBlocks() const { return m_blocks; }

    /// The header, then (on success, with the file version set) the two lists: the header's
    /// result. Archive errors pass unchanged.
    int Serialize(CArchive& ar);

    /// Into the document: 0 or more (normally 1) on success; -5 a group scale of 1e-7 or
    /// less, -6 block names exhausted, -7 nothing to convert into.
    int Convert(Draw2dDocument* document);

    // The steps of the conversion.
    void InitPenTables();
    int ConvertColors(Draw2dDocument* document);
    int ConvertLineTypes(Draw2dDocument* document);
    void MakeIsFeatureLayerArray();
    bool IsEmptyLayerGroup(int group) const;
    int CreateDrawingsAndLayers(Draw2dDocument* document);
    int ConvertBlockDefinition(const CDataList* block, Draw2dDocument* document);
    /// 1 added; 2 not converted; 3 to 8 skipped (line, arc, point, text, -, solid or block).
    int ConvertRecord(const CData* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target);

    /// Layer, colour, width and line type from the record; document and colour only for
    /// solids. 0 when the record's layer cannot be mapped.
    int SetFeatureAttributes(const CData* record, Feature2dBase* feature, const Draw2dDocument* document, COLORREF color);
    static short FindNearestColorNo(COLORREF color, const Draw2dDocument* document);
    static short PenWidthToLineWidthNo(WORD penWidth);
    /// A new circle, arc, ellipse or elliptic arc with its attributes, or null.
    Feature2dBase* CreateArcFeature(const CDataEnko* record);
    long FindComponentDefineID(DWORD blockNumber) const;

    long GetDrawingID(int group) const { return m_drawingIDs[group]; }
    long GetLayerID(int group, int layer) const { return m_layerIDs[group][layer]; }

private:
    int AddConvertedFeature(const CData* record, Feature2dBase* feature, Draw2dDocument* document,
        DrawComponent2dFeatureDefine* target);
    int ConvertLine(const CDataSen* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target);
    int ConvertArc(const CDataEnko* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target);
    int ConvertPoint(const CDataTen* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target);
    int ConvertText(const CDataMoji* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target);
    int ConvertDimension(const CDataSunpou* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target);
    int ConvertSolid(const CDataSolid* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target);
    int ConvertBlock(const CDataBlock* record, Draw2dDocument* document, DrawComponent2dFeatureDefine* target);
    void AddImageFromText(const CData* record, Draw2dDocument* document, const Text2dFeature* text);
    /// The scale of the record's group; 0 for a group of 16 or more.
    double ScaleOf(const CData* record) const;
    void MarkUsed(const CData* record);

    CString m_path;
    JWWHeader m_header;
    JWWRecordList m_records;
    JWWRecordList m_blocks;
    long m_drawingIDs[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    long m_layerIDs[16][16] = {};
    bool m_usedLayers[16][16] = {};
    short m_penColorMap[10] = {};
    short m_penWidthMap[10] = {};
    short m_penStyleMap[20] = {};
    CArray<JWWBlockEntry*, JWWBlockEntry*> m_blockMap;
    // The first definition of each block number, and the names taken (upper case).
    std::unordered_map<DWORD, long> m_blockIndex;
    std::unordered_set<std::string> m_takenNames;
};
