/*
 * Builds the child widgets of a setting page from a dialog resource, walking its rows in order and
 * asking the caller's make callback which rows are real controls; a mnemonic label is paired with
 * the control that directly follows it.
 */
#include "SettingPageTemplate.h"

#include "DialogResources.h"
#include "DialogUnits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

BOOL BuildTemplateControls(QWidget* window, const DialogUnits& units, UINT templateId,
    const std::function<QWidget*(const DialogControlResource&)>& make)
{
    const DialogResource* resource = FindDialogResource(templateId);
    if (resource == nullptr)
        return FALSE;
    QLabel* label = nullptr;
    for (const DialogControlResource& row : resource->controls) {
        const QRect rect = units.Rect(row.x, row.y, row.width, row.height);
        QWidget* control = make(row);
        if (control == nullptr) {
            const QString text = QString::fromUtf8(row.text ? row.text : "");
            auto* staticText = new QLabel(text, window);
            staticText->setGeometry(rect);
            // A text without an ampersand also drops an earlier label: for "&Size", "mm", edit
            // box, the edit box gets no buddy.
            label = text.contains(QLatin1Char('&')) ? staticText : nullptr;
            continue;
        }
        control->setObjectName(QString::number(row.id));
        QRect placed = rect;
        // A drop-down's template height is that of its open list.
        if (qobject_cast<QComboBox*>(control) != nullptr || qobject_cast<QLineEdit*>(control) != nullptr)
            placed.setHeight(control->sizeHint().height());
        control->setGeometry(placed);
        if (label != nullptr)
            label->setBuddy(control);
        // Cleared after each control, so a second control in a row does not take the buddy over.
        label = nullptr;
    }
    return TRUE;
}
