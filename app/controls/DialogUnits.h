// Dialog units: the coordinates of the program's dialog templates.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

/// Converts the dialog units of a template into pixels of its font, as the platform does: a
/// horizontal unit is a quarter of the font's average character width, a vertical unit an
/// eighth of its height. Dialogs and pages build their controls with it from the template's
/// numbers, so that a control keeps its place relative to the text whatever the font.
class DialogUnits {
public:
    /// The units of the font (normally DialogFont()).
    explicit DialogUnits(const QFont& font);

    /// The face of the program's dialog templates, "ＭＳ Ｐゴシック" 9 point, as the installed
    /// family that stands for it (the base font's family when none is installed).
    static QFont DialogFont(const QFont& base = QFont());

    int X(int units) const { return (units * m_baseX + 2) / 4; }
    int Y(int units) const { return (units * m_baseY + 4) / 8; }
    QSize Size(int width, int height) const { return QSize(X(width), Y(height)); }
    QSize Size(const QSize& units) const { return Size(units.width(), units.height()); }
    /// A template rectangle (left, top, width, height) in pixels.
    QRect Rect(int x, int y, int width, int height) const { return QRect(X(x), Y(y), X(width), Y(height)); }

    /// The average character width and the height of the font in pixels.
    int GetBaseX() const { return m_baseX; }
    int GetBaseY() const { return m_baseY; }

private:
    int m_baseX;
    int m_baseY;
};
