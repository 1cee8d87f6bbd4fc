// The lines of a text placed as one block: what measuring and drawing a text share.
#pragma once

#include "FeatureTypes.h"
#include "Mfc.h"

#include <string>
#include <vector>

class TextMeasureFont;

/// One line of a block, in the unit of the text height, in a frame with y downward whose
/// origin is the anchor.
struct TextBlockLine {
    /// The line's measured characters (indices into the UTF-16 text) and their advances along
    /// the writing direction, the width ratio applied.
    std::vector<int> characters;
    std::vector<double> advances;
    /// The advances and the spaces between them.
    double run = 0.0;
    /// The run grown by the slant.
    double length = 0.0;
    double thickness = 0.0;
    /// Where the block placement puts the line's centre.
    double centerX = 0.0;
    double centerY = 0.0;
};

/// A text split into lines (at the layout box when wrapping, else only at line breaks), each
/// line measured one character at a time and placed by its alignment.
class TextBlockLayout {
public:
    /// FALSE for an empty text or one that cannot be split.
    int Build(const TextMeasureFont& font, const CString& text, LocateAlignment alignment, double layoutWidth,
        double layoutHeight, TextOrientType orientation, const CString& face, double height, double widthRatio,
        double space, double lineSpace, int bold, double slant, int wrap);

    /// A character's extent along the writing direction (its advance, scaled by the width
    /// ratio) and across it; false when it cannot be measured.
    static bool MeasureAlong(const TextMeasureFont& font, char16_t c, double widthRatio, double& along, double& across);

    const std::u16string& GetText() const { return m_text; }
    const std::vector<TextBlockLine>& GetLines() const { return m_lines; }
    /// The union of the line rectangles; a line with no area replaces it instead of joining it.
    double GetLeft() const { return m_left; }
    double GetTop() const { return m_top; }
    double GetRight() const { return m_right; }
    double GetBottom() const { return m_bottom; }

private:
    std::u16string m_text;
    std::vector<TextBlockLine> m_lines;
    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;
};
