/*
 * Turns key and focus events of an embedded line edit into owner notifications, and builds an
 * angle picker on them. The edit signals its combo box, whose virtual handlers pass a code to the
 * owner. The angle picker holds its value apart from the shown text: Enter parses the text into
 * the value, while Esc or focus loss shows the held value again. A flag records whether a list
 * item or typed text is the source.
 */
#include "CEditableComboBox.h"

#include "Cp932.h"
#include "DecimalNumberText.h"
#include "GeometryTool.h"
#include "NumberTextReaders.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

const QString kDegree = QStringLiteral("°");

} // namespace

CInPlaceEdit::CInPlaceEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

CInPlaceEdit::~CInPlaceEdit() = default;

// The signal goes out before QLineEdit sees the key, so the combo box has already handled Enter or
// Esc by then.
void CInPlaceEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit enterPressed();
        break;
    case Qt::Key_Escape:
        emit editEnded();
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The combo box's own drop-down taking the focus leaves the edit in use.
    if (m_notifyOnKillFocus && event->reason() != Qt::PopupFocusReason)
        emit editEnded();
}

CEditableComboBox::CEditableComboBox(QWidget* parent)
    : CFlatComboBox(parent),
      m_edit(new CInPlaceEdit(this))
{
    setEditable(true);
    setLineEdit(m_edit);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(m_edit, &CInPlaceEdit::enterPressed, this, [this] { OnEnter(); });
    connect(m_edit, &CInPlaceEdit::editEnded, this, [this] { OnEditEnd(); });
}

CEditableComboBox::~CEditableComboBox() = default;

void CEditableComboBox::SetNotifyOnKillFocus(BOOL notify)
{
    m_edit->SetNotifyOnKillFocus(notify);
}

int CEditableComboBox::NotifyOwner(UINT code)
{
    EditableComboBoxOwner* owner = m_owner ? m_owner : dynamic_cast<EditableComboBoxOwner*>(parentWidget());
    return owner ? owner->OnEditableComboNotify(this, code) : 0;
}

void CEditableComboBox::SelectAllText()
{
    m_edit->selectAll();
}

void CEditableComboBox::OnEnter()
{
    if (NotifyOwner(NotifyEnter) != 0)
        SelectAllText();
}

void CEditableComboBox::OnEditEnd()
{
    NotifyOwner(NotifyEnd);
}

CAngularSnapComboBox::CAngularSnapComboBox(QWidget* parent)
    : CEditableComboBox(parent)
{
    // Typing makes the text the value: no list item stays chosen.
    connect(GetEdit(), &QLineEdit::textEdited, this, [this] { m_itemChosen = false; });
    // QComboBox emits activated for user choices alone, even when the current item is picked
    // again, so SelectItem does not re-enter here.
    connect(this, &QComboBox::activated, this, [this] {
        m_itemChosen = true;
        UpdateFromControl();
    });
    FillList();
}

CAngularSnapComboBox::~CAngularSnapComboBox() = default;

QString CAngularSnapComboBox::FormatAngle(double angle)
{
    QString text = ToQString(FormatSignificant(angle, 8));
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + kDegree;
}

void CAngularSnapComboBox::FillList()
{
    clear();
    // QComboBox makes the first item added to an empty list current; the flag stays false so that
    // this does not count as a choice, and RefreshText shows the held angle again.
    m_itemChosen = false;
    for (int angle : SnapAngles)
        addItem(QString::number(angle) + kDegree, angle);
    RefreshText();
}

int CAngularSnapComboBox::GetSelectedItem() const
{
    return m_itemChosen ? currentIndex() : -1;
}

void CAngularSnapComboBox::SelectItem(int item)
{
    setCurrentIndex(item);
    m_itemChosen = item >= 0;
}

double CAngularSnapComboBox::GetAngle()
{
    UpdateFromControl();
    return m_angle;
}

BOOL CAngularSnapComboBox::SetAngle(double angle)
{
    const double corrected = GeometryTool::CorrectAngle(angle);
    if (corrected != m_angle) {
        m_angle = corrected;
        RefreshText();
    }
    return TRUE;
}

// A chosen item wins over the text. Typed 22.5° loses its degree sign and is evaluated as 22.5;
// empty or unreadable text returns FALSE and leaves m_angle as it was.
BOOL CAngularSnapComboBox::UpdateFromControl()
{
    const int item = GetSelectedItem();
    if (item >= 0) {
        m_angle = itemData(item).toInt();
        return TRUE;
    }
    QString text = currentText();
    if (text.endsWith(kDegree))
        text.chop(kDegree.size());
    if (text.isEmpty())
        return FALSE;
    double value = 0.0;
    if (!EvaluateNumberText(FromQString(text), value))
        return FALSE;
    m_angle = GeometryTool::CorrectAngle(value);
    return TRUE;
}

// With 45 typed and taken, item 2 matches, becomes chosen and the text turns into 45°. With 50 no
// item matches, so FormatAngle's text is shown.
void CAngularSnapComboBox::RefreshText()
{
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toDouble() == m_angle) {
            if (GetSelectedItem() != i) {
                SelectItem(i);
                setEditText(itemText(i));
                return;
            }
            break;
        }
    }
    const QString text = FormatAngle(m_angle);
    const int item = GetSelectedItem();
    // Deselecting changes the edit text, so it comes before the comparison below.
    if (item >= 0 && itemData(item).toDouble() != m_angle)
        SelectItem(-1);
    if (currentText() != text)
        setEditText(text);
}

void CAngularSnapComboBox::OnEnter()
{
    if (UpdateFromControl()) {
        RefreshText();
        CEditableComboBox::OnEnter();
        return;
    }
    SelectAllText();
}

// Nothing is parsed here: with 45 held and 50 typed but not entered, the edit returns to 45°
// before the owner hears.
void CAngularSnapComboBox::OnEditEnd()
{
    RefreshText();
    CEditableComboBox::OnEditEnd();
}
