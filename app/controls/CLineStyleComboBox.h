// The line-cap and line-join pickers of the setting pages.
#pragma once

#include <QComboBox>

#include <initializer_list>

/// A combo box of pictured choices, filled on construction: the item's index is its value and
/// its picture the cell of that index in a program bitmap.
class CLineStyleComboBox : public QComboBox {
    Q_OBJECT
public:
    /// Selects the item of the value, or clears the selection for a value not listed; the index
    /// selected, or -1.
    int SetValue(int value);
    /// The selected value, or -1 without a selection.
    int GetValue() const;

protected:
    CLineStyleComboBox(int bitmapId, std::initializer_list<const char*> texts, QWidget* parent);
};

/// The shape of line ends: 0 flat, 1 square, 2 round, 3 triangle.
class CLineCapComboBox : public CLineStyleComboBox {
    Q_OBJECT
public:
    explicit CLineCapComboBox(QWidget* parent = nullptr);
    int SetLineCap(int cap) { return SetValue(cap); }
    int GetLineCap() const { return GetValue(); }
};

/// The shape of line corners: 0 mitre, 1 bevel, 2 round.
class CLineJoinComboBox : public CLineStyleComboBox {
    Q_OBJECT
public:
    explicit CLineJoinComboBox(QWidget* parent = nullptr);
    int SetLineJoin(int join) { return SetValue(join); }
    int GetLineJoin() const { return GetValue(); }
};
