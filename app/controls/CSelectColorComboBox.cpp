/*
 * Shows one colour number in a closed box and opens a palette window in place of the combo box's
 * list. The number is -1 for the free colour in m_freeColor, 0 for the colour of
 * m_entryZeroColorNo, and from 1 a table entry. The palette's queued ended signal reaches
 * OnColorWndEnded, and a choice goes through OnColorChosen to ReportChoice, which stores it and
 * emits closeUp, selEndOk and activated in that order. CSelectCurrentColorComboBox takes its
 * number from a document and writes a choice there before reporting it.
 */
#include "CSelectColorComboBox.h"

#include "CSelectColorWnd.h"
#include "ColorFeature.h"
#include "ColorFeatureTable.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "LayerFeatureTable.h"
#include "OwnerDrawItems.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

// The numbers that have a table entry to show.
bool IsTableColorNo(const ColorFeatureTable* table, int colorNo)
{
    // Both the fixed limit of 256 and the table's size apply; a size of 17 admits 1 to 16.
    return table != nullptr && colorNo >= 1 && colorNo <= 256 && colorNo < table->GetColorSize();
}

constexpr COLORREF kNoColorRef = 0xFFFFFFFF;

} // namespace

CSelectColorComboBox::CSelectColorComboBox(bool showNumber, bool showName, bool otherColorMode, bool allowEntryZero,
    QWidget* parent)
    : CFlatComboBox(parent)
    , m_showNumber(showNumber)
    , m_showName(showName)
    , m_otherColorMode(otherColorMode)
    , m_allowEntryZero(allowEntryZero)
{
    setFocusPolicy(Qt::StrongFocus);
}

CSelectColorComboBox::~CSelectColorComboBox() = default;

int CSelectColorComboBox::SetColorTable(const ColorFeatureTable* table)
{
    // The box keeps the pointer and no copy, so the table must stay alive until another one or
    // null is set.
    m_colorTable = table;
    if (table == nullptr) {
        m_colorNo = kNoColor;
        m_entryZeroColorNo = kNoColor;
    }
    update();
    return 1;
}

int CSelectColorComboBox::GetColorNo() const
{
    return m_colorTable != nullptr ? m_colorNo : kNoColor;
}

int CSelectColorComboBox::SetColorNo(int colorNo)
{
    if (m_colorTable == nullptr)
        return 0;
    // Stored without a range check; paintEvent draws a number outside the table as none.
    m_colorNo = colorNo;
    update();
    return 1;
}

void CSelectColorComboBox::SetColorRef(COLORREF color)
{
    if (m_colorTable == nullptr)
        return;
    // Kept even when the table has a number for the colour, so that it is there to show once the
    // number is -1.
    m_freeColor = color;
    m_colorNo = m_colorTable->FindColorNumberByRef(color);
    update();
}

int CSelectColorComboBox::GetColor(COLORREF& color) const
{
    // This value stays for a missing table, for a number outside it, and for 0 without a usable
    // entry-zero colour.
    color = kNoColorRef;
    if (m_colorTable == nullptr)
        return kNoColor;
    // Cut to 16 bits, -1 becomes 0xFFFF, the free-colour case below. The return value is the uncut
    // number.
    const auto number = static_cast<unsigned short>(m_colorNo);
    if (number == 0) {
        if (IsTableColorNo(m_colorTable, m_entryZeroColorNo))
            color = m_colorTable->GetColorRef(static_cast<short>(m_entryZeroColorNo));
    } else if (number == 0xFFFF) {
        color = m_freeColor;
    } else if (IsTableColorNo(m_colorTable, number)) {
        color = m_colorTable->GetColorRef(static_cast<short>(number));
    }
    return m_colorNo;
}

int CSelectColorComboBox::SetEntryZeroColorNo(int colorNo)
{
    if (m_colorTable == nullptr)
        return 0;
    // A box that does not allow entry zero stores kNoColor whatever it is given, and still answers
    // 1.
    m_entryZeroColorNo = m_allowEntryZero && colorNo != kNoColor ? colorNo : kNoColor;
    update();
    return 1;
}

void CSelectColorComboBox::SetShowFocus(bool show)
{
    m_showFocus = show;
    update();
}

CSelectColorWnd* CSelectColorComboBox::GetDropDown() const
{
    return m_dropDown;
}

void CSelectColorComboBox::ShowColorWnd()
{
    // One palette at a time: a request while one is known to be open does nothing.
    if (m_dropDown != nullptr)
        return;
    auto* wnd = new CSelectColorWnd(this);
    wnd->SetAutoDelete(true);
    wnd->SetColorTable(m_colorTable);
    wnd->SetCurrentColorNo(m_colorNo);
    wnd->SetEntryZeroColorNo(m_entryZeroColorNo);
    wnd->SetShowLayerButton(m_allowEntryZero);
    wnd->SetShowNumber(m_showNumber);
    wnd->SetShowName(m_showName);
    wnd->SetOtherColorMode(m_otherColorMode);
    wnd->setFont(QApplication::font());
    // Reported from the event loop, once the palette's own mouse handling is over.
    connect(wnd, &CSelectColorWnd::ended, this, &CSelectColorComboBox::OnColorWndEnded, Qt::QueuedConnection);
    // Set before Create, so an event handled meanwhile already finds the palette; a failed Create
    // takes it back.
    m_dropDown = wnd;
    // An empty m_workArea stands for the screen's available area. Without a screen, a square of
    // 65536 pixels from the origin serves as the limit.
    QRect workArea = m_workArea;
    if (workArea.isEmpty()) {
        const QScreen* display = screen();
        workArea = display != nullptr ? display->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    }
    if (!wnd->Create(QRect(mapToGlobal(QPoint(0, 0)), size()), workArea)) {
        delete wnd;
        m_dropDown = nullptr;
    }
    update();
}

void CSelectColorComboBox::showPopup()
{
    ShowColorWnd();
}

void CSelectColorComboBox::hidePopup()
{
    // m_dropDown is left set here; OnColorWndCancelled clears it once the palette reports its end.
    if (m_dropDown != nullptr)
        m_dropDown->Cancel();
}

void CSelectColorComboBox::OnColorWndEnded(int colorNo, bool chosen)
{
    if (chosen)
        OnColorChosen(colorNo);
    else
        OnColorWndCancelled();
}

void CSelectColorComboBox::OnColorChosen(int colorNo)
{
    ReportChoice(colorNo);
}

void CSelectColorComboBox::ReportChoice(int colorNo)
{
    // A receiver of the signals, or an event handled during the colour dialog, may delete this
    // box. The guard is therefore tested after each of them before a member is touched again.
    QPointer<CSelectColorComboBox> alive(this);
    if (colorNo != -1) {
        const bool table = m_colorTable != nullptr;
        // With a table the number is stored before closeUp, so that receivers of all three signals
        // read the new one. Without a table it is stored only after selEndOk.
        if (table) {
            m_colorNo = colorNo;
            update();
        }
        emit closeUp();
        if (!alive)
            return;
        emit selEndOk();
        if (!alive)
            return;
        if (!table)
            m_colorNo = colorNo;
        ForgetDropDown();
        // The index is the combo box's and not the colour number, which receivers get from
        // GetColorNo. No member is used after this signal, so it needs no guard.
        emit activated(currentIndex());
        return;
    }
    // The dialog works on a copy, so cancelling it leaves m_freeColor as it was. In that case
    // closeUp is the only signal emitted and the number stays.
    COLORREF color = m_freeColor;
    const int answer = DialogService::Current().ChooseColor(this, color);
    if (!alive)
        return;
    if (answer == IDOK)
        m_freeColor = color;
    emit closeUp();
    if (!alive)
        return;
    if (answer == IDOK) {
        emit selEndOk();
        if (!alive)
            return;
        // Receivers of closeUp and selEndOk still find the previous number here, though
        // m_freeColor is already the new colour. activated is the first signal with both in place.
        m_colorNo = -1;
    }
    ForgetDropDown();
    if (answer == IDOK)
        emit activated(currentIndex());
}

void CSelectColorComboBox::OnColorWndCancelled()
{
    QPointer<CSelectColorComboBox> alive(this);
    emit closeUp();
    if (alive)
        ForgetDropDown();
}

void CSelectColorComboBox::ForgetDropDown()
{
    m_dropDown = nullptr;
    update();
}

void CSelectColorComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);

    // While the palette is open the box drops its focus look.
    const bool focused = hasFocus() && m_dropDown == nullptr && m_showFocus;
    ColorFeature freeEntry;
    const ColorFeature* entry = nullptr;
    if (m_colorTable != nullptr) {
        if (m_colorNo == -1) {
            // Only its swatch shows: the row draws no name for -1.
            freeEntry.SetColor(GetRValue(m_freeColor), GetGValue(m_freeColor), GetBValue(m_freeColor), CStringFromUtf8("指定色"));
            entry = &freeEntry;
        } else if (m_colorNo == 0) {
            // Entry zero borrows another entry's colour: with m_entryZeroColorNo 5 the row is
            // drawn with number 0 and entry 5. If that number is not in the table, the row keeps
            // its 0 and has no entry.
            if (IsTableColorNo(m_colorTable, m_entryZeroColorNo))
                entry = m_colorTable->GetColor(static_cast<short>(m_entryZeroColorNo));
        } else if (IsTableColorNo(m_colorTable, m_colorNo)) {
            entry = m_colorTable->GetColor(static_cast<short>(m_colorNo));
        }
    }
    // A number with no entry to show (outside the table) draws like none.
    const bool known = m_colorTable != nullptr && (m_colorNo == 0 || m_colorNo == -1 || entry != nullptr);
    OwnerDrawFlags flags;
    flags.selected = focused;
    flags.focused = focused;
    flags.disabled = !focused && !isEnabled();
    flags.showNumber = m_showNumber;
    flags.showName = m_showName;
    flags.fillBackground = true;
    flags.drawFocusRect = false;
    const QPalette colors = palette();
    flags.palette = &colors;
    const QFont face = font();
    // The entry, palette and font passed by address may be locals of this method, so they are
    // valid for this call only.
    DrawColorItem(painter, &face, field, known ? m_colorNo : kOwnerDrawNoNumber, entry, flags);
}

void CSelectColorComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    // Esc is taken only while a palette is open; otherwise it goes on to the base class, so that a
    // dialog can still use it.
    if (event->key() == Qt::Key_Escape && m_dropDown != nullptr) {
        m_dropDown->Cancel();
        event->accept();
        return;
    }
    // Down and F4 open the palette with or without Alt, Up only with it; plain Up is swallowed
    // below.
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_F4 || (alt && event->key() == Qt::Key_Up)) {
        ShowColorWnd();
        event->accept();
        return;
    }
    // The box has no list for the other keys to move in.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown
        || event->key() == Qt::Key_Home || event->key() == Qt::Key_End || event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    CFlatComboBox::keyPressEvent(event);
}

void CSelectColorComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The press is not passed to QComboBox, which would handle it for its own list.
        ShowColorWnd();
        event->accept();
        return;
    }
    CFlatComboBox::mousePressEvent(event);
}

void CSelectColorComboBox::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent, so a page scrolls under the pointer and the
    // colour stays unchanged.
    event->ignore();
}

void CSelectColorComboBox::focusInEvent(QFocusEvent* event)
{
    update();
    event->accept();
}

void CSelectColorComboBox::focusOutEvent(QFocusEvent* event)
{
    // The palette's popup takes the keyboard while it is open; that is no loss of focus.
    if (event->reason() != Qt::PopupFocusReason)
        m_dropDown = nullptr;
    update();
    event->accept();
}

QSize CSelectColorComboBox::sizeHint() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QFontMetrics metrics(font());
    // A fixed sample row sets the width, so the box does not change size with the colour shown.
    // The height is the font's or the item height, whichever is larger.
    const QSize content(metrics.horizontalAdvance(QString::fromUtf8("888: 888888 レイヤ色")),
        std::max(metrics.height(), m_itemHeight));
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this);
}

QSize CSelectColorComboBox::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout does not squeeze the box below the sample row.
    return sizeHint();
}

// The current-colour picker.

CSelectCurrentColorComboBox::CSelectCurrentColorComboBox(QWidget* parent)
    : CSelectColorComboBox(true, true, false, true, parent)
{
    // The current colour is drawn without a highlight even while the box has the focus.
    SetShowFocus(false);
    SetItemHeight(16);
}

CSelectCurrentColorComboBox::~CSelectCurrentColorComboBox() = default;

void CSelectCurrentColorComboBox::SetDocument(Draw2dDocument* document)
{
    // Setting the same document again reads nothing; changes inside it are picked up by
    // RefreshFromDocument.
    if (document == m_document)
        return;
    m_document = document;
    SetAllowEntryZero(true);
    // The table must be set before the refresh, because SetColorNo refuses a number without one. A
    // null document takes the table away, which resets the number to kNoColor.
    SetColorTable(document != nullptr ? document->GetColorFeatureTable() : nullptr);
    RefreshFromDocument();
}

void CSelectCurrentColorComboBox::RefreshFromDocument()
{
    if (m_document == nullptr)
        return;
    short number = 0;
    COLORREF own = 0;
    m_document->GetCurrentColor(number, own);
    if (number == -1) {
        // The document's own colour is the free colour, also when a table entry holds it.
        SetColorRef(own);
        // Must follow SetColorRef, which sets the number to whatever the table search gives.
        SetColorNo(-1);
    } else {
        SetColorNo(number);
    }
    if (number == 0) {
        // Number 0 means the current layer's colour: for a layer with colour number 3, the box
        // shows entry 3 under number 0.
        const LayerFeatureTable* layers = m_document->GetLayerTable();
        if (layers != nullptr)
            SetEntryZeroColorNo(layers->GetLayerColorNo(m_document->GetCurrentLayerID()));
    }
    update();
}

void CSelectCurrentColorComboBox::OnColorChosen(int colorNo)
{
    // A negative choice, -1 included, writes nothing to the document and emits no signal; the box
    // only forgets its palette.
    if (m_document == nullptr || colorNo < 0) {
        ForgetDropDown();
        return;
    }
    // The document is changed inside one undo operation and before ReportChoice, so receivers of
    // its signals already find the new colour there.
    m_document->BeginUndoOperation(nullptr);
    m_document->SetCurrentColorNo(static_cast<short>(colorNo));
    m_document->EndUndoOperation();
    SetColorNo(colorNo);
    ReportChoice(colorNo);
}
