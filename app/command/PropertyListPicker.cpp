/*
 * Fills drop-down lists with table, layer or drawing entries and turns the chosen entry back into
 * a number or a drawing pointer. One combo box class serves every kind: a table or document setter
 * refills the list, each entry keeps its number as item data, and SetNumber and GetNumber work on
 * that data, so the list has to be filled before a number is selected. Drawings are also kept in a
 * vector, in list order, so that the selected index leads to the pointer. Create asks the
 * replaceable maker first and falls back to the plain class.
 */
#include "PropertyListPicker.h"

#include "ColorFeatureTable.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "LayerFeatureTable.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "PropertyListComboBox.h"

#include <QComboBox>

#include <vector>

namespace {

// Holds the maker in a function-local static, which is built on first use, so SetMaker also works
// during the start-up of other static objects. It stays empty, and tests false in Create, until
// one is set.
PropertyListPicker::Maker& PickerMaker()
{
    static PropertyListPicker::Maker maker;
    return maker;
}

/// A drop-down list whose entries carry their numbers as item data.
class PlainPropertyListPicker : public PropertyListComboBox, public PropertyListPicker {
public:
    PlainPropertyListPicker(Kind kind, QWidget* parent)
        : PropertyListComboBox(parent), m_kind(kind)
    {
    }

    QWidget* GetWidget() override { return this; }
    Kind GetKind() const override { return m_kind; }
    void SetMode(int mode) override { m_mode = mode; }

    void SetColorTable(const ColorFeatureTable* table) override
    {
        // Clearing comes before the null test, so a null table leaves an empty list. It also drops
        // the selection, so SetNumber has to be called again after each refill.
        clear();
        if (table == nullptr)
            return;
        for (short number = 0; number < table->GetColorSize(); ++number) {
            CString name = table->GetColorName(number);
            // Entry 0 borrows the label of another entry but keeps 0 as its item data. With
            // m_entryZeroNo 3 and a colour named Red, the name becomes "3 Red" and the entry reads
            // "0 3 Red". The label is built here, so SetEntryZeroNo has to come before this call.
            if (number == 0 && m_entryZeroNo >= 0 && m_entryZeroNo < table->GetColorSize())
                name = FormatTableEntryText(m_entryZeroNo, table->GetColorName(static_cast<short>(m_entryZeroNo)));
            AddEntry(number, name);
        }
    }

    void SetLineTypeTable(const LineTypeFeatureTable* table, int byLayerEntry) override
    {
        clear();
        if (table == nullptr)
            return;
        for (int position = 0; position < table->GetLineTypeSize(); ++position) {
            const LineTypeFeature* lineType = table->GetAt(position);
            // The item data is the line type's own number, which need not equal its position in
            // the table.
            const short number = lineType->GetLineTypeNo();
            if (number == 0 && !byLayerEntry)
                continue;
            CString name;
            table->GetLineTypeName(number, name);
            AddEntry(number, name);
        }
    }

    void SetLineWidthTable(const LineWidthFeatureTable* table, int byLayerEntry) override
    {
        clear();
        if (table == nullptr)
            return;
        // Without the by-layer entry the list starts at 1. Entry 0 gets an empty name and so reads
        // just "0", while number 3 with width 0.25 reads "3 0.25".
        for (short number = byLayerEntry ? 0 : 1; number < table->GetLineWidthSize(); ++number) {
            CString name;
            if (number > 0)
                name.Format("%g", table->GetLineWidth(number));
            AddEntry(number, name);
        }
    }

    void SetDocument(Draw2dDocument* document) override
    {
        clear();
        // Emptied together with the list, because a combo index is used directly as an index into
        // this vector. The pointers are not owned, so the list must be refilled before a listed
        // drawing is deleted.
        m_drawings.clear();
        if (document == nullptr)
            return;
        if (m_kind == PickerLayer) {
            const LayerFeatureTable* layers = document->GetLayerTable();
            if (layers == nullptr)
                return;
            for (int index = 0; index < layers->GetLayerCount(); ++index) {
                const long id = layers->GetLayerID(index);
                AddEntry(static_cast<int>(id), layers->GetLayerName(id));
            }
        } else if (m_kind == PickerDrawing) {
            CDWordArray ids;
            document->GetDrawingDisplayOrderList(ids);
            for (INT_PTR index = 0; index < ids.GetSize(); ++index) {
                const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(static_cast<int>(ids[index]));
                // Ids without a drawing take no position: for ids 7, 9 and 4 with 9 not found,
                // drawings 7 and 4 get positions 0 and 1.
                if (drawing == nullptr)
                    continue;
                addItem(ToQString(drawing->GetDrawingName()), static_cast<int>(m_drawings.size()));
                m_drawings.push_back(drawing);
            }
        }
    }

    void SetEntryZeroNo(int number) override { m_entryZeroNo = number; }

    // findData answers -1 for an unknown number, and setting index -1 clears the selection.
    void SetNumber(int number) override { setCurrentIndex(findData(number)); }

    int GetNumber() const override
    {
        // Answered separately because the data of no selection would convert to 0, which can be
        // the number of a real entry.
        if (currentIndex() < 0)
            return m_kind == PickerLayer ? -1 : kNoNumber;
        return currentData().toInt();
    }

    void SetSelectedDrawing(const DrawingFeatureBase* drawing, int value) override
    {
        // Deselecting first makes a drawing that is not in the list end as no selection instead of
        // leaving the former one.
        setCurrentIndex(-1);
        for (size_t index = 0; index < m_drawings.size(); ++index) {
            if (m_drawings[index] == drawing)
                setCurrentIndex(static_cast<int>(index));
        }
        m_drawingValue = value;
    }

    int GetSelectedDrawing(const DrawingFeatureBase*& drawing, int& value) const override
    {
        drawing = nullptr;
        // The value is the one last given to SetSelectedDrawing, handed back even when no drawing
        // is selected and the result is 0.
        value = m_drawingValue;
        const int index = currentIndex();
        if (index < 0 || index >= static_cast<int>(m_drawings.size()))
            return 0;
        drawing = m_drawings[static_cast<size_t>(index)];
        return 1;
    }

    void ShowDropDown() override { showPopup(); }

private:
    void AddEntry(int number, const CString& name)
    {
        addItem(ToQString(FormatTableEntryText(number, name)), number);
    }

    Kind m_kind;
    int m_mode = 0;
    int m_entryZeroNo = kNoNumber;
    int m_drawingValue = 0;
    std::vector<const DrawingFeatureBase*> m_drawings;
};

} // namespace

PropertyListPicker::~PropertyListPicker() = default;

PropertyListPicker* PropertyListPicker::Create(Kind kind, QWidget* parent)
{
    if (PickerMaker())
        return PickerMaker()(kind, parent);
    return CreatePlainPropertyListPicker(kind, parent);
}

void PropertyListPicker::SetMaker(Maker maker)
{
    PickerMaker() = std::move(maker);
}

PropertyListPicker* CreatePlainPropertyListPicker(PropertyListPicker::Kind kind, QWidget* parent)
{
    auto* picker = new PlainPropertyListPicker(kind, parent);
    // An explicit hide keeps the child from appearing along with its parent when the parent is
    // shown later.
    picker->hide();
    return picker;
}

CString FormatTableEntryText(int number, const CString& name)
{
    CString text;
    text.Format("%d", number);
    if (!name.IsEmpty()) {
        text += " ";
        text += name;
    }
    return text;
}
