// Display primitives: resolved drawing instructions made from features, kept in display lists
// and painted by the graphic manager.
#pragma once

#include "Mfc.h"

#include <memory>

class GraphicManager;

/// A line type's dash pattern as a primitive keeps it: nothing stored for a solid line, which
/// is what most primitives carry, and a separate array otherwise.
class DashPitches {
public:
    DashPitches() = default;
    DashPitches(const DashPitches& other) { Copy(other); }
    DashPitches& operator=(const DashPitches& other)
    {
        Copy(other);
        return *this;
    }

    INT_PTR GetSize() const { return m_array ? m_array->GetSize() : 0; }
    const double* GetData() const { return m_array ? m_array->GetData() : nullptr; }
    /// The pattern, or null for a solid line.
    const CArray<double, double>* Get() const { return GetSize() > 0 ? m_array.get() : nullptr; }
    void Add(double pitch) { Edit().Add(pitch); }
    void RemoveAll() { m_array.reset(); }
    /// Takes the pattern of the given array; an empty one makes the line solid.
    void Assign(const CArray<double, double>& pitches);
    void Copy(const DashPitches& other);

private:
    CArray<double, double>& Edit();

    std::unique_ptr<CArray<double, double>> m_array;
};

/// The kind of a display primitive.
enum GraphicDataType : int {
    GraphicDataPointMarker = 0,
    GraphicDataLine = 1,
    GraphicDataPolyline = 2,
    GraphicDataArc = 3,
    GraphicDataEllipse = 4,
    GraphicDataBSplineCurve = 6,
    GraphicDataText = 7,
    GraphicDataArrow = 8,
    GraphicDataInfiniteLine = 9,
    GraphicDataSolidHatch = 10,
    GraphicDataPatternHatch = 11,
    GraphicDataShapePatternHatch = 12,
    GraphicDataLinePatternHatch = 13,
    GraphicDataRegion = 14,
    GraphicDataImage = 15,
    GraphicDataOleObject = 16,
};

/// One drawing instruction with its style resolved: colour and opacity, the line type's dash
/// pattern (dash first; empty for a solid line), the pen width in world units, the record and
/// layer of the feature it came from, and whether it is drawn as selected. The fields are
/// public: the creator fills them and the renderer reads them.
class Graphic2dBase {
public:
    Graphic2dBase();
    Graphic2dBase(const Graphic2dBase& other);
    Graphic2dBase& operator=(const Graphic2dBase& other);
    virtual ~Graphic2dBase();

    /// A new heap copy of the same class; the caller owns it.
    virtual Graphic2dBase* CopyObject() const = 0;
    virtual GraphicDataType GetType() const = 0;
    /// Paints through the manager's operation of the kind; nonzero on success. The base draws
    /// nothing and answers 0.
    virtual int Draw(GraphicManager* manager);

    /// Copies the base fields; nothing when source is this object.
    void Copy(const Graphic2dBase* source);
    long GetAlpha() const { return m_alpha; }
    void SetAlpha(BYTE alpha) { m_alpha = alpha; }
    void SetColor(COLORREF color) { m_color = color; }
    /// Any nonzero value selects.
    void Select(int select) { m_selected = select != 0; }

protected:
    // A new object of the class that Copy made the same as source.
    template <class T>
    static Graphic2dBase* CopyNew(const T* source)
    {
        auto copy = std::make_unique<T>();
        copy->Copy(source);
        return copy.release();
    }

public:
    // Ordered so that the fields pack behind the table pointer: a display list holds one
    // primitive a feature.
    int32_t m_recordID;
    COLORREF m_color;
    int32_t m_layerID;
    BYTE m_alpha;
    bool m_selected;
    DashPitches m_pitches;
    double m_width;
};
