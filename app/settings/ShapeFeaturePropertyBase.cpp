/*
 * Shows and edits the rows that features have in common, and supplies the helpers with which
 * derived classes do the same for their own rows. The object holds only a document pointer and a
 * record id, and looks the feature up again on each call, so a deleted feature turns into empty
 * answers. Reading goes from the stored feature into a parameter item. Writing goes the other way
 * through EditTarget: copy the feature, change the copy, and hand it to the document only if the
 * change step answers EditChanged. Setting rows also pass their copy through ConvertToPaperScale,
 * before reading and again before committing.
 */
#include "ShapeFeaturePropertyBase.h"

#include "ColorParameterItem.h"
#include "CommandManager.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "DrawingParameterItem.h"
#include "FeatureSettingBase.h"
#include "IntegerParameterItem.h"
#include "LayerFeatureTable.h"
#include "LayerParameterItem.h"
#include "LineTypeFeatureTable.h"
#include "LineTypeParameterItem.h"
#include "LineWidthParameterItem.h"
#include "ListParameterItem.h"
#include "NotifyInfo.h"
#include "PointParameterItem.h"
#include "SettingParameterItem.h"
#include "Text2dFeature.h"
#include "TextParameterItem.h"
#include "TransformFeature.h"

#include <gp_Pnt2d.hxx>

#include <cmath>

// The macro creates objects through the default constructor, so that constructor has to stay even
// though it leaves the object without a document.
IMPLEMENT_DYNCREATE(ShapeFeaturePropertyBase, FeaturePropertyBase)

namespace {

// The layer picker's selectable mode: groups and components may also go to the root level.
constexpr WORD kLayerListModeComponents = 15;
constexpr WORD kLayerListModeOthers = 11;
// The drawing picker lists the paper and the part drawings.
constexpr WORD kDrawingListMode = 3;
// Built-in line-width numbers end at 15; -1 is a width of the feature's own.
constexpr short kLastLineWidthNo = 15;
// With this number the width value itself matters, so validation refuses it together with a
// negative width.
constexpr short kFreeLineWidthNo = -1;
// Upper bound for a newly entered colour number: 256 is passed on, 257 is refused.
constexpr short kLastColorNo = 256;
// An edit to this number is refused unless the feature already stores it.
constexpr short kNoLineTypeNo = 0x7FFF;
// Used twice in ConvertToPaperScale: to treat the X and Y scales as equal, and to treat a factor
// as 1 and skip the scaling.
constexpr double kScaleTolerance = 1e-7;

// Decides both which list mode the layer picker gets and whether layer id 0 passes validation, so
// what is offered and what is accepted stay in step.
bool IsGroupOrComponent(FeatureType type)
{
    return type == FeatureTypeDrawGroup || type == FeatureTypeDrawComponent;
}

} // namespace

ShapeFeaturePropertyBase::ShapeFeaturePropertyBase()
    : m_document(nullptr)
{
    m_kind = KindShape;
}

ShapeFeaturePropertyBase::ShapeFeaturePropertyBase(Draw2dDocument* document, long recordId)
    : m_document(document)
{
    m_kind = KindShape;
    m_recordID = recordId;
}

// The document is not owned: m_document is a plain pointer that is not deleted here, so the
// document must outlive this object or at least its last call.
ShapeFeaturePropertyBase::~ShapeFeaturePropertyBase() = default;

// ---- the bound feature ----

const Feature2dBase* ShapeFeaturePropertyBase::GetTargetFeature() const
{
    // This check lets other methods take a non-null feature as proof that m_document is set.
    if (m_document == nullptr)
        return nullptr;
    // An id that names no record makes the lookup throw. MFC exceptions are caught by pointer and
    // must be released with Delete, otherwise the exception object leaks.
    try {
        return m_document->GetFeature(static_cast<int>(m_recordID));
    } catch (CInvalidArgException* e) {
        e->Delete();
        return nullptr;
    }
}

const DrawingFeatureBase* ShapeFeaturePropertyBase::GetTargetDrawing() const
{
    if (m_document == nullptr)
        return nullptr;
    // Same handling as in GetTargetFeature: a failed lookup becomes null, which callers treat as
    // having no holding drawing.
    try {
        return m_document->GetParentDrawingFeature(static_cast<int>(m_recordID));
    } catch (CInvalidArgException* e) {
        e->Delete();
        return nullptr;
    }
}

int ShapeFeaturePropertyBase::IsTargetEditable() const
{
    // The lookup comes first because it covers both a missing document and a missing record before
    // m_document is dereferenced.
    if (GetTargetFeature() == nullptr)
        return 0;
    return m_document->IsFeatureEditable(static_cast<int>(m_recordID)) ? 1 : 0;
}

std::unique_ptr<Feature2dBase> ShapeFeaturePropertyBase::MakeWorkingCopy() const
{
    const Feature2dBase* feature = GetTargetFeature();
    if (feature == nullptr)
        return nullptr;
    // The caller changes this separate object, so the stored feature keeps its values until
    // CommitWorkingCopy, and an edit that fails halfway needs no rollback.
    return std::unique_ptr<Feature2dBase>(feature->CopyObject(Feature2dBase::CopyWithoutAttributes));
}

int ShapeFeaturePropertyBase::CommitWorkingCopy(const Feature2dBase& copy)
{
    // Looked up again because the feature has to exist at the moment of replacing it, not just
    // when the copy was made.
    if (GetTargetFeature() == nullptr)
        return 0;
    return m_document->UpdateFeature(static_cast<int>(m_recordID), &copy, 1, Feature2dBase::CopyWithoutAttributes) > 0 ? 1 : 0;
}

// The one place that maps feature types to rows. RegisterRows, GetRowValue and SetSharedRowValue
// all ask it, so a type added here gets its row listed, filled and writable together.
int ShapeFeaturePropertyBase::HasSharedRow(FeatureType type, WORD rowId)
{
    switch (rowId) {
    case ShapeRowKind:
    case ShapeRowNumber:
    case ShapeRowDrawing:
    case ShapeRowLayer:
        return 1;
    default:
        break;
    }
    // Reached only for ids outside rows 1 to 4. A type that is not listed, such as a group,
    // therefore ends with just those four rows.
    switch (type) {
    case FeatureTypePointMarker:
    case FeatureTypeText:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
        return rowId == ShapeRowColor ? 1 : 0;
    case FeatureTypeLead:
    case FeatureTypeBalloon:
        // These have a colour and a width but no line type, so ids 5 and 7 answer 1 and id 6
        // answers 0.
        return rowId == ShapeRowColor || rowId == ShapeRowLineWidth ? 1 : 0;
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
        // The range test relies on colour, line type and line width having the consecutive ids 5,
        // 6 and 7.
        return rowId >= ShapeRowColor && rowId <= ShapeRowLineWidth ? 1 : 0;
    default:
        return 0;
    }
}

// A derived class overrides this. The empty text makes GetRowValue leave the item of row 1 without
// a value while still answering 1.
CString ShapeFeaturePropertyBase::GetKindText(FeatureType) const
{
    return CString();
}

// ---- rows ----

void ShapeFeaturePropertyBase::RegisterRows()
{
    const Feature2dBase* feature = GetTargetFeature();
    if (feature == nullptr)
        return;
    const FeatureType type = feature->GetFeatureType();
    // No type check is needed for these four, since HasSharedRow answers 1 for them whatever the
    // type is.
    AddRow(ShapeRowKind, ParameterItemTypeText);
    AddRow(ShapeRowNumber, ParameterItemTypeInteger);
    AddRow(ShapeRowDrawing, ParameterItemTypeDrawing);
    AddRow(ShapeRowLayer, ParameterItemTypeLayer);
    if (HasSharedRow(type, ShapeRowColor))
        AddRow(ShapeRowColor, ParameterItemTypeColor);
    if (HasSharedRow(type, ShapeRowLineType))
        AddRow(ShapeRowLineType, ParameterItemTypeLineType);
    if (HasSharedRow(type, ShapeRowLineWidth))
        AddRow(ShapeRowLineWidth, ParameterItemTypeLineWidth);
}

void ShapeFeaturePropertyBase::RegisterOwnRows(const OwnRow* rows, size_t count)
{
    // Checked before reserving and adding, so a vanished feature does not end up with own rows but
    // no shared ones.
    if (GetTargetFeature() == nullptr)
        return;
    // ShapeRowLineWidth is 7, which is also the largest number of shared rows; with 5 own rows,
    // room for 12 more is reserved at once.
    m_rows.reserve(m_rows.size() + ShapeRowLineWidth + count);
    // The qualified name bypasses virtual dispatch. A derived RegisterRows calls this method, so a
    // plain RegisterRows call would come back here without end.
    ShapeFeaturePropertyBase::RegisterRows();
    for (size_t i = 0; i < count; ++i)
        AddRow(rows[i].rowId, rows[i].itemType);
}

// A linear search in which the first match wins, so an id should appear once per table. The result
// points into the caller's table and is valid as long as that table is.
const ShapeFeaturePropertyBase::OwnRow* ShapeFeaturePropertyBase::FindOwnRow(const OwnRow* rows, size_t count, WORD rowId)
{
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].rowId == rowId)
            return &rows[i];
    }
    return nullptr;
}

void ShapeFeaturePropertyBase::BeginRow(ParameterItemBase* item, const OwnRow& row, int init) const
{
    item->SetId(row.rowId);
    // A read-only row is settled without asking the document; any other row follows the feature's
    // current editable state, which is evaluated again on each call.
    item->SetEditable(row.readOnly ? 0 : IsTargetEditable());
    // The caption does not change between refreshes, so it is converted from UTF-8 only on the
    // initial fill.
    if (init)
        item->SetName(CStringFromUtf8(row.caption));
}

int ShapeFeaturePropertyBase::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // The range check must precede the table access below, which uses the id as an index. Id 8 is
    // refused here too, although ShapeRowLast counts it among the base's ids.
    if (item == nullptr || rowId < ShapeRowKind || rowId > ShapeRowLineWidth)
        return 0;
    const Feature2dBase* feature = GetTargetFeature();
    if (feature == nullptr)
        return 0;
    const FeatureType type = feature->GetFeatureType();
    if (!HasSharedRow(type, rowId))
        return 0;
    // The entries must stay in id order without gaps, because the row is found by position and not
    // by searching. Entries without a fourth value take readOnly 0 from OwnRow.
    static const OwnRow kRows[] = {
        {ShapeRowKind, ParameterItemTypeText, "図形タイプ", 1},
        {ShapeRowNumber, ParameterItemTypeInteger, "図形番号", 1},
        {ShapeRowDrawing, ParameterItemTypeDrawing, "部分図", 1},
        {ShapeRowLayer, ParameterItemTypeLayer, "レイヤ"},
        {ShapeRowColor, ParameterItemTypeColor, "色"},
        {ShapeRowLineType, ParameterItemTypeLineType, "線種"},
        {ShapeRowLineWidth, ParameterItemTypeLineWidth, "線幅"},
    };
    // Ids start at 1 and the array at 0: the colour row, id 5, is found at index 4.
    const OwnRow& row = kRows[rowId - ShapeRowKind];
    BeginRow(item, row, init);
    // The layer is needed beyond its own row: colour, line type and width also pass the number of
    // this layer to the item as a second number.
    const int layerId = feature->GetLayerID();
    const LayerFeatureTable* layers = m_document->GetLayerTable();
    switch (rowId) {
    case ShapeRowKind: {
        auto* text = dynamic_cast<TextParameterItem*>(item);
        if (text == nullptr)
            return 0;
        const CString kind = GetKindText(type);
        if (!kind.IsEmpty())
            text->SetText(kind);
        return 1;
    }
    case ShapeRowNumber:
        return SetIntegerValue(item, feature->GetFeatureNo());
    case ShapeRowDrawing: {
        auto* drawing = dynamic_cast<DrawingParameterItem*>(item);
        if (drawing == nullptr)
            return 0;
        // The document and list mode are set before the drawing, so the item has its context when
        // the value arrives.
        drawing->SetDocument(m_document);
        drawing->SetListMode(kDrawingListMode);
        drawing->SetDrawing(GetTargetDrawing(), 0);
        return 1;
    }
    case ShapeRowLayer: {
        auto* layer = dynamic_cast<LayerParameterItem*>(item);
        if (layer == nullptr)
            return 0;
        layer->SetDocument(m_document);
        layer->SetListMode(IsGroupOrComponent(type) ? kLayerListModeComponents : kLayerListModeOthers);
        layer->SetLayerId(layerId);
        return 1;
    }
    case ShapeRowColor: {
        auto* color = dynamic_cast<ColorParameterItem*>(item);
        if (color == nullptr)
            return 0;
        // The number is refreshed on each call, while the table and the layer's number are set
        // only with init. Without a layer table the second number is -1.
        color->SetColorNo(feature->GetColorNo());
        if (init) {
            color->SetColorTable(m_document->GetColorFeatureTable());
            color->SetSecondNo(layers != nullptr ? layers->GetLayerColorNo(layerId) : -1);
        }
        return 1;
    }
    case ShapeRowLineType: {
        auto* lineType = dynamic_cast<LineTypeParameterItem*>(item);
        if (lineType == nullptr)
            return 0;
        lineType->SetLineTypeNo(feature->GetLineTypeNo());
        // The picker draws the samples from the table, so every row carries it.
        lineType->SetLineTypeTable(m_document->GetLineTypeFeatureTable());
        if (init)
            lineType->SetSecondNo(layers != nullptr ? layers->GetLayerLineTypeNo(layerId) : -1);
        return 1;
    }
    // Only the line-width row gets here, since the range check and HasSharedRow have already
    // turned other ids away.
    default: {
        auto* lineWidth = dynamic_cast<LineWidthParameterItem*>(item);
        if (lineWidth == nullptr)
            return 0;
        lineWidth->SetLineWidth(feature->GetLineWidthNo(), feature->GetLineWidth());
        if (init) {
            lineWidth->SetLineWidthTable(m_document->GetLineWidthFeatureTable());
            lineWidth->SetSecondNo(layers != nullptr ? layers->GetLayerLineWidthNo(layerId) : -1);
        }
        return 1;
    }
    }
}

int ShapeFeaturePropertyBase::IsSameTarget(const FeaturePropertyBase* other) const
{
    // A null argument or an object of another class makes the cast null and answers 0.
    const auto* shape = dynamic_cast<const ShapeFeaturePropertyBase*>(other);
    return shape != nullptr && shape->m_recordID == m_recordID ? 1 : 0;
}

void ShapeFeaturePropertyBase::CopyFrom(const FeaturePropertyBase* other)
{
    FeaturePropertyBase::CopyFrom(other);
    // With a source of another class the current document is kept, because only shape property
    // objects carry one.
    if (const auto* shape = dynamic_cast<const ShapeFeaturePropertyBase*>(other))
        m_document = shape->m_document;
}

// ---- edits of the shared rows ----

int ShapeFeaturePropertyBase::ValidateRowValue(WORD rowId, const ParameterItemBase* item) const
{
    // Rows outside 3 to 7 are not judged here and pass, which lets derived classes add checks of
    // their own. Passing does not make a row writable; SetRowValue decides that separately.
    if (rowId < ShapeRowDrawing || rowId > ShapeRowLineWidth)
        return 1;
    if (item == nullptr)
        return 0;
    // An empty item passes validation but is not written: EditTarget refuses it.
    if (item->IsEmpty())
        return 1;
    if (m_document == nullptr)
        return 0;
    switch (rowId) {
    case ShapeRowDrawing: {
        const auto* drawing = dynamic_cast<const DrawingParameterItem*>(item);
        const DrawingFeatureBase* value = nullptr;
        int second = 0;
        // The existence test runs only after GetDrawing has succeeded, so it works on a value that
        // the item delivered.
        return drawing != nullptr && drawing->GetDrawing(value, second) && m_document->IsDrawingFeatureExists(value) ? 1 : 0;
    }
    case ShapeRowLayer: {
        const auto* layer = dynamic_cast<const LayerParameterItem*>(item);
        int layerId = 0;
        if (layer == nullptr || !layer->GetLayerId(layerId))
            return 0;
        const LayerFeatureTable* layers = m_document->GetLayerTable();
        if (layers != nullptr && layers->IsExistLayerID(layerId))
            return 1;
        const Feature2dBase* feature = GetTargetFeature();
        // Id 0 stands for the root level and is accepted only for groups and components; for a
        // line it passes only if the layer table itself contains id 0.
        return layerId == 0 && feature != nullptr && IsGroupOrComponent(feature->GetFeatureType()) ? 1 : 0;
    }
    // The colour limit is applied later, in SetSharedRowValue.
    case ShapeRowColor:
        return 1;
    case ShapeRowLineType: {
        const auto* lineType = dynamic_cast<const LineTypeParameterItem*>(item);
        short number = 0;
        if (lineType == nullptr || !lineType->GetLineTypeNo(number))
            return 0;
        const LineTypeFeatureTable* table = m_document->GetLineTypeFeatureTable();
        return table != nullptr && table->IsExistLineTypeNo(number) ? 1 : 0;
    }
    default: {
        const auto* lineWidth = dynamic_cast<const LineWidthParameterItem*>(item);
        short number = 0;
        double width = 0.0;
        if (lineWidth == nullptr || !lineWidth->GetLineWidth(number, width))
            return 0;
        // Only the pair matters: number -1 with width -0.5 fails, while number 3 with width -0.5
        // passes because the width is not what identifies a table entry.
        return number == kFreeLineWidthNo && width < 0.0 ? 0 : 1;
    }
    }
}

// The change step that SetRowValue gives to EditTarget. It touches only the copy, so a refusal at
// any point leaves the stored feature as it was.
int ShapeFeaturePropertyBase::SetSharedRowValue(WORD rowId, const ParameterItemBase* item, Feature2dBase& copy) const
{
    // Refuses, for example, a line-type edit on a text, whose type has no such row.
    if (!HasSharedRow(copy.GetFeatureType(), rowId))
        return EditRefused;
    switch (rowId) {
    case ShapeRowLayer: {
        const auto* layer = dynamic_cast<const LayerParameterItem*>(item);
        int layerId = 0;
        if (layer == nullptr || !layer->GetLayerId(layerId))
            return EditRefused;
        // Comparing before writing lets an unchanged value be accepted without UpdateFeature, and
        // so without an undo record.
        if (layerId == copy.GetLayerID())
            return EditUnchanged;
        return copy.SetLayerID(layerId) ? EditChanged : EditRefused;
    }
    case ShapeRowColor: {
        const auto* color = dynamic_cast<const ColorParameterItem*>(item);
        short number = 0;
        if (color == nullptr || !color->GetColorNo(number))
            return EditRefused;
        // Tested before the limit, so confirming a number that is already stored succeeds even if
        // it lies above 256.
        if (number == copy.GetColorNo())
            return EditUnchanged;
        if (number > kLastColorNo)
            return EditRefused;
        return copy.SetColorNo(number) ? EditChanged : EditRefused;
    }
    case ShapeRowLineType: {
        const auto* lineType = dynamic_cast<const LineTypeParameterItem*>(item);
        short number = 0;
        if (lineType == nullptr || !lineType->GetLineTypeNo(number))
            return EditRefused;
        // As with colour, equality is tested first; a feature that already stores kNoLineTypeNo
        // can be confirmed without an error.
        if (number == copy.GetLineTypeNo())
            return EditUnchanged;
        if (number == kNoLineTypeNo)
            return EditRefused;
        return copy.SetLineTypeNo(number) ? EditChanged : EditRefused;
    }
    case ShapeRowLineWidth: {
        const auto* lineWidth = dynamic_cast<const LineWidthParameterItem*>(item);
        short number = 0;
        double width = 0.0;
        if (lineWidth == nullptr || !lineWidth->GetLineWidth(number, width))
            return EditRefused;
        // Both parts must match. Number -1 with width 0.5 against a stored -1 with 0.25 is a
        // change, although the number is the same.
        if (number == copy.GetLineWidthNo() && width == copy.GetLineWidth())
            return EditUnchanged;
        // Only the table's numbers and a free width are stored; a negative width keeps the
        // stored one.
        if (number != kFreeLineWidthNo && (number < 0 || number > kLastLineWidthNo))
            return EditRefused;
        // Numbers -1 and 0 to 15 arrive here, while -2 or 16 has been refused. The number is set
        // first, so a refusal by the copy ends the edit before the width is touched.
        if (!copy.SetLineWidthNo(number))
            return EditRefused;
        if (width >= 0.0)
            copy.SetLineWidth(width);
        return EditChanged;
    }
    default:
        return EditRefused;
    }
}

int ShapeFeaturePropertyBase::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // The kind, number and drawing rows are turned away here. The drawing row can thus be
    // validated but not written.
    if (rowId < ShapeRowLayer || rowId > ShapeRowLineWidth)
        return 0;
    // Feature2dBase as the class accepts a feature of any type; whether that type has the row is
    // checked inside the step.
    return EditTarget<Feature2dBase>(item, [&](Feature2dBase& copy) { return SetSharedRowValue(rowId, item, copy); });
}

int ShapeFeaturePropertyBase::CheckNotify(const NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return 0;
    switch (notice->m_kind) {
    case NotifyInfoKindDrawing:
    case NotifyInfoKindLayer:
    case NotifyInfoKindColor:
        // These kinds are answered without looking at the record, because the layer or table
        // behind a shown row may have changed even though the feature did not.
        return 2;
    // The static cast relies on notices of this kind being UpdatedFeatureInfo objects; sending
    // another class with this kind would read wrong memory.
    case NotifyInfoKindFeature: {
        // Asked once per shown object for every feature change: no dynamic cast here.
        const auto* feature = static_cast<const UpdatedFeatureInfo*>(notice);
        return feature->m_code == UpdatedFeatureInfo::CodeChanged && feature->m_recordID == m_recordID ? 2 : 0;
    }
    default:
        return 0;
    }
}

// ---- item values ----

int ShapeFeaturePropertyBase::SetPointValue(ParameterItemBase* item, const gp_Pnt2d& point)
{
    auto* target = dynamic_cast<PointParameterItem*>(item);
    return target != nullptr ? target->SetPoint(point) : 0;
}

// A mismatch between the row's registered item type and the item passed in shows up as 0, not as a
// crash; the same holds for the other setters here.
int ShapeFeaturePropertyBase::SetNumberValue(ParameterItemBase* item, double value)
{
    auto* target = dynamic_cast<DoubleParameterItem*>(item);
    return target != nullptr ? target->SetValue(value) : 0;
}

int ShapeFeaturePropertyBase::SetIntegerValue(ParameterItemBase* item, int value)
{
    auto* target = dynamic_cast<IntegerParameterItem*>(item);
    return target != nullptr ? target->SetValue(value) : 0;
}

int ShapeFeaturePropertyBase::SetPointNumberValue(ParameterItemBase* item, int count, int selection, int init)
{
    auto* list = dynamic_cast<ListParameterItem*>(item);
    if (list == nullptr)
        return 0;
    if (init) {
        CStringArray options;
        // Size 0 with a growth step of count lets the array take all the labels with a single
        // allocation.
        options.SetSize(0, count);
        CString number;
        for (int i = 1; i <= count; ++i) {
            number.Format("%d", i);
            options.Add(number);
        }
        list->SetOptions(options);
    }
    // The selection counts from 0 and the labels from 1: with count 3, selection 2 shows "3", and
    // selection 3 or -1 is skipped. The method still answers 1 then.
    if (selection >= 0 && selection < count)
        list->SetSelection(selection);
    return 1;
}

int ShapeFeaturePropertyBase::SetChoiceValue(ParameterItemBase* item, const char* options, int selection, int init)
{
    auto* list = dynamic_cast<ListParameterItem*>(item);
    if (list == nullptr)
        return 0;
    // The options go in before the selection, which is an index into them.
    if (init)
        list->SetOptionsText(CStringFromUtf8(options));
    return list->SetSelection(selection);
}

int ShapeFeaturePropertyBase::SetSettingValue(ParameterItemBase* item, const FeatureSettingBase& setting) const
{
    auto* target = dynamic_cast<SettingParameterItem*>(item);
    if (target == nullptr)
        return 0;
    target->SetDocument(m_document);
    // FillSettingValue passes a local object that ends with its call, so the item has to take a
    // copy and must not keep this pointer.
    return target->SetSetting(&setting);
}

bool ShapeFeaturePropertyBase::IsSamePoint(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    // No tolerance is applied, so even a tiny typed difference counts as an edit and is written.
    return a.X() == b.X() && a.Y() == b.Y();
}

int ShapeFeaturePropertyBase::ReadPoint(const ParameterItemBase* item, gp_Pnt2d& point)
{
    const auto* source = dynamic_cast<const PointParameterItem*>(item);
    return source != nullptr && source->GetPoint(point) ? 1 : 0;
}

int ShapeFeaturePropertyBase::ReadNumber(const ParameterItemBase* item, double& value)
{
    const auto* source = dynamic_cast<const DoubleParameterItem*>(item);
    return source != nullptr && source->GetValue(value) ? 1 : 0;
}

int ShapeFeaturePropertyBase::ReadSelection(const ParameterItemBase* item, int& selection)
{
    const auto* source = dynamic_cast<const ListParameterItem*>(item);
    return source != nullptr && source->GetSelection(selection) ? 1 : 0;
}

// The untyped half of ReadSetting, which casts the result to the wanted class. The pointer is
// borrowed from the item, and WriteSettingValue uses it only while its own call runs.
const FeatureSettingBase* ShapeFeaturePropertyBase::HeldSetting(const ParameterItemBase* item)
{
    const auto* source = dynamic_cast<const SettingParameterItem*>(item);
    const FeatureSettingBase* setting = nullptr;
    return source != nullptr && source->GetSetting(setting) ? setting : nullptr;
}

// ---- paper units ----

int ShapeFeaturePropertyBase::ConvertToPaperScale(Feature2dBase* copy, int toPaper, int* uniform) const
{
    CommandManager* manager = GetCommandManager();
    const Draw2dView* view = manager != nullptr ? manager->GetDraw2dView() : nullptr;
    if (copy == nullptr || view == nullptr)
        return 0;
    const DrawingFeatureBase* shown = view->GetDrawingFeature();
    const DrawingFeatureBase* holder = GetTargetDrawing();
    // Both scales stay 1 unless the view shows the paper and the feature lies in a part drawing.
    // The factor is then 1, the copy is left alone and the answer is still 1.
    double sx = 1.0;
    double sy = 1.0;
    if (shown != nullptr && shown->IsPaperFeature() && holder != nullptr && holder->IsPartFeature())
        holder->GetScale(sx, sy);
    const int equal = std::fabs(sx - sy) < kScaleTolerance ? 1 : 0;
    // With both scales 0.5 the factor is 0.5 towards the paper and 2 on the way back, so the two
    // calls of WriteSettingValue cancel out. With scales 1 and 2 it is 1 and nothing is converted.
    const double factor = equal ? (toPaper ? sx : 1.0 / sx) : 1.0;
    if (std::fabs(factor - 1.0) > kScaleTolerance) {
        // A text scales its size through its own method; the other types go through a transform
        // about the origin in which only the factor differs from neutral values.
        if (copy->GetFeatureType() == FeatureTypeText) {
            auto* text = dynamic_cast<Text2dFeature*>(copy);
            if (text == nullptr || !text->ScaleSize(factor, 0))
                return 0;
        } else {
            const gp_Pnt2d origin(0.0, 0.0);
            std::unique_ptr<Feature2dBase> scaled(TransformFeature::Transformed(copy, origin, 1.0, 1.0, factor, 0.0, origin));
            if (scaled == nullptr)
                return 0;
            // The result is copied back into the caller's object, because EditTarget commits that
            // same object and the change step holds a reference to it.
            copy->Copy(scaled.get(), Feature2dBase::CopyWithoutAttributes);
        }
    }
    // Written only on success, so after an answer of 0 the caller's variable keeps its earlier
    // value.
    if (uniform != nullptr)
        *uniform = equal;
    return 1;
}
