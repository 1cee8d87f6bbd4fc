// The rows of every list and combo box that shows a colour, line type, line width or arrow head.
#pragma once

#include "Mfc.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <vector>

class ColorFeature;
class LineTypeFeature;
class LineWidthFeature;
class QFont;
class QPainter;
class QPalette;

/// Widths of texts in the font a row is drawn in. The layout steps measure only through it, so
/// that a test can measure with fixed widths.
class OwnerDrawTextMetrics {
public:
    virtual ~OwnerDrawTextMetrics();
    /// The advance of the text, in pixels.
    virtual int TextWidth(const QString& text) const = 0;
    /// The text cut at its end with an ellipsis so that it fits the width; unchanged when it fits.
    virtual QString ElideRight(const QString& text, int width) const = 0;
};

/// OwnerDrawTextMetrics over Qt's metrics of a font.
class QtOwnerDrawTextMetrics : public OwnerDrawTextMetrics {
public:
    explicit QtOwnerDrawTextMetrics(const QFont& font);
    ~QtOwnerDrawTextMetrics() override;
    /// The advance rounded up, so that a rectangle of that width never cuts the text.
    int TextWidth(const QString& text) const override;
    QString ElideRight(const QString& text, int width) const override;

private:
    QFontMetricsF m_metrics;
};

/// How a row is drawn: its state and what to show. The pickers pass showNumber, showName and
/// fillBackground true, drawFocusRect false and focused equal to selected; the layer list and
/// the property list pass showNumber true, fillBackground and drawFocusRect false, and showName
/// true for colours and line types but false (no "mm") for line widths.
struct OwnerDrawFlags {
    bool selected = false;
    bool disabled = false;
    bool focused = false;
    bool showNumber = true;
    /// Colours and line types: the name; line widths: the unit "mm".
    bool showName = true;
    bool fillBackground = true;
    bool drawFocusRect = false;
    /// The colours of the row; null takes the application's palette.
    const QPalette* palette = nullptr;
};

/// The system colours a row is drawn in, taken from a palette when painting.
enum OwnerDrawSysColor {
    OwnerDrawWindowText,
    OwnerDrawWindow,
    OwnerDrawHighlight,
    OwnerDrawHighlightText,
    OwnerDrawGrayText,
    OwnerDrawButtonFace,
};

/// One text of a row: drawn on one line, vertically centred, in its rectangle.
struct OwnerDrawText {
    QRect rect;
    /// Already cut with an ellipsis where it does not fit its rectangle.
    QString text;
    bool alignRight = false;
};

/// Where everything of one colour, line-type or line-width row goes: the pure step of the
/// drawing functions below, which paint exactly this.
struct OwnerDrawItemLayout {
    QRect rect;
    OwnerDrawSysColor textColor = OwnerDrawWindowText;
    OwnerDrawSysColor backColor = OwnerDrawWindow;
    bool fillBackground = false;
    bool focusRect = false;
    std::vector<OwnerDrawText> texts;
    /// The band the colour swatch is drawn in (DrawColorSwatch), when hasSwatch.
    bool hasSwatch = false;
    QRect swatchBand;
    COLORREF swatchColor = 0;
    bool swatchDisabled = false;
};

/// The number that stands for none: a row of it shows only its background and focus frame.
constexpr int kOwnerDrawNoNumber = 0x7FFF;

/// Colour rows: the number ("%d: ", none for 0 and -1), the swatch and, for 0 to 16, the
/// name; 0 is "レイヤ色" with the entry's name in brackets. The entry may be null.
OwnerDrawItemLayout LayoutColorItem(const OwnerDrawTextMetrics& metrics, const QRect& rect, int number,
    const ColorFeature* entry, const OwnerDrawFlags& flags);
/// Line-type rows: the number for the built-in types 1 to 15 and the name; 0 is "レイヤ線種".
OwnerDrawItemLayout LayoutLineTypeItem(const OwnerDrawTextMetrics& metrics, const QRect& rect, int number,
    const LineTypeFeature* entry, const OwnerDrawFlags& flags);
/// Line-width rows: the number, the width "%.2f" and "mm"; 0 is "レイヤ線幅".
OwnerDrawItemLayout LayoutLineWidthItem(const OwnerDrawTextMetrics& metrics, const QRect& rect, int number,
    const LineWidthFeature* entry, const OwnerDrawFlags& flags);
/// The black frame of a swatch drawn in the band; empty when the band is too narrow for one.
QRect ColorSwatchFrame(const QRect& band);

/// Paints a layout in the font (null keeps the painter's font).
void PaintOwnerDrawItem(QPainter& dc, const QFont* font, const OwnerDrawItemLayout& layout, const QPalette* palette);

/// Draws one colour row into the rectangle (see LayoutColorItem).
void DrawColorItem(QPainter& dc, const QFont* font, const QRect& rect, int number, const ColorFeature* entry,
    const OwnerDrawFlags& flags);
/// Draws one line-type row (see LayoutLineTypeItem).
void DrawLineTypeItem(QPainter& dc, const QFont* font, const QRect& rect, int number, const LineTypeFeature* entry,
    const OwnerDrawFlags& flags);
/// Draws one line-width row (see LayoutLineWidthItem).
void DrawLineWidthItem(QPainter& dc, const QFont* font, const QRect& rect, int number,
    const LineWidthFeature* entry, const OwnerDrawFlags& flags);
/// The framed swatch of a colour in a band: a black one-pixel frame, filled inside with the
/// colour, at alpha 100 when disabled.
void DrawColorSwatch(QPainter& dc, const QRect& band, COLORREF color, bool disabled);

/// The head of an arrow sample.
enum ArrowSampleHead {
    ArrowHeadNone,
    ArrowHeadTriangle,       // outline of the polygon
    ArrowHeadSquare,         // outline of the box
    ArrowHeadCircle,         // outline of the box's inscribed circle
    ArrowHeadFilledSquare,
    ArrowHeadFilledTriangle,
    ArrowHeadFilledCircle,
    ArrowHeadIntegral,       // the two quarter arcs
    ArrowHeadOpen,           // the polygon as an open stroke
    ArrowHeadSlash,          // the polygon's two points as one stroke
};

/// One quarter arc of the integral head: the circle's box, start and span in degrees
/// (counter-clockwise on the screen, 0 at three o'clock).
struct ArrowSampleArc {
    QRectF box;
    double startAngle = 0;
    double spanAngle = 0;
};

/// Where the parts of one arrow sample go (the pure step of DrawArrowTypeItem).
struct ArrowItemLayout {
    QRectF rect;
    /// S = 0.8 × height, the head's size.
    double size = 0;
    /// The head's reference point (Xt, Yc).
    QPointF tip;
    /// "なし" for type 0, or the number "%d: ", drawn from x + 2; empty for none.
    QString text;
    QRectF textRect;
    bool hasShaft = false;
    QLineF shaft;
    ArrowSampleHead head = ArrowHeadNone;
    QPolygonF polygon;
    QRectF box;
    ArrowSampleArc arcs[2];
};

/// The sample of arrow type 0 to 11 (above 11, the number only).
ArrowItemLayout LayoutArrowTypeItem(const OwnerDrawTextMetrics& metrics, const QRectF& rect, int type, bool showNumber);
/// The face of the arrow samples when the caller gives no font: "ＭＳ Ｐゴシック" (its installed
/// substitute) at pixels.
QFont ArrowSampleFont(double pixels);
/// Draws the number and sample of an arrow type, anti-aliased. Of the flags it reads selected,
/// disabled, showNumber and fillBackground; a null font takes ArrowSampleFont at S pixels.
/// Returns 0 (the drawing cannot fail).
int DrawArrowTypeItem(QPainter& dc, const QFont* font, const QRect& rect, int type, const OwnerDrawFlags& flags);
