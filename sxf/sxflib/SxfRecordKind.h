// The kinds of the SXF records, their names and their heap copies.
#pragma once

#include "SxfRecords.h"

// Every record of SxfRecords.h: tables, assemblies, features.
#define SXF_RECORD_KINDS(X)                                     \
    X(Layer, SxfLayerRecord)                                    \
    X(PredefinedColour, SxfPredefinedColourRecord)              \
    X(UserColour, SxfUserColourRecord)                          \
    X(PredefinedLineType, SxfPredefinedLineTypeRecord)          \
    X(UserLineType, SxfUserLineTypeRecord)                      \
    X(LineWidth, SxfLineWidthRecord)                            \
    X(TextFont, SxfTextFontRecord)                              \
    X(Sheet, SxfSheetRecord)                                    \
    X(Figure, SxfFigureRecord)                                  \
    X(Curve, SxfCurveRecord)                                    \
    X(Line, SxfLineRecord)                                      \
    X(Circle, SxfCircleRecord)                                  \
    X(Arc, SxfArcRecord)                                        \
    X(Ellipse, SxfEllipseRecord)                                \
    X(EllipseArc, SxfEllipseArcRecord)                          \
    X(Polyline, SxfPolylineRecord)                              \
    X(Spline, SxfSplineRecord)                                  \
    X(PointMarker, SxfPointMarkerRecord)                        \
    X(Text, SxfTextRecord)                                      \
    X(Label, SxfLabelRecord)                                    \
    X(Balloon, SxfBalloonRecord)                                \
    X(LinearDimension, SxfLinearDimensionRecord)                \
    X(AngularDimension, SxfAngularDimensionRecord)              \
    X(RadiusDimension, SxfRadiusDimensionRecord)                \
    X(DiameterDimension, SxfDiameterDimensionRecord)            \
    X(FigureLocate, SxfFigureLocateRecord)                      \
    X(FillColour, SxfFillColourRecord)                          \
    X(ExternalHatch, SxfExternalHatchRecord)                    \
    X(Hatching, SxfHatchingRecord)                              \
    X(Tiles, SxfTilesRecord)

enum class SxfRecordKind : int {
    None = 0,
#define SXF_KIND_ENUM(kind, type) kind,
    SXF_RECORD_KINDS(SXF_KIND_ENUM)
#undef SXF_KIND_ENUM
};

/// The record kind of table code 1 to 7, assembly type 1 to 3, or a feature name as the
/// operations take it ("LINE", "FILL_AREA_STYLE_TILES"); None for anything else.
SxfRecordKind SxfKindOfTable(int code);
SxfRecordKind SxfKindOfAssembly(int type);
SxfRecordKind SxfKindOfFeatureName(const char* name);
/// The feature name of a feature kind; null for tables and assemblies.
const char* SxfFeatureNameOf(SxfRecordKind kind);
/// The table code or assembly type of a kind; 0 for any other kind.
int SxfTableCodeOf(SxfRecordKind kind);
int SxfAssemblyTypeOf(SxfRecordKind kind);
bool SxfIsFeatureKind(SxfRecordKind kind);

/// A default record, a copy and the release of a record of a kind, on the heap (new and
/// delete of the record's own type).
void* SxfNewRecord(SxfRecordKind kind);
void* SxfCopyRecord(SxfRecordKind kind, const void* record);
void SxfDeleteRecord(SxfRecordKind kind, void* record);
/// Assigns one record to another of the same kind.
void SxfAssignRecord(SxfRecordKind kind, void* to, const void* from);

/// Owns one heap record of a known kind.
class SxfRecordPtr {
public:
    SxfRecordPtr() = default;
    SxfRecordPtr(SxfRecordKind kind, void* record)
        : m_kind(kind)
        , m_record(record) { }
    SxfRecordPtr(SxfRecordPtr&& other) noexcept
        : m_kind(other.m_kind)
        , m_record(other.Release()) { }
    SxfRecordPtr& operator=(SxfRecordPtr&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_kind = other.m_kind;
            m_record = other.Release();
        }
        return *this;
    }
    SxfRecordPtr(const SxfRecordPtr&) = delete;
    SxfRecordPtr& operator=(const SxfRecordPtr&) = delete;
    ~SxfRecordPtr() { Reset(); }

    static SxfRecordPtr New(SxfRecordKind kind) { return SxfRecordPtr(kind, SxfNewRecord(kind)); }
    static SxfRecordPtr Copy(SxfRecordKind kind, const void* record) { return SxfRecordPtr(kind, SxfCopyRecord(kind, record)); }

    SxfRecordKind Kind() const { return m_kind; }
    void* Get() const { return m_record; }
    template <class T>
    T* As() const { return static_cast<T*>(m_record); }
    explicit operator bool() const { return m_record != nullptr; }
    /// Gives the record up; the caller deletes it (SxfDeleteRecord with the same kind).
    void* Release()
    {
        void* record = m_record;
        m_record = nullptr;
        return record;
    }
    void Reset()
    {
        if (m_record != nullptr)
            SxfDeleteRecord(m_kind, m_record);
        m_record = nullptr;
    }

private:
    SxfRecordKind m_kind = SxfRecordKind::None;
    void* m_record = nullptr;
};
