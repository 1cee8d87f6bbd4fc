#pragma once

#include <TColgp_SequenceOfPnt2d.hxx>

class Text2dFeature;

// Renders documents without a view and measures texts. All members are static.
class DrawingManager {
public:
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
    virtual ~DrawingManager() { }
};
