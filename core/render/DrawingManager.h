#pragma once

#include "DeviceContext.h"
#include "Mfc.h"

#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

class Draw2dDocument;
class DrawComponent2dFeatureDefine;
class DrawingFeatureBase;
class Feature2dBase;
class Feature2dList;
class Graphic2dDataList;
class HatchPatternBase;
class Text2dFeature;

namespace Gdiplus {
class Bitmap;
class Graphics;
} // namespace Gdiplus

// Renders documents without a view and measures texts. All members are static. Every call
// draws through a temporary graphic manager of its own; the bitmaps returned are new and
// belong to the caller (null when nothing could be drawn).
class DrawingManager : public CObject {
    DECLARE_DYNAMIC(DrawingManager)
public:
    // Every displayed drawing within the box of p1 and p2 (either order), straight onto the
    // target at the device size. The drawing id and the last value are not used. 0 when the
    // box or size is degenerate or drawing cannot begin.
    static int DrawOleServerDocument(HDC hdc, const Draw2dDocument* document, long drawingId, const gp_Pnt2d& p1,
        const gp_Pnt2d& p2, int width, int height, int unused);
    // The same with anti-aliased lines and text.
    static int DrawOleServerDocument(Gdiplus::Graphics* graphics, const Draw2dDocument* document, long drawingId,
        const gp_Pnt2d& p1, const gp_Pnt2d& p2, int width, int height, int unused);
    static int DrawDrawingFeature(Gdiplus::Graphics* graphics, const Draw2dDocument* document, long drawingId,
        const gp_Pnt2d& p1, const gp_Pnt2d& p2, int width, int height);

    // The listed drawings. range 0: every feature's box; 1: the paper; 2: the listed drawings'
    // features on shown layers. With keepSize 0 the image takes the box's aspect.
    static Gdiplus::Bitmap* CreateDrawingFeatureImage(const Draw2dDocument* document, const CDWordArray& drawingIds,
        int range, HDC hdc, int width, int height, COLORREF background, int keepSize);
    // The listed layers, hidden ones too, in displayed or active drawings; black turns white
    // on a black background.
    static Gdiplus::Bitmap* CreateLayerFeatureImage(const Draw2dDocument* document, const CDWordArray& layerIds,
        int range, HDC hdc, int width, int height, COLORREF background, int keepSize);
    // The features in their own coordinates with the origin, one-pixel lines.
    static Gdiplus::Bitmap* CreateFeatureListImage(const Draw2dDocument* document, const Feature2dList* list, HDC hdc,
        int width, int height, COLORREF background);
    // The definition's features, layer by layer in the layer table's display order.
    static Gdiplus::Bitmap* CreateDrawComponentDefineImage(const Draw2dDocument* document,
        const DrawComponent2dFeatureDefine* definition, HDC hdc, int width, int height, COLORREF background);
    // A sample hatch of the pattern on the layer filling the picture, with a black frame.
    static Gdiplus::Bitmap* CreateHatchPatternImage(const Draw2dDocument* document, const HatchPatternBase* pattern,
        long layerId, HDC hdc, int width, int height, COLORREF background);

    // The display primitives of any feature, composites resolved, with the document's tables;
    // a new list the caller deletes, null without a document or feature.
    static Graphic2dDataList* CreateGraphicDataFromFeature(const Draw2dDocument* document,
        const Feature2dBase* feature);

    // Lays the text out with all its attributes, layout box and wrap mode. On success stores
    // the laid-out width and height (before rotation) and, when points is given, the five
    // corners of the extent in world orientation, and returns 1; on failure returns 0 with
    // width and height unchanged and points empty.
    static int GetTextSize(const Text2dFeature* text, double& width, double& height, TColgp_SequenceOfPnt2d* points);
    // The cell ascent and descent of the text's font at its height; -1 when no font exists.
    static double GetTextCellAscent(const Text2dFeature* text);
    static double GetTextCellDescent(const Text2dFeature* text);

protected:
    DrawingManager() { }
    ~DrawingManager() override { }

    // Adds a copy of the feature to the Feature2dList list; 1.
    static int CreateDrawComponentDefineImageResolveFeature(const DrawingFeatureBase* drawing,
        const Feature2dBase* feature, void* list, void* unused);
};
