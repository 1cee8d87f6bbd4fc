#pragma once

#include "Mfc.h"

#include <functional>

class ColorFeatureTable;
class Draw2dDocument;
class DrawingFeatureBase;
class LineTypeFeatureTable;
class LineWidthFeatureTable;
class QWidget;

/// The colour, line-type, line-width, layer and drawing pickers that a property row opens in
/// place. A picker shows the entries of one table (or of a document's layers or drawings) and
/// selects one by its number; numbers are the table numbers, the layer id, or for drawings
/// the position in the document's display order.
class PropertyListPicker {
public:
    enum Kind {
        PickerColor,
        PickerLineType,
        PickerLineWidth,
        PickerLayer,
        PickerDrawing,
    };
    /// The number of no selection (the layer picker answers -1 instead).
    static constexpr int kNoNumber = 0x7FFF;

    virtual ~PropertyListPicker();

    /// The picker's window.
    virtual QWidget* GetWidget() = 0;
    virtual Kind GetKind() const = 0;
    /// The colour and line pickers' mode, the layer and drawing pickers' selectable mode.
    virtual void SetMode(int mode) = 0;
    virtual void SetColorTable(const ColorFeatureTable* table) = 0;
    virtual void SetLineTypeTable(const LineTypeFeatureTable* table, int byLayerEntry) = 0;
    virtual void SetLineWidthTable(const LineWidthFeatureTable* table, int byLayerEntry) = 0;
    /// The document whose layers or drawings the picker lists.
    virtual void SetDocument(Draw2dDocument* document) = 0;
    /// The number shown by entry 0; kNoNumber for none.
    virtual void SetEntryZeroNo(int number) = 0;
    /// Selects the entry with the number; no selection when none has it.
    virtual void SetNumber(int number) = 0;
    /// The selected number; kNoNumber (layers: -1) when none is selected.
    virtual int GetNumber() const = 0;
    virtual void SetSelectedDrawing(const DrawingFeatureBase* drawing, int value) = 0;
    /// 0 and a null drawing when none is selected.
    virtual int GetSelectedDrawing(const DrawingFeatureBase*& drawing, int& value) const = 0;
    /// Opens the picker's drop-down.
    virtual void ShowDropDown() = 0;

    /// Makes a picker of the kind as a child of the parent, hidden; the maker can be replaced
    /// (a null maker restores the plain one).
    static PropertyListPicker* Create(Kind kind, QWidget* parent);
    using Maker = std::function<PropertyListPicker*(Kind, QWidget*)>;
    static void SetMaker(Maker maker);
};

/// The plain picker: a drop-down list of "number name" entries.
PropertyListPicker* CreatePlainPropertyListPicker(PropertyListPicker::Kind kind, QWidget* parent);

/// "number name" (the number alone when the name is empty), as the pickers list an entry and
/// the property rows paint a table value.
CString FormatTableEntryText(int number, const CString& name);
