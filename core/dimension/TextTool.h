#pragma once

#include "CharacterRange.h"
#include "FeatureTypes.h"
#include "Mfc.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <vector>

class Text2dFeature;

// Static helpers that cut a text into lines and give each line its anchor point, for the
// consumers that write single-line texts only. No instance is ever made.
class TextTool {
public:
    TextTool(const TextTool&) { }
    TextTool& operator=(const TextTool&) { return *this; }

    // Fills ranges with one (first character, length) per line of a null-terminated UTF-16
    // text, split at CR LF and at LF alone; the breaks belong to no line. An empty line between
    // two breaks is a range of length 0; a break at the very end adds no line. 0 for an empty
    // text (ranges emptied), else 1.
    static int SplitMultiLineText(const char16_t* text, std::vector<Gdiplus::CharacterRange>& ranges);

    // Appends one point per line of a block of lineCount lines (columns in vertical writing)
    // whose anchor lies at the point: where the same anchor lies on each line, the block's
    // height (width) shared evenly, turned about the point by the angle. Nothing for another
    // orientation or no lines.
    static void ResolveMultiLineTextLocatePoint(const gp_Pnt2d& point, double angle, LocateAlignment anchor,
        TextOrientType orientation, int lineCount, double width, double height,
        TColgp_SequenceOfPnt2d& points);
    // Appends the text's lines, as its layout breaks them, and their anchor points; control
    // characters are left out of the lines.
    static void ResolveMultiLineText(const Text2dFeature* text, CStringArray& lines, TColgp_SequenceOfPnt2d& points);

    // The wide-character control class: C0 controls, DEL and the C1 controls.
    static bool IsControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

protected:
    TextTool() { }
    virtual ~TextTool() { }
};
