/*
 * Carries the style shared by display primitives from one object to another. Construction sets the
 * defaults, and the copy constructor and assignment both go through Copy, which takes the dash
 * pattern by value, so two primitives do not share one array.
 */
#include "Graphic2dBase.h"

void DashPitches::Assign(const CArray<double, double>& pitches)
{
    if (pitches.GetSize() == 0)
        RemoveAll();
    else
        Edit().Copy(pitches);
}

void DashPitches::Copy(const DashPitches& other)
{
    if (&other == this)
        return;
    // GetSize answers 0 for a null array as well, so past this test other.m_array can be
    // dereferenced.
    if (other.GetSize() == 0)
        RemoveAll();
    else
        Edit().Copy(*other.m_array);
}

CArray<double, double>& DashPitches::Edit()
{
    if (!m_array)
        m_array = std::make_unique<CArray<double, double>>();
    return *m_array;
}

Graphic2dBase::Graphic2dBase()
    : m_recordID(-1), m_color(0xFFFFFF), m_layerID(-1), m_alpha(255), m_selected(false), m_width(0.0)
{
}

Graphic2dBase::Graphic2dBase(const Graphic2dBase& other)
    : Graphic2dBase()
{
    Copy(&other);
}

Graphic2dBase& Graphic2dBase::operator=(const Graphic2dBase& other)
{
    Copy(&other);
    return *this;
}

Graphic2dBase::~Graphic2dBase() = default;

int Graphic2dBase::Draw(GraphicManager*)
{
    return 0;
}

void Graphic2dBase::Copy(const Graphic2dBase* source)
{
    if (source == nullptr || source == this)
        return;
    m_recordID = source->m_recordID;
    m_color = source->m_color;
    m_alpha = source->m_alpha;
    m_pitches.Copy(source->m_pitches);
    m_width = source->m_width;
    m_layerID = source->m_layerID;
    m_selected = source->m_selected;
}
