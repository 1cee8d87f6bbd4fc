/*
 * Gives circles, arcs, ellipses and elliptic arcs their editable property rows. Each class hands
 * the base class its row table and a lambda; the lambda leads to one of two shared templates,
 * FillCurveRow for reading a curve into an item and ChangeCurve for writing an item into a copy of
 * the curve. The templates pick their branches at compile time from the curve type, so one body
 * serves all four. ChangeCurve answers with refused, unchanged or changed, and that answer goes
 * back through the base class.
 */
#include "CircleEllipseFeatureProperties.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Cp932.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "GeometryTool.h"
#include "ParameterItemBase.h"

#include <gp_Pnt2d.hxx>

#include <iterator>
#include <type_traits>

// MFC dynamic creation builds the object without arguments, which is why each class keeps a
// default constructor.
IMPLEMENT_DYNCREATE(Circle2dFeatureProperty, ShapeFeaturePropertyBase)
IMPLEMENT_DYNCREATE(Arc2dFeatureProperty, ShapeFeaturePropertyBase)
IMPLEMENT_DYNCREATE(Ellipse2dFeatureProperty, ShapeFeaturePropertyBase)
IMPLEMENT_DYNCREATE(EllipseArc2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

using Row = ShapeFeaturePropertyBase::OwnRow;
using Base = ShapeFeaturePropertyBase;

// Each row constant joins an id, an item type and a label. The item type must fit the way the row
// is read: ChangeCurve reads the centre as a point, the direction as a selection and the others as
// a number.
const Row kCenter = {CurveRowCenter, ParameterItemTypePoint, "中心点"};
const Row kRadius = {CurveRowRadius, ParameterItemTypeLength, "半径"};
const Row kStartAngle = {CurveRowStartAngle, ParameterItemTypeAngle, "開始角度"};
const Row kEndAngle = {CurveRowEndAngle, ParameterItemTypeAngle, "終了角度"};
const Row kDirection = {CurveRowDirection, ParameterItemTypeList, "弧の向き"};
const Row kMajorRadius = {CurveRowMajorRadius, ParameterItemTypeLength, "長径"};
const Row kMinorRadius = {CurveRowMinorRadius, ParameterItemTypeLength, "短径"};
const Row kRotation = {CurveRowRotation, ParameterItemTypeAngle, "回転角"};

// The tables say which rows a class has. A new row also needs a case in FillCurveRow and
// ChangeCurve; without one it reads as 0 and is refused on writing.
const Row kCircleRows[] = {kCenter, kRadius};
const Row kArcRows[] = {kCenter, kRadius, kStartAngle, kEndAngle, kDirection};
const Row kEllipseRows[] = {kCenter, kMajorRadius, kMinorRadius, kRotation};
const Row kEllipseArcRows[] = {kCenter, kMajorRadius, kMinorRadius, kRotation, kStartAngle, kEndAngle, kDirection};

// The position in this list is cast to and from ArcDirection, so the order of the texts has to
// match the values of that enum.
const char kDirectionOptions[] = "反時計廻り|時計廻り";

// Exact type matches: an elliptic arc is true for both this and kIsArc, a circle for neither, and
// a class derived from one of these types would not match.
template <class F>
constexpr bool kIsEllipse = std::is_same_v<F, Ellipse2dFeature> || std::is_same_v<F, EllipseArc2dFeature>;
template <class F>
constexpr bool kIsArc = std::is_same_v<F, Arc2dFeature> || std::is_same_v<F, EllipseArc2dFeature>;

/// The value of one of the curve's own rows.
template <class F>
int FillCurveRow(WORD rowId, ParameterItemBase* item, const F& curve, int init)
{
    // A row the curve type does not have leaves the item untouched and gives 0. For a circle,
    // CurveRowMajorRadius breaks out of the switch to the final return.
    switch (rowId) {
    case CurveRowCenter:
        return Base::SetPointValue(item, curve.GetCenterPoint());
    case CurveRowRadius:
        // Has to be if constexpr: the discarded branch is not instantiated, so a curve type
        // without GetRadius still compiles.
        if constexpr (!kIsEllipse<F>)
            return Base::SetNumberValue(item, curve.GetRadius());
        break;
    case CurveRowMajorRadius:
        if constexpr (kIsEllipse<F>)
            return Base::SetNumberValue(item, curve.GetMajorRadius());
        break;
    case CurveRowMinorRadius:
        if constexpr (kIsEllipse<F>)
            return Base::SetNumberValue(item, curve.GetMinorRadius());
        break;
    case CurveRowRotation:
        if constexpr (kIsEllipse<F>)
            return Base::SetNumberValue(item, curve.GetAngle());
        break;
    case CurveRowStartAngle:
    case CurveRowEndAngle:
        if constexpr (kIsArc<F>)
            return Base::SetNumberValue(item, rowId == CurveRowStartAngle ? curve.GetStartAngle() : curve.GetEndAngle());
        break;
    case CurveRowDirection:
        // The direction is the one row that uses init; the others set their value regardless of
        // it.
        if constexpr (kIsArc<F>)
            return Base::SetChoiceValue(item, kDirectionOptions, static_cast<int>(curve.GetDirection()), init);
        break;
    default:
        break;
    }
    return 0;
}

/// Puts the item's value of one of the curve's own rows into the working copy.
template <class F>
int ChangeCurve(WORD rowId, const ParameterItemBase* item, F& copy)
{
    // The centre and the direction are handled before the switch because they are not read as a
    // single number.
    if (rowId == CurveRowCenter) {
        gp_Pnt2d point;
        if (!Base::ReadPoint(item, point))
            return Base::EditRefused;
        // Compared before setting, so confirming a row without altering it is reported as
        // unchanged.
        if (Base::IsSamePoint(point, copy.GetCenterPoint()))
            return Base::EditUnchanged;
        // SetCenterPoint returns nothing for some curve types and a success value for others. A
        // void result cannot be tested, so the type of the call selects the branch at compile
        // time.
        if constexpr (std::is_same_v<decltype(copy.SetCenterPoint(point)), void>)
            copy.SetCenterPoint(point);
        else if (!copy.SetCenterPoint(point))
            return Base::EditRefused;
        return Base::EditChanged;
    }
    if (rowId == CurveRowDirection) {
        if constexpr (kIsArc<F>) {
            int selection = 0;
            if (!Base::ReadSelection(item, selection))
                return Base::EditRefused;
            if (selection == static_cast<int>(copy.GetDirection()))
                return Base::EditUnchanged;
            return copy.SetDirection(static_cast<ArcDirection>(selection)) ? Base::EditChanged : Base::EditRefused;
        }
        // Reached for curves without a direction.
        return Base::EditRefused;
    }
    // All remaining rows hold one number, so it is read once here, and an unreadable one is
    // refused before any setter runs.
    double value = 0.0;
    if (!Base::ReadNumber(item, value))
        return Base::EditRefused;
    switch (rowId) {
    case CurveRowRadius:
        if constexpr (!kIsEllipse<F>) {
            // An exact comparison; the smallest difference from the stored radius counts as a
            // change.
            if (value == copy.GetRadius())
                return Base::EditUnchanged;
            return copy.SetRadius(value) ? Base::EditChanged : Base::EditRefused;
        }
        break;
    case CurveRowMajorRadius:
    case CurveRowMinorRadius:
        if constexpr (kIsEllipse<F>) {
            const bool major = rowId == CurveRowMajorRadius;
            if (value == (major ? copy.GetMajorRadius() : copy.GetMinorRadius()))
                return Base::EditUnchanged;
            // The larger of the two becomes the major radius.
            const double other = major ? copy.GetMinorRadius() : copy.GetMajorRadius();
            // With major 10 and minor 5, typing 12 as the minor radius calls SetRadius(12, 10),
            // giving major 12 and minor 10. Typing 3 as the major radius calls SetRadius(3, 5),
            // giving major 5 and minor 3.
            return copy.SetRadius(value, other) ? Base::EditChanged : Base::EditRefused;
        }
        break;
    case CurveRowRotation:
        if constexpr (kIsEllipse<F>) {
            if (value == copy.GetAngle())
                return Base::EditUnchanged;
            // This setter's result is not looked at, so a differing rotation is always reported as
            // changed.
            copy.SetAngle(value);
            return Base::EditChanged;
        }
        break;
    case CurveRowStartAngle:
    case CurveRowEndAngle:
        if constexpr (kIsArc<F>) {
            const bool start = rowId == CurveRowStartAngle;
            if (value == (start ? copy.GetStartAngle() : copy.GetEndAngle()))
                return Base::EditUnchanged;
            if constexpr (std::is_same_v<F, EllipseArc2dFeature>) {
                // Both angles go in together, the unedited one carried over, so that the pair can
                // be judged as a whole. With 30 to 90 stored, typing 90 as the start passes 90 and
                // 90, which coincide and are refused.
                const int set = start ? copy.SetStartEndAngle(value, copy.GetEndAngle())
                                      : copy.SetStartEndAngle(copy.GetStartAngle(), value);
                return set ? Base::EditChanged : Base::EditRefused;
            } else {
                // CorrectAngle brings the typed angle into the stored range of 0 up to 360, so -90
                // becomes 270.
                if (start)
                    copy.SetStartAngle(GeometryTool::CorrectAngle(value));
                else
                    copy.SetEndAngle(GeometryTool::CorrectAngle(value));
                return Base::EditChanged;
            }
        }
        break;
    default:
        break;
    }
    // Reached by an unknown row id, or by a number row that this curve type lacks, such as the
    // rotation of a circle.
    return Base::EditRefused;
}

} // namespace

// ---- circle ----

Circle2dFeatureProperty::Circle2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString Circle2dFeatureProperty::GetKindText(FeatureType) const
{
    // Built on the first call and copied out afterwards. The type argument is ignored because the
    // class stands for one kind of shape.
    static const CString text = CStringFromUtf8("円");
    return text;
}

void Circle2dFeatureProperty::RegisterRows()
{
    // std::size takes the count from the table, so adding a row there needs no change here.
    RegisterOwnRows(kCircleRows, std::size(kCircleRows));
}

int Circle2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // The template argument names the curve type the lambda expects and must agree with the row
    // table beside it.
    return GetOwnRowValue<Circle2dFeature>(kCircleRows, std::size(kCircleRows), rowId, item, init,
        [&](const Circle2dFeature& curve, WORD row) { return FillCurveRow(row, item, curve, init); });
}

int Circle2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // The lambda alters only the copy it is given, and its return value is the edit result for
    // that copy.
    return SetOwnRowValue<Circle2dFeature>(kCircleRows, std::size(kCircleRows), rowId, item,
        [&](Circle2dFeature& copy) { return ChangeCurve(rowId, item, copy); });
}

// ---- arc ----

Arc2dFeatureProperty::Arc2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString Arc2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("円弧");
    return text;
}

void Arc2dFeatureProperty::RegisterRows()
{
    // The circle's rows come first, followed by the two angles and the direction.
    RegisterOwnRows(kArcRows, std::size(kArcRows));
}

int Arc2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // The lambda refers to item and init by reference, so it must be run before this call returns
    // and not be stored.
    return GetOwnRowValue<Arc2dFeature>(kArcRows, std::size(kArcRows), rowId, item, init,
        [&](const Arc2dFeature& curve, WORD row) { return FillCurveRow(row, item, curve, init); });
}

int Arc2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // Here the start and end angles are set one at a time, each corrected on its own.
    return SetOwnRowValue<Arc2dFeature>(kArcRows, std::size(kArcRows), rowId, item,
        [&](Arc2dFeature& copy) { return ChangeCurve(rowId, item, copy); });
}

// ---- ellipse ----

Ellipse2dFeatureProperty::Ellipse2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString Ellipse2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("楕円");
    return text;
}

void Ellipse2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kEllipseRows, std::size(kEllipseRows));
}

int Ellipse2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // With an ellipse the angle and direction cases shrink to a plain break, leaving the centre,
    // both radii and the rotation.
    return GetOwnRowValue<Ellipse2dFeature>(kEllipseRows, std::size(kEllipseRows), rowId, item, init,
        [&](const Ellipse2dFeature& curve, WORD row) { return FillCurveRow(row, item, curve, init); });
}

int Ellipse2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // Editing one radius can change both rows, since the larger value takes the major role.
    return SetOwnRowValue<Ellipse2dFeature>(kEllipseRows, std::size(kEllipseRows), rowId, item,
        [&](Ellipse2dFeature& copy) { return ChangeCurve(rowId, item, copy); });
}

// ---- elliptic arc ----

EllipseArc2dFeatureProperty::EllipseArc2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString EllipseArc2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("楕円弧");
    return text;
}

void EllipseArc2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kEllipseArcRows, std::size(kEllipseArcRows));
}

int EllipseArc2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // An elliptic arc satisfies both type tests, so every case but the single radius is live.
    return GetOwnRowValue<EllipseArc2dFeature>(kEllipseArcRows, std::size(kEllipseArcRows), rowId, item, init,
        [&](const EllipseArc2dFeature& curve, WORD row) { return FillCurveRow(row, item, curve, init); });
}

int EllipseArc2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // Unlike the circular arc, a change of either angle can be refused here because the pair is
    // set together.
    return SetOwnRowValue<EllipseArc2dFeature>(kEllipseArcRows, std::size(kEllipseArcRows), rowId, item,
        [&](EllipseArc2dFeature& copy) { return ChangeCurve(rowId, item, copy); });
}
