// The colour pickers: a combo box that shows one colour of a colour table and drops a palette.
#pragma once

#include "CFlatComboBox.h"
#include "Mfc.h"

#include <QPointer>

class CSelectColorWnd;
class ColorFeatureTable;
class Draw2dDocument;

/// Picks a colour number of a colour table: 0 by layer (shown as the colour entryZeroColorNo),
/// 1 to 16 the named colours, 17 to 256 the further table colours, -1 the free colour held in
/// the combo box, 0x7FFF none. It holds no list items: the closed box draws the colour with
/// DrawColorItem and a click, Down or F4 opens CSelectColorWnd.
///
/// Two forms are used: (showNumber, showName, otherColorMode, allowEntryZero) = (true, true,
/// false, true) for table colours, whose palette opens the extra palette of colours 17 to 256
/// from "ユーザ定義色...", and (false, false, true, true) for a free colour, whose "その他の色..."
/// asks DialogService::ChooseColor. A choice signals closeUp(), then selEndOk(), then
/// activated(); a cancel (Esc, a click outside, a cancelled colour dialog) only closeUp().
class CSelectColorComboBox : public CFlatComboBox {
    Q_OBJECT
public:
    static constexpr int kNoColor = 0x7FFF;

    explicit CSelectColorComboBox(bool showNumber = true, bool showName = true, bool otherColorMode = false,
        bool allowEntryZero = true, QWidget* parent = nullptr);
    ~CSelectColorComboBox() override;

    /// Shows the table (not owned); null leaves no colour and no entry-zero colour. Returns 1.
    int SetColorTable(const ColorFeatureTable* table);
    const ColorFeatureTable* GetColorTable() const { return m_colorTable; }
    /// The chosen number; kNoColor without a table.
    int GetColorNo() const;
    /// Stores any number and repaints: 1; 0 without a table. A number the table does not hold
    /// (nor -1 or 0) shows nothing.
    int SetColorNo(int colorNo);
    /// Takes the colour as the free colour and chooses the first table number holding it, or -1.
    /// Nothing without a table.
    void SetColorRef(COLORREF color);
    /// The colour of the chosen number into color (all bits set where there is none); returns
    /// the number, or kNoColor without a table.
    int GetColor(COLORREF& color) const;
    /// The table colour that number 0 shows: taken when entry zero is allowed, else kNoColor;
    /// 1, or 0 without a table.
    int SetEntryZeroColorNo(int colorNo);
    int GetEntryZeroColorNo() const { return m_entryZeroColorNo; }
    COLORREF GetFreeColor() const { return m_freeColor; }
    /// Whether the palette offers "レイヤ色" and SetEntryZeroColorNo takes values.
    void SetAllowEntryZero(bool allow) { m_allowEntryZero = allow; }
    bool IsEntryZeroAllowed() const { return m_allowEntryZero; }
    /// Whether the box shows the selection colours while it has the focus (default true).
    void SetShowFocus(bool show);
    bool IsOtherColorMode() const { return m_otherColorMode; }
    bool IsNumberShown() const { return m_showNumber; }
    bool IsNameShown() const { return m_showName; }

    /// Opens the palette below (or above) the box; nothing while one is open.
    void ShowColorWnd();
    /// The open palette, or null.
    CSelectColorWnd* GetDropDown() const;
    /// The work area the palettes are placed in; empty (the default) takes the box's screen.
    void SetWorkArea(const QRect& workArea) { m_workArea = workArea; }

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    /// The palette reported: a choice (number) or a cancel.
    virtual void OnColorChosen(int colorNo);
    virtual void OnColorWndCancelled();
    /// What the base does with a choice: stores it, signals, forgets the palette.
    void ReportChoice(int colorNo);
    void ForgetDropDown();
    /// The item height; 0 keeps the style's.
    void SetItemHeight(int height) { m_itemHeight = height; }

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnColorWndEnded(int colorNo, bool chosen);

    QPointer<CSelectColorWnd> m_dropDown;
    const ColorFeatureTable* m_colorTable = nullptr;
    int m_colorNo = 0;
    int m_entryZeroColorNo = 1;
    COLORREF m_freeColor = 0;
    bool m_showNumber;
    bool m_showName;
    bool m_otherColorMode;
    bool m_allowEntryZero;
    bool m_showFocus = true;
    int m_itemHeight = 0;
    QRect m_workArea;
};

/// The colour picker of the current-colour toolbar button, bound to a document: a choice
/// becomes the document's current colour in one undo step with no name. Without a document,
/// and for the free colour, a choice changes nothing and signals nothing.
class CSelectCurrentColorComboBox : public CSelectColorComboBox {
    Q_OBJECT
public:
    explicit CSelectCurrentColorComboBox(QWidget* parent = nullptr);
    ~CSelectCurrentColorComboBox() override;

    /// Binds the document (not owned; null for none) and its colour table and shows its current
    /// colour; nothing when it is bound already.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    /// Shows the document's current colour, number 0 in the current layer's colour.
    void RefreshFromDocument();

protected:
    void OnColorChosen(int colorNo) override;

private:
    Draw2dDocument* m_document = nullptr;
};
