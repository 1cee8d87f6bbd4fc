#include "DeviceContext.h"

#include <QPaintDevice>

DeviceContext::DeviceContext(QPaintDevice* target)
    : m_target(target)
{
}

DeviceContext::~DeviceContext() = default;

int DeviceContext::GetWidth() const
{
    return m_target ? m_target->width() : 0;
}

int DeviceContext::GetHeight() const
{
    return m_target ? m_target->height() : 0;
}

int DeviceContext::SelectClipRegion(const QRegion& region)
{
    m_clip = region;
    m_hasClip = true;
    const QRegion drawable = GetClipRegion();
    if (drawable.isEmpty())
        return NULLREGION;
    return drawable.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void DeviceContext::ResetClipRegion()
{
    m_clip = QRegion();
    m_hasClip = false;
}

QRegion DeviceContext::GetClipRegion() const
{
    const QRegion whole(0, 0, GetWidth(), GetHeight());
    return m_hasClip ? m_clip.intersected(whole) : whole;
}

int DeviceContext::GetClipBox(RECT* rect) const
{
    if (rect == nullptr || m_target == nullptr)
        return RGN_ERROR;
    const QRegion drawable = GetClipRegion();
    const QRect box = drawable.boundingRect();
    rect->left = box.left();
    rect->top = box.top();
    rect->right = box.left() + box.width();
    rect->bottom = box.top() + box.height();
    if (drawable.isEmpty()) {
        *rect = RECT();
        return NULLREGION;
    }
    return drawable.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int GetClipBox(HDC hdc, RECT* rect)
{
    return hdc ? hdc->GetClipBox(rect) : RGN_ERROR;
}
