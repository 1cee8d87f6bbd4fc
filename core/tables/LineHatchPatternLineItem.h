#pragma once

#include "Mfc.h"

#include <gp_Pnt2d.hxx>

// One family of parallel lines of a line hatch pattern: its pen, a point one line passes
// through, the direction angle (degrees, in [0, 360)) and the distance between the lines.
class LineHatchPatternLineItem : public CObject {
    DECLARE_DYNCREATE(LineHatchPatternLineItem)
public:
    LineHatchPatternLineItem();
    LineHatchPatternLineItem(const LineHatchPatternLineItem& other);
    LineHatchPatternLineItem& operator=(const LineHatchPatternLineItem& other);
    ~LineHatchPatternLineItem() override;

    using CObject::Serialize;
    // WORD colour number, COLORREF, WORD line type, WORD line width number, then the line
    // width, the point's x and y, the angle and the spacing as doubles.
    virtual void Serialize(CArchive& ar, DWORD version);

    // Bytes of one record.
    static constexpr ULONGLONG RecordSize = 2 + 4 + 2 + 2 + 5 * 8;

    short GetColorNo() const { return m_colorNo; }
    COLORREF GetColor() const { return m_color; }
    short GetLineTypeNo() const { return m_lineTypeNo; }
    short GetLineWidthNo() const { return m_lineWidthNo; }
    double GetLineWidth() const { return m_lineWidth; }
    const gp_Pnt2d& GetPoint() const { return m_point; }
    double GetAngle() const { return m_angle; }
    double GetSpace() const { return m_space; }

    // Each returns 1 when it stores; non-finite numbers are refused.
    int SetColorNo(short colorNo); // not above 256
    int SetColor(COLORREF color);
    int SetLineTypeNo(short lineTypeNo);   // not 0x7FFF
    int SetLineWidthNo(short lineWidthNo); // not above 15
    int SetLineWidth(double lineWidth);    // not negative
    int SetPoint(const gp_Pnt2d& point);
    int SetAngle(double angle); // normalised into [0, 360)
    int SetSpace(double space); // from 1e-7 up to below 1e15

private:
    short m_colorNo;
    COLORREF m_color;
    short m_lineTypeNo;
    short m_lineWidthNo;
    double m_lineWidth;
    gp_Pnt2d m_point;
    double m_angle;
    double m_space;
};
