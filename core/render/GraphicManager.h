#pragma once

#include "CharacterRange.h"
#include "FeatureTypes.h"
#include "Mfc.h"
#include "TextMeasurer.h"

#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <memory>
#include <vector>

// Draws display primitives into a view, a bitmap or a printer, and measures text.
class GraphicManager {
public:
  // ---- Text (GraphicManagerText.cpp) ----
  // Texts are laid out one character at a time: each character is measured alone, so the
  // width ratio, character space, slant and vertical writing are applied here and not by the
  // platform's text layout. Lengths are in the unit of the text height (millimetres).

  // The design-unit metrics of a face; FALSE when no font of the face (or the fallback) exists.
  static int GetFontMetrics(const CString& face, int bold, int& emHeight, int& cellAscent, int& cellDescent);
  // The cell ascent and descent of the font at the em height; -1 when no font can be made.
  static float GetTextCellAscent(const CString& face, float height, int bold);
  static float GetTextCellDescent(const CString& face, float height, int bold);

  // Breaks a UTF-16 text into lines that fit the layout width (vertical writing: height); a
  // layout length of 0 or less breaks only at CR LF and LF. FALSE for an empty text or when
  // the font cannot be made.
  static int CalculateTextLayout(const CString& face, float height, int bold, float layoutWidth, float layoutHeight,
                                 float widthRatio, float space, float slant, TextOrientType orientation,
                                 const char16_t* text, std::vector<Gdiplus::CharacterRange>& lines);

  // The width and height of the laid-out text before rotation and, when corners is given,
  // the five points of its extent (lower left, lower right, upper right, upper left, lower
  // left) rotated by the angle about the point. The outputs are zeroed first; FALSE for an
  // empty text or when the font cannot be made.
  static int GetTextSize(const CString& text, const gp_Pnt2d& point, LocateAlignment alignment, double layoutWidth,
                         double layoutHeight, TextOrientType orientation, double angle, const CString& face,
                         double height, double widthRatio, double space, double lineSpace, int bold, double slant,
                         int wrap, double& width, double& textHeight, TColgp_SequenceOfPnt2d* corners);

protected:
  // The measuring font of the face at the em height; null for an empty face, a height that
  // is not positive, or when neither the face nor the fallback face exists.
  static std::unique_ptr<TextMeasureFont> CreateFont(const CString& face, float height, int bold);
};
