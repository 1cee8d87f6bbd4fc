/*
 * Both focus handlers let QComboBox act first, then schedule a repaint, so the content is drawn
 * with the new focus state.
 */
#include "CFlatComboBox.h"

#include <QFocusEvent>

CFlatComboBox::CFlatComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

CFlatComboBox::~CFlatComboBox() = default;

void CFlatComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    update();
    event->accept();
}

void CFlatComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    update();
    event->accept();
}
