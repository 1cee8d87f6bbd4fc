/*
 * Holds the data of one line family in a hatch pattern: its pen, a point, an angle and a spacing.
 * Setters that refuse a value return 0 and leave the field alone; the others return 1. Copying and
 * Serialize bypass those checks and take the fields as they are.
 */
#include "LineHatchPatternLineItem.h"

#include "GeometryTool.h"
#include "Tolerance.h"

#include <cmath>

IMPLEMENT_DYNCREATE(LineHatchPatternLineItem, CObject)

LineHatchPatternLineItem::LineHatchPatternLineItem()
    : m_colorNo(0),
      m_color(0),
      m_lineTypeNo(0),
      m_lineWidthNo(0),
      m_lineWidth(0.0),
      m_point(0.0, 0.0),
      m_angle(0.0),
      m_space(10.0)
{
}

// CObject cannot be copied in MFC, so the base is built fresh and each field is copied by hand; a
// new field must be added here and in the assignment.
LineHatchPatternLineItem::LineHatchPatternLineItem(const LineHatchPatternLineItem& other)
    : CObject(),
      m_colorNo(other.m_colorNo),
      m_color(other.m_color),
      m_lineTypeNo(other.m_lineTypeNo),
      m_lineWidthNo(other.m_lineWidthNo),
      m_lineWidth(other.m_lineWidth),
      m_point(other.m_point),
      m_angle(other.m_angle),
      m_space(other.m_space)
{
}

LineHatchPatternLineItem& LineHatchPatternLineItem::operator=(const LineHatchPatternLineItem& other)
{
    m_colorNo = other.m_colorNo;
    m_color = other.m_color;
    m_lineTypeNo = other.m_lineTypeNo;
    m_lineWidthNo = other.m_lineWidthNo;
    m_lineWidth = other.m_lineWidth;
    m_point = other.m_point;
    m_angle = other.m_angle;
    m_space = other.m_space;
    return *this;
}

LineHatchPatternLineItem::~LineHatchPatternLineItem() = default;

// The fields take 2 + 4 + 2 + 2 bytes and five doubles of 8, together 50 bytes. LineHatchPattern
// multiplies RecordSize by the item count before loading, so that constant has to follow any
// change here.
void LineHatchPatternLineItem::Serialize(CArchive& ar, DWORD /*version*/)
{
    if (ar.IsStoring()) {
        ar << m_colorNo << static_cast<DWORD>(m_color) << m_lineTypeNo << m_lineWidthNo << m_lineWidth
           << m_point.X() << m_point.Y() << m_angle << m_space;
    } else {
        DWORD color = 0;
        double x = 0.0, y = 0.0;
        ar >> m_colorNo >> color >> m_lineTypeNo >> m_lineWidthNo >> m_lineWidth >> x >> y >> m_angle >>
            m_space;
        m_color = color;
        m_point.SetCoord(x, y);
    }
}

int LineHatchPatternLineItem::SetColorNo(short colorNo)
{
    // 256 is still taken, 257 is refused.
    if (colorNo > 256)
        return 0;
    m_colorNo = colorNo;
    return 1;
}

int LineHatchPatternLineItem::SetColor(COLORREF color)
{
    m_color = color;
    return 1;
}

int LineHatchPatternLineItem::SetLineTypeNo(short lineTypeNo)
{
    if (lineTypeNo == 0x7FFF)
        return 0;
    m_lineTypeNo = lineTypeNo;
    return 1;
}

int LineHatchPatternLineItem::SetLineWidthNo(short lineWidthNo)
{
    if (lineWidthNo > 15)
        return 0;
    m_lineWidthNo = lineWidthNo;
    return 1;
}

int LineHatchPatternLineItem::SetLineWidth(double lineWidth)
{
    // The finite test is needed for NaN, which would pass the second test because NaN < 0.0 is
    // false.
    if (!std::isfinite(lineWidth) || lineWidth < 0.0)
        return 0;
    m_lineWidth = lineWidth;
    return 1;
}

int LineHatchPatternLineItem::SetPoint(const gp_Pnt2d& point)
{
    if (!std::isfinite(point.X()) || !std::isfinite(point.Y()))
        return 0;
    m_point = point;
    return 1;
}

int LineHatchPatternLineItem::SetAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    // The finite test comes first, so CorrectAngle receives neither NaN nor infinity.
    m_angle = GeometryTool::CorrectAngle(angle);
    return 1;
}

int LineHatchPatternLineItem::SetSpace(double space)
{
    // Written as a negated range so that NaN is refused too: its comparisons are false, and the
    // negation makes the condition true. The lower limit keeps the spacing from being zero or
    // negative.
    if (!(space >= POINT_TOLERANCE && space < MAX_LENGTH))
        return 0;
    m_space = space;
    return 1;
}
