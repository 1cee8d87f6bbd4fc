// The SXF writer's texts, leaders, balloons and dimensions.
#include "SxfFileWriter.h"

#include "Balloon2dFeature.h"
#include "Circle2dFeature.h"
#include "Dimension2dFeatureBase.h"
#include "Feature2dList.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "TransformFeature.h"
#include "DrawingManager.h"
#include "FeatureResolver.h"
#include "SXFSetting.h"
#include "SxfCodeTables.h"
#include "SxfWriteCommon.h"
#include "Text2dFeature.h"
#include "TextTool.h"

#include <TColgp_SequenceOfPnt2d.hxx>

#include <cmath>
#include <memory>

using namespace sxfwrite;

namespace {

// A lone parenthesis is written in its full-width form.
constexpr const char* kFullWidthOpenUtf8 = "（";
constexpr const char* kFullWidthCloseUtf8 = "）";

void SetPoints(int& count, SxfRealArray& x, SxfRealArray& y, const TColgp_SequenceOfPnt2d& points)
{
    for (int i = 1; i <= points.Length(); ++i) {
        x.Add(points.Value(i).X());
        y.Add(points.Value(i).Y());
    }
    count = points.Length();
}

int FirstFailure(int result, int next)
{
    return result < 0 ? result : next;
}

} // namespace

void SxfFileWriter::ArrowOf(int arrowType, double arrowSize, const SxfWriteContext& context, int& code, double& ratio) const
{
    if (arrowType == ArrowNone) {
        code = SxfCodeTables::kNoArrowCode;
        ratio = SxfCodeTables::kNoArrowRatio;
        return;
    }
    code = SxfCodeTables::GetArrowCodeFromType(arrowType);
    ratio = SxfCodeTables::GetRatioFromSize(arrowSize, Scale(context));
}

void SxfFileWriter::FillTextBlock(SxfTextBlock& block, const Text2dFeature& text) const
{
    if (text.IsTextEmpty()) {
        block = SxfTextBlock();
        block.font = 1;
        block.height = 1.0;
        block.width = 1.0;
        return;
    }
    const bool vertical = text.GetOrientType() == TextOrientVertical;
    CString font = text.GetFontName();
    if (vertical && (font.IsEmpty() || font[0] != '@'))
        font = CString("@") + font;
    block.font = FontIndex(font);
    SxfCopyText(block.string, text.GetText().GetString());
    block.x = text.GetPoint().X();
    block.y = text.GetPoint().Y();
    double width = 0.0, height = 0.0;
    DrawingManager::GetTextSize(&text, width, height, nullptr);
    block.height = height;
    block.width = width;
    block.spacing = 0.0;
    block.angle = Normalized(text.GetAngle());
    block.slant = text.GetSlant();
    block.placement = SxfCodeTables::GetPlacementCodeFromAlignment(text.GetAlignment());
    block.direction = vertical ? 2 : 1;
}

int SxfFileWriter::WriteTextLines(const Text2dFeature& text, int layer, int colour)
{
    if (text.IsTextEmpty())
        return WriteDone;
    CStringArray lines;
    TColgp_SequenceOfPnt2d points;
    TextTool::ResolveMultiLineText(&text, lines, points);
    int result = WriteDone;
    for (int i = 0; i < lines.GetSize() && i < points.Length(); ++i) {
        CString line = lines[i];
        if (line.IsEmpty())
            continue;
        if (line == "(")
            line = CStringFromUtf8(kFullWidthOpenUtf8);
        else if (line == ")")
            line = CStringFromUtf8(kFullWidthCloseUtf8);
        Text2dFeature single(text);
        single.SetText(line);
        single.SetPoint(points.Value(i + 1));
        SxfTextRecord record;
        record.layer = layer;
        record.colour = colour;
        FillTextBlock(record.text, single);
        result = Feature("TEXT", &record);
    }
    return result;
}

int SxfFileWriter::WriteText(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& text = static_cast<const Text2dFeature&>(feature);
    if (text.IsTextEmpty())
        return WriteDone;
    return WriteTextLines(text, LayerIndex(feature.GetLayerID()), ColourIndex(feature, context));
}

int SxfFileWriter::WriteLeader(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& lead = static_cast<const Lead2dFeature&>(feature);
    SxfLabelRecord record;
    record.attributes = Attributes(feature, context);
    TColgp_SequenceOfPnt2d points = lead.GetPointArray();

    // An underline that starts or ends at the last point carries the leader on to its far end.
    Feature2dList underlines;
    Lead2dFeature::GetLeadTextUnderLineFeatureList(&lead, underlines);
    if (points.Length() > 0) {
        const gp_Pnt2d last = points.Last();
        for (int i = 0; i < underlines.GetFeatureSize(); ++i) {
            const auto* line = dynamic_cast<const Line2dFeature*>(underlines.GetFeature(i));
            if (!line)
                continue;
            const bool atStart = line->GetStartPoint().Distance(last) <= kLengthTolerance;
            if (!atStart && line->GetEndPoint().Distance(last) > kLengthTolerance)
                continue;
            points.Append(atStart ? line->GetEndPoint() : line->GetStartPoint());
            underlines.RemoveFeature(i);
            break;
        }
    }
    SetPoints(record.pointCount, record.xValues, record.yValues, points);
    ArrowOf(lead.GetArrowType(), lead.GetArrowSize(), context, record.arrowCode, record.arrowRatio);

    Text2dFeature text;
    lead.GetTextFeature(text);
    const bool multiLine = text.GetText().Find('\n') >= 0;
    if (multiLine) {
        FillTextBlock(record.text, Text2dFeature());
        record.textFlag = 0;
    } else {
        FillTextBlock(record.text, text);
        record.textFlag = text.IsTextEmpty() ? 0 : 1;
    }
    int result = Feature("LABEL", &record);
    if (multiLine)
        result = FirstFailure(result, WriteTextLines(text, LayerIndex(feature.GetLayerID()), ColourIndex(feature, context)));
    for (int i = 0; i < underlines.GetFeatureSize(); ++i) {
        const Feature2dBase* line = underlines.GetFeature(i);
        if (!line)
            continue;
        std::unique_ptr<Feature2dBase> copy(line->CopyObject(Feature2dBase::CopyAllParts));
        copy->SetLayerID(feature.GetLayerID());
        if (feature.GetLayerID() <= 0)
            copy->SetLayerIDEmpty();
        copy->SetColorNo(feature.GetColorNo());
        copy->SetLineTypeNo(feature.GetLineTypeNo());
        copy->SetLineWidthNo(feature.GetLineWidthNo());
        SxfLineRecord lineRecord;
        lineRecord.attributes = Attributes(*copy, context);
        const auto& asLine = static_cast<const Line2dFeature&>(*copy);
        lineRecord.startX = asLine.GetStartPoint().X();
        lineRecord.startY = asLine.GetStartPoint().Y();
        lineRecord.endX = asLine.GetEndPoint().X();
        lineRecord.endY = asLine.GetEndPoint().Y();
        result = FirstFailure(result, Feature("LINE", &lineRecord));
    }
    return result;
}

int SxfFileWriter::WriteBalloon(const Feature2dBase& feature, SxfWriteContext& context)
{
    const auto& balloon = static_cast<const Balloon2dFeature&>(feature);
    const double size = balloon.GetBalloonSize();
    TColgp_SequenceOfPnt2d points = balloon.GetLeadPointArray();
    const gp_Pnt2d centre = points.Length() > 0 ? points.Last() : gp_Pnt2d();
    if (points.Length() > 1)
        Balloon2dFeature::CutPolyLineByBalloon(points, balloon.GetBalloonType(), centre, size);

    // The text stands centred on the balloon, as large as the balloon lets it.
    Text2dFeature text;
    balloon.GetTextFeature(text);
    text.SetPoint(centre);
    text.SetAlignment(LocateMiddleCenter);
    if (size >= 0.0 && size < kHuge)
        text.SetTextHeight(size);
    if (text.IsTextEmpty())
        text.SetText(" ");
    text.SetAutoLayoutRect();
    double width = 0.0, height = 0.0;
    DrawingManager::GetTextSize(&text, width, height, nullptr);
    const double largest = std::max(width, height);
    double factor = 1.0;
    if (largest >= kLengthTolerance) {
        if (balloon.GetBalloonType() == BalloonCircle)
            factor = size / (largest * std::sqrt(2.0));
        else if (balloon.GetBalloonType() == BalloonSquare)
            factor = size / largest;
    }
    if (factor != 1.0 && factor > 0.0) {
        const TransformFeature scaling(centre, factor, factor, factor, 0.0, centre);
        std::unique_ptr<Feature2dBase> scaled(scaling.Transformed(&text));
        if (auto* scaledText = dynamic_cast<Text2dFeature*>(scaled.get()))
            text = *scaledText;
    }
    const bool blank = text.GetText() == " ";
    const bool multiLine = text.GetText().Find('\n') >= 0;
    const int layer = LayerIndex(feature.GetLayerID());

    int result = 0;
    auto labelText = [&](SxfTextBlock& block, int& flag) {
        Text2dFeature shown(text);
        if (multiLine)
            shown.SetText("");
        FillTextBlock(block, shown);
        flag = blank || multiLine ? 0 : 1;
    };
    if (balloon.GetBalloonType() == BalloonSquare) {
        SxfPolylineRecord square;
        square.attributes = Attributes(feature, context);
        const double h = size / 2.0;
        TColgp_SequenceOfPnt2d corners;
        corners.Append(gp_Pnt2d(centre.X() - h, centre.Y() - h));
        corners.Append(gp_Pnt2d(centre.X() + h, centre.Y() - h));
        corners.Append(gp_Pnt2d(centre.X() + h, centre.Y() + h));
        corners.Append(gp_Pnt2d(centre.X() - h, centre.Y() + h));
        corners.Append(gp_Pnt2d(centre.X() - h, centre.Y() - h));
        SetPoints(square.pointCount, square.xValues, square.yValues, corners);
        result = FirstFailure(result, Feature("POLYLINE", &square));
        if (points.Length() >= 2) {
            SxfLabelRecord label;
            label.attributes = Attributes(feature, context);
            SetPoints(label.pointCount, label.xValues, label.yValues, points);
            ArrowOf(balloon.GetArrowType(), balloon.GetArrowSize(), context, label.arrowCode, label.arrowRatio);
            labelText(label.text, label.textFlag);
            result = FirstFailure(result, Feature("LABEL", &label));
        }
    } else if (balloon.GetBalloonType() == BalloonCircle) {
        if (points.Length() < 2) {
            Circle2dFeature circle;
            circle.SetCenterPoint(centre);
            circle.SetRadius(size / 2.0);
            circle.SetLayerID(feature.GetLayerID());
            if (feature.GetLayerID() <= 0)
                circle.SetLayerIDEmpty();
            circle.SetColorNo(feature.GetColorNo());
            circle.SetLineTypeNo(feature.GetLineTypeNo());
            circle.SetLineWidthNo(feature.GetLineWidthNo());
            result = FirstFailure(result, WriteCircle(circle, context));
        } else {
            SxfBalloonRecord record;
            record.attributes = Attributes(feature, context);
            SetPoints(record.pointCount, record.xValues, record.yValues, points);
            record.centerX = centre.X();
            record.centerY = centre.Y();
            record.radius = size / 2.0;
            ArrowOf(balloon.GetArrowType(), balloon.GetArrowSize(), context, record.arrowCode, record.arrowRatio);
            labelText(record.text, record.textFlag);
            result = FirstFailure(result, Feature("BALLOON", &record));
        }
    }
    if ((!blank && points.Length() < 2) || multiLine)
        result = FirstFailure(result, WriteTextLines(text, layer, ColourIndex(feature, context)));
    return result < 0 ? result : 0;
}

int SxfFileWriter::ResolveDimension(const Dimension2dFeatureBase& dimension, SxfWriteContext& context)
{
    SxfWriteContext own = context;
    SxfWriteContext& target = context.recordID < 0 && context.name.IsEmpty() ? own : context;
    if (&target == &own)
        own.recordID = dimension.GetRecordID();
    const int resolved = FeatureResolver::ResolveFeature(context.drawing, &dimension, DispatchProc, this, &target);
    if (&target == &own)
        context.hatchSequence = own.hatchSequence;
    if (!resolved)
        return context.kind == SxfWriteContext::HatchCurves ? WriteCurveRefused : WriteDimensionFailed;
    return WriteDone;
}

int SxfFileWriter::WriteDimension(const Feature2dBase& feature, SxfWriteContext& context)
{
    const FeatureType type = feature.GetFeatureType();
    const bool dimension = type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension;
    if (type == FeatureTypeLead)
        return context.kind == SxfWriteContext::HatchCurves ? WriteDone : WriteLeader(feature, context);
    if (type == FeatureTypeBalloon)
        return context.kind == SxfWriteContext::HatchCurves ? WriteDone : WriteBalloon(feature, context);
    if (!dimension)
        return WriteDone;
    // The dimension records are not written yet: until they are, every dimension goes out as
    // its primitives (as with ResolveDimensionWrite), so that none is lost.
    return ResolveDimension(static_cast<const Dimension2dFeatureBase&>(feature), context);
}
