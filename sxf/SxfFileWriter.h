// Writes one document as an SXF file, through the SXF library operations.
#pragma once

#include "Mfc.h"
#include "SxfRecords.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ColorFeatureTable;
class Dimension2dFeatureBase;
class Draw2dDocument;
class DrawComponent2dFeature;
class DrawComponent2dFeatureDefine;
class DrawGroup2dFeature;
class DrawingFeatureBase;
class Feature2dBase;
class Hatch2dFeature;
class Image2dFeature;
class LayerFeatureTable;
class LineTypeFeatureTable;
class LineWidthFeatureTable;
class Region2dFeature;
class SXFSetting;
class Text2dFeature;
class gp_Pnt2d;

/// The writing operations of one flavour of the SXF library.
struct SxfWriterOperations {
    int mode;
    int (*open)(const char*, int, double, double, double, int, int, char*, char*, char*, char*, const char*);
    int (*writeTable)(int, const void*);
    int (*writeAssemblyName)(int, const void*);
    int (*writeNextFeature)(const char*, const void*);
    int (*close)();
    int (*popMessage)(char*, int*, char*);
};

/// Where a feature is written: the drawing that gives it its scale, and what the hatch curve
/// sets are keyed by.
struct SxfWriteContext {
    enum Kind : int {
        Paper = 0,
        PartDrawing = 1,
        Group = 2, // a group or the raster figure
        ComponentDefine = 3,
        HatchCurves = 4,       // the pre-pass that writes the hatches' boundaries
        ResolvedComponent = 5, // a component written as primitives
    };
    Kind kind = PartDrawing;
    const DrawingFeatureBase* drawing = nullptr;
    CString name;            // the definition's or the component's name (kinds 3 and 5)
    int recordID = -1;       // the record of the feature standing in the drawing
    int hatchSequence = 0;   // raised before each hatch written in the context
    long layerOverride = -1; // the layer whose numbers stand for by-layer ones
};

/// Lives for one write. Results: -1 when the library cannot open or close the file (its
/// message is the error text); -13 when the image's TIFF file cannot be written (nothing is
/// written then); else 1 done, 4 the last paper feature failed, 5 a part drawing could not be
/// placed, 11 nothing to convert (no copy, or an empty sheet).
class SxfFileWriter {
public:
    static constexpr int WriteTiffFailed = -13;

    /// Results of single features; they leave the feature out and never stop the write.
    enum FeatureResult : int {
        WriteDone = 1,
        WriteFailed = 2,
        WriteFeatureFailed = 4,
        WriteSheetFailed = 5,
        WriteNoFigure = 6,
        WriteCurveRefused = 7,
        WriteNoCurveSet = 8,
        WriteResolveFailed = 9,
        WriteArrowFailed = 10,
        WriteNothing = 11,
        WriteDimensionFailed = 12,
        WriteNoRaster = 13,
        WriteUnsupportedPattern = 14,
    };

    /// logFolder: where the library writes its log; empty for none. Without operations the
    /// file's type chooses the library's flavour.
    explicit SxfFileWriter(std::string logFolder, const SxfWriterOperations* operations = nullptr);
    ~SxfFileWriter();
    SxfFileWriter(const SxfFileWriter&) = delete;
    SxfFileWriter& operator=(const SxfFileWriter&) = delete;

    int Write(const CString& path, const Draw2dDocument* document, const SXFSetting& setting, CString& errorText);

    /// Writes one feature in a context: 1, or 4 when the feature's writer failed.
    int WriteFeature(const Feature2dBase& feature, SxfWriteContext& context);

private:
    struct LayerEntry {
        long layerID;
        int index;
        std::string name;
    };
    /// The boundaries written for one hatch in the pre-pass.
    struct HatchCurveSet {
        CString name;
        int recordID;
        int sequence;
        int outerId;
        std::vector<int> innerIds;
    };

    bool BuildExportCopy(const Draw2dDocument& source);
    void WriteLayers();
    void WriteFonts();
    void WriteHatchCurves();
    void WriteComponentDefines();
    /// False when the image's TIFF file could not be written.
    bool WriteGroupsAndRaster();
    void WritePartDrawings();
    int WriteSheet();

    int PopError(CString& errorText);
    int Feature(const char* name, const void* record);

    // Attribute indices.
    long NumberLayer(const Feature2dBase& feature, const SxfWriteContext& context) const;
    int LayerIndex(long layerID) const;
    int ColourIndex(const Feature2dBase& feature, const SxfWriteContext& context);
    int ColourIndexOfNo(int colourNo);
    int LineTypeIndex(const Feature2dBase& feature, const SxfWriteContext& context);
    int LineTypeIndexOfNo(int lineTypeNo);
    int LineWidthIndex(const Feature2dBase& feature, const SxfWriteContext& context);
    int LineWidthIndexOfNo(int lineWidthNo);
    SxfAttributes Attributes(const Feature2dBase& feature, const SxfWriteContext& context);
    int FontIndex(const CString& fontName) const;
    double Scale(const SxfWriteContext& context) const;

    // Features.
    int WritePointMarker(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteLine(const Feature2dBase& feature, SxfWriteContext& context);
    int WritePolyline(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteCircle(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteArc(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteEllipse(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteEllipseArc(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteSpline(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteArrow(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteRegion(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteFigurePlacement(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteComponent(const Feature2dBase& feature, SxfWriteContext& context);
    bool IsComponentResolved(const DrawComponent2dFeature& component) const;
    bool IsDefineOfOtherPen(const DrawComponent2dFeatureDefine& define, long componentLayer, int depth) const;
    int ResolveComponent(const DrawComponent2dFeature& component, SxfWriteContext& context);
    int WriteRasterFigure(const Image2dFeature& image);

    // Texts and annotations (SxfFileWriterAnnotation.cpp).
    void FillTextBlock(SxfTextBlock& block, const Text2dFeature& text) const;
    int WriteText(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteTextLines(const Text2dFeature& text, int layer, int colour);
    void ArrowOf(int arrowType, double arrowSize, const SxfWriteContext& context, int& code, double& ratio) const;
    int WriteLeader(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteBalloon(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteDimension(const Feature2dBase& feature, SxfWriteContext& context);
    int DimensionTextBlock(const Dimension2dFeatureBase& dimension, SxfWriteContext& context, SxfTextBlock& block,
        int& textFlag);
    void DimensionArrow(int arrowType, double arrowSize, int arrowPosition, const gp_Pnt2d& point,
        const SxfWriteContext& context, SxfDimensionArrow& arrow) const;
    int WriteLinearDimension(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteRadiusDimension(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteDiameterDimension(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteAngularDimension(const Feature2dBase& feature, SxfWriteContext& context);
    int ResolveDimension(const Dimension2dFeatureBase& dimension, SxfWriteContext& context);

    // Hatches (SxfFileWriterHatch.cpp).
    int WriteHatch(const Feature2dBase& feature, SxfWriteContext& context);
    int WriteHatchBoundaries(const Hatch2dFeature& hatch, SxfWriteContext& context);
    int WriteBoundaryCurve(const Hatch2dFeature& hatch, const Region2dFeature& region, SxfWriteContext& context);
    const HatchCurveSet* FindCurveSet(const SxfWriteContext& context) const;
    void PrePassFeature(const Feature2dBase& feature, SxfWriteContext& context);

    static int DispatchProc(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user1, void* user2);
    static int GroupPrePassProc(const DrawGroup2dFeature* group, void* user1, void* user2);
    static int GroupFigureProc(const DrawGroup2dFeature* group, void* user1, void* user2);

    std::string m_logFolder;
    const SxfWriterOperations* m_givenOps = nullptr;
    const SxfWriterOperations* m_ops = nullptr;
    const SXFSetting* m_setting = nullptr;
    std::unique_ptr<Draw2dDocument> m_copy;
    std::unique_ptr<ColorFeatureTable> m_colours;
    std::unique_ptr<LineTypeFeatureTable> m_lineTypes;
    std::unique_ptr<LineWidthFeatureTable> m_lineWidths;
    const LayerFeatureTable* m_layers = nullptr;

    std::vector<LayerEntry> m_layerEntries;
    std::map<long, int> m_layerIndex;
    std::vector<CString> m_fontNames;
    std::map<int, int> m_colourCache;
    std::map<int, int> m_lineTypeCache;
    std::map<int, int> m_lineWidthCache;
    std::vector<std::string> m_userLineTypeNames;
    std::vector<CString> m_defineNames;
    // Groups and the raster image by the feature object written, with their figure names.
    std::map<const Feature2dBase*, CString> m_figurePlacements;
    std::map<CString, CString> m_partDrawingNames;
    std::vector<HatchCurveSet> m_curveSets;
    int m_groupCounter = 0;
    bool m_rasterWritten = false;
    bool m_rasterPlaced = false;
    bool m_prePassStopped = false;
};
