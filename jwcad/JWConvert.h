// The Jw_cad import: JWC drawings into a document, JWK symbol files into component definitions.
#pragma once

#include "JWRecords.h"
#include "Mfc.h"

#include <memory>

class CFile;
class Draw2dDocument;
class JWSetting;
class JWRecordConverter;

/// Reads one Jw_cad DOS file (or one set of symbol files) into a document. One object serves
/// one call: the reading appends to its tables without emptying them, so every import starts
/// from a fresh object. The results are integers: 1 (0 or more) for success, a negative code
/// for failure; nothing is shown to the user but the name-clash question of the symbol import.
/// Exceptions of the platform raised while reading are answered -1 at the entry points.
/// Paths and file names are names of this system (UTF-8), whatever characters they hold;
/// the names inside the files are CP932 text, as the format has them.
class JWConvert : public CObject {
    DECLARE_DYNAMIC(JWConvert)
    friend class JWRecordConverter;

public:
    /// The message box the symbol import asks its question through: the UTF-8 text and the
    /// button and icon flags; the button pressed.
    using MessageBoxProc = int (*)(const char* utf8Text, unsigned int type);
    /// The flags and answers of that message box.
    static constexpr unsigned int kYesNoCancel = 0x3;
    static constexpr unsigned int kIconQuestion = 0x20;
    static constexpr int kAnswerCancel = 2;
    static constexpr int kAnswerYes = 6;
    static constexpr int kAnswerNo = 7;

    JWConvert();
    ~JWConvert() override;
    JWConvert(const JWConvert&) = delete;
    JWConvert& operator=(const JWConvert&) = delete;

    /// A JWC drawing: one part drawing and layer group per JW group in use, one layer per JW
    /// layer in use, the paper from the paper code. With headersOnly the document stays
    /// untouched and the tables stay in this object. 1, or -1 (wrong extension, not openable,
    /// damaged or cut short, not convertible).
    int ReadJWCFile(const CString& path, Draw2dDocument* document, int headersOnly);
    /// A JWW drawing: one part drawing and layer group per JW group in use, its layers, pens,
    /// colours and line types, block definitions as components, the paper from the paper
    /// code, and the drawing centred on the paper. The third argument has no effect. 0 or more
    /// on success; -3 not a JWW file (name or magic), -4 not openable, -2 an unsupported
    /// version, -5 a bad group scale, -6 block names exhausted, -7 nothing to convert, -8 a
    /// damaged or cut file.
    int ReadJWWFile(const CString& path, Draw2dDocument* document, int flag);
    /// Each symbol file (folder + name) becomes a component definition named after its title;
    /// the folder ends with a separator. The setting's reference path is CP932 text, as the
    /// settings dialog gives it. 1 when all were imported or skipped, also after Cancel at the
    /// name-clash question; -2 when the reference drawing cannot be read; -1 when a file has
    /// another extension, cannot be opened, read or converted.
    int ReadJWKFile(const CString& folder, const CStringArray& fileNames, Draw2dDocument* document, const JWSetting* setting);

    /// 1 when the JW layer has no name and no record lies on it.
    int IsEmptyLayer(int jwLayer) const;
    /// 1 when the group and each of its 16 layers have no name and no record.
    int IsEmptyLayerGroup(int group) const;

    /// The message box of every later symbol import (the library's loader sets the program's).
    static void SetMessageBoxFunction(MessageBoxProc proc);

    // What was read, for the conversion and for tests.
    const JWHeader1* GetHeader1() const { return m_header1; }
    const JWDataHeader* GetDataHeader() const { return m_dataHeader; }
    const JWTextBlockHeader* GetTextBlockHeader() const { return m_textBlockHeader; }
    const JWSymbolHeader* GetSymbolHeader() const { return m_symbolHeader; }
    const CArray<JWPositionEntry*, JWPositionEntry*>& GetPositionEntries() const { return m_positions; }
    const CArray<JWTextStyle*, JWTextStyle*>& GetTextStyles() const { return m_textStyles; }
    const JWLayerGroupArray& GetLayerGroups() const { return m_layerGroups; }
    const CArray<JWLayer*, JWLayer*>& GetLayers() const { return m_layers; }
    const CArray<JWLine*, JWLine*>& GetLines() const { return m_lines; }
    const CArray<JWArc*, JWArc*>& GetArcs() const { return m_arcs; }
    const CArray<JWText*, JWText*>& GetTexts() const { return m_texts; }
    const CArray<JWPoint*, JWPoint*>& GetPoints() const { return m_points; }
    const CStringArray& GetGroupLabels() const { return m_groupLabels; }
    const CStringArray& GetLayerLabels() const { return m_layerLabels; }
    short GetLayerState(int jwLayer) const { return m_layerStates[jwLayer & 0xFF]; }

protected:
    /// The file to read, open for reading without denying others access; null when it cannot
    /// be opened. Tests and the fuzz target read from memory instead.
    virtual std::unique_ptr<CFile> OpenFile(const CString& path);

private:
    int ReadJWCFileUnguarded(const CString& path, Draw2dDocument* document, int headersOnly);
    int ReadJWKFileUnguarded(const CString& folder, const CStringArray& fileNames, Draw2dDocument* document,
        const JWSetting* setting);
    /// The component names of the files: empty for a file that is not imported. FALSE after
    /// Cancel at the question.
    BOOL MakeComponentNames(const CStringArray& fileNames, const Draw2dDocument* document, CStringArray& names) const;
    int ReadJWWFileUnguarded(const CString& path, Draw2dDocument* document);
    /// Moves every part drawing so that the box of all features sits in the paper's middle;
    /// nothing moves when there is no feature.
    void PostDrawingFeatureOnCenterOfPaper(Draw2dDocument* document);
    int ConvertPaperSize(long paperCode, Draw2dDocument* document);
    void ClearEntity();
    void MakeIsFeatureLayerArray();
    int ReadData(CFile* file, int keepLines, int keepArcs, int keepTexts, int keepPoints);
    int ReadJWKData(CFile* file);
    int ReadTextsData(CFile* file, int symbolFile, int keep);
    /// Reads count records of the class, each checked against the bytes left first.
    template <class Record>
    int ReadRecords(CFile* file, int count, int symbolFile, int keep, CArray<Record*, Record*>& records);
    void ResetTextStyles();

    CStringArray m_groupLabels;
    CStringArray m_layerLabels;
    short m_layerStates[256] = {};
    JWHeader1* m_header1 = nullptr;
    JWDataHeader* m_dataHeader = nullptr;
    JWSettingHeader* m_settingHeader = nullptr;
    JWTextBlockHeader* m_textBlockHeader = nullptr;
    JWSymbolHeader* m_symbolHeader = nullptr;
    CArray<JWPositionEntry*, JWPositionEntry*> m_positions;
    CArray<JWTextStyle*, JWTextStyle*> m_textStyles;
    JWLayerGroupArray m_layerGroups;
    CArray<JWLayer*, JWLayer*> m_layers;
    CArray<JWLine*, JWLine*> m_lines;
    CArray<JWArc*, JWArc*> m_arcs;
    CArray<JWText*, JWText*> m_texts;
    CArray<JWPoint*, JWPoint*> m_points;
    BYTE m_featureLayers[256] = {};
};
