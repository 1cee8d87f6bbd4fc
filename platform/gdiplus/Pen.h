// The pen of outline drawing: colour, width, dash pattern, caps and joins.
#pragma once

#include "GdiplusEnums.h"
#include "GdiplusTypes.h"

#include <QPen>

#include <vector>

namespace Gdiplus {

class Brush;

/// A pen. The width is in world units of the graphics it draws on (0: the thinnest line, one
/// device pixel); dash lengths and the dash offset are multiples of the width (of one pixel
/// for width 0).
class Pen {
public:
    explicit Pen(const Color& color, REAL width = 1.0f);
    Pen* Clone() const { return new Pen(*this); }
    Status GetLastStatus() const { return m_status; }

    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Status SetWidth(REAL width);
    REAL GetWidth() const { return m_width; }

    /// InvalidParameter, and the pen unchanged, for no elements or an element that is not
    /// positive and finite. The style becomes custom.
    Status SetDashPattern(const REAL* dashArray, INT count);
    INT GetDashPatternCount() const { return static_cast<INT>(m_dashPattern.size()); }
    Status GetDashPattern(REAL* dashArray, INT count) const;
    /// Solid clears the pattern; the named styles set their usual patterns.
    Status SetDashStyle(DashStyle style);
    DashStyle GetDashStyle() const { return m_dashStyle; }
    Status SetDashOffset(REAL offset);
    REAL GetDashOffset() const { return m_dashOffset; }

    Status SetStartCap(LineCap cap);
    Status SetEndCap(LineCap cap);
    Status SetDashCap(DashCap cap);
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
    LineCap GetStartCap() const { return m_startCap; }
    LineCap GetEndCap() const { return m_endCap; }
    DashCap GetDashCap() const { return m_dashCap; }
    Status SetLineJoin(LineJoin join);
    LineJoin GetLineJoin() const { return m_lineJoin; }
    Status SetMiterLimit(REAL limit);
    REAL GetMiterLimit() const { return m_miterLimit; }

    /// The painter's pen. Qt has one cap for every dash and none shaped as a triangle: a dashed
    /// pen takes its dash cap (a triangle as flat), a solid one its start cap (a triangle as
    /// flat; see HasTriangleEnds). A pattern whose period is under one device pixel at the given
    /// pixels per pen unit draws solid.
    QPen GetQPen(double devicePixelsPerUnit = 1.0) const;
    /// TRUE when a solid line needs triangles added at the ends of its open figures.
    bool HasTriangleEnds() const;
    /// TRUE when the pen draws dashes at the given pixels per pen unit.
    bool IsDashed(double devicePixelsPerUnit = 1.0) const;

private:
    Color m_color;
    REAL m_width;
    std::vector<REAL> m_dashPattern;
    DashStyle m_dashStyle = DashStyleSolid;
    REAL m_dashOffset = 0.0f;
    LineCap m_startCap = LineCapFlat;
    LineCap m_endCap = LineCapFlat;
    DashCap m_dashCap = DashCapFlat;
    LineJoin m_lineJoin = LineJoinMiter;
    REAL m_miterLimit = 10.0f;
    Status m_status = Ok;
};

} // namespace Gdiplus
