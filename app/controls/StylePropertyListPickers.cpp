/*
 * Adapts three combo boxes to the PropertyListPicker interface, so that a caller can drive a
 * colour, line-type or line-width choice through the same virtual calls. A shared template answers
 * the calls that none of the three has a use for. Each concrete class forwards its own table,
 * number and drop-down calls to the combo box it derives from, and leaves the table setters of the
 * other kinds empty. The factory at the end chooses the class by kind and hands the remaining
 * kinds to other factories.
 */
#include "StylePropertyListPickers.h"

#include "CDrawingComboBox.h"
#include "CLayerComboBox.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"

namespace {

// What none of the three pickers lists.
template <class Base>
class StylePicker : public Base, public PropertyListPicker {
public:
    using Base::Base;
    // Picker and widget are one object with two bases, so destroying the widget destroys the
    // picker with it.
    QWidget* GetWidget() override { return this; }
    void SetDocument(Draw2dDocument*) override { }
    void SetSelectedDrawing(const DrawingFeatureBase*, int) override { }
    // Both outputs are cleared, so a caller that ignores the result still reads defined values.
    int GetSelectedDrawing(const DrawingFeatureBase*& drawing, int& value) const override
    {
        drawing = nullptr;
        value = 0;
        return 0;
    }
};

class ColorPicker : public StylePicker<CSelectColorComboBox> {
public:
    explicit ColorPicker(QWidget* parent)
        : StylePicker<CSelectColorComboBox>(true, true, false, true, parent)
    {
    }
    Kind GetKind() const override { return PickerColor; }
    // Any mode but 0 allows entry 0; modes 1 and 2 have the same effect here.
    void SetMode(int mode) override { SetAllowEntryZero(mode != 0); }
    // The class name in the call is needed: unqualified, this override would call itself without
    // end.
    void SetColorTable(const ColorFeatureTable* table) override { CSelectColorComboBox::SetColorTable(table); }
    void SetLineTypeTable(const LineTypeFeatureTable*, int) override { }
    void SetLineWidthTable(const LineWidthFeatureTable*, int) override { }
    void SetEntryZeroNo(int number) override { SetEntryZeroColorNo(number); }
    void SetNumber(int number) override { SetColorNo(number); }
    int GetNumber() const override { return GetColorNo(); }
    void ShowDropDown() override { ShowColorWnd(); }
};

class LineTypePicker : public StylePicker<CSelectLineTypeComboBox> {
public:
    using StylePicker<CSelectLineTypeComboBox>::StylePicker;
    Kind GetKind() const override { return PickerLineType; }
    void SetMode(int) override { }
    void SetColorTable(const ColorFeatureTable*) override { }
    void SetLineTypeTable(const LineTypeFeatureTable* table, int byLayerEntry) override
    {
        CSelectLineTypeComboBox::SetLineTypeTable(table, byLayerEntry != 0);
    }
    void SetLineWidthTable(const LineWidthFeatureTable*, int) override { }
    void SetEntryZeroNo(int number) override { SetEntryZeroLineTypeNo(number); }
    // A number the combo box refuses is replaced by kNoLineType.
    void SetNumber(int number) override
    {
        if (!SetLineTypeNo(number))
            SetLineTypeNo(kNoLineType);
    }
    int GetNumber() const override { return GetLineTypeNo(); }
    void ShowDropDown() override { showPopup(); }
};

class LineWidthPicker : public StylePicker<CSelectLineWidthComboBox> {
public:
    using StylePicker<CSelectLineWidthComboBox>::StylePicker;
    Kind GetKind() const override { return PickerLineWidth; }
    void SetMode(int) override { }
    void SetColorTable(const ColorFeatureTable*) override { }
    void SetLineTypeTable(const LineTypeFeatureTable*, int) override { }
    void SetLineWidthTable(const LineWidthFeatureTable* table, int byLayerEntry) override
    {
        CSelectLineWidthComboBox::SetLineWidthTable(table, byLayerEntry != 0);
    }
    void SetEntryZeroNo(int number) override { SetEntryZeroLineWidthNo(number); }
    // Falls back to kNoLineWidth in the same way as the line-type picker.
    void SetNumber(int number) override
    {
        if (!SetLineWidthNo(number))
            SetLineWidthNo(kNoLineWidth);
    }
    int GetNumber() const override { return GetLineWidthNo(); }
    void ShowDropDown() override { showPopup(); }
};

} // namespace

PropertyListPicker* CreateStylePropertyListPicker(PropertyListPicker::Kind kind, QWidget* parent)
{
    PropertyListPicker* picker = nullptr;
    switch (kind) {
    case PropertyListPicker::PickerColor:
        picker = new ColorPicker(parent);
        break;
    case PropertyListPicker::PickerLineType:
        picker = new LineTypePicker(parent);
        break;
    case PropertyListPicker::PickerLineWidth:
        picker = new LineWidthPicker(parent);
        break;
    case PropertyListPicker::PickerDrawing:
        return CreateDrawingPropertyListPicker(parent);
    case PropertyListPicker::PickerLayer:
        return CreateLayerPropertyListPicker(parent);
    default:
        return CreatePlainPropertyListPicker(kind, parent);
    }
    // Only the three kinds made above get here; the others return from inside the switch. In Qt an
    // explicitly hidden child stays hidden when its parent is shown, so the picker appears only
    // once it is shown itself.
    picker->GetWidget()->hide();
    return picker;
}
