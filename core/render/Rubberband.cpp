/*
 * Draws temporary shapes through a view's graphic manager, between a begin call that stores the
 * view and document and an end call that drops them. Lines, rectangles and polylines go to the
 * manager directly. A feature is first brought to world coordinates, then validated, turned into
 * graphic data, given one alpha and drawn. The public draw calls test the stored view first, and
 * the private overload relies on that test.
 */
#include "Rubberband.h"

#include "Draw2dView.h"
#include "DrawingManager.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureResolver.h"
#include "Graphic2dBase.h"
#include "Graphic2dDataList.h"
#include "ValidateFeature.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(Rubberband, CObject)

namespace {

bool IsResolvedForPreview(FeatureType type)
{
    // The range test depends on the order of the enumerators: a dimension type numbered outside
    // these two bounds would be drawn unresolved.
    return type == FeatureTypeLead || (type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension);
}

} // namespace

Rubberband::Rubberband()
    : m_view(nullptr),
      m_document(nullptr)
{
}

Rubberband::~Rubberband() = default;

int Rubberband::BeginDraw(Draw2dView* view, const Draw2dDocument* document)
{
    m_view = view;
    m_document = document;
    // A null view is accepted and leaves the object idle, though the result is still 1.
    if (m_view)
        m_view->GetGraphicManager().SetClipAddMode(1);
    return 1;
}

int Rubberband::EndDraw()
{
    // The mode is reset before the pointer is cleared, since the manager is reached only through
    // the view.
    if (m_view)
        m_view->GetGraphicManager().SetClipAddMode(0);
    m_view = nullptr;
    m_document = nullptr;
    return 0;
}

int Rubberband::DrawLine(COLORREF colour, const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    if (m_view == nullptr)
        return 0;
    GraphicManager& gm = m_view->GetGraphicManager();
    gm.SetLineScale(1.0);
    return gm.DrawLine(colour, 255, 0.0, nullptr, p1, p2);
}

int Rubberband::DrawRectangle(COLORREF colour, const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    if (m_view == nullptr)
        return 0;
    GraphicManager& gm = m_view->GetGraphicManager();
    gm.SetLineScale(1.0);
    return gm.DrawRectangle(colour, 255, 0.0, nullptr, p1, p2);
}

int Rubberband::DrawPolyline(COLORREF colour, const TColgp_SequenceOfPnt2d& points)
{
    if (m_view == nullptr || points.IsEmpty())
        return 0;
    GraphicManager& gm = m_view->GetGraphicManager();
    gm.SetLineScale(1.0);
    // The sequence is a linked list, while the manager takes a pointer and a count, so the points
    // are copied into contiguous storage.
    std::vector<gp_Pnt2d> array(points.begin(), points.end());
    return gm.DrawPolyline(colour, 255, 0.0, nullptr, array.data(), static_cast<int>(array.size()));
}

int Rubberband::DrawFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature, double transparency)
{
    if (m_view == nullptr || feature == nullptr)
        return 0;
    m_view->GetGraphicManager().SetLineScale(1.0);
    if (IsResolvedForPreview(feature->GetFeatureType())) {
        std::unique_ptr<Feature2dList> list(FeatureResolver::ResolveFeatureAll(drawing, feature));
        if (!list)
            return 0;
        int result = 0;
        for (int i = 0; i < list->GetFeatureSize(); ++i) {
            std::unique_ptr<Feature2dBase> world(m_view->ConvertFeatureLocalToWorld(drawing, list->GetFeature(i)));
            // A primitive that fails to convert does not stop the loop; the value returned is the
            // last primitive's.
            result = world ? DrawFeature(world.get(), transparency) : 0;
        }
        return result;
    }
    // A feature already in world coordinates is drawn without a converted copy.
    if (m_view->IsLocalWorld(drawing))
        return DrawFeature(feature, transparency);
    std::unique_ptr<Feature2dBase> world(m_view->ConvertFeatureLocalToWorld(drawing, feature));
    if (!world)
        return 0;
    return DrawFeature(world.get(), transparency);
}

int Rubberband::DrawFeature(const Feature2dBase* feature, double transparency)
{
    if (!ValidateFeature::IsValidFeature(feature))
        return 0;
    std::unique_ptr<Graphic2dDataList> list(DrawingManager::CreateGraphicDataFromFeature(m_document, feature));
    if (!list)
        return 0;
    const BYTE alpha = GraphicManager::ConvertTransparency(static_cast<float>(transparency));
    // Replaces the alpha of every item, so the whole feature fades evenly.
    for (int i = 0; i < list->GetSize(); ++i)
        list->GetAt(i)->SetAlpha(alpha);
    return m_view->GetGraphicManager().DrawGraphicDataList(list.get());
}
