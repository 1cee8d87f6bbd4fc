#include "CKV2ToolbarComboBoxButton.h"

#include "CEditableComboBox.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "Cp932.h"
#include "DocumentNoticeSink.h"
#include "GeometryTool.h"
#include "Draw2dDocument.h"
#include "NotifyInfo.h"
#include "NumberTextReaders.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <exception>

namespace {

BOOL g_flatMode = FALSE;

const QString kDegree = QStringLiteral("°");

// A combo box's notification must not let an exception into the event loop.
template <class F>
void Guarded(F&& f)
{
    // Qt does not support exceptions thrown through its event loop, so they are logged and dropped
    // here; the action that failed is not repeated.
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("toolbar combo box: %s", e.what());
    } catch (...) {
        qWarning("toolbar combo box failed");
    }
}

} // namespace

/// The button's widget in its toolbar: the combo box, or a plain button in a vertical toolbar.
/// It hears the document notices that the frame relays to the toolbar widgets of the button's
/// id, and keeps Enter and Esc of the combo box from reaching the frame.
class CKV2ToolbarComboBoxButton::Host : public QWidget, public DocumentNoticeSink {
public:
    Host(CKV2ToolbarComboBoxButton* button, QWidget* parent)
        : QWidget(parent),
          m_button(button)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_standIn = new QToolButton(this);
        m_standIn->setAutoRaise(true);
        m_standIn->setIconSize(QSize(16, 16));
        m_standIn->setText(button->text());
        m_standIn->setIcon(button->icon());
        layout->addWidget(m_standIn);
        connect(m_standIn, &QToolButton::clicked, this, [this] {
            // The host can outlive its button, as Qt may delete a released widget later; the
            // QPointer then reads null.
            if (m_button)
                Guarded([this] { m_button->OnClick(); });
        });
    }

    void OnDocumentNotice(QObject*, NotifyInfoBase* notice) override
    {
        if (m_button)
            m_button->OnDocumentNotify(notice);
    }

    void ShowCombo(QComboBox* combo)
    {
        layout()->addWidget(combo);
        // The filter lets the host see the combo box's loss of focus, for which QComboBox has no
        // signal.
        combo->installEventFilter(this);
        m_standIn->hide();
        combo->show();
    }

    void ShowStandIn()
    {
        if (m_button) {
            // Text and icon may have changed since the host was made, for example through
            // CopyLookFrom.
            m_standIn->setText(m_button->text());
            m_standIn->setIcon(m_button->icon());
        }
        m_standIn->show();
    }

    QToolButton* GetStandIn() const { return m_standIn; }

protected:
    // The event is only observed: the base call returns false, so the combo box still gets it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The combo box's own drop-down taking the focus is no loss of focus.
        if (event->type() == QEvent::FocusOut && m_button && watched == m_button->GetComboBox() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            Guarded([this] { m_button->NotifyCommand(NotifyKillFocus); });
        return QWidget::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Keys the combo box ignores travel up to this parent; accepting them ends that, whereas
        // the default would pass them on to the toolbar and the frame.
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            break;
        default:
            QWidget::keyPressEvent(event);
            break;
        }
    }

private:
    QPointer<CKV2ToolbarComboBoxButton> m_button;
    QToolButton* m_standIn;
};

CKV2ToolbarComboBoxButton::CKV2ToolbarComboBoxButton(UINT id, int style, int width, QObject* parent)
    : ToolbarButtonBase(id, QString(), parent),
      m_style(style),
      m_width(width)
{
}

CKV2ToolbarComboBoxButton::~CKV2ToolbarComboBoxButton() = default;

ToolbarButtonBase* CKV2ToolbarComboBoxButton::Clone() const
{
    auto* copy = new CKV2ToolbarComboBoxButton(GetCommandId(), m_style, m_width);
    copy->CopyButtonFrom(*this);
    return copy;
}

// Derived Clone methods start from their class's defaults, so a width or drop-down height changed
// since then must be carried over here.
void CKV2ToolbarComboBoxButton::CopyButtonFrom(const CKV2ToolbarComboBoxButton& other)
{
    CopyLookFrom(other);
    m_width = other.m_width;
    m_dropDownHeight = other.m_dropDownHeight;
}

QComboBox* CKV2ToolbarComboBoxButton::GetComboBox() const
{
    return m_combo;
}

void CKV2ToolbarComboBoxButton::SetWidth(int width)
{
    // A negative width counts as 0. Without a combo box the value is kept for the next MakeCombo.
    m_width = std::max(width, 0);
    if (m_combo)
        m_combo->setFixedWidth(m_width);
}

BOOL CKV2ToolbarComboBoxButton::IsHorizontal() const
{
    return GetToolBar() && GetToolBar()->IsHorizontal() ? TRUE : FALSE;
}

BOOL CKV2ToolbarComboBoxButton::OnClick()
{
    return m_combo && IsHorizontal() ? TRUE : FALSE;
}

BOOL CKV2ToolbarComboBoxButton::NotifyCommand(int)
{
    return FALSE;
}

int CKV2ToolbarComboBoxButton::OnDocumentNotify(NotifyInfoBase*)
{
    return 0;
}

void CKV2ToolbarComboBoxButton::OnChangeParentWnd(CKV2ToolBar* toolBar)
{
    ToolbarButtonBase::OnChangeParentWnd(toolBar);
    if (toolBar && toolBar->IsHorizontal())
        MakeCombo();
    else
        DropCombo();
}

BOOL CKV2ToolbarComboBoxButton::OnCustomizeMenu(QMenu* menu)
{
    DisableButtonCustomizeEntries(menu);
    return TRUE;
}

void CKV2ToolbarComboBoxButton::RepaintButton()
{
    if (m_combo && g_flatMode && m_combo->parentWidget())
        m_combo->update();
}

void CKV2ToolbarComboBoxButton::SetFlatMode(BOOL flat)
{
    g_flatMode = flat ? TRUE : FALSE;
}

BOOL CKV2ToolbarComboBoxButton::IsFlatMode()
{
    return g_flatMode;
}

QComboBox* CKV2ToolbarComboBoxButton::CreateCombo(QWidget* parent, const QRect& rect)
{
    auto* combo = new QComboBox(parent);
    // Only the low two bits choose the kind of box: StyleDropDown gives an editable one, any other
    // value a plain list.
    combo->setEditable((m_style & 0x3) == StyleDropDown);
    combo->setGeometry(rect);
    return combo;
}

QWidget* CKV2ToolbarComboBoxButton::createWidget(QWidget* parent)
{
    auto* host = new Host(this, parent);
    // Set before the call below, because MakeCombo does nothing without a host.
    m_host = host;
    // A toolbar that took the action by itself still gets the combo box.
    if (auto* toolBar = qobject_cast<CKV2ToolBar*>(parent))
        OnChangeParentWnd(toolBar);
    return host;
}

void CKV2ToolbarComboBoxButton::MakeCombo()
{
    // Repeated notices, such as those from createWidget and InsertButton, must not build a second
    // combo box.
    if (m_combo || !m_host)
        return;
    const QRect rect(0, 0, m_width, m_host->GetStandIn()->sizeHint().height());
    QComboBox* combo = CreateCombo(m_host, rect);
    if (combo == nullptr)
        return;
    combo->setFixedWidth(m_width);
    m_combo = combo;
    WireCombo(combo);
    m_host->ShowCombo(combo);
}

void CKV2ToolbarComboBoxButton::DropCombo()
{
    if (m_combo) {
        QComboBox* combo = m_combo;
        // Cleared first: deleting a box that has the focus can send a focus loss, and Host then
        // finds no match and does not call NotifyCommand for a half-deleted box.
        m_combo = nullptr;
        delete combo;
    }
    if (m_host)
        m_host->ShowStandIn();
}

void CKV2ToolbarComboBoxButton::WireCombo(QComboBox* combo)
{
    // Qt sends activated for the user's choice only, so setCurrentIndex in SetAngle does not send
    // NotifySelEndOk back. The connections end when either the combo box or the button goes.
    connect(combo, &QComboBox::activated, this, [this] { Guarded([this] { NotifyCommand(NotifySelEndOk); }); });
    if (QLineEdit* edit = combo->lineEdit())
        connect(edit, &QLineEdit::returnPressed, this, [this] { Guarded([this] { NotifyCommand(NotifyEnter); }); });
}

// ---- the style buttons ----

namespace {

// The active document's notice of kind 1, sub-code 1: the document to bind.
bool IsActiveDocumentNotice(const NotifyInfoBase* notice)
{
    // The cast gives null for a null notice or one of another class, so both count as no.
    const auto* info = dynamic_cast<const UpdatedDocumentInfo*>(notice);
    return info != nullptr && info->m_code == 1;
}

Draw2dDocument* ActiveDrawDocument()
{
    ToolbarButtonSite* site = GetToolbarButtonSite();
    return site ? site->GetActiveDrawDocument() : nullptr;
}

} // namespace

CColorToolbarComboBoxButton::CColorToolbarComboBoxButton(QObject* parent)
    : CKV2ToolbarComboBoxButton(Id, StyleOwnerDrawList, DefaultWidth, parent)
{
}

CColorToolbarComboBoxButton::~CColorToolbarComboBoxButton() = default;

ToolbarButtonBase* CColorToolbarComboBoxButton::Clone() const
{
    auto* copy = new CColorToolbarComboBoxButton;
    copy->CopyButtonFrom(*this);
    return copy;
}

QComboBox* CColorToolbarComboBoxButton::CreateCombo(QWidget* parent, const QRect& rect)
{
    auto* combo = new CSelectCurrentColorComboBox(parent);
    combo->setGeometry(rect);
    SetEditText(QStringLiteral("Color"));
    return combo;
}

int CColorToolbarComboBoxButton::SetDocument(Draw2dDocument* document)
{
    auto* combo = qobject_cast<CSelectCurrentColorComboBox*>(GetComboBox());
    if (combo == nullptr)
        return 0;
    combo->SetDocument(document);
    RepaintButton();
    return 1;
}

BOOL CColorToolbarComboBoxButton::OnClick()
{
    auto* combo = qobject_cast<CSelectCurrentColorComboBox*>(GetComboBox());
    if (combo == nullptr || !IsHorizontal())
        return FALSE;
    // Outside flat mode the click is only reported as taken; in flat mode the button itself sets
    // the focus and opens the colour window.
    if (!IsFlatMode())
        return TRUE;
    combo->setFocus(Qt::MouseFocusReason);
    combo->ShowColorWnd();
    combo->update();
    return TRUE;
}

int CColorToolbarComboBoxButton::OnDocumentNotify(NotifyInfoBase* notice)
{
    auto* combo = qobject_cast<CSelectCurrentColorComboBox*>(GetComboBox());
    if (combo == nullptr || notice == nullptr)
        return 0;
    switch (notice->m_kind) {
    case NotifyInfoKindDocument:
        // A document notice with any code but 1 is left unhandled: code 2 returns 0 and the combo
        // box keeps its document.
        if (!IsActiveDocumentNotice(notice))
            return 0;
        SetDocument(notice->m_document);
        break;
    case NotifyInfoKindLayer:
    case NotifyInfoKindColor:
        combo->RefreshFromDocument();
        break;
    default:
        return 0;
    }
    RepaintButton();
    return 1;
}

void CColorToolbarComboBoxButton::OnChangeParentWnd(CKV2ToolBar* toolBar)
{
    // The base must run first, as it makes the combo box that SetDocument fills. Notices sent
    // while there was none were ignored, so the document is fetched from the site.
    CKV2ToolbarComboBoxButton::OnChangeParentWnd(toolBar);
    SetDocument(ActiveDrawDocument());
}

CLineTypeToolbarComboBoxButton::CLineTypeToolbarComboBoxButton(QObject* parent)
    : CKV2ToolbarComboBoxButton(Id, StyleOwnerDrawList, DefaultWidth, parent)
{
    SetDropDownHeight(DropDownHeight);
}

CLineTypeToolbarComboBoxButton::~CLineTypeToolbarComboBoxButton() = default;

ToolbarButtonBase* CLineTypeToolbarComboBoxButton::Clone() const
{
    auto* copy = new CLineTypeToolbarComboBoxButton;
    copy->CopyButtonFrom(*this);
    return copy;
}

QComboBox* CLineTypeToolbarComboBoxButton::CreateCombo(QWidget* parent, const QRect& rect)
{
    auto* combo = new CSelectCurrentLineTypeComboBox(parent);
    combo->setGeometry(rect);
    SetEditText(QStringLiteral("LineType"));
    return combo;
}

int CLineTypeToolbarComboBoxButton::SetDocument(Draw2dDocument* document)
{
    auto* combo = qobject_cast<CSelectCurrentLineTypeComboBox*>(GetComboBox());
    if (combo == nullptr)
        return 0;
    combo->SetDocument(document);
    RepaintButton();
    return 1;
}

void CLineTypeToolbarComboBoxButton::RebuildList()
{
    auto* combo = qobject_cast<CSelectCurrentLineTypeComboBox*>(GetComboBox());
    // Works with the document the combo box is already bound to, not with the one in the notice;
    // unbound, it does nothing.
    Draw2dDocument* document = combo ? combo->GetDocument() : nullptr;
    if (document == nullptr)
        return;
    // The table goes in before the refresh, so that the refresh works on the new entries.
    combo->SetLineTypeTable(document->GetLineTypeFeatureTable(), true);
    combo->RefreshFromDocument();
}

int CLineTypeToolbarComboBoxButton::OnDocumentNotify(NotifyInfoBase* notice)
{
    auto* combo = qobject_cast<CSelectCurrentLineTypeComboBox*>(GetComboBox());
    if (combo == nullptr || notice == nullptr)
        return 0;
    switch (notice->m_kind) {
    case NotifyInfoKindDocument:
        if (!IsActiveDocumentNotice(notice))
            return 0;
        SetDocument(notice->m_document);
        break;
    case NotifyInfoKindLayer:
        RebuildList();
        break;
    case NotifyInfoKindLineType: {
        const auto* info = dynamic_cast<const UpdatedLineTypeInfo*>(notice);
        // A notice of this kind but another class counts as code 0. A code that is neither
        // CodeTable nor CodeCurrent changes nothing, yet the notice still counts as handled.
        const int code = info ? info->m_code : 0;
        if (code == UpdatedLineTypeInfo::CodeTable)
            RebuildList();
        else if (code == UpdatedLineTypeInfo::CodeCurrent)
            combo->RefreshFromDocument();
        break;
    }
    default:
        return 0;
    }
    RepaintButton();
    return 1;
}

void CLineTypeToolbarComboBoxButton::OnChangeParentWnd(CKV2ToolBar* toolBar)
{
    CKV2ToolbarComboBoxButton::OnChangeParentWnd(toolBar);
    SetDocument(ActiveDrawDocument());
}

CLineWidthToolbarComboBoxButton::CLineWidthToolbarComboBoxButton(QObject* parent)
    : CKV2ToolbarComboBoxButton(Id, StyleOwnerDrawList, DefaultWidth, parent)
{
    SetDropDownHeight(DropDownHeight);
}

CLineWidthToolbarComboBoxButton::~CLineWidthToolbarComboBoxButton() = default;

ToolbarButtonBase* CLineWidthToolbarComboBoxButton::Clone() const
{
    auto* copy = new CLineWidthToolbarComboBoxButton;
    copy->CopyButtonFrom(*this);
    return copy;
}

QComboBox* CLineWidthToolbarComboBoxButton::CreateCombo(QWidget* parent, const QRect& rect)
{
    auto* combo = new CSelectCurrentLineWidthComboBox(parent);
    combo->setGeometry(rect);
    SetEditText(QStringLiteral("LineWidth"));
    return combo;
}

int CLineWidthToolbarComboBoxButton::SetDocument(Draw2dDocument* document)
{
    auto* combo = qobject_cast<CSelectCurrentLineWidthComboBox*>(GetComboBox());
    if (combo == nullptr)
        return 0;
    combo->SetDocument(document);
    RepaintButton();
    return 1;
}

int CLineWidthToolbarComboBoxButton::OnDocumentNotify(NotifyInfoBase* notice)
{
    auto* combo = qobject_cast<CSelectCurrentLineWidthComboBox*>(GetComboBox());
    if (combo == nullptr || notice == nullptr)
        return 0;
    switch (notice->m_kind) {
    case NotifyInfoKindDocument:
        if (!IsActiveDocumentNotice(notice))
            return 0;
        SetDocument(notice->m_document);
        break;
    case NotifyInfoKindLayer:
    case NotifyInfoKindLineWidth:
        combo->RefreshFromDocument();
        break;
    default:
        return 0;
    }
    RepaintButton();
    return 1;
}

void CLineWidthToolbarComboBoxButton::OnChangeParentWnd(CKV2ToolBar* toolBar)
{
    CKV2ToolbarComboBoxButton::OnChangeParentWnd(toolBar);
    SetDocument(ActiveDrawDocument());
}

// ---- the angle button ----

CAngularSnapToolbarComboBoxButton::CAngularSnapToolbarComboBoxButton(QObject* parent)
    : CKV2ToolbarComboBoxButton(Id, StyleDropDown, Width, parent)
{
}

CAngularSnapToolbarComboBoxButton::~CAngularSnapToolbarComboBoxButton() = default;

ToolbarButtonBase* CAngularSnapToolbarComboBoxButton::Clone() const
{
    auto* copy = new CAngularSnapToolbarComboBoxButton;
    copy->CopyButtonFrom(*this);
    return copy;
}

QComboBox* CAngularSnapToolbarComboBoxButton::CreateCombo(QWidget* parent, const QRect& rect)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text is taken by NotifyCommand only; the list stays the five angles.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Qt's default completer could extend typed text to a whole entry, and Enter would then take
    // that angle instead of the typed one.
    combo->setCompleter(nullptr);
    combo->setGeometry(rect);
    // The number is kept as item data, so SetAngle and NotifyCommand need not parse an entry's
    // text with its degree sign.
    for (int angle : CAngularSnapComboBox::SnapAngles)
        combo->addItem(QString::number(angle) + kDegree, angle);
    return combo;
}

void CAngularSnapToolbarComboBoxButton::SetAngle(double angle)
{
    QComboBox* combo = GetComboBox();
    if (combo == nullptr)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        // An exact comparison: 45.0 would match an entry holding 45, while 45.5 matches none and
        // is shown as free text below.
        if (combo->itemData(i).toDouble() == angle) {
            combo->setCurrentIndex(i);
            combo->setEditText(combo->itemText(i));
            return;
        }
    }
    // Clearing the index also empties the edit text, so the angle's text has to be set after it.
    combo->setCurrentIndex(-1);
    combo->setEditText(CAngularSnapComboBox::FormatAngle(angle));
    if (IsFlatMode()) {
        combo->update();
        if (QLineEdit* edit = combo->lineEdit())
            edit->update();
    }
}

BOOL CAngularSnapToolbarComboBoxButton::NotifyCommand(int code)
{
    BOOL result = CKV2ToolbarComboBoxButton::NotifyCommand(code);
    QComboBox* combo = GetComboBox();
    ToolbarButtonSite* site = GetToolbarButtonSite();
    if (combo == nullptr)
        return result;
    switch (code) {
    case NotifyEnter: {
        QString text = combo->currentText();
        if (text.endsWith(kDegree))
            text.chop(kDegree.size());
        double value = 0.0;
        // From "30°" the sign has been cut and "30" is evaluated; a lone "°" leaves nothing. Text
        // that is empty or cannot be evaluated changes no angle and leaves the result as the base
        // gave it.
        if (!text.isEmpty() && EvaluateNumberText(FromQString(text), value)) {
            if (site)
                site->SetSnapAngle(GeometryTool::CorrectAngle(value));
            result = TRUE;
        }
        // Comes after the angle is set. When the focus leaves the combo box here, NotifyKillFocus
        // shows the site's angle again, so it must already be the new one; rejected text is
        // replaced in the same way.
        if (site)
            site->FocusActiveView();
        break;
    }
    case NotifyKillFocus:
        // Text typed without Enter is discarded: the box returns to the angle the site holds.
        if (site)
            SetAngle(site->GetSnapAngle());
        result = TRUE;
        break;
    case NotifySelEndOk: {
        const int index = combo->currentIndex();
        if (index >= 0 && site)
            site->SetSnapAngle(static_cast<double>(combo->itemData(index).toInt()));
        if (site)
            site->FocusActiveView();
        result = TRUE;
        break;
    }
    default:
        break;
    }
    return result;
}

void CAngularSnapToolbarComboBoxButton::OnChangeParentWnd(CKV2ToolBar* toolBar)
{
    // The combo box has to exist before SetAngle, which otherwise returns at once. A new box
    // stands on its first entry until the site's angle is shown here.
    CKV2ToolbarComboBoxButton::OnChangeParentWnd(toolBar);
    if (ToolbarButtonSite* site = GetToolbarButtonSite())
        SetAngle(site->GetSnapAngle());
}
