/*
 * Answers questions about the paint target behind an HDC: its size, its drawable pixels and its
 * device measures. The clip region is stored as given and cut to the target at each query, so the
 * answers follow the target's current size. Without a target, sizes and measures are 0.
 */
#include "DeviceContext.h"

#include "DeviceCaps.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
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
    // Kept apart from the region, because an empty clip leaves nothing drawable while no clip
    // leaves the whole target.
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
    // RECT edges are exclusive, whereas QRect::right() is the last pixel inside: for left 10 and
    // width 5 it gives 14, but the RECT needs 15.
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

int DeviceContext::GetDeviceCaps(int index) const
{
    if (m_target == nullptr)
        return 0;
    const int dpiX = m_target->logicalDpiX();
    const int dpiY = m_target->logicalDpiY();
    QRect sheet(0, 0, m_target->width(), m_target->height());
    QRect printable = sheet;
    if (const auto* paged = dynamic_cast<const QPagedPaintDevice*>(m_target)) {
        // Printers keep one resolution for both axes.
        const QPageLayout layout = paged->pageLayout();
        // Both rectangles are in pixels, so they can be subtracted below. A sheet 5000 wide with
        // 100 pixel margins gives HORZRES 4800, PHYSICALWIDTH 5000 and PHYSICALOFFSETX 100.
        sheet = layout.fullRectPixels(dpiX);
        printable = layout.paintRectPixels(dpiX);
    }
    switch (index) {
    case HORZRES:
        return printable.width();
    case VERTRES:
        return printable.height();
    case LOGPIXELSX:
        return dpiX;
    case LOGPIXELSY:
        return dpiY;
    case PHYSICALWIDTH:
        return sheet.width();
    case PHYSICALHEIGHT:
        return sheet.height();
    case PHYSICALOFFSETX:
        return printable.left() - sheet.left();
    case PHYSICALOFFSETY:
        return printable.top() - sheet.top();
    default:
        return 0;
    }
}

BOOL DeleteDC(HDC hdc)
{
    if (hdc == nullptr)
        return FALSE;
    // The virtual destructor lets a subclass free the target it owns; the handle is invalid
    // afterwards.
    delete hdc;
    return TRUE;
}
