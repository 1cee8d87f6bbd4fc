// A grid of colour cells from which one colour number of a colour table is picked.
#pragma once

#include "Mfc.h"

#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <vector>

class ColorFeatureTable;

/// One cell of the palette: its rectangle in the palette and its colour number.
class CColorPaletteCell {
public:
    CColorPaletteCell() = default;
    CColorPaletteCell(const QRect& rect, int colorNo)
        : m_rect(rect)
        , m_colorNo(colorNo)
    {
    }
    const QRect& GetRect() const { return m_rect; }
    int GetColorNo() const { return m_colorNo; }

private:
    QRect m_rect;
    int m_colorNo = 0;
};

/// Colour cells of 18 pixels, laid out in rows or columns, with one selected by the mouse or the
/// arrow keys. The selection shows only while the palette is active; the colour table dialog
/// pairs two palettes and switches between them on PaletteNotify.
class CColorPaletteWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellSize = 18;

    explicit CColorPaletteWnd(QWidget* parent = nullptr);
    ~CColorPaletteWnd() override;

    /// Shows the colours first to last of the table (not owned), countPerLine to a row
    /// (row-major) or to a column; first becomes the selection. 0 for a count below 1.
    int Initialize(const ColorFeatureTable* table, int first, int last, int countPerLine, BOOL rowMajor = TRUE);
    void SetSelectedIndex(int colorNo);
    int GetSelectedIndex() const { return m_selectedColorNo; }
    /// Whether the selection is drawn.
    void SetActive(BOOL active);
    BOOL IsActive() const { return m_active; }

    const std::vector<CColorPaletteCell>& GetCells() const { return m_cells; }
    /// The cell under the point, or null.
    const CColorPaletteCell* CellAt(const QPoint& point) const;
    /// The tip of the colour cell under the point and the rectangle it belongs to; FALSE where
    /// there is none.
    BOOL GetTipAt(const QPoint& point, QString& text, QRect& rect) const;
    /// "n: name" and a line feed for the named colours, then "(R: r, G: g, B: b)".
    QString GetTipText(int colorNo) const;

    QSize sizeHint() const override;

signals:
    /// The selection may have changed (a click on a cell, an arrow key), or the palette gained
    /// or lost the focus.
    void PaletteNotify();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildCells();
    /// Drops the cached picture and repaints at once.
    void Redraw();
    void DrawCell(QPainter& painter, const CColorPaletteCell& cell) const;
    bool HasColor(int colorNo) const;
    /// The cell whose swatch holds the point, or null.
    const CColorPaletteCell* TipCellAt(const QPoint& point) const;
    void ShowTip();
    void HideTip();

    const ColorFeatureTable* m_colorTable = nullptr;
    std::vector<CColorPaletteCell> m_cells;
    int m_selectedColorNo = 0;
    BOOL m_active = FALSE;
    int m_firstColorNo = 0;
    int m_lastColorNo = -1;
    int m_countPerLine = 1;
    BOOL m_rowMajor = TRUE;
    QPixmap m_picture;
    // The tips come up after a short rest over a swatch.
    QTimer m_tipTimer;
    QPoint m_tipPoint;
    int m_tipColorNo = -1;
};
