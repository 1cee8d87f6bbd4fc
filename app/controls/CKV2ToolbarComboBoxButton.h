// The combo-box buttons of the toolbars: the current colour, line type and line width of the
// active document, and the angular snap angle.
#pragma once

#include "CKV2ToolBar.h"

#include <QPointer>

class Draw2dDocument;
class NotifyInfoBase;
class QComboBox;

/// A toolbar button that shows a combo box while it sits in a horizontal toolbar; in a vertical
/// one it is a plain button without a combo box, and ignores clicks. The combo box's Enter,
/// choice and focus loss reach NotifyCommand.
class CKV2ToolbarComboBoxButton : public ToolbarButtonBase {
    Q_OBJECT
public:
    // The combo box styles the buttons use.
    enum : int {
        StyleDropDown = 0x0002,
        StyleOwnerDrawList = 0x0213,
    };
    enum : int {
        DefaultWidth = 150,
        DefaultDropDownHeight = 150,
    };
    /// The notifications NotifyCommand takes: Enter in the edit, focus loss, a choice.
    enum : int {
        NotifyEnter = 0,
        NotifyKillFocus = 4,
        NotifySelEndOk = 9,
    };

    CKV2ToolbarComboBoxButton(UINT id, int style, int width = DefaultWidth, QObject* parent = nullptr);
    ~CKV2ToolbarComboBoxButton() override;

    const char* GetClassName() const override { return "CKV2ToolbarComboBoxButton"; }
    ToolbarButtonBase* Clone() const override;

    /// The combo box window, or null (no toolbar, a vertical toolbar, or its creation failed).
    QComboBox* GetComboBox() const;
    int GetStyle() const { return m_style; }
    int GetWidth() const override { return m_width; }
    /// Makes the button that wide from its left edge.
    void SetWidth(int width);
    int GetDropDownHeight() const { return m_dropDownHeight; }
    void SetDropDownHeight(int height) { m_dropDownHeight = height; }
    /// The text the combo box's creation gave the button.
    const QString& GetEditText() const { return m_editText; }
    /// Whether the toolbar the button sits in is horizontal.
    BOOL IsHorizontal() const;

    /// A click on the button: the toolkit's handling, which here leaves clicks on the combo box
    /// to the combo box. 0 without a combo box or in a vertical toolbar.
    virtual BOOL OnClick();
    /// A notification of the combo box (Notify…): TRUE when handled.
    virtual BOOL NotifyCommand(int code);
    /// A document change notice: 1 when the button reacted, 0 for a notice it ignores or
    /// without a combo box.
    virtual int OnDocumentNotify(NotifyInfoBase* notice);

    /// The toolkit's step: makes the combo box in a horizontal toolbar, drops it elsewhere.
    void OnChangeParentWnd(CKV2ToolBar* toolBar) override;
    /// Disables the reset, image and text entries; TRUE.
    BOOL OnCustomizeMenu(QMenu* menu) override;
    /// Repaints the combo box at once (in flat mode, with a combo box in a toolbar).
    void RepaintButton();

    /// The toolkit's flat mode for toolbar combo boxes: the main frame switches it on.
    static void SetFlatMode(BOOL flat);
    static BOOL IsFlatMode();

protected:
    /// The combo box of the button in the parent, or null on failure (the base: a plain combo
    /// box of the style).
    virtual QComboBox* CreateCombo(QWidget* parent, const QRect& rect);
    void SetEditText(const QString& text) { m_editText = text; }
    /// The copy's own fields from this button (Clone).
    void CopyButtonFrom(const CKV2ToolbarComboBoxButton& other);
    QWidget* createWidget(QWidget* parent) override;

private:
    class Host;

    void MakeCombo();
    void DropCombo();
    void WireCombo(QComboBox* combo);

    int m_style;
    int m_width;
    int m_dropDownHeight = DefaultDropDownHeight;
    QString m_editText;
    QPointer<QComboBox> m_combo;
    QPointer<Host> m_host;
};

/// The current colour of the active document (34646).
class CColorToolbarComboBoxButton : public CKV2ToolbarComboBoxButton {
    Q_OBJECT
public:
    static constexpr UINT Id = 34646;

    explicit CColorToolbarComboBoxButton(QObject* parent = nullptr);
    ~CColorToolbarComboBoxButton() override;

    const char* GetClassName() const override { return "CColorToolbarComboBoxButton"; }
    ToolbarButtonBase* Clone() const override;

    /// Binds the combo box to the document (null for none): 1, or 0 without a combo box.
    int SetDocument(Draw2dDocument* document);
    /// 0 without a combo box or in a vertical toolbar; in flat mode the palette opens.
    BOOL OnClick() override;
    int OnDocumentNotify(NotifyInfoBase* notice) override;
    void OnChangeParentWnd(CKV2ToolBar* toolBar) override;

protected:
    QComboBox* CreateCombo(QWidget* parent, const QRect& rect) override;
};

/// The current line type of the active document (34647).
class CLineTypeToolbarComboBoxButton : public CKV2ToolbarComboBoxButton {
    Q_OBJECT
public:
    static constexpr UINT Id = 34647;
    static constexpr int DropDownHeight = 300;

    explicit CLineTypeToolbarComboBoxButton(QObject* parent = nullptr);
    ~CLineTypeToolbarComboBoxButton() override;

    const char* GetClassName() const override { return "CLineTypeToolbarComboBoxButton"; }
    ToolbarButtonBase* Clone() const override;

    int SetDocument(Draw2dDocument* document);
    int OnDocumentNotify(NotifyInfoBase* notice) override;
    void OnChangeParentWnd(CKV2ToolBar* toolBar) override;

protected:
    QComboBox* CreateCombo(QWidget* parent, const QRect& rect) override;

private:
    void RebuildList();
};

/// The current line width of the active document (34648).
class CLineWidthToolbarComboBoxButton : public CKV2ToolbarComboBoxButton {
    Q_OBJECT
public:
    static constexpr UINT Id = 34648;
    static constexpr int DropDownHeight = 300;

    explicit CLineWidthToolbarComboBoxButton(QObject* parent = nullptr);
    ~CLineWidthToolbarComboBoxButton() override;

    const char* GetClassName() const override { return "CLineWidthToolbarComboBoxButton"; }
    ToolbarButtonBase* Clone() const override;

    int SetDocument(Draw2dDocument* document);
    int OnDocumentNotify(NotifyInfoBase* notice) override;
    void OnChangeParentWnd(CKV2ToolBar* toolBar) override;

protected:
    QComboBox* CreateCombo(QWidget* parent, const QRect& rect) override;
};

/// The angular snap angle of the options (34663): the list offers 15, 30, 45, 60 and 90
/// degrees, and a typed expression (with or without "°") is taken on Enter.
class CAngularSnapToolbarComboBoxButton : public CKV2ToolbarComboBoxButton {
    Q_OBJECT
public:
    static constexpr UINT Id = 34663;
    static constexpr int Width = 75;

    explicit CAngularSnapToolbarComboBoxButton(QObject* parent = nullptr);
    ~CAngularSnapToolbarComboBoxButton() override;

    const char* GetClassName() const override { return "CAngularSnapToolbarComboBoxButton"; }
    ToolbarButtonBase* Clone() const override;

    /// Shows the angle: the list item of exactly that angle, else the text "angle°" (8
    /// significant digits). Nothing without a combo box.
    void SetAngle(double angle);
    BOOL NotifyCommand(int code) override;
    void OnChangeParentWnd(CKV2ToolBar* toolBar) override;

protected:
    QComboBox* CreateCombo(QWidget* parent, const QRect& rect) override;
};
