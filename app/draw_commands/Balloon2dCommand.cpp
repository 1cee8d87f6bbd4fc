/*
 * Makes balloons from a text and a second row that offers two alternatives: a leader's point list
 * or a single placement point. DrawPreview and Execute look at which alternative the row holds,
 * turn either into one point list and hand it to Construct, which creates, sizes and then draws or
 * adds the balloon. Execute insists on text and points, while the preview goes on with whatever is
 * there.
 */
#include "Balloon2dCommand.h"

#include "AnnotationCommandTool.h"
#include "Balloon2dFeature.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "FeatureResolver.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "TextParameterItem.h"
#include "TransformFeature.h"

#include <memory>

IMPLEMENT_DYNCREATE(Balloon2dCommand, CommandBase)

namespace {

enum : int {
    TextId = 0,
    PointsId = 1,
    PlaceId = 2
};
// Row 1 holds the points and the placement as alternatives; its current item id tells which is in
// use.
constexpr int kPlaceIndex = 1;

} // namespace

void Balloon2dCommand::SetUpParameters()
{
    const auto text = DrawCommandTool::MakeItem<TextParameterItem>(TextId, "文字列", "バルーン内の文字列を入力します。");
    DrawCommandTool::AddParameter(*this, {&text});

    auto points = DrawCommandTool::MakeItem<PointArrayParameterItem>(PointsId, "点列",
        "引き出し線の点列座標を入力します。\n前の点からの相対点を指定するには、@100, 50 のように入力します。");
    // The list is its own base, so a typed @100, 50 counts from the point before: after (10, 20)
    // it gives (110, 70).
    points.SetBasePointItemId(PointsId);
    const auto place = DrawCommandTool::MakeItem<PointParameterItem>(PlaceId, "配置点", "バルーンの配置座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&points, &place});
}

int Balloon2dCommand::Construct(const CString& text, const TColgp_SequenceOfPnt2d& points, bool preview)
{
    const Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return 0;
    std::unique_ptr<Balloon2dFeature> balloon(
        FeatureCreator::CreateBalloonFeature(nullptr, text, points, document->GetBalloonSetting()));
    double factor = 1;
    if (!balloon || !AnnotationCommandTool::GetSizeFactor(*this, factor))
        return 0;
    if (factor != 1) {
        const TransformFeature sizes(gp_Pnt2d(0, 0), 1, 1, factor, 0, gp_Pnt2d(0, 0));
        if (!sizes.TransformBalloonFeature(balloon.get()))
            return 0;
    }
    // Place takes over the balloon here. Only a preview with an empty text goes on to the lines
    // below, as Execute does not call this without text.
    if (!preview || !text.IsEmpty())
        return AnnotationCommandTool::Place(*this, std::move(balloon), preview);
    // A balloon without its text is no feature the drawing would show: its parts are.
    balloon->SetLayerID(document->GetCurrentLayerID());
    std::unique_ptr<Feature2dList> parts(FeatureResolver::ResolveFeatureAll(document->GetActiveDrawingFeature(), balloon.get()));
    int drawn = 0;
    // A null list draws nothing and gives 0; otherwise one part that was drawn is enough for a
    // nonzero result.
    for (int i = 0; parts && i < parts->GetFeatureSize(); ++i)
        drawn |= DrawRubberbandFeature(parts->GetFeature(i));
    return drawn;
}

void Balloon2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    if (GetParameterCount() <= kPlaceIndex)
        return;
    const DrawCommandInputs inputs(*this, true);
    // Until the text is given the balloon shows empty.
    CString text;
    if (inputs.Text(TextId, text) != 1)
        text.Empty();
    TColgp_SequenceOfPnt2d points;
    gp_Pnt2d place;
    switch (GetParameterItemId(kPlaceIndex)) {
    case PointsId:
        // Unlike in Execute, an incomplete list does not end the preview: Construct is called with
        // no points.
        if (inputs.PointList(PointsId, points) != 1)
            points.Clear();
        break;
    case PlaceId:
        if (inputs.Point(PlaceId, place) == 1)
            points.Append(place);
        break;
    default:
        break;
    }
    Construct(text, points, true);
}

int Balloon2dCommand::Execute(int)
{
    if (GetParameterCount() <= kPlaceIndex)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, false);
    CString text;
    if (inputs.Text(TextId, text) != 1)
        text.Empty();
    TColgp_SequenceOfPnt2d points;
    switch (GetParameterItemId(kPlaceIndex)) {
    case PointsId:
        if (inputs.PointList(PointsId, points) != 1)
            return CommandStepContinue;
        break;
    case PlaceId: {
        gp_Pnt2d place;
        if (inputs.Point(PlaceId, place) != 1)
            return CommandStepContinue;
        // A single placement becomes a list of one point, the form Construct takes for both
        // alternatives.
        points.Append(place);
        break;
    }
    default:
        return CommandStepUnchanged;
    }
    // A balloon needs its text.
    if (text.IsEmpty())
        return CommandStepContinue;
    return Construct(text, points, false) ? CommandStepRepeat : CommandStepReset;
}
