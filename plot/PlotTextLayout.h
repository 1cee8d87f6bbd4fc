// The lines of a plotted text: each character measured alone and set beside the one before,
// each line placed on the drawing by the text's alignment, slant, mirrors and angle.
#pragma once

#include "FeatureTypes.h"
#include "Mfc.h"

#include <QPointF>
#include <QTransform>

#include <string>
#include <vector>

class TextMeasureFont;
class gp_Pnt2d;

/// One line, in its own frame: millimetres with y downward, from the top-left corner of the
/// line's box as the characters fill it (before the slant widens it).
struct PlotTextLine {
    /// The characters set (indices into the UTF-16 text) and the top-left corners of their
    /// cells. A cell is as wide as the character's advance (times the width ratio in
    /// horizontal writing) and as high as its measured height (times the width ratio in
    /// vertical writing, where the cells stand one under the other, centred across the column).
    std::vector<int> characters;
    std::vector<QPointF> cells;
    /// The box the characters fill (W by H) and the box the slant widens it to: W + |k|·H in
    /// horizontal writing, H + |k|·W in vertical writing.
    double width = 0.0;
    double height = 0.0;
    double slantedWidth = 0.0;
    double slantedHeight = 0.0;
    /// The offset of the box's centre from the text point by the alignment, before the turn.
    double offsetX = 0.0;
    double offsetY = 0.0;
    /// The line frame onto the drawing (millimetres, Y up): centred, turned upright, slanted,
    /// mirrored, offset, turned by the angle and moved to the text point.
    QTransform placement;
};

/// A text split into lines (at the layout box when wrapping, else at its line breaks), laid
/// out for plotting. Lengths are those of the font, which measures at the text height.
class PlotTextLayout {
public:
    /// 0 for an empty text or one that cannot be split.
    int Build(const TextMeasureFont& font, const std::u16string& text, const gp_Pnt2d& point,
        LocateAlignment alignment, double layoutWidth, double layoutHeight, TextOrientType orientation, double angle,
        const CString& face, double height, double widthRatio, double space, double lineSpace, int bold,
        double slant, int reverseTopBottom, int reverseLeftRight, int wrap);

    const std::vector<PlotTextLine>& GetLines() const { return m_lines; }
    /// The distance between neighbouring lines: the line space plus the font's line spacing.
    double GetLinePitch() const { return m_pitch; }

private:
    std::vector<PlotTextLine> m_lines;
    double m_pitch = 0.0;
};
