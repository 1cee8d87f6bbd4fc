/*
 * Keeps pens, brushes and bitmaps as small descriptions with a created flag, and forwards drawing
 * and state calls to the attached device context. An object must be created before CDC selects it;
 * except for stock objects, creation is refused until DeleteObject has cleared the flag of an
 * earlier one. Selecting returns the former pen or brush as an object the CDC owns, which can be
 * selected again to restore it. Without a context the forwarded calls do nothing and return zero,
 * null or a default CPoint.
 */
#include "Dc.h"

BOOL CGdiObject::DeleteObject()
{
    const bool was = m_created;
    m_created = false;
    return was ? TRUE : FALSE;
}

BOOL CPen::CreatePen(int style, int, COLORREF color)
{
    // Other styles fail and leave the pen as it was. The constructor drops this result, so its
    // callers must ask IsCreated.
    if (m_created || (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL))
        return FALSE;
    m_pen = GdiPen{style, color};
    m_created = true;
    return TRUE;
}

// Overwrites a pen that is already created; an unknown index changes nothing.
BOOL CPen::CreateStockObject(int index)
{
    switch (index) {
    case WHITE_PEN:
        m_pen = GdiPen{PS_SOLID, 0xFFFFFF};
        break;
    case BLACK_PEN:
        m_pen = GdiPen{PS_SOLID, 0x000000};
        break;
    case NULL_PEN:
        m_pen = GdiPen{PS_NULL, 0};
        break;
    default:
        return FALSE;
    }
    m_created = true;
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (m_created || width <= 0 || height <= 0 || planes != 1 || bitsPerPixel != 1)
        return FALSE;
    m_width = width;
    m_height = height;
    const auto* bytes = static_cast<const uint8_t*>(bits);
    // Bytes per row, padded to 16 bits: width 8 gives (23 / 16) * 2 = 2, width 17 gives 4.
    const int stride = ((width + 15) / 16) * 2;
    // Keeps the first byte of each row, its leftmost 8 pixels, and repeats the rows of a lower
    // bitmap: with height 4, rows 4 to 7 equal 0 to 3. Non-null bits must cover the first
    // min(height, 8) rows; null gives zeros.
    for (int y = 0; y < 8; ++y)
        m_rows[y] = bytes ? bytes[static_cast<size_t>((y % height) * stride)] : 0;
    m_created = true;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    if (m_created)
        return FALSE;
    m_brush = GdiBrush{BS_SOLID, color, {}};
    m_created = true;
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(const CBitmap* bitmap)
{
    if (m_created || bitmap == nullptr || !bitmap->IsCreated())
        return FALSE;
    m_brush = GdiBrush{BS_PATTERN, 0, {}};
    // The rows are copied, so the bitmap may be deleted or changed while the brush is in use.
    for (int y = 0; y < 8; ++y)
        m_brush.pattern[y] = bitmap->GetPatternRow(y);
    m_created = true;
    return TRUE;
}

BOOL CBrush::CreateStockObject(int index)
{
    switch (index) {
    case WHITE_BRUSH:
        m_brush = GdiBrush{BS_SOLID, 0xFFFFFF, {}};
        break;
    case BLACK_BRUSH:
        m_brush = GdiBrush{BS_SOLID, 0x000000, {}};
        break;
    case NULL_BRUSH:
        m_brush = GdiBrush{BS_NULL, 0, {}};
        break;
    default:
        return FALSE;
    }
    m_created = true;
    return TRUE;
}

BOOL CDC::Attach(HDC hdc)
{
    if (m_hDC != nullptr || hdc == nullptr)
        return FALSE;
    m_hDC = hdc;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    return hdc;
}

int CDC::SaveDC()
{
    return m_hDC ? m_hDC->SaveDC() : 0;
}

BOOL CDC::RestoreDC(int level)
{
    return m_hDC ? m_hDC->RestoreDC(level) : FALSE;
}

int CDC::SetMapMode(int mode)
{
    return m_hDC ? m_hDC->SetMapMode(mode) : 0;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    return m_hDC ? CPoint(m_hDC->SetViewportOrg(x, y)) : CPoint();
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    return m_hDC ? CPoint(m_hDC->SetWindowOrg(x, y)) : CPoint();
}

CPen* CDC::SelectObject(CPen* pen)
{
    if (m_hDC == nullptr || pen == nullptr || !pen->IsCreated())
        return nullptr;
    // Marked created so that it passes the check when handed back to SelectObject. The pointer
    // stays good until this CDC is destroyed, even after Detach.
    auto previous = std::make_unique<CPen>();
    previous->m_pen = m_hDC->SelectPen(pen->m_pen);
    previous->m_created = true;
    return Keep(std::move(previous));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (m_hDC == nullptr || brush == nullptr || !brush->IsCreated())
        return nullptr;
    auto previous = std::make_unique<CBrush>();
    previous->m_brush = m_hDC->SelectBrush(brush->m_brush);
    previous->m_created = true;
    return Keep(std::move(previous));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    if (m_hDC == nullptr)
        return nullptr;
    // Pens are picked out by index; any other value goes to the brush, whose CreateStockObject
    // rejects unknown ones.
    if (index == WHITE_PEN || index == BLACK_PEN || index == NULL_PEN) {
        CPen pen;
        pen.CreateStockObject(index);
        return SelectObject(&pen);
    }
    CBrush brush;
    if (!brush.CreateStockObject(index))
        return nullptr;
    return SelectObject(&brush);
}

int CDC::SetBkMode(int mode)
{
    return m_hDC ? m_hDC->SetBkMode(mode) : 0;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    // 0 is also the value of black, so the result alone does not tell that no context is attached.
    return m_hDC ? m_hDC->SetBkColor(color) : 0;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    return m_hDC ? m_hDC->SetTextColor(color) : 0;
}

int CDC::SetROP2(int rop)
{
    return m_hDC ? m_hDC->SetROP2(rop) : 0;
}

int CDC::GetROP2() const
{
    return m_hDC ? m_hDC->GetROP2() : 0;
}

CPoint CDC::MoveTo(int x, int y)
{
    return m_hDC ? CPoint(m_hDC->MoveTo(x, y)) : CPoint();
}

BOOL CDC::LineTo(int x, int y)
{
    return m_hDC ? m_hDC->LineTo(x, y) : FALSE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    return m_hDC ? m_hDC->Polyline(points, count) : FALSE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    return m_hDC ? m_hDC->Rectangle(left, top, right, bottom) : FALSE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    return m_hDC ? m_hDC->PatBlt(x, y, width, height, rop) : FALSE;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    // Nothing is returned, so a null rectangle or a brush not yet created is skipped silently.
    if (m_hDC && rect && brush && brush->IsCreated())
        m_hDC->FillRect(*rect, brush->m_brush);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    if (m_hDC && rect && brush && brush->IsCreated())
        m_hDC->FrameRect(*rect, brush->m_brush);
}
