#pragma once

#include "Mfc.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class CPropertyListWnd;
class ParameterItemBase;
class QPainter;
class QPoint;

/// Control ids of the in-place editors, children of the property list.
constexpr int PROPERTY_LIST_DROPDOWN_ID = 1050;
constexpr int PROPERTY_LIST_EDIT_ID = 1051;
constexpr int PROPERTY_LIST_BUTTON_ID = 1052;

/// The control id of a window made by the property list; 0 for others.
int GetPropertyListControlId(const QWidget* window);
void SetPropertyListControlId(QWidget* window, int id);
/// 1 when a typed point text holds one complete coordinate and no second one yet (full-width
/// forms and the ideographic comma count as their plain forms; a leading "@" is allowed).
int IsIncompletePointText(const CString& text);

/// One row of a property list: a caption and a parameter item as its value, with everything the
/// row needs to paint the value and edit it in place. What the row does depends on its item's
/// type code. The row owns a copy of its item and its in-place editor; it never changes a
/// document: an edited value goes to the list's owner in a copy of the row.
class PropertyListItem : public CObject {
    DECLARE_DYNCREATE(PropertyListItem)

public:
    PropertyListItem();
    PropertyListItem(const PropertyListItem&) = delete;
    PropertyListItem& operator=(const PropertyListItem&) = delete;
    /// Deletes the item; the editor is the list's child and goes with DestroyEditor.
    ~PropertyListItem() override;

    /// The item's name, "(name)" for an optional item; the row's caption without item.
    virtual CString GetCaption() const;
    /// The value as the row shows it; empty for a header row.
    virtual CString GetValueText() const;
    /// The item's input flag; 1 without item.
    virtual int IsEditable() const;
    /// Paints into the caption or value cell; the painter holds the list's font and colours.
    virtual void DrawCaption(QPainter& dc, const QRect& rect);
    virtual void DrawValue(QPainter& dc, const QRect& rect);
    /// The rectangle the caption or value text needs in the cell; empty for an empty text.
    virtual QRect MeasureCaption(QPainter& dc, const QRect& rect);
    virtual QRect MeasureValue(QPainter& dc, const QRect& rect);
    /// Makes, fills, places and shows the editor over the value cell; 0 when the row is not
    /// editable.
    virtual int BeginEdit(const QRect& valueRect);
    /// The editor for the item's type, hidden, as a child of the list; null when there is none.
    virtual QWidget* CreateEditor();
    virtual void DestroyEditor();
    /// Shows the item's value in the editor.
    virtual void FillEditor();
    virtual void MoveEditor(const QRect& valueRect);
    /// Gives the editor the focus; a point (list coordinates) places an edit box's caret under
    /// it, or selects the whole text when it lies beside the text; drop-downs open. 0 without
    /// editor.
    virtual int ActivateEditor(const QPoint* point);
    /// Gives the editor the focus, an edit box with all its text selected.
    virtual void FocusEditor();
    /// Takes the editor's value into the item; 0 when it does not parse or is refused.
    virtual int ApplyEditorValue();
    /// The "..." edit: a clone carrying the new value (the caller owns it), or null.
    virtual PropertyListItem* EditWithDialog();
    virtual ParameterItemBase* GetItem() const;
    /// Copies every field, the editor and list pointers included; the item as a copy.
    virtual void CopyFrom(const PropertyListItem* other);

    /// Replaces the item by a copy of it; null leaves the row without item.
    void SetItem(const ParameterItemBase* item);
    /// 0 and no change for a negative level.
    int SetLevel(int level);
    int GetLevel() const { return m_level; }
    /// A new row of this row's class holding a copy of it; the caller owns it.
    PropertyListItem* Clone() const;
    /// 1 when there is no editor or it holds no value.
    int IsEditorEmpty() const;
    /// The edit box's text of an editable text-input row (1); 0 otherwise.
    int GetEditorText(CString& text) const;

    void SetCaption(const CString& caption) { m_caption = caption; }
    int IsHeader() const { return m_header; }
    void SetHeader(int header) { m_header = header; }
    int HasPreviousAlternative() const { return m_previousMark; }
    void SetPreviousAlternative(int mark) { m_previousMark = mark; }
    int HasNextAlternative() const { return m_nextMark; }
    void SetNextAlternative(int mark) { m_nextMark = mark; }
    int IsSelected() const { return m_selected; }
    void SetSelected(int selected) { m_selected = selected; }
    QWidget* GetEditor() const { return m_editor; }
    CPropertyListWnd* GetList() const { return m_list; }
    void SetList(CPropertyListWnd* list) { m_list = list; }

    /// 1 when the editor is an edit box, a drop-down or a "..." button.
    int HasEditBox() const;
    int HasDropDown() const;
    /// 1 for the types whose edit box text goes to the owner as typed text.
    int IsTextInputType() const;
    /// 1 when the value is a finished one (drawn bold when the list asks for it).
    int HasFinishedValue() const;

    int GetType() const;

protected:
    friend class CPropertyListWnd;

    /// The caption and value insets, and the font the caption is drawn in.
    QRect CaptionTextRect(const QRect& rect) const;
    void SelectCaptionFont(QPainter& dc) const;
    void EditRefused();

    ParameterItemBase* m_item;
    int m_previousMark;
    int m_nextMark;
    int m_level;
    int m_header;
    CString m_caption;
    int m_selected;
    QPointer<QWidget> m_editor;
    CPropertyListWnd* m_list;
};

/// A row of the command bar: it also says whether it belongs to a parameter or to a
/// parameter modifier, and the modifier's nesting level.
class CommandPropertyListItem : public PropertyListItem {
    DECLARE_DYNCREATE(CommandPropertyListItem)

public:
    CommandPropertyListItem();
    explicit CommandPropertyListItem(int modifier);
    ~CommandPropertyListItem() override;

    void CopyFrom(const PropertyListItem* other) override;

    int IsModifier() const { return m_modifier; }
    void SetModifier(int modifier) { m_modifier = modifier; }
    /// -1 for parameter rows; 0 for the first modifier level.
    int GetModifierLevel() const { return m_modifierLevel; }
    void SetModifierLevel(int level) { m_modifierLevel = level; }

private:
    int m_modifier;
    int m_modifierLevel;
};
