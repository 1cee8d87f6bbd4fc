// The automatic page of the dimension settings.
#pragma once

#include "CFeatureSettingPropertyPage.h"

#include <QPointer>

class DimensionSetting;
class QTimer;

/// The page "自動" (kind 10, template 510), last of the pages that edit one DimensionSetting: the
/// automatic arrow position, the automatic extension of the outside dimension line, the
/// automatic horizontal position of the value (hidden in change mode, where the features may
/// not share it) and what the arrows do when value and arrows do not fit between the extension
/// lines (-1: undefined, no radio button chosen).
///
/// Its preview is a linear dimension 20 long with the page's rules. While the focus rests on
/// one of the three automatic boxes the preview animates: a timer of 1000 ms, owned by the
/// page's window, alternates two pictures for 61 ticks, then stops by itself. Any other preview
/// update (a focus change, a click) stops a running animation and may start a new one; leaving
/// the page stops it.
class CDimensionAutoSettingPage : public CFeatureSettingPropertyPage {
    DECLARE_DYNCREATE(CDimensionAutoSettingPage)
public:
    enum : UINT {
        IDD = 510,
        IdAutoOutsideLength = 2600,
        IdAutoArrowPosition = 2601,
        IdAutoHorizonPos = 2602,
        IdArrowUnchanged = 2603,
        IdArrowNone = 2604,
        IdArrowOutside = 2605,
    };
    /// The id of the animation timer, its period and the last animated step.
    static constexpr UINT kTimerId = 1;
    static constexpr int kTimerPeriod = 1000;
    static constexpr int kLastAnimatedStep = 60;

    CDimensionAutoSettingPage();
    ~CDimensionAutoSettingPage() override;

    /// Takes the four values; with a window (2602 hidden again in change mode) the controls
    /// and, when they took them, the preview follow.
    void SetSetting(const DimensionSetting* setting);
    /// Writes the four values: 1.
    int GetSetting(DimensionSetting* setting) const;

    int SetPageSetting(const FeatureSettingBase& setting) override;
    int GetPageSetting(FeatureSettingBase& setting) override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    /// Stops the animation, then the saving exchange.
    BOOL OnKillActive() override;

    /// Builds and shows the preview; timerCall is 1 for a tick of the animation, 0 otherwise.
    void UpdatePreview(int timerCall);
    /// A tick of the timer of the id: animates while the step count is at most 60, else stops
    /// the timer and resets the count. Nothing for another id or without a window.
    void OnTimer(UINT id);

    /// Whether the animation timer runs.
    bool IsAnimating() const;
    /// The ticks animated since the animation started.
    int GetAnimationStep() const { return m_animationStep; }

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override;
    void UpdatePreview() override;

private:
    void OnButtonClicked();
    void StopAnimation();
    void HideHorizonPosInChangeMode();

    int m_autoArrowPosition = 0;
    int m_autoOutsideLength = 0;
    int m_autoHorizonPos = 0;
    int m_overTextArrowSizeMode = -1;
    UINT m_timerId = kTimerId;
    int m_animationStep = 0;
    QPointer<QTimer> m_timer;
};
