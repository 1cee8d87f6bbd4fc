/*
 * Turns the ids shown in the pane into a picture of their layers. GetDrawnLayers first replaces
 * groups by the layers inside them, then RenderLayerImage has DrawingManager draw the result on
 * the chosen background colour. RenderPicture joins the two steps for the ids currently shown.
 */
#include "CLayerPreviewWnd.h"

#include "Draw2dDocument.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "LayerFeatureTable.h"

#include <memory>

CLayerPreviewWnd::CLayerPreviewWnd(QWidget* parent)
    : PanePreviewWnd(ControlId, true, parent)
{
}

CLayerPreviewWnd::~CLayerPreviewWnd() = default;

void CLayerPreviewWnd::SetBackColor(COLORREF color)
{
    m_backColor = color;
    // The background is part of the finished picture, so the old one is dropped when the colour
    // changes.
    Drop();
}

void CLayerPreviewWnd::ShowLayer(long id)
{
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(id));
    ShowIds(ids);
}

void CLayerPreviewWnd::GetDrawnLayers(CDWordArray& layers) const
{
    layers.RemoveAll();
    Draw2dDocument* document = GetDocument();
    const LayerFeatureTable* table = document ? document->GetLayerTable() : nullptr;
    if (table == nullptr)
        return;
    const CDWordArray& listed = GetShownIds();
    // Layers found through groups are gathered apart and come after those listed directly. An id
    // that is neither a group nor an existing layer is left out.
    CDWordArray inside;
    for (INT_PTR i = 0; i < listed.GetSize(); ++i) {
        const long id = static_cast<long>(static_cast<LONG>(listed[i]));
        // -1 stands for no row here, not for the root group.
        if (id == -1)
            continue;
        if (table->IsGroup(id))
            table->GetChildLayerList(id, inside, TRUE);
        else if (table->IsExistLayerID(id))
            layers.Add(listed[i]);
    }
    for (INT_PTR i = 0; i < inside.GetSize(); ++i)
        layers.Add(inside[i]);
}

QImage CLayerPreviewWnd::RenderLayerImage(const CDWordArray& layerIds, int rangeType, int width, int height)
{
    std::unique_ptr<Gdiplus::Bitmap> bitmap(DrawingManager::CreateLayerFeatureImage(
        GetDocument(), layerIds, rangeType, nullptr, width, height, m_backColor, 0));
    // The deep copy lets the image outlive the bitmap, which is freed on return.
    return bitmap != nullptr ? bitmap->GetQImage().copy() : QImage();
}

QImage CLayerPreviewWnd::RenderPicture(int rangeType, int width, int height)
{
    CDWordArray layers;
    GetDrawnLayers(layers);
    return RenderLayerImage(layers, rangeType, width, height);
}
