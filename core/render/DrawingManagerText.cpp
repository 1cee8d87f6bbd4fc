/*
 * Measures texts by passing the attributes of a text feature to the static functions of
 * GraphicManager. No document or drawing pass is needed, and the feature is only read.
 */
#include "DrawingManager.h"

#include "GraphicManager.h"
#include "Text2dFeature.h"

int DrawingManager::GetTextSize(const Text2dFeature* text, double& width, double& height,
    TColgp_SequenceOfPnt2d* points)
{
    if (points)
        points->Clear();
    if (!text)
        return 0;
    // Measured into locals, so the caller's values change only on success.
    double measuredWidth = 0.0, measuredHeight = 0.0;
    TColgp_SequenceOfPnt2d corners;
    if (!GraphicManager::GetTextSize(text->GetText(), text->GetPoint(), text->GetAlignment(), text->GetLayoutWidth(),
            text->GetLayoutHeight(), text->GetOrientType(), text->GetAngle(),
            text->GetFontName(), text->GetTextHeight(), text->GetWidthRatio(),
            text->GetSpace(), text->GetLineSpace(), text->GetBold(), text->GetSlant(),
            text->GetWrapMode(), measuredWidth, measuredHeight, points ? &corners : nullptr))
        return 0;
    width = measuredWidth;
    height = measuredHeight;
    // Append moves the corners over and empties the source, which is why a local sequence is used.
    if (points)
        points->Append(corners);
    return 1;
}

double DrawingManager::GetTextCellAscent(const Text2dFeature* text)
{
    // The same value that reports a missing font, so callers need one test only.
    if (!text)
        return -1.0;
    return GraphicManager::GetTextCellAscent(text->GetFontName(), static_cast<float>(text->GetTextHeight()),
        text->GetBold());
}

double DrawingManager::GetTextCellDescent(const Text2dFeature* text)
{
    if (!text)
        return -1.0;
    return GraphicManager::GetTextCellDescent(text->GetFontName(), static_cast<float>(text->GetTextHeight()),
        text->GetBold());
}
