// The arrow-type picker of the dimension, lead and balloon setting pages.
#pragma once

#include "COwnerDrawComboBox.h"

/// A drop-down list of the arrow types 0 to 11: item n is the text "n" and shows the number and
/// the head of arrow type n (type 0 as "なし"). The list index is the type. The row height is
/// the page's (CFeatureSettingPropertyPage::MeasureOwnerDrawItems gives each row its size).
class CArrowTypeComboBox : public COwnerDrawComboBox {
    Q_OBJECT
public:
    static constexpr int kTypeCount = 12;

    explicit CArrowTypeComboBox(QWidget* parent = nullptr);
    ~CArrowTypeComboBox() override;

    void DrawItem(QPainter& painter, const QRect& rect, int item, bool selected, bool disabled) const override;

signals:
    /// The user chose a type from the list.
    void selEndOk();

protected:
    void OnItemChosen(int item) override;
};
