/*
 * Produces the picture for the base preview window: RenderPicture drops the ids that stand for no
 * row and passes the rest to RenderDrawingImage, which a subclass can replace.
 */
#include "CDrawingPreviewWnd.h"

#include "Draw2dDocument.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"

#include <cstdint>
#include <memory>

CDrawingPreviewWnd::CDrawingPreviewWnd(QWidget* parent)
    : PanePreviewWnd(ControlId, false, parent)
{
}

CDrawingPreviewWnd::~CDrawingPreviewWnd() = default;

void CDrawingPreviewWnd::ShowDrawing(int drawingId)
{
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(drawingId));
    ShowIds(ids);
}

QImage CDrawingPreviewWnd::RenderDrawingImage(const CDWordArray& drawingIds, int rangeType, int width, int height)
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap(DrawingManager::CreateDrawingFeatureImage(
        GetDocument(), drawingIds, rangeType, nullptr, width, height, 0xFFFFFF, 0));
    // The deep copy gives the result its own pixels, since the bitmap is destroyed on return.
    return bitmap != nullptr ? bitmap->GetQImage().copy() : QImage();
}

QImage CDrawingPreviewWnd::RenderPicture(int rangeType, int width, int height)
{
    // -1 stands for no row: an empty picture.
    const CDWordArray& shown = GetShownIds();
    CDWordArray drawn;
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
        // The ids are stored unsigned, so -1 arrives as 0xFFFFFFFF and must pass through a signed
        // 32-bit type to compare equal.
        if (static_cast<int>(static_cast<int32_t>(shown[i])) != -1)
            drawn.Add(shown[i]);
    }
    if (drawn.GetSize() == 0)
        return QImage();
    return RenderDrawingImage(drawn, rangeType, width, height);
}
