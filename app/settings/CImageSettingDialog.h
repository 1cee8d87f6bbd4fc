// The dialog that edits the brightness and contrast of images.
#pragma once

#include "Mfc.h"

#include <QDialog>

#include <memory>

class CDataExchange;
class CSpinButtonCtrl;
class ImageSetting;
class QLineEdit;
class QPaintDevice;
class QPushButton;
class QSlider;
class QShowEvent;

namespace Gdiplus {
class Bitmap;
class Image;
}

/// "イメージの色設定" (dialog 525): brightness and contrast in per cent (0 to 100, 50 leaving
/// the image as it is), each with a trackbar, an edit and an up-down kept together, and a
/// preview of the image with the values applied.
///
/// The source image is scaled once, when the dialog opens, to fit the preview area (the base
/// preview, 32-bit ARGB). A change of either value only drops the adjusted preview; the next
/// paint of the area clones the small base preview and adjusts the clone. A value that is not
/// set, or a missing source image, shows no preview.
///
/// With not-set allowed an empty edit means "not set" (the largest finite float), and a value
/// that is not set shows as an empty edit. OK closes only when both edits read.
///
/// Callers: SetSetting and SetPreviewImage, DoModal, then GetSetting after IDOK.
class CImageSettingDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog resource and its controls; each control carries its id as its object name.
    enum : UINT {
        IDD = 525,
        IdContrastEdit = 2419,
        IdContrastSpin = 2420,
        IdBrightnessEdit = 2422,
        IdBrightnessSpin = 2423,
        IdPreview = 2427,
        IdContrastSlider = 2428,
        IdBrightnessSlider = 2429,
        IdHelp = 57670,
        IdOk = 1,
        IdCancel = 2,
    };

    /// Both values 0, no images; with notSetAllowed an empty edit stands for "not set".
    CImageSettingDialog(QWidget* parent, BOOL notSetAllowed);
    ~CImageSettingDialog() override;

    /// Takes contrast and brightness as per cent (fraction x 100); "not set" stays so. 1.
    int SetSetting(const ImageSetting& setting);
    /// Writes contrast and brightness back as fractions; "not set" as "not set". 1.
    int GetSetting(ImageSetting& setting) const;
    /// The image to preview (not owned; null for none); the caller keeps it alive while the
    /// dialog runs. Taken when the dialog opens. 1.
    int SetPreviewImage(const Gdiplus::Image* image);

    /// Runs the dialog through the dialog service: IDOK when the user confirmed valid values,
    /// else IDCANCEL.
    int DoModal();

    /// Fills the controls and makes the base preview; runs once, when the dialog is first shown
    /// unless called before.
    BOOL OnInitDialog();
    /// Runs the exchange: controls to values with checks (TRUE) or values to controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void DoDataExchange(CDataExchange* pDX);

    float GetBrightness() const { return m_brightness; }
    float GetContrast() const { return m_contrast; }
    BOOL IsNotSetAllowed() const { return m_notSetAllowed; }

    /// The base preview (null when none could be made) and the adjusted one (null until the
    /// next paint after a change).
    Gdiplus::Bitmap* GetBasePreview() const { return m_basePreview.get(); }
    Gdiplus::Bitmap* GetAdjustedPreview() const { return m_adjustedPreview.get(); }
    /// Makes the adjusted preview when it is missing and draws it centred on the device, whose
    /// rectangle is the preview area's; what the area's paint does.
    void DrawPreview(QPaintDevice* device);

    QWidget* GetPreviewArea() const { return m_previewArea; }
    QSlider* GetBrightnessSlider() const { return m_brightnessSlider; }
    QSlider* GetContrastSlider() const { return m_contrastSlider; }
    QLineEdit* GetBrightnessEdit() const { return m_brightnessEdit; }
    QLineEdit* GetContrastEdit() const { return m_contrastEdit; }
    CSpinButtonCtrl* GetBrightnessSpin() const { return m_brightnessSpin; }
    CSpinButtonCtrl* GetContrastSpin() const { return m_contrastSpin; }
    QPushButton* GetHelpButton() const { return m_help; }
    QPushButton* GetOkButton() const { return m_ok; }

    // The handlers of the controls.
    /// A trackbar moved: its position becomes the value, the edits are rewritten.
    void OnSliderMoved(QSlider* slider);
    /// An up-down clicked to the position.
    void OnSpinPosition(CSpinButtonCtrl* spin, int position);
    /// An edit lost the focus: the edits are read (silently); a changed value moves its
    /// trackbar.
    void OnEditKillFocus(QLineEdit* edit);
    void OnHelp();

    /// OK: closes only when the exchange succeeds.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Scales the source image into the preview area's size; none when either has no area or
    /// the scaled image would be less than a pixel on a side.
    void MakeBasePreview();
    /// Drops the adjusted preview and repaints the area.
    void InvalidatePreview();
    /// Moves the trackbar to the value (truncated), without reporting a move.
    static void MoveSlider(QSlider* slider, float value);

    float m_contrast = 0.0f;
    float m_brightness = 0.0f;
    const Gdiplus::Image* m_sourceImage = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> m_basePreview;
    std::unique_ptr<Gdiplus::Bitmap> m_adjustedPreview;
    BOOL m_notSetAllowed;
    bool m_initialized = false;

    QSlider* m_brightnessSlider;
    QSlider* m_contrastSlider;
    QLineEdit* m_brightnessEdit;
    QLineEdit* m_contrastEdit;
    CSpinButtonCtrl* m_brightnessSpin;
    CSpinButtonCtrl* m_contrastSpin;
    QWidget* m_previewArea;
    QPushButton* m_help;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
