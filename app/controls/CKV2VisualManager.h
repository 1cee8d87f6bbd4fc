// The program's look.
#pragma once

#include <QProxyStyle>

/// The application's style over the platform's: flat toolbars (a plain panel with one line
/// below, no gradient), which the toolbars' flat combo boxes sit on. Nothing else changes.
class CKV2VisualManager : public QProxyStyle {
    Q_OBJECT
public:
    CKV2VisualManager();
    ~CKV2VisualManager() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;

    /// Makes a visual manager the application's style, once.
    static void Install();
};
