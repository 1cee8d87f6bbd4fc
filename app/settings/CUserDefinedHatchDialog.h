// The dialog that edits a shape hatch pattern.
#pragma once

#include "Mfc.h"
#include "ShapeHatchPattern.h"

#include <QDialog>
#include <QImage>

class CDataExchange;
class Draw2dDocument;
class QLabel;
class QLineEdit;

/// "図形のユーザ定義ハッチング設定" (dialog 529): the name and the two lattice directions of a copy
/// of a shape pattern (direction 1 the X direction, 2 the Y direction), with a preview. The
/// caller fills the pattern, the other patterns' names, the document and the overwrite flag
/// before it runs the dialog; after OK the pattern holds what the user confirmed.
class CUserDefinedHatchDialog : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 529,
        IdName = 2405,
        IdSpace1 = 2511,
        IdSpace1Spin = 2514,
        IdAngle1 = 2512,
        IdAngle1Spin = 2513,
        IdSpace2 = 2505,
        IdSpace2Spin = 2515,
        IdAngle2 = 2049,
        IdAngle2Spin = 2051,
        IdPreview = 2516,
        IdHelp = 57670,
        IdOk = 1,
        IdCancel = 2,
    };

    explicit CUserDefinedHatchDialog(QWidget* parent = nullptr);
    ~CUserDefinedHatchDialog() override;

    void SetPattern(const ShapeHatchPattern& pattern) { m_pattern = pattern; }
    const ShapeHatchPattern& GetPattern() const { return m_pattern; }
    void SetExistingNames(const CStringArray& names);
    void SetDocument(Draw2dDocument* document) { m_document = document; }
    /// Nonzero: an existing name may be overwritten after a question.
    void SetOverwriteAllowed(int allowed) { m_overwriteAllowed = allowed; }

    double m_space1 = 0.0;
    double m_angle1 = 0.0;
    double m_space2 = 0.0;
    double m_angle2 = 0.0;

    BOOL OnInitDialog();
    void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    /// A lattice edit changed: a complete number, with all fields readable, goes into the
    /// pattern and the preview follows.
    void OnValueChanged(int id);
    /// OK: the lattice is read (its range and slant checks), then the name is checked.
    void accept() override;

    QLineEdit* GetEdit(UINT id) const;
    const QImage& GetPreviewImage() const { return m_preview; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void RenderPreview();

    ShapeHatchPattern m_pattern;
    CStringArray m_names;
    Draw2dDocument* m_document = nullptr;
    int m_overwriteAllowed = 0;
    QLabel* m_previewLabel = nullptr;
    QImage m_preview;
    bool m_previewOutOfDate = true;
    bool m_initialized = false;
};
