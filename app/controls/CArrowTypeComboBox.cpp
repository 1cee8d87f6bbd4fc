/*
 * Fills a drop-down with the type numbers and hands row painting to the shared arrow-type routine,
 * so list index and type number agree.
 */
#include "CArrowTypeComboBox.h"

#include "OwnerDrawItems.h"

CArrowTypeComboBox::CArrowTypeComboBox(QWidget* parent)
    : COwnerDrawComboBox(parent)
{
    for (int type = 0; type < kTypeCount; ++type)
        addItem(QString::number(type));
    // The first addItem makes entry 0 current, so the selection is cleared again.
    setCurrentIndex(-1);
}

CArrowTypeComboBox::~CArrowTypeComboBox() = default;

void CArrowTypeComboBox::DrawItem(QPainter& painter, const QRect& rect, int item, bool selected, bool disabled) const
{
    if (item < 0 || item >= count())
        return;
    OwnerDrawFlags flags;
    flags.selected = selected;
    flags.disabled = disabled;
    const QFont face = font();
    DrawArrowTypeItem(painter, &face, rect, item, flags);
}

void CArrowTypeComboBox::OnItemChosen(int)
{
    emit selEndOk();
}
