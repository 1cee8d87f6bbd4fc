#pragma once

#include "Graphic2dBase.h"

#include <gp_Pnt2d.hxx>

/// A text with its layout: the point its alignment (LocateAlignment) refers to, the layout
/// box and wrap mode, the font, height, width ratio, weight, slant, angle (degrees), spacing,
/// writing direction (TextOrientType) and the outline and mirror flags.
class Graphic2dText : public Graphic2dBase {
public:
    Graphic2dText();
    Graphic2dText(const Graphic2dText& other);
    Graphic2dText& operator=(const Graphic2dText& other);
    ~Graphic2dText() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataText; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    void Copy(const Graphic2dText* source);

    CString m_text;
    gp_Pnt2d m_point;
    int m_alignment;
    double m_layoutWidth;
    double m_layoutHeight;
    bool m_wrap;
    CString m_fontName;
    double m_textHeight;
    double m_widthRatio;
    bool m_bold;
    double m_slant;
    double m_angle;
    double m_characterSpace;
    double m_lineSpace;
    int m_orientation;
    bool m_outline;
    bool m_reverseTopBottom;
    bool m_reverseLeftRight;
};
