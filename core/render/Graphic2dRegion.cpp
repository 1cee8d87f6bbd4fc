/*
 * Construction, cloning and copying of an outline; copying from null or from itself leaves the
 * region as it is.
 */
#include "Graphic2dRegion.h"

Graphic2dRegion::Graphic2dRegion()
    : m_display(false)
{
}

Graphic2dRegion::~Graphic2dRegion() = default;

Graphic2dBase* Graphic2dRegion::CopyObject() const
{
    return CopyNew(this);
}

void Graphic2dRegion::Copy(const Graphic2dRegion* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    m_edges.Copy(&source->m_edges);
    m_display = source->m_display;
}
