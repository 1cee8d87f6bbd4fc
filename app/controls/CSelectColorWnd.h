// The drop-down palettes of the colour picker.
#pragma once

#include "Mfc.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <vector>

class ColorFeatureTable;

/// One colour cell of a palette: its rectangle in the palette's content and its colour number.
struct SelectColorCell {
    QRect rect;
    int colorNo = 0;
};

/// Where the parts of the main palette go, in content coordinates (the content starts inside
/// the window's 3-pixel frame).
struct SelectColorWndLayout {
    int clientHeight = 0;
    bool hasLayerButton = false;
    QRect layerButton;
    QRect grid;
    QRect bottomButton;
    /// Colours 1 to 16, row by row.
    std::vector<SelectColorCell> cells;
};

/// The main palette's layout: a "レイヤ色" button when asked, 2 rows of 8 cells of 18 pixels,
/// and the bottom button; the content is 98 pixels high with the layer button, 69 without.
SelectColorWndLayout LayoutSelectColorWnd(bool showLayerButton);
/// The cells of the extra palette: colours 17 to 256, 10 to a column, column by column.
std::vector<SelectColorCell> LayoutSelectExtraColorCells();
/// The main palette's window on the screen: 158 wide and the content height plus 6 high, below
/// the combo box's rectangle at its left edge; right-aligned with the combo box where the work
/// area ends before 158 pixels from its left, above it where the work area ends before the
/// palette's height below it.
QRect PlaceSelectColorWnd(const QRect& comboRect, int clientHeight, const QRect& workArea);
/// The extra palette's window on the screen (content 442 × 190 in a 3-pixel frame): below the
/// main palette at its left edge, right-aligned with it or above it by the same rules.
QRect PlaceSelectExtraColorWnd(const QRect& paletteRect, const QRect& workArea);
/// The tip of a colour cell: "%d: %s\n(R: %d, G: %d, B: %d)" and its three shorter forms, as
/// the number and the name are shown or not; empty for a number the table does not hold.
QString SelectColorTipText(const ColorFeatureTable* table, int colorNo, bool showNumber, bool showName);

class CSelectColorWnd;

/// The extra palette of the table colours 17 to 256, opened from the main palette's bottom
/// button: a frameless window shown without activation. It never holds the mouse: the main
/// palette, which holds the popup grab, hit-tests it by global position and hands it the
/// tracking and the choice.
class CSelectExtraColorWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 442;
    static constexpr int kClientHeight = 190;
    static constexpr int kRows = 10;

    explicit CSelectExtraColorWnd(CSelectColorWnd* palette);
    ~CSelectExtraColorWnd() override;

    void SetColorTable(const ColorFeatureTable* table) { m_colorTable = table; }
    void SetCurrentColorNo(int colorNo);
    void SetShowNumber(bool show) { m_showNumber = show; }
    int GetCurrentColorNo() const { return m_currentColorNo; }
    int GetHotColorNo() const { return m_hotColorNo; }
    const std::vector<SelectColorCell>& GetCells() const { return m_cells; }
    /// Columns of 10 cells: 24.
    int GetColumnCount() const { return m_columns; }

    /// The cell under a point of the window, or null.
    const SelectColorCell* CellAt(const QPoint& point) const;
    /// Shows the point (window coordinates) as hot; a point outside shows none.
    void Track(const QPoint& point);
    /// The tip text of the cell (numbers as the palette shows them, names off).
    QString GetTipText(int colorNo) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowTip();

    const ColorFeatureTable* m_colorTable = nullptr;
    CSelectColorWnd* m_palette;
    int m_currentColorNo = 0;
    int m_hotColorNo = 0;
    int m_columns = 0;
    bool m_showNumber = true;
    std::vector<SelectColorCell> m_cells;
    QPixmap m_picture;
    QTimer m_tipTimer;
    QPoint m_tipPoint;
};

/// The colour picker's drop-down: a Qt::Popup with the "レイヤ色" button, the 16 standard
/// colours and a bottom button that opens the extra palette ("ユーザ定義色...") or asks for
/// a free colour ("その他の色..."). It ends with ended(): a chosen number (0 layer, 1 to 256,
/// -1 free colour), or a cancel carrying the current number; then it hides, and deletes itself
/// when made to.
class CSelectColorWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 158;
    /// The width of the frame round the content.
    static constexpr int kFrame = 3;

    explicit CSelectColorWnd(QWidget* parent);
    ~CSelectColorWnd() override;

    void SetColorTable(const ColorFeatureTable* table) { m_colorTable = table; }
    void SetCurrentColorNo(int colorNo) { m_currentColorNo = colorNo; m_hotColorNo = colorNo; }
    void SetEntryZeroColorNo(int colorNo) { m_entryZeroColorNo = colorNo; }
    void SetShowLayerButton(bool show) { m_showLayerButton = show; }
    void SetShowNumber(bool show) { m_showNumber = show; }
    void SetShowName(bool show) { m_showName = show; }
    void SetOtherColorMode(bool other) { m_otherColorMode = other; }
    /// Deletes the object once it has ended.
    void SetAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

    /// Lays the palette out, places it by the combo box's screen rectangle inside the work area
    /// (where the extra palette goes too) and shows it, holding the popup grab; FALSE when it has
    /// ended already.
    BOOL Create(const QRect& comboRect, const QRect& workArea);
    /// Ends with a choice, or with a cancel.
    void Choose(int colorNo);
    void Cancel();
    bool HasEnded() const { return m_ended; }

    const SelectColorWndLayout& GetLayout() const { return m_layout; }
    /// The content's origin in the window.
    static QPoint ContentOrigin() { return QPoint(kFrame, kFrame); }
    int GetCurrentColorNo() const { return m_currentColorNo; }
    int GetEntryZeroColorNo() const { return m_entryZeroColorNo; }
    int GetHotColorNo() const { return m_hotColorNo; }
    bool IsOtherColorMode() const { return m_otherColorMode; }
    /// The extra palette while it exists.
    CSelectExtraColorWnd* GetExtraWnd() const { return m_extraWnd; }
    QString GetTipText(int colorNo) const;

signals:
    /// The palette ended: chosen with the number, or cancelled with the current number.
    void ended(int colorNo, bool chosen);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum HotPart { HotNone, HotLayer, HotCell, HotBottom };

    void End(int colorNo, bool chosen);
    void OpenExtraWnd();
    /// Tracks a mouse event: the extra palette when the point lies in it, else this palette.
    bool TrackExtra(const QPoint& globalPoint);
    void Track(const QPoint& contentPoint, bool pressed);
    void Redraw();
    void DrawPicture();
    void ShowTip();

    const ColorFeatureTable* m_colorTable = nullptr;
    int m_currentColorNo = 0;
    int m_entryZeroColorNo = 1;
    int m_hotColorNo = 0;
    bool m_showLayerButton = true;
    bool m_showNumber = true;
    bool m_showName = true;
    bool m_otherColorMode = false;
    bool m_autoDelete = false;
    bool m_ended = false;
    SelectColorWndLayout m_layout;
    QRect m_workArea;
    QPointer<CSelectExtraColorWnd> m_extraWnd;
    HotPart m_hotPart = HotNone;
    bool m_pressed = false;
    QPixmap m_picture;
    QTimer m_tipTimer;
    QPoint m_tipPoint;
    int m_tipColorNo = -1;
};
