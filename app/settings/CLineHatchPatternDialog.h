// The dialog that edits a line hatch pattern.
#pragma once

#include "LineHatchPattern.h"
#include "Mfc.h"

#include <QDialog>
#include <QImage>

class CDataExchange;
class Draw2dDocument;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// "線のユーザ定義ハッチング設定" (dialog 528): the name and up to 32 families of parallel lines of
/// a copy of a line pattern, each with colour, line type, line width, a point it passes
/// through, an angle and a spacing, with a preview. The caller fills the pattern, the other
/// patterns' names and the document; after OK the pattern holds the edited lines and name.
class CLineHatchPatternDialog : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 528,
        IdName = 2405,
        IdAddLine = 2497,
        IdDeleteLine = 2503,
        IdLine = 2502,
        IdColor = 2074,
        IdLineType = 2075,
        IdLineWidth = 2076,
        IdPointX = 2505,
        IdPointXSpin = 2508,
        IdPointY = 2506,
        IdPointYSpin = 2509,
        IdAngle = 2047,
        IdAngleSpin = 2048,
        IdSpace = 2504,
        IdSpaceSpin = 2510,
        IdPreview = 2516,
        IdHelp = 57670,
        IdOk = 1,
        IdCancel = 2,
    };

    explicit CLineHatchPatternDialog(QWidget* parent = nullptr);
    ~CLineHatchPatternDialog() override;

    void SetPattern(const LineHatchPattern& pattern) { m_pattern = pattern; }
    const LineHatchPattern& GetPattern() const { return m_pattern; }
    void SetExistingNames(const CStringArray& names);
    void SetDocument(Draw2dDocument* document) { m_document = document; }
    /// Nonzero (the default): one line is added when the dialog opens.
    void SetAddFirstLine(int add) { m_addFirstLine = add; }

    double m_pointX = 0.0;
    double m_pointY = 0.0;
    double m_angle = 0.0;
    double m_space = 0.0;

    BOOL OnInitDialog();
    void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The handlers of the controls.
    void OnAddLine();
    void OnDeleteLine();
    void OnLineSelected();
    void OnValueChanged(int id);
    void OnStyleChosen(int id);
    void accept() override;

    int GetSelectedLine() const;
    QWidget* GetControl(UINT id) const;
    const QImage& GetPreviewImage() const { return m_preview; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ShowLine(int index);
    void EnableLineControls(bool enabled);
    void RenderPreview();

    LineHatchPattern m_pattern;
    CStringArray m_names;
    Draw2dDocument* m_document = nullptr;
    int m_addFirstLine = 1;
    QComboBox* m_lines = nullptr;
    QLabel* m_previewLabel = nullptr;
    QImage m_preview;
    bool m_previewOutOfDate = true;
    bool m_initialized = false;
    bool m_showing = false;
};
