// The zoom box of the print preview's toolbar.
#pragma once

#include "CKV2ToolbarComboBoxButton.h"

#include <QPointer>

class CKV2PreviewView;

/// The preview's zoom (34535): an editable box listing 500 % to 10 %, "用紙幅を基準に" (item
/// data -1) and "用紙全体を表示" (-2). A typed percentage is taken on Enter, a choice at once;
/// a refused entry or leaving the box shows the preview's zoom again.
class CPreviewZoomToolbarComboBoxButton : public CKV2ToolbarComboBoxButton {
    Q_OBJECT
public:
    static constexpr UINT Id = 34535;
    enum : int {
        DataFitWidth = -1,
        DataWholePage = -2,
    };

    /// The button of a preview (null: the toolbar's own storage).
    explicit CPreviewZoomToolbarComboBoxButton(CKV2PreviewView* preview = nullptr, QObject* parent = nullptr);
    ~CPreviewZoomToolbarComboBoxButton() override;

    const char* GetClassName() const override { return "CPreviewZoomToolbarComboBoxButton"; }
    /// The copy serves the same preview.
    ToolbarButtonBase* Clone() const override;

    CKV2PreviewView* GetPreview() const { return m_preview; }
    /// Modes 0 and 1 select their list item; mode 2 shows the factor as a cut percentage "n%".
    void SetZoomDisplay(int mode, double factor);
    BOOL NotifyCommand(int code) override;

    /// The percentage of a typed text (right-trimmed, a trailing "%" dropped), rounded; 0 for
    /// text that reads as no number or one that overflows.
    static int ParsePercent(const QString& text);

protected:
    QComboBox* CreateCombo(QWidget* parent, const QRect& rect) override;

private:
    void ShowPreviewZoom();
    void FocusPreview();

    QPointer<CKV2PreviewView> m_preview;
};
