// The property objects of features: the rows every feature shows first and the frame that the
// per-type classes build their own rows on.
#pragma once

#include "Feature2dBase.h"
#include "FeaturePropertyBase.h"
#include "ParameterItemBase.h"

#include <cstddef>
#include <memory>

class DrawingFeatureBase;
class FeatureSettingBase;
class gp_Pnt2d;

/// Row ids of the rows that every shape property object shares (8 is reserved). The per-type
/// classes use ids from 9 up, each id with one meaning in every class that has it.
enum ShapeFeaturePropertyRow : WORD {
    ShapeRowKind = 1,      // text: the kind of feature, never editable
    ShapeRowNumber = 2,    // integer: the feature number, never editable
    ShapeRowDrawing = 3,   // drawing: the drawing that holds the feature, never editable
    ShapeRowLayer = 4,     // layer id
    ShapeRowColor = 5,     // colour number
    ShapeRowLineType = 6,  // line-type number
    ShapeRowLineWidth = 7, // line-width number and width
    ShapeRowLast = 8,      // the last id the base answers for
};

/// The property object (kind 1) of one feature of a document, bound by record id. It reads the
/// feature afresh on every call, so it always shows what is stored; a feature that is gone has
/// no rows, no values and takes no edits.
///
/// A per-type class derives from this one with a table of its own rows (OwnRow), gives its
/// kind text (GetKindText) and overrides RegisterRows (RegisterOwnRows), GetRowValue
/// (GetOwnRowValue: the shared rows, then its own) and SetRowValue (SetOwnRowValue: ids up to
/// ShapeRowLast to the base, its own rows through EditTarget). A setting row (a marker, text,
/// lead, balloon, hatch or dimension setting) shows and writes through FillSettingValue and
/// WriteSettingValue, which keep sizes in paper units (ConvertToPaperScale).
/// Every edit works on a full copy of the feature and replaces it through
/// Draw2dDocument::UpdateFeature(record id, copy, 1, 3): one undo record and one change notice;
/// a value equal to the stored one changes nothing and is accepted.
class ShapeFeaturePropertyBase : public FeaturePropertyBase {
    DECLARE_DYNCREATE(ShapeFeaturePropertyBase)

public:
    /// Unbound: record id -1, no document.
    ShapeFeaturePropertyBase();
    ShapeFeaturePropertyBase(Draw2dDocument* document, long recordId);
    ~ShapeFeaturePropertyBase() override;

    /// Rows 1 to 7 as far as the feature's type has them (HasSharedRow); 0 for other ids, a row
    /// the type lacks and a feature that is gone. Row 1 shows GetKindText.
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    int IsShapeProperty() const override { return 1; }
    int AnswersOwnFeatureNoticesOnly() const override { return 1; }
    /// Any shape property object bound to the same record id.
    int IsSameTarget(const FeaturePropertyBase* other) const override;
    /// The base fields, the record id and the document.
    void CopyFrom(const FeaturePropertyBase* other) override;
    /// Rows 1 to 4 and, by type, 5 to 7; nothing when the feature is gone.
    void RegisterRows() override;
    /// Rows 3, 4, 6 and 7 check that the drawing, layer or line type exists and that a free
    /// width is not negative; an empty item and every other row pass.
    int ValidateRowValue(WORD rowId, const ParameterItemBase* item) const override;
    /// Writes the layer, colour, line-type and line-width rows; every other id is refused.
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;
    /// 2 for drawing, layer and colour-table notices and a change of this record; else 0.
    int CheckNotify(const NotifyInfoBase* notice) override;

    /// Scales the sizes of a copy of the bound feature (text heights, marker and arrow sizes,
    /// pitches) between its part drawing's units and the paper's, when the active drawing view
    /// shows the paper and the feature lies in a part drawing whose X and Y scales are equal;
    /// positions stay. The uniform answer (1 equal scales, 0 not: nothing is then converted)
    /// goes to `uniform` when given. 0 without an active view or when the scaling fails; the
    /// caller then drops the copy.
    int ConvertToPaperScale(Feature2dBase* copy, int toPaper, int* uniform = nullptr) const;

    Draw2dDocument* GetDocument() const { return m_document; }
    /// The bound feature; null when it is gone (deleted, its drawing gone, or an id that names
    /// no record of the document).
    const Feature2dBase* GetTargetFeature() const;
    /// The drawing that holds the bound feature, or null.
    const DrawingFeatureBase* GetTargetDrawing() const;
    /// Whether the document lets the bound feature be changed (0 when it is gone).
    int IsTargetEditable() const;

    /// Whether features of the type show the shared row: rows 1 to 4 always, 5 colour for lines,
    /// curves, markers, texts, leads, balloons and dimensions, 6 line type for lines and curves,
    /// 7 line width for lines, curves, leads and balloons.
    static int HasSharedRow(FeatureType type, WORD rowId);

    /// One own row of a per-type class: id, editor (ParameterItemType), caption (UTF-8), and
    /// whether it is never editable (otherwise it is while the feature is editable).
    struct OwnRow {
        WORD rowId;
        int itemType;
        const char* caption;
        int readOnly = 0;
    };

    /// What the change step of EditTarget answers.
    enum EditAnswer : int {
        EditRefused = 0,   // the value is refused; nothing is written
        EditChanged = 1,   // the copy changed; it replaces the feature
        EditUnchanged = 2, // the value equals the stored one; accepted without a change
    };

    // Row value helpers for the per-type classes.
    // Values into items of the row's editor kind; 0 when the item is of another kind.
    static int SetPointValue(ParameterItemBase* item, const gp_Pnt2d& point);
    static int SetNumberValue(ParameterItemBase* item, double value);
    static int SetIntegerValue(ParameterItemBase* item, int value);
    /// The options "1" to "n" with init; the selection only when it is one of them (else the
    /// item holds no value).
    static int SetPointNumberValue(ParameterItemBase* item, int count, int selection, int init);
    /// The options from "a|b|..." with init, then the selection.
    static int SetChoiceValue(ParameterItemBase* item, const char* options, int selection, int init);
    /// Points compare equal for an edit only when they coincide exactly.
    static bool IsSamePoint(const gp_Pnt2d& a, const gp_Pnt2d& b);

    // Values out of items; 0 when the item is empty or of another kind.
    static int ReadPoint(const ParameterItemBase* item, gp_Pnt2d& point);
    static int ReadNumber(const ParameterItemBase* item, double& value);
    static int ReadSelection(const ParameterItemBase* item, int& selection);

protected:
    /// The row-1 text of the type ("線", "円" ...); the base has none and leaves the row empty.
    virtual CString GetKindText(FeatureType type) const;

    /// The shared rows, then the own rows in table order; nothing when the feature is gone.
    void RegisterOwnRows(const OwnRow* rows, size_t count);
    /// The entry of the id in the table, or null.
    static const OwnRow* FindOwnRow(const OwnRow* rows, size_t count, WORD rowId);
    /// Starts filling an own row: its id and enabled flag, and with init its caption.
    void BeginRow(ParameterItemBase* item, const OwnRow& row, int init) const;

    /// GetRowValue of a class whose own rows are in the table: ids of the table are started with
    /// BeginRow and filled by `fill(const FeatureClass&, WORD rowId)`, any other id goes to the
    /// shared rows. 0 when the feature is gone or of another class.
    template <class FeatureClass, class Fill>
    int GetOwnRowValue(const OwnRow* rows, size_t count, WORD rowId, ParameterItemBase* item, int init, Fill fill) const
    {
        const auto* feature = dynamic_cast<const FeatureClass*>(GetTargetFeature());
        if (feature == nullptr || item == nullptr)
            return 0;
        const OwnRow* row = FindOwnRow(rows, count, rowId);
        if (row == nullptr)
            return ShapeFeaturePropertyBase::GetRowValue(rowId, item, init);
        BeginRow(item, *row, init);
        return fill(*feature, rowId);
    }

    /// SetRowValue of a class whose own rows are in the table: ids up to ShapeRowLast go to the
    /// shared rows, the table's editable ids to EditTarget with `change(FeatureClass&)`, any
    /// other id is refused.
    template <class FeatureClass, class Change>
    int SetOwnRowValue(const OwnRow* rows, size_t count, WORD rowId, const ParameterItemBase* item, Change change)
    {
        if (rowId <= ShapeRowLast)
            return ShapeFeaturePropertyBase::SetRowValue(rowId, item);
        const OwnRow* row = FindOwnRow(rows, count, rowId);
        if (row == nullptr || row->readOnly)
            return 0;
        return EditTarget<FeatureClass>(item, change);
    }

    /// A copy of the setting, with the document for the setting editor.
    int SetSettingValue(ParameterItemBase* item, const FeatureSettingBase& setting) const;

    /// The setting the item holds, when it is of the class.
    template <class Setting>
    static const Setting* ReadSetting(const ParameterItemBase* item)
    {
        return dynamic_cast<const Setting*>(HeldSetting(item));
    }

    /// A full copy of the bound feature (copy flags 3) that the caller owns, or null when it is
    /// gone.
    std::unique_ptr<Feature2dBase> MakeWorkingCopy() const;
    /// Replaces the bound feature by the copy (redraw, flags 3): 1 when the document took it.
    int CommitWorkingCopy(const Feature2dBase& copy);

    /// The frame of an edit: an empty item is refused; `change(FeatureClass& copy)` gets a
    /// working copy of the feature and answers an EditAnswer; a changed copy replaces the
    /// feature. The copy is freed on every path.
    template <class FeatureClass, class Change>
    int EditTarget(const ParameterItemBase* item, Change change)
    {
        if (item == nullptr || item->IsEmpty())
            return 0;
        std::unique_ptr<Feature2dBase> copy = MakeWorkingCopy();
        auto* typed = dynamic_cast<FeatureClass*>(copy.get());
        if (typed == nullptr)
            return 0;
        const int answer = change(*typed);
        if (answer == EditUnchanged)
            return 1;
        return answer == EditChanged ? CommitWorkingCopy(*copy) : 0;
    }

    /// A setting row's value: a copy of the feature in paper units read by
    /// `read(const FeatureClass&, Setting&)`, marked with the uniform-scale answer. 0 (no value)
    /// without an active view.
    template <class FeatureClass, class Setting, class Read>
    int FillSettingValue(ParameterItemBase* item, Read read) const
    {
        std::unique_ptr<Feature2dBase> copy = MakeWorkingCopy();
        auto* typed = dynamic_cast<FeatureClass*>(copy.get());
        int uniform = 0;
        if (typed == nullptr || !ConvertToPaperScale(copy.get(), 1, &uniform))
            return 0;
        Setting setting;
        read(*typed, setting);
        setting.SetForEqualXYScaleSettingFlg(uniform);
        return SetSettingValue(item, setting);
    }

    /// Writes a setting row: the working copy goes to paper units, `apply(FeatureClass&, const
    /// Setting&)` takes the item's setting, the copy comes back; a setting equal to the shown
    /// one changes nothing. Any failing step refuses the edit.
    template <class FeatureClass, class Setting, class Read, class Apply>
    int WriteSettingValue(const ParameterItemBase* item, Read read, Apply apply)
    {
        const Setting* edited = ReadSetting<Setting>(item);
        if (edited == nullptr)
            return 0;
        return EditTarget<FeatureClass>(item, [&](FeatureClass& copy) -> int {
            int uniform = 0;
            if (!ConvertToPaperScale(&copy, 1, &uniform))
                return EditRefused;
            Setting shown;
            read(copy, shown);
            shown.SetForEqualXYScaleSettingFlg(edited->IsForEqualXYScaleSetting());
            if (shown.IsEqual(edited))
                return EditUnchanged;
            if (!apply(copy, *edited) || !ConvertToPaperScale(&copy, 0))
                return EditRefused;
            return EditChanged;
        });
    }

    Draw2dDocument* m_document;

private:
    static const FeatureSettingBase* HeldSetting(const ParameterItemBase* item);
    int SetSharedRowValue(WORD rowId, const ParameterItemBase* item, Feature2dBase& copy) const;
};
