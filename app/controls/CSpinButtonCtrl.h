// The up-down control: two arrows beside a buddy edit.
#pragma once

#include "Mfc.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

/// The record of an up-down click, reported before the position moves: the position and the
/// step that the click proposes.
struct NMUPDOWN {
    int iPos = 0;
    int iDelta = 0;
};

/// An up-down control (Qt has no free-standing one): an up and a down arrow that repeat while
/// held, usually beside a buddy edit, whose Up and Down keys click the arrows too.
///
/// The control keeps a position within a range, 100 to 0 until SetRange changes it. The up
/// arrow moves towards the range's upper end: with the default range its step is -1, with a
/// rising range +1. Each click first reports its NMUPDOWN (OnDeltaPos, which by default asks
/// the owner through deltaPos); a non-zero answer keeps the position, otherwise it moves by the
/// step, clamped to the range, and positionChanged follows. A click at the end of the range is
/// still reported, so owners that step a value of their own (CNumericEdit::StepValue,
/// CDoubleSpinButtonCtrl) keep working there.
///
/// With SetBuddyInt the position is read from the buddy's text before each click and written
/// back after it, as a plain integer.
class CSpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);
    ~CSpinButtonCtrl() override;

    /// The position moves between the two; the upper may lie below the lower.
    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    /// Clamped to the range; the previous position.
    int SetPos(int position);
    int GetPos() const { return m_position; }

    /// The buddy edit (not owned); the previous one. With alignRight the control takes the
    /// buddy's height and its right edge, and the buddy narrows by the control's width.
    QWidget* SetBuddy(QWidget* buddy, bool alignRight = false);
    QWidget* GetBuddy() const { return m_buddy; }
    /// The position goes to and comes from the buddy's text.
    void SetBuddyInt(bool on) { m_buddyInt = on; }

    /// One click of an arrow: the up arrow when up is true.
    void Click(bool up);

    QToolButton* GetUpButton() const { return m_up; }
    QToolButton* GetDownButton() const { return m_down; }

signals:
    /// The owner's view of a click before the position moves: a non-zero *result keeps it.
    void deltaPos(NMUPDOWN* record, int* result);
    /// After the position moved.
    void positionChanged(int position);

protected:
    /// A click before the position moves; non-zero keeps the position. The base asks the owner
    /// through deltaPos; subclasses that handle the click themselves override it.
    virtual int OnDeltaPos(NMUPDOWN* record);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ReadBuddy();

    QToolButton* m_up;
    QToolButton* m_down;
    QPointer<QWidget> m_buddy;
    int m_lower = 100;
    int m_upper = 0;
    int m_position = 0;
    bool m_buddyInt = false;
};
