// What the option pages share: their colour pickers, their preview buttons, the exchanges of
// the controls that the framework has no DDX_ function for, and the building of controls.
#pragma once

#include "CSelectColorComboBox.h"
#include "Mfc.h"

#include <QAbstractButton>
#include <QImage>
#include <QRect>

class CDataExchange;
class ColorFeatureTable;
class QSlider;

/// The colour picker of an option page: bound to the built-in colour table, it shows a colour
/// of the table by its value and any other colour as the free colour, offers "その他の色..."
/// and no by-layer entry. Its items are 5/4 of the page font's height.
class COptionColorComboBox : public CSelectColorComboBox {
    Q_OBJECT
public:
    COptionColorComboBox(const ColorFeatureTable* colors, QWidget* parent);
    ~COptionColorComboBox() override;
};

/// The owner-drawn preview button of an option page: it shows the picture its page drew last,
/// at its top-left corner.
class COptionPreviewButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit COptionPreviewButton(QWidget* parent);
    ~COptionPreviewButton() override;

    void SetImage(const QImage& image);
    const QImage& GetImage() const { return m_image; }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

/// A colour picker and a COLORREF: loading shows the colour (a table colour of that value is
/// selected, any other is the free colour), saving reads the colour of the selection.
void DDX_ColorPicker(CDataExchange* pDX, int id, COLORREF& color);
/// A slider's position: loading moves the slider (clamped to its range), saving reads it.
void DDX_SliderPos(CDataExchange* pDX, int id, int& position);

/// The colour of a COLORREF.
QColor OptionColor(COLORREF color);
/// A fresh 32-bit picture of the size filled with the colour.
QImage NewPreviewImage(const QSize& size, COLORREF background);

/// Gives the control its id as its object name and its rectangle; the control.
template <class Control>
Control* PlaceOptionControl(Control* control, UINT id, const QRect& rect)
{
    control->setObjectName(QString::number(id));
    control->setGeometry(rect);
    return control;
}

/// A horizontal slider of the option pages: 0 to 20 in steps of 1.
QSlider* MakeOptionSlider(QWidget* parent, UINT id, const QRect& rect);
