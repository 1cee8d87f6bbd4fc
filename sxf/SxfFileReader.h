// Reads one SXF file into a document, through the SXF library operations.
#pragma once

#include "Mfc.h"
#include "SxfRecords.h"

#include <memory>
#include <string>
#include <vector>

class ColorFeatureTable;
class Dimension2dFeatureBase;
class Draw2dDocument;
class DrawComponent2dFeatureDefine;
class DrawGroup2dFeature;
class DrawingFeatureBase;
class Feature2dBase;
class Hatch2dFeature;
class LineHatchPattern;
class Region2dFeature;
class SXFSetting;

/// The operations of one flavour of the SXF library.
struct SxfReaderOperations {
    int mode;
    int (*open)(const char*, int, double, double, double, int, int, char*, char*, char*, char*, const char*);
    int (*readTable)(int, void*, int*);
    int (*readAssemblyName)(int, void**, int*);
    int (*readNextFeature)(char*, void**, int*);
    int (*deleteFeature)(const char*, void*);
    int (*deleteAssembly)(int, void*);
    int (*close)();
    int (*popMessage)(char*, int*, char*);
};

/// Where the features of the assembly being read go.
struct SxfReadTarget {
    enum Kind : int { Paper = 0, PartDrawing = 1, Group = 2, ComponentDefine = 3, Region = 4 };
    Kind kind = Paper;
    const DrawingFeatureBase* drawing = nullptr;
    DrawGroup2dFeature* group = nullptr;
    DrawComponent2dFeatureDefine* define = nullptr;
    Region2dFeature* region = nullptr;
};

/// Lives for one read. Results: -1 when the library cannot open or close the file (its
/// message is the error text); else 1, or the code of the last feature handled: 4 a short line
/// skipped, 7 a feature refused, 8 an external symbol skipped, 9 an index out of range, 11 a
/// degenerate dimension or a hatch short of inner curves, 12 a placement naming nothing, 14 the
/// size pass failed, 15 an image not placed, 16 a hatch pattern not registered, 17 a spline of
/// fewer than 4 points.
class SxfFileReader {
public:
    /// logFolder: where the library writes its log; empty for none. Without operations the
    /// file's type chooses the library's flavour.
    explicit SxfFileReader(std::string logFolder, const SxfReaderOperations* operations = nullptr);
    ~SxfFileReader();
    SxfFileReader(const SxfFileReader&) = delete;
    SxfFileReader& operator=(const SxfFileReader&) = delete;

    int Read(const CString& path, Draw2dDocument* document, const SXFSetting& setting, CString& errorText);

private:
    void ReadLayers();
    void HideLayers();
    void ReadColours();
    void ReadLineTypes();
    void ReadLineWidths();
    void ReadFonts();
    int ReadCurves();
    int ReadFigures(int result);
    int ReadSheets(int result);
    int ReadFeatures(const SxfReadTarget& target);
    int ReadFeature(const char* name, const void* record, const SxfReadTarget& target);

    int MapAttributes(Feature2dBase& feature, const SxfAttributes& attributes, const SxfReadTarget& target) const;
    int AddToTarget(const Feature2dBase& feature, const SxfReadTarget& target);

    int ReadLine(const void* record, const SxfReadTarget& target);
    int ReadCircle(const void* record, const SxfReadTarget& target);
    int ReadArc(const void* record, const SxfReadTarget& target);
    int ReadEllipse(const void* record, const SxfReadTarget& target);
    int ReadEllipseArc(const void* record, const SxfReadTarget& target);
    int ReadPolyline(const void* record, const SxfReadTarget& target);
    int ReadSpline(const void* record, const SxfReadTarget& target);
    int ReadPointMarker(const void* record, const SxfReadTarget& target);
    int ReadText(const void* record, const SxfReadTarget& target);
    int ReadFigureLocate(const void* record, const SxfReadTarget& target);
    int ReadLabel(const void* record, const SxfReadTarget& target);
    int ReadBalloon(const void* record, const SxfReadTarget& target);
    int ReadLinearDimension(const void* record, const SxfReadTarget& target);
    int ReadAngularDimension(const void* record, const SxfReadTarget& target);
    int ReadRadiusDimension(const void* record, const SxfReadTarget& target);
    int ReadDiameterDimension(const void* record, const SxfReadTarget& target);
    int ReadFillColour(const void* record, const SxfReadTarget& target);
    int ReadExternalHatch(const void* record, const SxfReadTarget& target);
    int ReadHatching(const void* record, const SxfReadTarget& target);
    int ReadTiles(const void* record, const SxfReadTarget& target);
    int ReadRasterImage(const CString& fileName, const DrawGroup2dFeature& group, int layer,
        const SxfReadTarget& target);

    /// The text of a leader, balloon or dimension, laid out from its record.
    struct AnnotationText;
    AnnotationText LayOutAnnotationText(const SxfTextBlock& block) const;
    void SetDimensionText(Dimension2dFeatureBase& dimension, const SxfTextBlock& block) const;
    /// Takes the dimension's own colour into its text (and projection lines).
    void TakeDimensionColours(Dimension2dFeatureBase& dimension) const;
    int AddDimension(Dimension2dFeatureBase& dimension, const SxfAttributes& attributes, const SxfReadTarget& target);

    /// The regions, patterns and target of a hatch; 7, 11 or the target's result.
    int FinishHatch(Hatch2dFeature& hatch, int outerId, int innerCount, const SxfIntArray& innerIds,
        const SxfReadTarget& target);
    const Region2dFeature* FindRegion(int curveId) const;
    /// The id of a registered line pattern equal to this one, or of the pattern added; -1 on failure.
    long RegisterLinePattern(const LineHatchPattern& pattern);
    long RegisterTilePattern(const SxfTilesRecord& record, short colorNo);

    /// Converts paper sizes into the units of the drawing that holds them.
    int ResizeFeatures(int readResult);
    int ResizeFeature(const Feature2dBase& feature, double scale, std::unique_ptr<Feature2dBase>& resized) const;

    CString FontName(int fontIndex) const;
    int PopError(CString& errorText);

    std::string m_logFolder;
    const SxfReaderOperations* m_givenOps = nullptr;
    const SxfReaderOperations* m_ops = nullptr;
    Draw2dDocument* m_document = nullptr;
    const SXFSetting* m_setting = nullptr;
    CString m_path;
    long m_layerMap[257];
    bool m_layerShown[257];
    std::vector<long> m_hiddenLayers;
    std::vector<CString> m_fontNames;
    std::vector<std::unique_ptr<DrawGroup2dFeature>> m_groups;
    std::vector<std::pair<int, std::unique_ptr<Region2dFeature>>> m_regions;
    int m_placedDrawingCount = 0;
};
