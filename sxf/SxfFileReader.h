// Reads one SXF file into a document, through the SXF library operations.
#pragma once

#include "Mfc.h"

#include <memory>
#include <string>
#include <vector>

class ColorFeatureTable;
class Draw2dDocument;
class DrawComponent2dFeatureDefine;
class DrawGroup2dFeature;
class DrawingFeatureBase;
class Feature2dBase;
class Region2dFeature;
class SXFSetting;
struct SxfAttributes;
struct SxfReaderOperations;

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
/// skipped, 7 a feature refused, 8 an external symbol skipped, 9 an index out of range, 12 a
/// placement naming nothing, 17 a spline of fewer than 4 points.
class SxfFileReader {
public:
    /// logFolder: where the library writes its log; empty for none.
    explicit SxfFileReader(std::string logFolder);
    ~SxfFileReader();
    SxfFileReader(const SxfFileReader&) = delete;
    SxfFileReader& operator=(const SxfFileReader&) = delete;

    int Read(const CString& path, Draw2dDocument* document, const SXFSetting& setting, CString& errorText);

private:
    void ReadLayers();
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

    CString FontName(int fontIndex) const;
    int PopError(CString& errorText);

    std::string m_logFolder;
    const SxfReaderOperations* m_ops = nullptr;
    Draw2dDocument* m_document = nullptr;
    const SXFSetting* m_setting = nullptr;
    CString m_path;
    long m_layerMap[257];
    std::vector<CString> m_fontNames;
    std::vector<std::unique_ptr<DrawGroup2dFeature>> m_groups;
    std::vector<std::pair<int, std::unique_ptr<Region2dFeature>>> m_regions;
    int m_placedDrawingCount = 0;
};
