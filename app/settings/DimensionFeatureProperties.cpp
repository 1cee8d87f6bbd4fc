/*
 * Shows and edits the property rows of linear, parallel, angular, arc, radius and diameter
 * dimensions. Each class joins its geometry rows with a shared block of value rows into one
 * compile-time table and passes that table to the base class for registering, reading and writing.
 * Reads fill the parameter item from the feature. Edits change a working copy, which is then
 * recomputed through FeatureCreator, and a failed recomputation refuses the edit. The setting row
 * takes its own path, moving a whole DimensionSetting through a read and an apply function instead
 * of changing a single value.
 */
#include "DimensionFeatureProperties.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "Cp932.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionSetting.h"
#include "FeatureCreator.h"
#include "FeatureSettingConverter.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "ParameterItemBase.h"
#include "RadiusDimension2dFeature.h"
#include "TextParameterItem.h"

#include <gp_Pnt2d.hxx>

#include <array>
#include <iterator>

// DYNCREATE lets MFC create these objects from their runtime class, which goes through the default
// constructor.
IMPLEMENT_DYNCREATE(LinearDimension2dFeatureProperty, ShapeFeaturePropertyBase)
IMPLEMENT_DYNCREATE(AngularDimension2dFeatureProperty, ShapeFeaturePropertyBase)
IMPLEMENT_DYNCREATE(ArcDimension2dFeatureProperty, ShapeFeaturePropertyBase)
IMPLEMENT_DYNCREATE(RadiusDimension2dFeatureProperty, ShapeFeaturePropertyBase)
IMPLEMENT_DYNCREATE(DiameterDimension2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

using Base = ShapeFeaturePropertyBase;
using Row = Base::OwnRow;

// The rows every dimension shows after its geometry.
constexpr Row kValueRows[] = {
    {DimensionRowValueInput, ParameterItemTypeList, "寸法値の入力"},
    {DimensionRowValueText, ParameterItemTypeText, "寸法値文字列"},
    {DimensionRowValuePosition, ParameterItemTypeList, "寸法値の位置"},
    {DimensionRowValuePoint, ParameterItemTypePoint, "寸法値配置座標"},
    {DimensionRowSetting, ParameterItemTypeSetting, "寸法設定"},
};

/// A class's own rows: its geometry rows, then the value rows.
template <size_t N>
constexpr std::array<Row, N + std::size(kValueRows)> WithValueRows(const Row (&geometry)[N])
{
    // The empty braces are needed: before C++20 a constexpr function may not define an
    // uninitialized variable. The size is part of the type, so 5 linear geometry rows and the 5
    // value rows give an array of 10.
    std::array<Row, N + std::size(kValueRows)> rows{};
    for (size_t i = 0; i < N; ++i)
        rows[i] = geometry[i];
    // The value rows start at index N: 5 to 9 for the linear table, 2 to 6 for the radius table.
    for (size_t i = 0; i < std::size(kValueRows); ++i)
        rows[N + i] = kValueRows[i];
    return rows;
}

// Also serves parallel dimensions, which share the linear property class.
constexpr Row kLinearGeometry[] = {
    {DimensionRowLinearStart, ParameterItemTypePoint, "始点側補助線の基点"},
    {DimensionRowLinearEnd, ParameterItemTypePoint, "終点側補助線の基点"},
    {DimensionRowLinearDistance, ParameterItemTypeLength, "基点から寸法線までの距離"},
    {DimensionRowLinearProjectionAngle, ParameterItemTypeAngle, "補助線の角度"},
    {DimensionRowLinearDimensionAngle, ParameterItemTypeAngle, "寸法線の角度"},
};
constexpr Row kAngularGeometry[] = {
    {DimensionRowAngularCenter, ParameterItemTypePoint, "中心点"},
    {DimensionRowAngularRadius, ParameterItemTypeLength, "半径"},
    {DimensionRowAngularStart, ParameterItemTypePoint, "始点側補助線の基点"},
    {DimensionRowAngularEnd, ParameterItemTypePoint, "終点側補助線の基点"},
};
constexpr Row kArcGeometry[] = {
    {DimensionRowArcCenter, ParameterItemTypePoint, "中心点"},
    {DimensionRowArcRadius, ParameterItemTypeLength, "半径"},
    {DimensionRowArcStartAngle, ParameterItemTypeAngle, "開始角度"},
    {DimensionRowArcEndAngle, ParameterItemTypeAngle, "終了角度"},
    {DimensionRowArcDistance, ParameterItemTypeLength, "基点から寸法線までの距離"},
};
constexpr Row kRadiusGeometry[] = {
    {DimensionRowRadiusStart, ParameterItemTypePoint, "始点側補助線の基点"},
    {DimensionRowRadiusEnd, ParameterItemTypePoint, "終点側補助線の基点"},
};
constexpr Row kDiameterGeometry[] = {
    {DimensionRowDiameterStart, ParameterItemTypePoint, "始点側補助線の基点"},
    {DimensionRowDiameterEnd, ParameterItemTypePoint, "終点側補助線の基点"},
};

// The tables hold 10 linear, 9 angular, 10 arc, 7 radius and 7 diameter rows. The same table has
// to go to RegisterOwnRows, GetOwnRowValue and SetOwnRowValue of a class, so that the rows shown
// and the rows handled agree.
constexpr auto kLinearRows = WithValueRows(kLinearGeometry);
constexpr auto kAngularRows = WithValueRows(kAngularGeometry);
constexpr auto kArcRows = WithValueRows(kArcGeometry);
constexpr auto kRadiusRows = WithValueRows(kRadiusGeometry);
constexpr auto kDiameterRows = WithValueRows(kDiameterGeometry);

// The position in the list is the value: 0 is automatic and 1 is manual. FillValueTextRow passes
// the manual mode straight in as the selection, and ChangeValueTextRow reads it back the same way,
// so the order must not change.
constexpr const char* kValueInputOptions = "自動|手動";
// The order must agree with DimTextPosFreeMode, because reading passes the mode itself as the
// selection. Editing maps index 1 to DimTextPosFree, 2 to DimTextPosFreeWithLeader and the rest to
// DimTextPosBySetting.
constexpr const char* kValuePositionOptions = "寸法設定に従う|自由に配置|引き出し線付きで自由に配置";

// Decides in the SetRowValue methods whether an edit goes to the shared value code or to the
// geometry code. It is a range test, so the four ids must stay consecutive and no geometry row may
// get an id between them. The setting row is outside the range and is dealt with earlier.
bool IsValueTextRow(WORD rowId)
{
    return rowId >= DimensionRowValueInput && rowId <= DimensionRowValuePoint;
}

// Adapts the converter, which takes pointers, to the reference form that FillSettingValue and
// WriteSettingValue are given here.
void ReadDimensionSetting(const Dimension2dFeatureBase& dimension, DimensionSetting& setting)
{
    FeatureSettingConverter::GetDimensionSettingFromFeature(&dimension, &setting);
}

// Rebuilds the dimension after one of its values has changed. Value and geometry edits leave
// `setting` null; only ApplyDimensionSetting supplies one. A zero result means failure, and the
// callers turn it into a refused edit.
int Recompute(Dimension2dFeatureBase& dimension, const DimensionSetting* setting = nullptr)
{
    return FeatureCreator::UpdateDimensionFeature(&dimension, setting, 0, 1.0, 1.0);
}

// Has the two-argument reference form passed to WriteSettingValue; Recompute itself cannot be
// passed there in its place, since it takes the setting as a pointer.
int ApplyDimensionSetting(Dimension2dFeatureBase& dimension, const DimensionSetting& setting)
{
    return Recompute(dimension, &setting);
}

/// A change that the recomputation must accept as well.
int Recomputed(int changed, Dimension2dFeatureBase& dimension)
{
    // If the setter failed, && skips the recomputation and the edit is refused at once. If the
    // recomputation fails, the copy may already hold the new value, so a refused copy must not be
    // stored as the result.
    return changed && Recompute(dimension) ? Base::EditChanged : Base::EditRefused;
}

/// Rows 50 to 53.
int FillValueTextRow(const Dimension2dFeatureBase& dimension, WORD rowId, ParameterItemBase* item, int init)
{
    // The default branch is the value point row, but it also receives whatever row a GetRowValue
    // callback has no case for. A geometry row added to a table without its own case would
    // therefore show the value text's point.
    switch (rowId) {
    case DimensionRowValueInput:
        return Base::SetChoiceValue(item, kValueInputOptions, dimension.GetValueTextManualMode(), init);
    case DimensionRowValueText: {
        auto* text = dynamic_cast<TextParameterItem*>(item);
        if (text == nullptr)
            return 0;
        // This can only take editability away. An editable item stays editable in manual mode and
        // is locked in automatic mode, while an item that arrives locked stays locked in both. The
        // text is filled in either way.
        text->SetEditable(text->IsEditable() && dimension.GetValueTextManualMode() ? 1 : 0);
        return text->SetText(dimension.GetValueText());
    }
    case DimensionRowValuePosition:
        return Base::SetChoiceValue(item, kValuePositionOptions, dimension.GetValueTextPosFreeMode(), init);
    default:
        // Both free modes, with and without a leader, leave the point editable. When the position
        // follows the setting, the point is shown but locked.
        item->SetEditable(item->IsEditable() && dimension.GetValueTextPosFreeMode() != DimTextPosBySetting ? 1 : 0);
        return Base::SetPointValue(item, dimension.GetValueTextPoint());
    }
}

/// The frame refuses empty items, but clearing the value text means the empty text: the
/// cleared row is handed on as an item that holds it.
const ParameterItemBase* EditSource(WORD rowId, const ParameterItemBase* item, TextParameterItem& cleared)
{
    // Other rows, a null item and an item that holds something pass through as they are. The
    // returned pointer may refer to `cleared`, so the caller must keep that object alive for as
    // long as it uses the result.
    if (rowId != DimensionRowValueText || item == nullptr || !item->IsEmpty())
        return item;
    cleared.SetText(CString());
    return &cleared;
}

/// Rows 50 to 53 on the working copy, recomputed after the change.
int ChangeValueTextRow(Dimension2dFeatureBase& copy, WORD rowId, const ParameterItemBase* item)
{
    switch (rowId) {
    case DimensionRowValueInput: {
        int selection = 0;
        if (!Base::ReadSelection(item, selection))
            return Base::EditRefused;
        // Only selection 1 means manual; any other index counts as automatic.
        const int manual = selection == 1 ? 1 : 0;
        if (manual == copy.GetValueTextManualMode())
            return Base::EditUnchanged;
        return Recomputed(copy.SetValueTextManualMode(manual), copy);
    }
    case DimensionRowValueText: {
        const auto* source = dynamic_cast<const TextParameterItem*>(item);
        CString text;
        if (source == nullptr || !source->GetText(text))
            return Base::EditRefused;
        // Only a value typed by hand may be empty.
        if (text.IsEmpty() && !copy.GetValueTextManualMode())
            return Base::EditRefused;
        // The test for empty text comes first, so in automatic mode an empty entry is refused even
        // if the stored text is empty as well. In manual mode an empty entry over an empty text
        // reaches this line and counts as unchanged.
        if (text == copy.GetValueText())
            return Base::EditUnchanged;
        return Recomputed(copy.SetValueText(text), copy);
    }
    case DimensionRowValuePosition: {
        int selection = 0;
        if (!Base::ReadSelection(item, selection))
            return Base::EditRefused;
        // Selection 2, for example, fails the first test, passes the second and gives
        // DimTextPosFreeWithLeader. An index outside 1 and 2 falls back to DimTextPosBySetting.
        const DimTextPosFreeMode mode = selection == 1 ? DimTextPosFree : selection == 2 ? DimTextPosFreeWithLeader : DimTextPosBySetting;
        if (mode == copy.GetValueTextPosFreeMode())
            return Base::EditUnchanged;
        // The setter's result is not consulted here. The constant 1 passed to Recomputed stands
        // for a successful change, so the recomputation alone decides between EditChanged and
        // EditRefused.
        copy.SetValueTextPosFreeMode(mode);
        return Recomputed(1, copy);
    }
    case DimensionRowValuePoint: {
        gp_Pnt2d point;
        if (!Base::ReadPoint(item, point))
            return Base::EditRefused;
        if (Base::IsSamePoint(point, copy.GetValueTextPoint()))
            return Base::EditUnchanged;
        // The point is accepted in any position mode here; the lock that depends on the mode is
        // applied when the row is filled.
        return Recomputed(copy.SetValueTextPoint(point), copy);
    }
    default:
        return Base::EditRefused;
    }
}

/// A point row: unchanged when equal, else `set(point)` changes and recomputes the copy.
template <class Set>
int ChangePoint(const ParameterItemBase* item, const gp_Pnt2d& current, Set set)
{
    gp_Pnt2d point;
    if (!Base::ReadPoint(item, point))
        return Base::EditRefused;
    // The comparison must come before `set`, since `current` is a reference and may refer to the
    // very point in the copy that `set` overwrites.
    if (Base::IsSamePoint(point, current))
        return Base::EditUnchanged;
    // The result is only tested for zero, so the callbacks may return either bool or int.
    // Recomputing is the callback's job; nothing is recomputed here.
    return set(point) ? Base::EditChanged : Base::EditRefused;
}

/// A length or angle row, the same way.
template <class Set>
int ChangeNumber(const ParameterItemBase* item, double current, Set set)
{
    double value = 0.0;
    if (!Base::ReadNumber(item, value))
        return Base::EditRefused;
    // The comparison is exact, without a tolerance, so the smallest numeric difference counts as a
    // change. An angle of 360 typed over 0 is likewise passed on to `set`.
    if (value == current)
        return Base::EditUnchanged;
    return set(value) ? Base::EditChanged : Base::EditRefused;
}

// ---- geometry rows ----

int ChangeLinearRow(LinearDimension2dFeature& copy, WORD rowId, const ParameterItemBase* item)
{
    // A parallel dimension turns with its measured points; a linear one keeps its angles.
    auto* parallel = dynamic_cast<ParallelDimension2dFeature*>(&copy);
    // The `parallel` pointer is null for a plain linear dimension. Start, end and dimension angle
    // have separate routes for the two kinds, while distance and projection angle use the same
    // calls for both.
    switch (rowId) {
    case DimensionRowLinearStart:
        return ChangePoint(item, copy.GetStartPoint(), [&](const gp_Pnt2d& point) {
            // The last argument tells the two ends apart: 1 for the start point here, 0 for the
            // end point below.
            if (parallel != nullptr)
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(parallel, point, 1);
            // Moving the start point takes two steps, the update and then a recomputation, and
            // both must succeed. The end point route below returns the result of its single update
            // call directly.
            return FeatureCreator::UpdateLinearDimensionFeatureByStartPoint(&copy, point) && Recompute(copy) ? 1 : 0;
        });
    case DimensionRowLinearEnd:
        return ChangePoint(item, copy.GetEndPoint(), [&](const gp_Pnt2d& point) {
            if (parallel != nullptr)
                return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(parallel, point, 0);
            // Passing the present projection angle keeps it as it is while the end point moves.
            return FeatureCreator::UpdateLinearDimensionFeature(&copy, point, copy.GetProjectionAngle());
        });
    case DimensionRowLinearDistance:
        return ChangeNumber(item, copy.GetProjectionLength(), [&](double length) {
            return copy.SetProjectionLength(length) && Recompute(copy) ? 1 : 0;
        });
    case DimensionRowLinearProjectionAngle:
        return ChangeNumber(item, copy.GetProjectionAngle(), [&](double angle) {
            // The end point is copied first because the call receives the same dimension it was
            // read from. The angle row thus reuses the end point update, this time with an
            // unchanged point and a new angle.
            const gp_Pnt2d end = copy.GetEndPoint();
            return FeatureCreator::UpdateLinearDimensionFeature(&copy, end, angle);
        });
    case DimensionRowLinearDimensionAngle:
        return ChangeNumber(item, copy.GetDimensionAngle(), [&](double angle) {
            if (parallel != nullptr)
                return FeatureCreator::UpdateParallelDimensionFeatureByDimensionAngle(parallel, angle);
            // Short-circuiting matters here: an angle that the setter rejects never reaches the
            // recomputation.
            return copy.SetDimensionAngle(angle) && Recompute(copy) ? 1 : 0;
        });
    default:
        return Base::EditRefused;
    }
}

// Each callback sets one value and recomputes only if the setter accepted it. ChangePoint and
// ChangeNumber filter out unreadable and unchanged input beforehand, so an edit that changes
// nothing costs no recomputation. Ids without a case are refused.
int ChangeAngularRow(AngularDimension2dFeature& copy, WORD rowId, const ParameterItemBase* item)
{
    switch (rowId) {
    case DimensionRowAngularCenter:
        return ChangePoint(item, copy.GetCenterPoint(), [&](const gp_Pnt2d& point) { return copy.SetCenterPoint(point) && Recompute(copy); });
    case DimensionRowAngularRadius:
        return ChangeNumber(item, copy.GetRadius(), [&](double radius) { return copy.SetRadius(radius) && Recompute(copy); });
    case DimensionRowAngularStart:
        return ChangePoint(item, copy.GetStartPoint(), [&](const gp_Pnt2d& point) { return copy.SetStartPoint(point) && Recompute(copy); });
    case DimensionRowAngularEnd:
        return ChangePoint(item, copy.GetEndPoint(), [&](const gp_Pnt2d& point) { return copy.SetEndPoint(point) && Recompute(copy); });
    default:
        return Base::EditRefused;
    }
}

// Works like ChangeAngularRow, with start and end given as angles instead of points. The distance
// row reads and writes the projection length, as it does for linear dimensions.
int ChangeArcRow(ArcDimension2dFeature& copy, WORD rowId, const ParameterItemBase* item)
{
    switch (rowId) {
    case DimensionRowArcCenter:
        return ChangePoint(item, copy.GetCenterPoint(), [&](const gp_Pnt2d& point) { return copy.SetCenterPoint(point) && Recompute(copy); });
    case DimensionRowArcRadius:
        return ChangeNumber(item, copy.GetRadius(), [&](double radius) { return copy.SetRadius(radius) && Recompute(copy); });
    case DimensionRowArcStartAngle:
        return ChangeNumber(item, copy.GetStartAngle(), [&](double angle) { return copy.SetStartAngle(angle) && Recompute(copy); });
    case DimensionRowArcEndAngle:
        return ChangeNumber(item, copy.GetEndAngle(), [&](double angle) { return copy.SetEndAngle(angle) && Recompute(copy); });
    case DimensionRowArcDistance:
        return ChangeNumber(item, copy.GetProjectionLength(), [&](double length) { return copy.SetProjectionLength(length) && Recompute(copy); });
    default:
        return Base::EditRefused;
    }
}

/// The start and end rows of radius and diameter dimensions.
template <class D>
int ChangeEndPointRow(D& copy, bool start, const ParameterItemBase* item)
{
    // A false `start` means the end point, so the caller has to make sure that the row is one of
    // the two. The template needs only the start and end getters and setters of D, plus a D that
    // converts to Dimension2dFeatureBase for Recompute.
    if (start)
        return ChangePoint(item, copy.GetStartPoint(), [&](const gp_Pnt2d& point) { return copy.SetStartPoint(point) && Recompute(copy); });
    return ChangePoint(item, copy.GetEndPoint(), [&](const gp_Pnt2d& point) { return copy.SetEndPoint(point) && Recompute(copy); });
}

} // namespace

// ---- linear and parallel ----

LinearDimension2dFeatureProperty::LinearDimension2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

// The one class here that needs the type argument, since it serves two kinds of dimension. Types
// other than the parallel one get the linear text.
CString LinearDimension2dFeatureProperty::GetKindText(FeatureType type) const
{
    static const CString linear = CStringFromUtf8("長さ寸法");
    static const CString parallel = CStringFromUtf8("平行寸法");
    return type == FeatureTypeParallelDimension ? parallel : linear;
}

void LinearDimension2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kLinearRows.data(), kLinearRows.size());
}

int LinearDimension2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // The callback takes a LinearDimension2dFeature, which also covers parallel dimensions because
    // they derive from it. Geometry and setting rows have their own cases, and the value rows fall
    // through to FillValueTextRow.
    return GetOwnRowValue<LinearDimension2dFeature>(kLinearRows.data(), kLinearRows.size(), rowId, item, init,
        [&](const LinearDimension2dFeature& dimension, WORD row) {
            switch (row) {
            case DimensionRowLinearStart:
                return SetPointValue(item, dimension.GetStartPoint());
            case DimensionRowLinearEnd:
                return SetPointValue(item, dimension.GetEndPoint());
            case DimensionRowLinearDistance:
                return SetNumberValue(item, dimension.GetProjectionLength());
            case DimensionRowLinearProjectionAngle:
                return SetNumberValue(item, dimension.GetProjectionAngle());
            case DimensionRowLinearDimensionAngle:
                return SetNumberValue(item, dimension.GetDimensionAngle());
            case DimensionRowSetting:
                // The base class is named as the feature type, so the one ReadDimensionSetting
                // function serves all five property classes.
                return FillSettingValue<Dimension2dFeatureBase, DimensionSetting>(item, ReadDimensionSetting);
            default:
                return FillValueTextRow(dimension, row, item, init);
            }
        });
}

int LinearDimension2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // Must come before the code below: neither ChangeValueTextRow nor ChangeLinearRow has a case
    // for the setting row, so there it would be refused.
    if (rowId == DimensionRowSetting)
        return WriteSettingValue<Dimension2dFeatureBase, DimensionSetting>(item, ReadDimensionSetting, ApplyDimensionSetting);
    // Declared at this level because `source` may point to it until SetOwnRowValue has returned.
    TextParameterItem cleared;
    const ParameterItemBase* source = EditSource(rowId, item, cleared);
    // Both the frame and the callback get `source` instead of `item`. If the user clears row 51,
    // EditSource returns `cleared`, the frame sees an item holding an empty text, and
    // ChangeValueTextRow then accepts it only in manual mode.
    return SetOwnRowValue<LinearDimension2dFeature>(kLinearRows.data(), kLinearRows.size(), rowId, source,
        [&](LinearDimension2dFeature& copy) -> int {
            return IsValueTextRow(rowId) ? ChangeValueTextRow(copy, rowId, source) : ChangeLinearRow(copy, rowId, source);
        });
}

// ---- angular ----

AngularDimension2dFeatureProperty::AngularDimension2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString AngularDimension2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("角度寸法");
    return text;
}

void AngularDimension2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kAngularRows.data(), kAngularRows.size());
}

int AngularDimension2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // The row table and the cases must be kept in step: each of the four geometry rows has a case,
    // the setting row has one, and the default serves rows 50 to 53.
    return GetOwnRowValue<AngularDimension2dFeature>(kAngularRows.data(), kAngularRows.size(), rowId, item, init,
        [&](const AngularDimension2dFeature& dimension, WORD row) {
            switch (row) {
            case DimensionRowAngularCenter:
                return SetPointValue(item, dimension.GetCenterPoint());
            case DimensionRowAngularRadius:
                return SetNumberValue(item, dimension.GetRadius());
            case DimensionRowAngularStart:
                return SetPointValue(item, dimension.GetStartPoint());
            case DimensionRowAngularEnd:
                return SetPointValue(item, dimension.GetEndPoint());
            case DimensionRowSetting:
                return FillSettingValue<Dimension2dFeatureBase, DimensionSetting>(item, ReadDimensionSetting);
            default:
                return FillValueTextRow(dimension, row, item, init);
            }
        });
}

int AngularDimension2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    if (rowId == DimensionRowSetting)
        return WriteSettingValue<Dimension2dFeatureBase, DimensionSetting>(item, ReadDimensionSetting, ApplyDimensionSetting);
    TextParameterItem cleared;
    const ParameterItemBase* source = EditSource(rowId, item, cleared);
    // Same path as for linear dimensions: setting row first, then a cleared value text replaced,
    // then the choice between value and geometry code by row id.
    return SetOwnRowValue<AngularDimension2dFeature>(kAngularRows.data(), kAngularRows.size(), rowId, source,
        [&](AngularDimension2dFeature& copy) -> int {
            return IsValueTextRow(rowId) ? ChangeValueTextRow(copy, rowId, source) : ChangeAngularRow(copy, rowId, source);
        });
}

// ---- arc length ----

ArcDimension2dFeatureProperty::ArcDimension2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString ArcDimension2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("円弧寸法");
    return text;
}

void ArcDimension2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kArcRows.data(), kArcRows.size());
}

int ArcDimension2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // Start and end are shown as angles, which go through SetNumberValue just like the radius and
    // the distance.
    return GetOwnRowValue<ArcDimension2dFeature>(kArcRows.data(), kArcRows.size(), rowId, item, init,
        [&](const ArcDimension2dFeature& dimension, WORD row) {
            switch (row) {
            case DimensionRowArcCenter:
                return SetPointValue(item, dimension.GetCenterPoint());
            case DimensionRowArcRadius:
                return SetNumberValue(item, dimension.GetRadius());
            case DimensionRowArcStartAngle:
                return SetNumberValue(item, dimension.GetStartAngle());
            case DimensionRowArcEndAngle:
                return SetNumberValue(item, dimension.GetEndAngle());
            case DimensionRowArcDistance:
                return SetNumberValue(item, dimension.GetProjectionLength());
            case DimensionRowSetting:
                return FillSettingValue<Dimension2dFeatureBase, DimensionSetting>(item, ReadDimensionSetting);
            default:
                return FillValueTextRow(dimension, row, item, init);
            }
        });
}

int ArcDimension2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    if (rowId == DimensionRowSetting)
        return WriteSettingValue<Dimension2dFeatureBase, DimensionSetting>(item, ReadDimensionSetting, ApplyDimensionSetting);
    TextParameterItem cleared;
    const ParameterItemBase* source = EditSource(rowId, item, cleared);
    return SetOwnRowValue<ArcDimension2dFeature>(kArcRows.data(), kArcRows.size(), rowId, source,
        [&](ArcDimension2dFeature& copy) -> int {
            // ChangeArcRow refuses ids it does not know, so a new arc row stays uneditable until
            // it gets a case there.
            return IsValueTextRow(rowId) ? ChangeValueTextRow(copy, rowId, source) : ChangeArcRow(copy, rowId, source);
        });
}

// ---- radius ----

RadiusDimension2dFeatureProperty::RadiusDimension2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString RadiusDimension2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("半径寸法");
    return text;
}

void RadiusDimension2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kRadiusRows.data(), kRadiusRows.size());
}

int RadiusDimension2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // With two geometry rows and the setting row handled by cases, the default is left with the
    // four value rows.
    return GetOwnRowValue<RadiusDimension2dFeature>(kRadiusRows.data(), kRadiusRows.size(), rowId, item, init,
        [&](const RadiusDimension2dFeature& dimension, WORD row) {
            switch (row) {
            case DimensionRowRadiusStart:
                return SetPointValue(item, dimension.GetStartPoint());
            case DimensionRowRadiusEnd:
                return SetPointValue(item, dimension.GetEndPoint());
            case DimensionRowSetting:
                return FillSettingValue<Dimension2dFeatureBase, DimensionSetting>(item, ReadDimensionSetting);
            default:
                return FillValueTextRow(dimension, row, item, init);
            }
        });
}

int RadiusDimension2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    if (rowId == DimensionRowSetting)
        return WriteSettingValue<Dimension2dFeatureBase, DimensionSetting>(item, ReadDimensionSetting, ApplyDimensionSetting);
    TextParameterItem cleared;
    const ParameterItemBase* source = EditSource(rowId, item, cleared);
    return SetOwnRowValue<RadiusDimension2dFeature>(kRadiusRows.data(), kRadiusRows.size(), rowId, source,
        [&](RadiusDimension2dFeature& copy) -> int {
            // The value rows have to be taken out first, because the line after this treats
            // whatever is not the start row as the end point.
            if (IsValueTextRow(rowId))
                return ChangeValueTextRow(copy, rowId, source);
            // Correct as long as kRadiusGeometry has just its two rows; a third one would be
            // written to the end point.
            return ChangeEndPointRow(copy, rowId == DimensionRowRadiusStart, source);
        });
}

// ---- diameter ----

DiameterDimension2dFeatureProperty::DiameterDimension2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString DiameterDimension2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("直径寸法");
    return text;
}

void DiameterDimension2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kDiameterRows.data(), kDiameterRows.size());
}

int DiameterDimension2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // Mirrors the radius version, with the diameter's own table and row ids.
    return GetOwnRowValue<DiameterDimension2dFeature>(kDiameterRows.data(), kDiameterRows.size(), rowId, item, init,
        [&](const DiameterDimension2dFeature& dimension, WORD row) {
            switch (row) {
            case DimensionRowDiameterStart:
                return SetPointValue(item, dimension.GetStartPoint());
            case DimensionRowDiameterEnd:
                return SetPointValue(item, dimension.GetEndPoint());
            case DimensionRowSetting:
                return FillSettingValue<Dimension2dFeatureBase, DimensionSetting>(item, ReadDimensionSetting);
            default:
                return FillValueTextRow(dimension, row, item, init);
            }
        });
}

int DiameterDimension2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    if (rowId == DimensionRowSetting)
        return WriteSettingValue<Dimension2dFeatureBase, DimensionSetting>(item, ReadDimensionSetting, ApplyDimensionSetting);
    TextParameterItem cleared;
    const ParameterItemBase* source = EditSource(rowId, item, cleared);
    return SetOwnRowValue<DiameterDimension2dFeature>(kDiameterRows.data(), kDiameterRows.size(), rowId, source,
        [&](DiameterDimension2dFeature& copy) -> int {
            if (IsValueTextRow(rowId))
                return ChangeValueTextRow(copy, rowId, source);
            // As for the radius, rows that reach this point are the start or the end row, so one
            // comparison is enough to choose.
            return ChangeEndPointRow(copy, rowId == DimensionRowDiameterStart, source);
        });
}
