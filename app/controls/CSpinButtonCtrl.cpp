/*
 * Steps an integer position by one for each arrow click or for an Up or Down key pressed in the
 * buddy widget. Both routes meet in Click, which reads the buddy's text if asked to, lets
 * OnDeltaPos refuse or alter the step, then moves, writes the text back and emits positionChanged.
 * SetPos is where the position is clamped, for clicks, typed text and range changes alike.
 */
#include "CSpinButtonCtrl.h"

#include "Cp932.h"
#include "DecimalNumberText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

// Gives null for a missing buddy, for other widget types and for a combo box that is not editable,
// so callers must test the result.
QLineEdit* BuddyEdit(QWidget* buddy)
{
    if (auto* edit = qobject_cast<QLineEdit*>(buddy))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(buddy))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    for (QToolButton* arrow : {m_up, m_down}) {
        arrow->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was, such as in the buddy edit.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRaise(false);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { Click(true); });
    connect(m_down, &QToolButton::clicked, this, [this] { Click(false); });
    resize(16, 22);
}

CSpinButtonCtrl::~CSpinButtonCtrl() = default;

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // Pulls the position into the new range: 50 becomes 10 for 0 to 10. The buddy's text is not
    // rewritten and no signal is sent.
    SetPos(m_position);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

int CSpinButtonCtrl::SetPos(int position)
{
    const int previous = m_position;
    // std::clamp needs its bounds in order, while the range may fall from 100 to 0; sorting them
    // makes 120 end at 100 either way.
    m_position = std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    return previous;
}

QWidget* CSpinButtonCtrl::SetBuddy(QWidget* buddy, bool alignRight)
{
    QWidget* previous = m_buddy;
    if (previous)
        previous->removeEventFilter(this);
    m_buddy = buddy;
    if (buddy == nullptr)
        return previous;
    buddy->installEventFilter(this);
    // The geometry is in the parent's coordinates, so it carries over only between siblings. A
    // buddy at x 10 with width 80 and a control of width 16 give the control x 74 and the buddy
    // width 64.
    if (alignRight && buddy->parentWidget() == parentWidget()) {
        const QRect area = buddy->geometry();
        const int own = std::min(width(), area.width());
        setGeometry(area.x() + area.width() - own, area.y(), own, area.height());
        buddy->resize(area.width() - own, area.height());
    }
    return previous;
}

void CSpinButtonCtrl::ReadBuddy()
{
    if (!m_buddyInt)
        return;
    QLineEdit* edit = BuddyEdit(m_buddy);
    int value = 0;
    // Text that is not an integer leaves the position as it was; a number outside the range is
    // clamped.
    if (edit && ReadIntegerText(FromQString(edit->text()), value))
        SetPos(value);
}

void CSpinButtonCtrl::Click(bool up)
{
    // The buddy's keys arrive here through the event filter even when the control is disabled.
    if (!isEnabled())
        return;
    ReadBuddy();
    // The up arrow moves towards the upper end of the range.
    const int towardsUpper = m_upper >= m_lower ? 1 : -1;
    NMUPDOWN record;
    record.iPos = m_position;
    record.iDelta = up ? towardsUpper : -towardsUpper;
    if (OnDeltaPos(&record) != 0)
        return;
    // The step is read back from the record, so a handler may change iDelta; changes to iPos have
    // no effect. At 100 in a range of 0 to 100, a step of 1 stays at 100 and positionChanged is
    // still sent.
    SetPos(m_position + record.iDelta);
    if (m_buddyInt) {
        if (QLineEdit* edit = BuddyEdit(m_buddy))
            edit->setText(QString::number(m_position));
    }
    emit positionChanged(m_position);
}

int CSpinButtonCtrl::OnDeltaPos(NMUPDOWN* record)
{
    int result = 0;
    // Both pointers refer to locals of the callers, so slots must be connected directly. With no
    // slot the result stays 0 and the position moves.
    emit deltaPos(record, &result);
    return result;
}

bool CSpinButtonCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Alt combinations pass through to the buddy, which leaves Alt+Down free to open a combo
        // box. The plain keys are consumed, so the buddy does not act on them as well.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !(key->modifiers() & Qt::AltModifier)) {
            Click(key->key() == Qt::Key_Up);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSpinButtonCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower arrow takes the odd pixel: a height of 23 splits into 11 and 12.
    m_down->setGeometry(0, half, width(), height() - half);
}
