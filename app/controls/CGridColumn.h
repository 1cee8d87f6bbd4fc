// One column of the grid control.
#pragma once

#include "Mfc.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

/// The kinds of value a grid column holds, and how its cells are edited.
enum GridColumnKind : int {
    GridKindText = 0,          // text, not editable
    GridKindEdit = 1,          // single-line edit
    GridKindMultiLineEdit = 2, // first line shown; a three-row edit where Enter breaks the line
    GridKindOtherEdit = 3,     // shown and committed like kind 1; the grid has no editor for it
    GridKindDropDownList = 4,  // display text of an int; a drop-down list of the choices
    GridKindDropDownCombo = 5, // text; a drop-down combo box of the choices, typing allowed
    GridKindCheckBox = 6,      // a check box image of a bool; a click toggles it
    GridKindCycleChoice = 7,   // display text of an int; a click advances it through the choices
    GridKindRadio = 8,         // a radio image of a bool; one row of the column holds true
    GridKindDate = 9,          // a date shown "year/month/day"; an edit with a "..." button
};

/// How a grid column looks, which kind of value it holds and how that is edited. The owner of
/// the grid fills one on its stack and hands it to CGridCtrl::InsertColumn, which keeps a copy.
class CGridColumn : public CObject {
public:
    CGridColumn() = default;
    CGridColumn(const CGridColumn&) = default;
    CGridColumn& operator=(const CGridColumn&) = default;
    ~CGridColumn() override = default;

    const QString& GetCaption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    /// Pixels.
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    /// Of the caption and every cell text: 0 left, 1 centre, 2 right.
    int GetAlignment() const { return m_alignment; }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    /// A GridColumnKind.
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    /// The entries of the drop-down editors (kinds 4 and 5) and the values kind 7 cycles through.
    const QStringList& GetChoices() const { return m_choices; }
    void SetChoices(const QStringList& choices) { m_choices = choices; }
    /// The texts shown for a stored value of kinds 4 and 7.
    const QStringList& GetDisplayTexts() const { return m_displayTexts; }
    void SetDisplayTexts(const QStringList& texts) { m_displayTexts = texts; }
    /// The stored value of each choice of kind 4.
    const std::vector<DWORD>& GetItemData() const { return m_itemData; }
    void SetItemData(const std::vector<DWORD>& data) { m_itemData = data; }
    /// What clearing a cell of kind 4 or 7 gives it.
    const QVariant& GetDefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(const QVariant& value) { m_defaultValue = value; }
    /// Header mark: 0 none, 1 ascending, other values descending.
    int GetSortMarkDirection() const { return m_sortMarkDirection; }
    void SetSortMarkDirection(int direction) { m_sortMarkDirection = direction; }
    /// 1 a black mark, 2 a grey one; other values show none.
    int GetSortMarkEmphasis() const { return m_sortMarkEmphasis; }
    void SetSortMarkEmphasis(int emphasis) { m_sortMarkEmphasis = emphasis; }
    /// The input method while a cell of the column is current: 0 unchanged, 1 closed, 2 open.
    int GetImeMode() const { return m_imeMode; }
    void SetImeMode(int mode) { m_imeMode = mode; }

    /// True when the item data tells the stored value of each choice (one entry per choice).
    bool HasChoiceItemData() const { return !m_itemData.empty() && m_itemData.size() == static_cast<size_t>(m_choices.size()); }
    /// The display text of a stored value: with item data, the text at the first entry whose
    /// data equals the value, else the text at the value's index; nothing when none matches or
    /// the value is no integer.
    std::optional<QString> GetDisplayText(const QVariant& value) const;
    /// The choice at the value's index (kind 7); nothing outside the choices.
    std::optional<QString> GetChoiceText(const QVariant& value) const;

private:
    QString m_caption;
    int m_width = 50;
    int m_alignment = 0;
    int m_kind = GridKindText;
    QStringList m_choices;
    QStringList m_displayTexts;
    std::vector<DWORD> m_itemData;
    QVariant m_defaultValue;
    int m_sortMarkDirection = 0;
    int m_sortMarkEmphasis = 0;
    int m_imeMode = 0;
};
