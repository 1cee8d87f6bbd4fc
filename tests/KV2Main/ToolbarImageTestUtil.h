// Checks that the buttons of a toolbar show pictures, not texts, with their short texts as tips.
#pragma once

#include "CKV2ToolBar.h"
#include "CKV2ToolbarComboBoxButton.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

/// Every button of the bar but a separator: a plain or menu button shows its image only (the
/// ids in withText show it beside their text) and has a tip; a combo box has an image for the
/// button that stands in for it (but those in noImage). Returns the ids seen.
inline std::set<UINT> ExpectImageButtons(CKV2ToolBar* bar, const std::set<UINT>& withText = {},
    const std::set<UINT>& noImage = {})
{
    std::set<UINT> seen;
    if (bar == nullptr) {
        ADD_FAILURE() << "no toolbar";
        return seen;
    }
    for (QAction* button : bar->GetButtons()) {
        if (button->isSeparator())
            continue;
        const UINT id = button->data().toUInt();
        seen.insert(id);
        const QString where = QStringLiteral("bar %1 button %2").arg(bar->GetBarId()).arg(id);
        EXPECT_FALSE(bar->GetToolTipText(button).isEmpty()) << where.toStdString();
        if (qobject_cast<CKV2ToolbarComboBoxButton*>(button)) {
            EXPECT_EQ(button->icon().isNull(), noImage.count(id) != 0) << where.toStdString();
            continue;
        }
        auto* widget = qobject_cast<QToolButton*>(bar->widgetForAction(button));
        if (widget == nullptr) {
            ADD_FAILURE() << "no button widget: " << where.toStdString();
            continue;
        }
        EXPECT_FALSE(widget->icon().isNull()) << where.toStdString();
        EXPECT_FALSE(widget->icon().pixmap(16, 16).isNull()) << where.toStdString();
        EXPECT_EQ(widget->toolButtonStyle(), withText.count(id) ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly)
            << where.toStdString();
    }
    return seen;
}
