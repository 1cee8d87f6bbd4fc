// The property objects that the property bar shows: one per selected feature, layer or drawing.
#pragma once

#include "Mfc.h"

#include <functional>
#include <vector>

class CMainFrame;
class CommandManager;
class Draw2dDocument;
class NotifyInfoBase;
class ParameterItemBase;

/// One row of a property object: its id (the same meaning in every class that has it) and the
/// type code of the parameter item its editor takes.
struct FeaturePropertyRow {
    WORD rowId;
    int itemType;
};

/// The base of every property object. An object is bound to one target (by its subclass),
/// owns the ordered list of its rows and answers for each row its value, whether a new value
/// is acceptable, how it is written back, and what a change notice means for it. The base has
/// no rows and accepts everything.
class FeaturePropertyBase : public CObject {
    DECLARE_DYNCREATE(FeaturePropertyBase)

public:
    /// Property kinds: the property bar shows objects of one kind at a time.
    enum : int {
        KindNone = 0,
        KindShape = 1,
        KindLayer = 2,
        KindDrawing = 3,
    };

    FeaturePropertyBase();
    FeaturePropertyBase(const FeaturePropertyBase&) = delete;
    FeaturePropertyBase& operator=(const FeaturePropertyBase&) = delete;
    ~FeaturePropertyBase() override;

    /// Fills the item with the row's value (id, value, not-empty and enabled flags; with init
    /// also the caption and the choices): nonzero when this object has the row.
    virtual int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const;
    virtual int IsShapeProperty() const;
    /// Nonzero when both objects stand for the same thing.
    virtual int IsSameTarget(const FeaturePropertyBase* other) const;
    /// Copies everything that makes an equal, independent object (here the kind, the binding
    /// fields and the rows).
    virtual void CopyFrom(const FeaturePropertyBase* other);
    /// Appends the rows in display order; called on an empty row list.
    virtual void RegisterRows();
    /// 0 refuses the value; changes nothing.
    virtual int ValidateRowValue(WORD rowId, const ParameterItemBase* item) const;
    /// Writes the value back: nonzero when accepted (also when nothing had to change); the
    /// target stays as it was on a refusal.
    virtual int SetRowValue(WORD rowId, const ParameterItemBase* item);
    virtual void OnClearRows();
    /// 0 nothing, 1 register the rows again and rebuild, 2 refresh the values, 3 the target is
    /// gone and everything shown must go.
    virtual int CheckNotify(const NotifyInfoBase* notice);
    /// Nonzero when CheckNotify answers feature notices of this object's own record only, so
    /// that the bar need not ask it about the others.
    virtual int AnswersOwnFeatureNoticesOnly() const { return 0; }

    /// Validates, then writes: 0 without writing when the validation refuses.
    int ApplyRowValue(WORD rowId, const ParameterItemBase* item);
    /// ApplyRowValue for the row at the index; 0 for an index outside the rows.
    int ApplyRowValueAt(int index, const ParameterItemBase* item);
    /// The index of the first row with the id, or -1.
    int FindRowIndex(WORD rowId) const;
    /// A new object of this object's run-time class copied from it; the caller owns it.
    FeaturePropertyBase* Clone() const;
    /// Empties the rows and registers them again.
    void ResetRows();
    /// The clear hook, then the rows are emptied; called before the object is deleted.
    void ClearRows();

    /// Reads text typed into a row's edit box into the item by its type (number, length,
    /// angle, integer, scale, point); an empty text clears the item. 0 when the text does not
    /// read or the type takes no typed text; the item stays as it was then.
    static int ParseItemText(ParameterItemBase* item, const CString& text);

    /// A new property object of the feature, bound to the document and the record (the caller
    /// deletes it): the class of the feature's type (ShapeFeaturePropertyBase and its
    /// descendants). Null for a null document, a deleted record, an id outside the records and
    /// a type without a property class.
    static FeaturePropertyBase* CreateFeatureProperty(Draw2dDocument* document, long recordId);
    /// A maker that CreateFeatureProperty asks instead of its type switch while one is set
    /// (tests); empty restores the switch.
    using FeaturePropertyFactory = std::function<FeaturePropertyBase*(Draw2dDocument*, long)>;
    static void SetFeaturePropertyFactory(FeaturePropertyFactory factory);
    /// A new property object of the layer or layer group (the caller deletes it); null for a
    /// null document or an id outside the layer table.
    static FeaturePropertyBase* CreateLayerFeatureProperty(Draw2dDocument* document, long layerId);
    /// A maker that CreateLayerFeatureProperty asks instead of making a LayerFeatureProperty
    /// while one is set (tests); empty restores the class.
    using LayerPropertyFactory = std::function<FeaturePropertyBase*(Draw2dDocument*, long)>;
    static void SetLayerFeaturePropertyFactory(LayerPropertyFactory factory);
    /// A new property object of the drawing of the id (the caller deletes it); null for a null
    /// document or an id that names no drawing.
    static FeaturePropertyBase* CreateDrawingFeatureProperty(Draw2dDocument* document, int drawingId);
    /// A maker that CreateDrawingFeatureProperty asks instead of making a
    /// DrawingFeatureProperty while one is set (tests); empty restores the class.
    using DrawingPropertyFactory = std::function<FeaturePropertyBase*(Draw2dDocument*, int)>;
    static void SetDrawingFeaturePropertyFactory(DrawingPropertyFactory factory);

    int GetPropertyKind() const { return m_kind; }
    /// The feature's record id; -1 for objects that stand for no feature.
    long GetRecordID() const { return m_recordID; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    /// The command manager of the bar that shows the object: its active drawing view decides
    /// the paper conversion of setting rows. Null when none is given.
    CommandManager* GetCommandManager() const { return m_manager; }
    void SetCommandManager(CommandManager* manager) { m_manager = manager; }
    const std::vector<FeaturePropertyRow>& GetRows() const { return m_rows; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

protected:
    void AddRow(WORD rowId, int itemType) { m_rows.push_back({rowId, itemType}); }

    int m_kind;
    long m_recordID;
    CMainFrame* m_mainFrame;
    CommandManager* m_manager;
    std::vector<FeaturePropertyRow> m_rows;
};
