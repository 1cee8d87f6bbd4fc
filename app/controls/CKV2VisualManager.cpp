/*
 * Wraps the Fusion style and paints two toolbar elements itself: the panel as a flat fill, and the
 * toolbar control as the same fill with a line along its bottom edge. Other elements go on to the
 * base style, as does a null option, which would give no rectangle or palette to paint with.
 */
#include "CKV2VisualManager.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

CKV2VisualManager::CKV2VisualManager()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

CKV2VisualManager::~CKV2VisualManager() = default;

void CKV2VisualManager::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == PE_PanelToolBar && option) {
        painter->fillRect(option->rect, option->palette.window());
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CKV2VisualManager::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == CE_ToolBar && option) {
        painter->fillRect(option->rect, option->palette.window());
        painter->setPen(option->palette.color(QPalette::Mid));
        painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CKV2VisualManager::Install()
{
    // A repeated call finds the manager in place and does nothing. QApplication takes ownership of
    // the new style.
    if (qobject_cast<CKV2VisualManager*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new CKV2VisualManager);
}
