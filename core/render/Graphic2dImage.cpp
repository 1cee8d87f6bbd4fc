/*
 * Copies pictures and embedded objects and dispatches their drawing. Each Copy duplicates the
 * placement by value but the picture or client item only by pointer, so source and copy then refer
 * to the same borrowed object.
 */
#include "Graphic2dImage.h"

#include "GraphicManager.h"

// ---- Graphic2dImage ----

Graphic2dImage::Graphic2dImage()
    : m_image(nullptr)
{
}

// Leaves the image alone, since the primitive does not own it.
Graphic2dImage::~Graphic2dImage() = default;

Graphic2dBase* Graphic2dImage::CopyObject() const
{
    return CopyNew(this);
}

int Graphic2dImage::Draw(GraphicManager* manager)
{
    return manager->DrawImageGraphicData(this);
}

void Graphic2dImage::Copy(const Graphic2dImage* source)
{
    // A null source or the object itself leaves everything unchanged.
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    m_corners = source->m_corners;
    m_image = source->m_image;
}

// ---- Graphic2dOleObject ----

Graphic2dOleObject::Graphic2dOleObject()
    : m_alignment(0), m_objectWidth(0.0), m_objectHeight(0.0), m_angle(0.0), m_backgroundMode(false),
      m_backgroundColor(0xFFFFFF), m_clientItem(nullptr)
{
}

Graphic2dOleObject::~Graphic2dOleObject() = default;

Graphic2dBase* Graphic2dOleObject::CopyObject() const
{
    return CopyNew(this);
}

int Graphic2dOleObject::Draw(GraphicManager* manager)
{
    return manager->DrawOleObjectGraphicData(this);
}

void Graphic2dOleObject::Copy(const Graphic2dOleObject* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    m_point = source->m_point;
    m_alignment = source->m_alignment;
    m_objectWidth = source->m_objectWidth;
    m_objectHeight = source->m_objectHeight;
    m_angle = source->m_angle;
    m_backgroundMode = source->m_backgroundMode;
    m_backgroundColor = source->m_backgroundColor;
    m_corners = source->m_corners;
    // After this both primitives point at one client item, and neither deletes it.
    m_clientItem = source->m_clientItem;
}
