/*
 * Shows and edits one layer or layer group of a document as property rows. The target is kept as a
 * document and a layer id, and GetTable looks it up again on every use, so a deleted layer simply
 * yields no rows or values. Reads come from the layer table, with separate getters for groups that
 * sum up the layers below, while writes go through the document. CheckNotify turns a change notice
 * into a number saying how much of the display is out of date.
 */
#include "LayerFeatureProperty.h"

#include "ColorParameterItem.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "LayerFeatureTable.h"
#include "LineTypeParameterItem.h"
#include "LineWidthParameterItem.h"
#include "ListParameterItem.h"
#include "NotifyInfo.h"
#include "ParameterItemBase.h"
#include "ShapeFeaturePropertyBase.h"
#include "TextParameterItem.h"

IMPLEMENT_DYNCREATE(LayerFeatureProperty, FeaturePropertyBase)

namespace {

using Shape = ShapeFeaturePropertyBase;

// Codes of the layer notices.
enum : int {
    // CheckNotify tests the ranges 3 to 5 and 7 to 13, so the codes between the named ones are
    // covered too and the numbers must keep their order.
    CodeAdded = 1,
    CodeDeleted = 2,
    CodeMovedIn = 3,
    CodeMovedBefore = 5,
    CodeRenamed = 7,
    CodeLineWidth = 13,
    CodeTable = 14,
};

// The position in the list is the state value itself: SetRowValue casts the selected index
// straight to LayerFeatureState. Reordering the texts would change what is stored.
const char kStateOptions[] = "編集可能|表示のみ|表示しない";
// In this list and the next the first text stands for a set flag and the second for a clear one,
// as FlagSelection maps them and SetRowValue reads them back.
const char kHideOptions[] = "はい|いいえ";
const char kPrintOptions[] = "する|しない";

struct RowInfo {
    WORD rowId;
    int itemType;
    const char* caption;
};

// The order here is the order in which RegisterRows adds the rows.
const RowInfo kRows[] = {
    {LayerFeatureProperty::RowLayerName, ParameterItemTypeText, "レイヤ名称"},
    {LayerFeatureProperty::RowGroupName, ParameterItemTypeText, "レイヤグループ名称"},
    {LayerFeatureProperty::RowState, ParameterItemTypeList, "状態"},
    {LayerFeatureProperty::RowColor, ParameterItemTypeColor, "色番号"},
    {LayerFeatureProperty::RowLineType, ParameterItemTypeLineType, "線種番号"},
    {LayerFeatureProperty::RowLineWidth, ParameterItemTypeLineWidth, "線幅番号"},
    {LayerFeatureProperty::RowHide, ParameterItemTypeList, "隠しレイヤ"},
    {LayerFeatureProperty::RowPrint, ParameterItemTypeList, "印刷"},
    {LayerFeatureProperty::RowDisplayOrder, ParameterItemTypeInteger, "表示順序"},
};

const RowInfo* FindRow(WORD rowId)
{
    for (const RowInfo& row : kRows) {
        if (row.rowId == rowId)
            return &row;
    }
    return nullptr;
}

// A list row: the options with init, and the selection only when it is one of them (a group
// whose layers differ shows none).
int SetListValue(ParameterItemBase* item, const char* options, int selection, int init)
{
    auto* list = dynamic_cast<ListParameterItem*>(item);
    if (list == nullptr)
        return 0;
    // The options must be in place before the range check below, which counts them. A call without
    // init relies on an earlier one having set them.
    if (init)
        list->SetOptionsText(CStringFromUtf8(options));
    if (selection >= 0 && selection < list->GetOptionCount())
        list->SetSelection(selection);
    return 1;
}

// 0 for a set flag, 1 for a clear one, -1 (no selection) when the layers differ.
int FlagSelection(int flag)
{
    // The negative case is tested first, since -1 would otherwise count as a set flag and show はい
    // for a group with mixed layers.
    return flag < 0 ? -1 : (flag ? 0 : 1);
}

} // namespace

// With no document and the id -1, GetTable returns null, so the object offers no rows until
// CopyFrom gives it a target.
LayerFeatureProperty::LayerFeatureProperty()
    : m_document(nullptr), m_layerID(-1)
{
    m_kind = KindLayer;
}

LayerFeatureProperty::LayerFeatureProperty(Draw2dDocument* document, long layerId)
    : m_document(document), m_layerID(layerId)
{
    m_kind = KindLayer;
}

// Returns the table only while the target still exists in it. Callers take null as "no target" and
// can use both the table and m_document freely otherwise.
const LayerFeatureTable* LayerFeatureProperty::GetTable() const
{
    const LayerFeatureTable* table = m_document != nullptr ? m_document->GetLayerTable() : nullptr;
    return table != nullptr && table->IsExistLayerID(m_layerID) ? table : nullptr;
}

// Decides which rows the target has, by the same rules as RegisterRows; a change to one must be
// made in the other. A plain layer has every row but the group name. A group has its name, unless
// it is the root, and the rows from RowState to RowPrint while a layer lies below it.
int LayerFeatureProperty::HasRow(const LayerFeatureTable& table, WORD rowId) const
{
    if (!table.IsGroup(m_layerID))
        return rowId != RowGroupName && FindRow(rowId) != nullptr ? 1 : 0;
    if (rowId == RowGroupName)
        return m_layerID != LayerFeatureTable::GetRootLayerID() ? 1 : 0;
    // Relies on the ids from RowState to RowPrint forming one block without foreign rows in
    // between.
    if (rowId < RowState || rowId > RowPrint)
        return 0;
    return table.GetChildLayerCount(m_layerID, TRUE) > 0 ? 1 : 0;
}

// Two objects match when they point to the same document and layer id; the layer's name and values
// play no part.
int LayerFeatureProperty::IsSameTarget(const FeaturePropertyBase* other) const
{
    const auto* layer = dynamic_cast<const LayerFeatureProperty*>(other);
    return layer != nullptr && layer->m_document == m_document && layer->m_layerID == m_layerID ? 1 : 0;
}

void LayerFeatureProperty::CopyFrom(const FeaturePropertyBase* other)
{
    FeaturePropertyBase::CopyFrom(other);
    // Another kind of property passes on only what the base class copies, and the target stays as
    // it was.
    if (const auto* layer = dynamic_cast<const LayerFeatureProperty*>(other)) {
        m_document = layer->m_document;
        m_layerID = layer->m_layerID;
    }
}

void LayerFeatureProperty::RegisterRows()
{
    const LayerFeatureTable* table = GetTable();
    if (table == nullptr)
        return;
    const bool group = table->IsGroup(m_layerID) != 0;
    // The group rows ask for one walk below the group, not one per row.
    const bool hasLayers = group && table->GetChildLayerCount(m_layerID, TRUE) > 0;
    for (const RowInfo& row : kRows) {
        if (!group) {
            if (row.rowId != RowGroupName)
                AddRow(row.rowId, row.itemType);
        } else if (row.rowId == RowGroupName) {
            if (m_layerID != LayerFeatureTable::GetRootLayerID())
                AddRow(row.rowId, row.itemType);
        } else if (hasLayers && row.rowId >= RowState && row.rowId <= RowPrint) {
            AddRow(row.rowId, row.itemType);
        }
    }
}

int LayerFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    const LayerFeatureTable* table = GetTable();
    const RowInfo* row = FindRow(rowId);
    // HasRow is asked again here because the tree may have changed since the rows were registered,
    // for instance when a group lost its last layer.
    if (item == nullptr || table == nullptr || row == nullptr || !HasRow(*table, rowId))
        return 0;
    item->SetId(rowId);
    // The display order is for reading only, in line with SetRowValue, which refuses it.
    item->SetEditable(rowId == RowDisplayOrder ? 0 : 1);
    if (init)
        item->SetName(CStringFromUtf8(row->caption));
    const bool group = table->IsGroup(m_layerID) != 0;
    switch (rowId) {
    // Both name rows read the same table entry; only the caption differs between a layer and a
    // group.
    case RowLayerName:
    case RowGroupName: {
        auto* text = dynamic_cast<TextParameterItem*>(item);
        return text != nullptr ? text->SetText(table->GetLayerName(m_layerID)) : 0;
    }
    case RowState: {
        // A group state that is not one of the options leaves the list without a new selection.
        const int state = group ? table->GetLayerGroupState(m_layerID) : table->GetLayerState(m_layerID);
        return SetListValue(item, kStateOptions, state, init);
    }
    case RowColor: {
        auto* color = dynamic_cast<ColorParameterItem*>(item);
        if (color == nullptr)
            return 0;
        const short number = group ? table->GetLayerGroupColorNo(m_layerID) : table->GetLayerColorNo(m_layerID);
        // A group may answer with a negative number when it has no common value; the item's number
        // is then left alone, but the row still counts as filled.
        if (number >= 0)
            color->SetColorNo(number);
        if (init)
            color->SetColorTable(m_document->GetColorFeatureTable());
        return 1;
    }
    case RowLineType: {
        auto* lineType = dynamic_cast<LineTypeParameterItem*>(item);
        if (lineType == nullptr)
            return 0;
        const short number = group ? table->GetLayerGroupLineTypeNo(m_layerID) : table->GetLayerLineTypeNo(m_layerID);
        if (number >= 0)
            lineType->SetLineTypeNo(number);
        // The picker draws the samples from the table, so every row carries it.
        lineType->SetLineTypeTable(m_document->GetLineTypeFeatureTable());
        return 1;
    }
    case RowLineWidth: {
        auto* lineWidth = dynamic_cast<LineWidthParameterItem*>(item);
        if (lineWidth == nullptr)
            return 0;
        const short number = group ? table->GetLayerGroupLineWidthNo(m_layerID) : table->GetLayerLineWidthNo(m_layerID);
        // Only the number matters for a layer, so the width is passed as 0.0; SetRowValue likewise
        // reads a width and ignores it.
        if (number >= 0)
            lineWidth->SetLineWidth(number, 0.0);
        if (init)
            lineWidth->SetLineWidthTable(m_document->GetLineWidthFeatureTable());
        return 1;
    }
    case RowHide: {
        // The layer's flag is reduced to 1 or 0, so that a plain layer can never fall into the
        // negative case meant for mixed groups.
        const int hide = group ? table->GetLayerGroupHide(m_layerID) : (table->IsLayerHide(m_layerID) ? 1 : 0);
        return SetListValue(item, kHideOptions, FlagSelection(hide), init);
    }
    case RowPrint: {
        const int printable = group ? table->GetLayerGroupPrintable(m_layerID) : (table->IsLayerPrintable(m_layerID) ? 1 : 0);
        return SetListValue(item, kPrintOptions, FlagSelection(printable), init);
    }
    default:
        // Only the display order gets here, and only for a plain layer, because HasRow refuses
        // that row for a group.
        return Shape::SetIntegerValue(item, static_cast<int>(table->GetLayerDisplayOrder(m_layerID)));
    }
}

int LayerFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    const LayerFeatureTable* table = GetTable();
    // An empty item writes nothing, so a group row shown without a common value does not overwrite
    // its layers by accident.
    if (item == nullptr || item->IsEmpty() || table == nullptr || !HasRow(*table, rowId))
        return 0;
    int index = 0;
    short number = 0;
    switch (rowId) {
    case RowLayerName:
    case RowGroupName: {
        const auto* text = dynamic_cast<const TextParameterItem*>(item);
        CString name;
        if (text == nullptr || !text->GetText(name))
            return 0;
        // The document's result is passed on, so a name it refuses is reported as a failed edit.
        return m_document->SetLayerName(m_layerID, name);
    }
    case RowState:
        if (!Shape::ReadSelection(item, index))
            return 0;
        return m_document->SetLayerState(m_layerID, static_cast<LayerFeatureState>(index), 1);
    case RowColor: {
        const auto* color = dynamic_cast<const ColorParameterItem*>(item);
        if (color == nullptr || !color->GetColorNo(number))
            return 0;
        return m_document->SetLayerColorNo(m_layerID, number, 1);
    }
    case RowLineType: {
        const auto* lineType = dynamic_cast<const LineTypeParameterItem*>(item);
        if (lineType == nullptr || !lineType->GetLineTypeNo(number))
            return 0;
        return m_document->SetLayerLineTypeNo(m_layerID, number, 1);
    }
    case RowLineWidth: {
        const auto* lineWidth = dynamic_cast<const LineWidthParameterItem*>(item);
        double width = 0.0;
        if (lineWidth == nullptr || !lineWidth->GetLineWidth(number, width))
            return 0;
        return m_document->SetLayerLineWidthNo(m_layerID, number, 1);
    }
    case RowHide:
        if (!Shape::ReadSelection(item, index))
            return 0;
        // Turns the list position back into a flag, the reverse of FlagSelection: index 0 (はい)
        // gives 1 and index 1 (いいえ) gives 0.
        return m_document->SetLayerHide(m_layerID, index == 0 ? 1 : 0, 1);
    case RowPrint:
        if (!Shape::ReadSelection(item, index))
            return 0;
        return m_document->SetLayerPrintable(m_layerID, index == 0 ? 1 : 0);
    default:
        // The display order follows the tree; it is never written.
        return 0;
    }
}

// Returns 0 when the notice does not concern the target, 2 when its values may have changed, 1
// when a group's set of rows has changed, and 3 when the target no longer exists. The tests run
// from the widest effect to the narrowest, so a change in the rows is reported before any look at
// the notice's code.
int LayerFeatureProperty::CheckNotify(const NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return 0;
    // The colour row shows entries of the document's colour table, so a colour notice matters
    // whichever layer is the target.
    if (notice->m_kind == NotifyInfoKindColor)
        return 2;
    if (notice->m_kind != NotifyInfoKindLayer)
        return 0;
    const LayerFeatureTable* table = GetTable();
    if (table == nullptr)
        return 3;
    // The unchecked cast rests on the kind tested above.
    const auto* layer = static_cast<const UpdatedLayerInfo*>(notice);
    const bool group = table->IsGroup(m_layerID) != 0;
    // The group rows come and go with the first layer below the group and the last.
    if (group) {
        // Compares the rows registered now with those the tree calls for. When an empty group gets
        // its first layer, shown is false and hasLayers is true, so 1 is returned.
        const bool shown = FindRowIndex(RowState) >= 0;
        const bool hasLayers = table->GetChildLayerCount(m_layerID, TRUE) > 0;
        if (shown != hasLayers)
            return 1;
    }
    const long id = layer->m_layerID;
    // True for the target itself and for relatives on its branch of the tree. A group's values sum
    // up the layers below it, so a change there can alter what the group shows.
    const auto isRelated = [&](long other) {
        return other == m_layerID || table->IsParentLayerFeature(other, m_layerID) ||
            table->IsChildLayerFeature(m_layerID, other, TRUE);
    };
    switch (layer->m_code) {
    case CodeAdded:
        // A plain layer's display order moves with every layer added before it.
        return !group || table->IsChildLayerFeature(m_layerID, id, TRUE) ? 2 : 0;
    case CodeDeleted:
        // Only the deletion of the target itself ends it; any other deletion can at most change
        // its values.
        if (id == m_layerID)
            return 3;
        // For a plain layer every deletion counts, as its display order may move. For a group the
        // notice's second id decides, not the id of the deleted layer.
        return !group || isRelated(layer->m_secondID) ? 2 : 0;
    case CodeTable:
        return 2;
    default:
        break;
    }
    // A move can change display orders and group membership alike, so no relation is tested.
    if (layer->m_code >= CodeMovedIn && layer->m_code <= CodeMovedBefore)
        return 2;
    // An id of -1 names no single layer and is taken to concern every target.
    if (layer->m_code >= CodeRenamed && layer->m_code <= CodeLineWidth)
        return id == -1 || isRelated(id) ? 2 : 0;
    return 0;
}
