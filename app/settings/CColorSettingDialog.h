// The dialog that edits the user colours of a colour table.
#pragma once

#include "ColorFeatureTable.h"
#include "Mfc.h"

#include <QDialog>

class CColorPaletteWnd;
class CDataExchange;
class CHueSaturationField;
class CLightnessBar;
class CSpinButtonCtrl;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct HslValues;

/// "色テーブル設定": the basic colours 1 to 16 and the user colours 17 to 256 of a working copy
/// of a colour table, in two palettes of which only the active one marks its selection. The
/// colour of the chosen number is edited as red, green and blue or as hue, saturation and
/// lightness (0 to 255 each), in a hue-and-saturation field and a lightness bar, beside a swatch
/// of the new colour over the current one; "変更(&S)" stores the new colour under a user number.
/// Each control carries its id as its object name.
class CColorSettingDialog : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 520,
        IdBasicPalette = 2280,
        IdUserPalette = 2281,
        IdColorNo = 2305,
        IdChange = 2283,
        IdCreateGroup = 2306,
        IdPicker = 2303,
        IdLightnessBar = 2304,
        IdHue = 2290,
        IdHueSpin = 2287,
        IdSaturation = 2289,
        IdSaturationSpin = 2291,
        IdLightness = 2288,
        IdLightnessSpin = 2292,
        IdRed = 2284,
        IdRedSpin = 2294,
        IdGreen = 2286,
        IdGreenSpin = 2295,
        IdBlue = 2293,
        IdBlueSpin = 2296,
        IdHelp = 57670,
        IdOk = 1,
        IdCancel = 2,
    };
    /// The swatch's frame inside the group box "色作成": its left and right edge from the box's
    /// left, its top and bottom edge above the box's bottom; the label bands above and below.
    static constexpr int kSwatchLeft = 5;
    static constexpr int kSwatchRight = 63;
    static constexpr int kSwatchTopAboveBottom = 54;
    static constexpr int kSwatchBottomAboveBottom = 24;
    static constexpr int kSwatchLabelBand = 22;

    explicit CColorSettingDialog(QWidget* parent = nullptr);
    ~CColorSettingDialog() override;

    /// The working copy: filled by the command before the dialog runs, read after OK.
    void SetColorTable(const ColorFeatureTable& table) { m_colorTable = table; }
    const ColorFeatureTable& GetColorTable() const { return m_colorTable; }

    /// Sets the palettes, pickers and edits up on number 17; runs once, when the dialog is first
    /// shown unless called before.
    BOOL OnInitDialog();
    void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The handlers of the controls.
    /// A palette's notice: the palette's selected number becomes the current one (nothing when
    /// it is the active palette's and already current).
    void OnPaletteNotify(CColorPaletteWnd* palette);
    void OnRgbEdited();
    void OnHlsEdited();
    void OnPickerPicked();
    void OnLightnessBarPicked();
    void OnChange();
    void OnHelp();
    /// OK: the saving exchange first; a refused value keeps the dialog open.
    void accept() override;

    int GetCurrentColorNo() const { return m_colorNo; }
    COLORREF GetNewColor() const { return m_newColor; }
    COLORREF GetCurrentColor() const { return m_currentColor; }
    /// The six edited values: red, green, blue, hue, saturation, lightness (0 to 255).
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    int m_hue = 0;
    int m_saturation = 0;
    int m_lightness = 0;

    /// The swatch's frame in the group box's coordinates.
    QRect GetSwatchRect() const;

    CColorPaletteWnd* GetBasicPalette() const { return m_basicPalette; }
    CColorPaletteWnd* GetUserPalette() const { return m_userPalette; }
    CHueSaturationField* GetPicker() const { return m_picker; }
    CLightnessBar* GetLightnessBar() const { return m_lightnessBar; }
    QLineEdit* GetEdit(UINT id) const;
    QLabel* GetColorNoLabel() const { return m_colorNoLabel; }
    QPushButton* GetChangeButton() const { return m_change; }
    QPushButton* GetHelpButton() const { return m_help; }
    QPushButton* GetOkButton() const { return m_ok; }
    QPushButton* GetCancelButton() const { return m_cancel; }
    QGroupBox* GetCreateGroup() const { return m_createGroup; }

    /// The edit value of a hue, saturation or lightness: the whole part of x × 255 + 0.5, at
    /// most 255. And back: v / 255.
    static int ToEditValue(double fraction);
    static double FromEditValue(int value);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Swatch;

    void BuildControls();
    /// The colour of the number becomes the current and the new colour (step of a selection).
    void TakeColorOf(int colorNo);
    /// Pickers set to the colour's hue, saturation and lightness, all six edits to it.
    void ShowColor(COLORREF color);
    /// The six edits from the new colour (red, green, blue) and from the values (the rest).
    void ShowValues(const HslValues& values);
    void SetRgbEdits(COLORREF color);
    void SetHlsEdits(const HslValues& values);
    void SetEditValue(UINT id, int value);
    /// The edit's value when it holds a whole number from 0 to 255.
    bool ReadEdit(UINT id, int& value) const;
    void PlaceSwatch();

    ColorFeatureTable m_colorTable;
    int m_colorNo = 17;
    // The palettes' selections as last noticed.
    int m_basicSeen = 0;
    int m_userSeen = 0;
    COLORREF m_newColor = 0;
    COLORREF m_currentColor = 0;
    bool m_initialized = false;
    // Set while the dialog writes the edits itself, so that their change handlers stay quiet.
    int m_settingEdits = 0;

    CColorPaletteWnd* m_basicPalette = nullptr;
    CColorPaletteWnd* m_userPalette = nullptr;
    CHueSaturationField* m_picker = nullptr;
    CLightnessBar* m_lightnessBar = nullptr;
    QGroupBox* m_createGroup = nullptr;
    Swatch* m_swatch = nullptr;
    QLabel* m_colorNoLabel = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
