#include "PropertyListComboBox.h"

#include <QPointer>
#include <QTimer>

PropertyListComboBox::PropertyListComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

PropertyListComboBox::~PropertyListComboBox() = default;

void PropertyListComboBox::showPopup()
{
    m_listOpen = true;
    QComboBox::showPopup();
}

void PropertyListComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The choice that closed the list is reported after the list is hidden: keep the mark until
    // that report has been handled.
    QPointer<PropertyListComboBox> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_listOpen = false;
    });
}
