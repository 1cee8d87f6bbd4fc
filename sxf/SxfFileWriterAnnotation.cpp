// The SXF writer's texts, leaders, balloons and dimensions.
#include "SxfFileWriter.h"

#include "Dimension2dFeatureBase.h"
#include "DrawingManager.h"
#include "FeatureResolver.h"
#include "SXFSetting.h"
#include "SxfCodeTables.h"
#include "SxfWriteCommon.h"
#include "Text2dFeature.h"
#include "TextTool.h"

#include <TColgp_SequenceOfPnt2d.hxx>

using namespace sxfwrite;

namespace {

// A lone parenthesis is written in its full-width form.
constexpr const char* kFullWidthOpenUtf8 = "（";
constexpr const char* kFullWidthCloseUtf8 = "）";

} // namespace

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
    if (!dimension)
        return WriteDone; // leaders and balloons: their records come with the annotation writers
    const auto& base = static_cast<const Dimension2dFeatureBase&>(feature);
    if (type == FeatureTypeArcDimension || m_setting->GetResolveDimensionWrite())
        return ResolveDimension(base, context);
    // The dimension records come with the annotation writers; the pre-pass has nothing to do.
    return WriteDone;
}
