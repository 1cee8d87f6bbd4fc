// The colour editor's two picker widgets: a hue-and-saturation field and a lightness bar.
#pragma once

#include "Mfc.h"

#include <QImage>
#include <QWidget>

/// The hue, saturation and lightness that both pickers hold, each 0 to 1, and the colour they
/// stand for (QColor's HSL model; an achromatic colour's hue is taken as 0).
struct HslValues {
    double hue = 0.0;
    double saturation = 0.0;
    double lightness = 0.0;

    COLORREF ToColor() const;
    static HslValues FromColor(COLORREF color);
};

/// The field of all hues (left to right) and saturations (full at the top, none at the bottom),
/// shown at middle lightness, with a cross at the held hue and saturation. A press or drag
/// moves the cross there and reports picked(); the lightness is kept as set.
class CHueSaturationField : public QWidget {
    Q_OBJECT
public:
    explicit CHueSaturationField(QWidget* parent = nullptr);
    ~CHueSaturationField() override;

    void SetValues(const HslValues& values);
    const HslValues& GetValues() const { return m_values; }
    /// Only the lightness, from the bar.
    void SetLightness(double lightness);
    COLORREF GetColor() const { return m_values.ToColor(); }

    /// Where a hue and saturation sit in the field, and the reverse (clamped to 0 to 1).
    QPoint PointOf(double hue, double saturation) const;
    void ValuesAt(const QPoint& point, double& hue, double& saturation) const;

    QSize sizeHint() const override;

signals:
    /// The user moved the cross.
    void picked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PickAt(const QPoint& point);
    QRect FieldRect() const;

    HslValues m_values;
    QImage m_field;
};

/// A vertical bar of the lightnesses of the held hue and saturation (white at the top, black at
/// the bottom), a given number of pixels wide, with a mark at the held lightness on its right.
/// A press or drag moves the mark and reports picked().
class CLightnessBar : public QWidget {
    Q_OBJECT
public:
    explicit CLightnessBar(QWidget* parent = nullptr);
    ~CLightnessBar() override;

    void SetValues(const HslValues& values);
    const HslValues& GetValues() const { return m_values; }
    /// Only the hue and saturation, from the field.
    void SetHueSaturation(double hue, double saturation);
    COLORREF GetColor() const { return m_values.ToColor(); }

    void SetBarWidth(int width);
    int GetBarWidth() const { return m_barWidth; }

    /// The row of a lightness in the bar, and the reverse (clamped to 0 to 1).
    int RowOf(double lightness) const;
    double LightnessAt(int y) const;

    QSize sizeHint() const override;

signals:
    /// The user moved the mark.
    void picked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void PickAt(int y);
    QRect BarRect() const;

    HslValues m_values;
    int m_barWidth = 14;
};
