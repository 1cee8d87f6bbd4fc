/*
 * Holds a text with its layout values and passes itself to the manager to be drawn. The copy
 * constructor and the assignment both go through Copy, so a new field has to be added there as
 * well as to the default constructor.
 */
#include "Graphic2dText.h"

#include "GraphicManager.h"

// The width ratio starts at the neutral 1.0, but the height starts at 0, so a text needs a height
// and a string before it draws.
Graphic2dText::Graphic2dText()
    : m_alignment(0), m_layoutWidth(0.0), m_layoutHeight(0.0), m_wrap(false), m_textHeight(0.0), m_widthRatio(1.0),
      m_bold(false), m_slant(0.0), m_angle(0.0), m_characterSpace(0.0), m_lineSpace(0.0), m_orientation(0),
      m_outline(false), m_reverseTopBottom(false), m_reverseLeftRight(false)
{
}

// Delegating first gives each field a defined value before Copy overwrites it.
Graphic2dText::Graphic2dText(const Graphic2dText& other)
    : Graphic2dText()
{
    Copy(&other);
}

Graphic2dText& Graphic2dText::operator=(const Graphic2dText& other)
{
    Copy(&other);
    return *this;
}

Graphic2dText::~Graphic2dText() = default;

Graphic2dBase* Graphic2dText::CopyObject() const
{
    return CopyNew(this);
}

int Graphic2dText::Draw(GraphicManager* manager)
{
    return manager->DrawTextGraphicData(this);
}

void Graphic2dText::Copy(const Graphic2dText* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    m_text = source->m_text;
    m_point = source->m_point;
    m_alignment = source->m_alignment;
    m_layoutWidth = source->m_layoutWidth;
    m_layoutHeight = source->m_layoutHeight;
    m_wrap = source->m_wrap;
    m_fontName = source->m_fontName;
    m_textHeight = source->m_textHeight;
    m_widthRatio = source->m_widthRatio;
    m_bold = source->m_bold;
    m_slant = source->m_slant;
    m_angle = source->m_angle;
    m_characterSpace = source->m_characterSpace;
    m_lineSpace = source->m_lineSpace;
    m_orientation = source->m_orientation;
    m_outline = source->m_outline;
    m_reverseTopBottom = source->m_reverseTopBottom;
    m_reverseLeftRight = source->m_reverseLeftRight;
}
