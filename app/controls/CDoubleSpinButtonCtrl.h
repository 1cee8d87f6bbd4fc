// The up-down control of floating-point fields.
#pragma once

#include "CSpinButtonCtrl.h"

/// An up-down control that steps the number written in its buddy edit between a minimum and a
/// maximum (0 and 1e15 until SetRange). The buddy's text is read as an expression
/// (EvaluateNumberText, so "2*3" steps from 6) and the result written with 14 significant
/// digits; a text that is no expression stays as it is. The click's position moves as well.
class CDoubleSpinButtonCtrl : public CSpinButtonCtrl {
    Q_OBJECT
public:
    explicit CDoubleSpinButtonCtrl(QWidget* parent = nullptr);
    ~CDoubleSpinButtonCtrl() override;

    /// Stores the bounds; the integer range becomes 0 to 100, or 100 to 0 when the minimum lies
    /// above the maximum, so that the up arrow always moves towards the maximum.
    void SetRange(double minimum, double maximum);
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    void SetStep(double step) { m_step = step; }
    double GetStep() const { return m_step; }
    /// The last value written to the buddy.
    double GetValue() const { return m_value; }

protected:
    int OnDeltaPos(NMUPDOWN* record) override;

private:
    double m_minimum = 0.0;
    double m_maximum = 1e15;
    double m_step = 1.0;
    double m_value = 0.0;
};
