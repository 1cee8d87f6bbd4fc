/*
 * Works out which records a trim deletes and which it replaces with shorter pieces, and holds both
 * lists until they are fetched. A trim at a pick visits the possible cutting features through a
 * callback, which appends to a shared context the curve parameters where each crosses the target;
 * the parameters on either side of the pick then bound the span to remove. A trim by fence walks
 * the records itself and cuts each curve against the fence in that record's local coordinates.
 * Both start by emptying the lists, so earlier results must be used before the next trim.
 */
#include "FeatureTrimming.h"

#include "ConvertFeatureToGeom2d.h"
#include "ConvertGeom2dToFeature.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureEnumerator.h"
#include "FeatureRecordInfo.h"
#include "GeometryTool.h"
#include "SelectionFilter.h"
#include "Tolerance.h"

#include <TColGeom2d_HSequenceOfCurve.hxx>

#include <cmath>
#include <memory>

namespace {

// A feature that does not convert to a curve gives a null handle, which the callers take as
// nothing to trim or to cut with.
Handle(Geom2d_Curve) CurveOf(const Feature2dBase* feature)
{
    return Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(feature));
}

} // namespace

FeatureTrimming::FeatureTrimming() = default;

FeatureTrimming::~FeatureTrimming()
{
    ClearResult();
}

// The array holds untyped pointers, so the cast is what makes the item's destructor run and
// release its pieces.
void FeatureTrimming::ClearResult()
{
    for (void* item : m_trimmedResults)
        delete static_cast<TrimmedFeatureItem*>(item);
    m_trimmedResults.RemoveAll();
    m_deletedRecords.RemoveAll();
}

long FeatureTrimming::GetTrimmedFeature(int index) const
{
    return static_cast<const TrimmedFeatureItem*>(m_trimmedResults.GetAt(index))->GetRecordID();
}

Feature2dList* FeatureTrimming::GetTrimmedResult(int index) const
{
    return static_cast<TrimmedFeatureItem*>(m_trimmedResults.GetAt(index))->GetFeatureList();
}

long FeatureTrimming::GetDeletedFeature(int index) const
{
    return static_cast<long>(m_deletedRecords.GetAt(index));
}

// A piece that does not convert is left out, so the item can end up with fewer features than there
// were curves, or with none.
void FeatureTrimming::AddTrimmedItem(const Feature2dBase* feature, const TColGeom2d_SequenceOfCurve& pieces)
{
    auto item = std::make_unique<TrimmedFeatureItem>(feature->GetRecordID());
    for (int i = 1; i <= pieces.Length(); ++i) {
        Feature2dBase* piece = ConvertGeom2dToFeature::Convert(pieces.Value(i));
        if (piece == nullptr)
            continue;
        piece->CopyBase(feature);
        item->GetFeatureList()->AddFeature(piece, 0);
    }
    // The array takes over the item here; ClearResult deletes it later.
    m_trimmedResults.Add(item.release());
}

int FeatureTrimming::TrimFeature(Draw2dDocument* document, const Draw2dView* view, const Feature2dBase* feature,
    const gp_Pnt2d& point, int displayed)
{
    ClearResult();
    const int recordID = feature->GetRecordID();
    const FeatureRecordInfo* record = document->GetFeatureRecord(recordID);

    TrimContext context;
    context.feature = feature;
    context.drawing = document->GetDrawingFeature(record->GetDrawingFeatureID());
    // The box goes to world coordinates because the callback compares it with boxes of features
    // that may belong to other drawings.
    view->ConvertBoxLocalToWorld(context.drawing, record->GetBox(), context.box);
    context.curve = CurveOf(feature);
    if (context.curve.IsNull())
        return 0;

    FeatureEnumerator::EnumerateFeatures(document, view, displayed, TrimEnumerateFeature, &context,
        const_cast<Draw2dView*>(view));

    const Handle(Geom2d_Curve)& curve = context.curve;
    TColStd_SequenceOfReal& cuts = context.parameters;
    const bool closed = GeometryTool::IsCurvePeriodicClosed(curve) != 0;
    // An open curve without cuts, or a closed one with fewer than two, has no span bounded by
    // cutting edges, so the whole feature goes.
    if ((!closed && cuts.IsEmpty()) || (closed && cuts.Length() <= 1)) {
        m_deletedRecords.Add(static_cast<DWORD>(recordID));
        return 1;
    }

    const double first = curve->FirstParameter();
    const double last = curve->LastParameter();
    // The ends of an open curve count as cuts, so a pick beyond the outermost crossing still has a
    // neighbour on each side. A line from 0 to 10 crossed at 4 and picked at 7 loses 4 to 10.
    if (!closed) {
        cuts.Append(first);
        cuts.Append(last);
    }
    double t = 0.0;
    GeometryTool::GetCurveProjectionParameter(curve, point, t);
    double next = 0.0;
    double prev = 0.0;
    if (GeometryTool::GetCurveNextParameter(curve, t, cuts, &next) < 0 ||
        GeometryTool::GetCurvePrevParameter(curve, t, cuts, &prev) < 0)
        return 0;
    // When the span reaches from end to end nothing would remain, so the record is deleted instead
    // of being replaced by an empty list. This happens when the other features touch an open curve
    // just at its ends.
    if (std::fabs(first - prev) < PARAMETER_TOLERANCE && std::fabs(last - next) < PARAMETER_TOLERANCE) {
        m_deletedRecords.Add(static_cast<DWORD>(recordID));
        return 1;
    }

    Handle(TColGeom2d_HSequenceOfCurve) pieces = GeometryTool::CutCurve(curve, prev, next, t);
    if (pieces.IsNull() || pieces->IsEmpty())
        return 0;
    AddTrimmedItem(feature, pieces->Sequence());
    return 1;
}

int FeatureTrimming::TrimEnumerateFeature(Draw2dDocument* document, const Draw2dView* view,
    const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user1, void*)
{
    auto* context = static_cast<TrimContext*>(user1);
    // The target itself is among the visited features and would coincide with its own curve
    // everywhere.
    if (feature == nullptr || feature->GetRecordID() == context->feature->GetRecordID())
        return 1;
    Bnd_Box2d box;
    view->ConvertBoxLocalToWorld(drawing, document->GetFeatureBox(feature->GetRecordID()), box);
    // A result of 1 means the boxes lie apart, which spares the conversions and the intersection
    // below.
    if (GeometryTool::GetOverlapBox(context->box, box) == 1)
        return 1;

    // Through world coordinates, so that a feature of another drawing cuts where it meets the
    // target on the paper. A feature that does not transform (a Bezier curve) cuts nothing.
    std::unique_ptr<Feature2dBase> world(view->ConvertFeatureLocalToWorld(drawing, feature));
    if (!world)
        return 1;
    std::unique_ptr<Feature2dBase> local(view->ConvertFeatureWorldToLocal(context->drawing, world.get()));
    if (!local)
        return 1;
    switch (local->GetFeatureType()) {
    case FeatureTypeDrawGroup:
    case FeatureTypeDrawComponent:
    case FeatureTypeImage:
        return 1;
    default:
        break;
    }
    const Handle(Geom2d_Curve) cutter = CurveOf(local.get());
    if (cutter.IsNull())
        return 1;
    TColStd_SequenceOfReal parameters;
    // The parameters are those on the target's curve, as the later search and cut run along it;
    // those on the cutter are not asked for.
    GeometryTool::GetIntersectionParameter(context->curve, cutter, &parameters, nullptr);
    context->parameters.Append(parameters);
    return 1;
}

int FeatureTrimming::TrimFeature(Draw2dDocument* document, const Draw2dView* view,
    const TColgp_SequenceOfPnt2d& fence)
{
    ClearResult();
    Bnd_Box2d fenceBox;
    for (int i = 1; i <= fence.Length(); ++i)
        fenceBox.Update(fence.Value(i).X(), fence.Value(i).Y());
    // A box that took no point is void, which is how a fence without points shows.
    if (fenceBox.IsVoid())
        return 0;

    FeatureEnumerator enumerator(document);
    enumerator.SetDisplayStateSelectable(0);
    enumerator.InitEnumeration(view);
    while (enumerator.NextRecord()) {
        const int recordID = enumerator.GetRecordID();
        const FeatureRecordInfo* record = document->GetFeatureRecord(recordID);
        const DrawingFeatureBase* drawing = document->GetDrawingFeature(record->GetDrawingFeatureID());
        Bnd_Box2d box;
        view->ConvertBoxLocalToWorld(drawing, record->GetBox(), box);
        // The box test comes before the feature is fetched and converted, so records far from the
        // fence cost little.
        if (GeometryTool::GetOverlapBox(fenceBox, box) == 1)
            continue;
        const Feature2dBase* feature = document->GetFeature(recordID);
        if (feature == nullptr || !document->GetSelectionFilter()->IsFeatureSelectable(document, feature))
            continue;
        const Handle(Geom2d_Curve) curve = CurveOf(feature);
        if (curve.IsNull())
            continue;

        // Each record's curve is in the local coordinates of its own drawing, so the fence is
        // converted anew for each.
        TColgp_SequenceOfPnt2d localFence;
        for (int i = 1; i <= fence.Length(); ++i) {
            gp_Pnt2d p;
            view->ConvertPointWorldToLocal(drawing, fence.Value(i), p);
            localFence.Append(p);
        }
        TColGeom2d_SequenceOfCurve kept;
        // 1 means nothing of the curve is kept, 2 that the kept pieces replace it; with other
        // results the record appears in neither list.
        switch (GeometryTool::CutCurve(curve, localFence, kept)) {
        case 1:
            m_deletedRecords.Add(static_cast<DWORD>(recordID));
            break;
        case 2:
            AddTrimmedItem(feature, kept);
            break;
        default:
            break;
        }
    }
    return 1;
}
