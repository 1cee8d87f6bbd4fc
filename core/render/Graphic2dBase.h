// Display primitives: resolved drawing instructions made from features, kept in display lists
// and painted by the graphic manager.
#pragma once

#include "Mfc.h"

#include <memory>

class GraphicManager;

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
    int32_t m_recordID;
    COLORREF m_color;
    BYTE m_alpha;
    CArray<double, double> m_pitches;
    double m_width;
    int32_t m_layerID;
    bool m_selected;
};
