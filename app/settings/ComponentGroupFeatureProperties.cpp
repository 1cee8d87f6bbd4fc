/*
 * Shows and edits the property rows of two 2D drawing features, a group and a placed component.
 * Each class passes its static row table to the base class helpers that register, read and write
 * rows, together with a callback for the class's own rows. On a read, values go from the feature
 * into the parameter item; on an edit, they go from the item into a working copy of the feature,
 * and the callback answers EditChanged, EditUnchanged or EditRefused. A new component row needs a
 * table entry and a case in both component callbacks, whose default branches handle the angle.
 */
#include "ComponentGroupFeatureProperties.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "ParameterItemBase.h"
#include "ScaleParameterItem.h"
#include "TextParameterItem.h"

#include <gp_Pnt2d.hxx>

#include <iterator>

IMPLEMENT_DYNCREATE(DrawGroup2dFeatureProperty, ShapeFeaturePropertyBase)
IMPLEMENT_DYNCREATE(DrawComponent2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

using Base = ShapeFeaturePropertyBase;

// The trailing 1 marks a row as read-only; the definition name below carries it too.
const Base::OwnRow kGroupRows[] = {
    {DrawGroup2dFeatureProperty::RowFeatureCount, ParameterItemTypeInteger, "構成図形数", 1},
};

const Base::OwnRow kComponentRows[] = {
    {DrawComponent2dFeatureProperty::RowDefineName, ParameterItemTypeText, "作図部品名称", 1},
    {DrawComponent2dFeatureProperty::RowPoint, ParameterItemTypePoint, "配置点"},
    {DrawComponent2dFeatureProperty::RowScale, ParameterItemTypeScale, "倍率"},
    {DrawComponent2dFeatureProperty::RowAngle, ParameterItemTypeAngle, "角度"},
};

// Compares before it sets, so entering the present value again gives EditUnchanged and no setter
// runs. An item of the wrong kind and a setter that returns zero both end in EditRefused. Any row
// id other than point or scale is taken as the angle.
int ChangeComponent(WORD rowId, const ParameterItemBase* item, DrawComponent2dFeature& copy)
{
    switch (rowId) {
    case DrawComponent2dFeatureProperty::RowPoint: {
        gp_Pnt2d point;
        if (!Base::ReadPoint(item, point))
            return Base::EditRefused;
        if (Base::IsSamePoint(point, copy.GetOrigin()))
            return Base::EditUnchanged;
        return copy.SetOrigin(point) ? Base::EditChanged : Base::EditRefused;
    }
    case DrawComponent2dFeatureProperty::RowScale: {
        const auto* scale = dynamic_cast<const ScaleParameterItem*>(item);
        double x = 0.0;
        double y = 0.0;
        if (scale == nullptr || !scale->GetScale(x, y))
            return Base::EditRefused;
        // Both factors must match exactly: going from (1, 1) to (1, 2) still calls SetScale, with
        // both values.
        if (x == copy.GetScaleX() && y == copy.GetScaleY())
            return Base::EditUnchanged;
        return copy.SetScale(x, y) ? Base::EditChanged : Base::EditRefused;
    }
    default: {
        double angle = 0.0;
        if (!Base::ReadNumber(item, angle))
            return Base::EditRefused;
        // The angle is compared as typed, so 360 entered over a stored 0 counts as a change and
        // goes to SetAngle.
        if (angle == copy.GetAngle())
            return Base::EditUnchanged;
        return copy.SetAngle(angle) ? Base::EditChanged : Base::EditRefused;
    }
    }
}

} // namespace

// ---- group ----

DrawGroup2dFeatureProperty::DrawGroup2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString DrawGroup2dFeatureProperty::GetKindText(FeatureType) const
{
    // Converted on the first call and kept for later ones.
    static const CString text = CStringFromUtf8("作図グループ");
    return text;
}

void DrawGroup2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kGroupRows, std::size(kGroupRows));
}

int DrawGroup2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    // The callback can ignore its row argument because the table has a single row.
    return GetOwnRowValue<DrawGroup2dFeature>(kGroupRows, std::size(kGroupRows), rowId, item, init,
        [&](const DrawGroup2dFeature& group, WORD) { return SetIntegerValue(item, group.GetFeatureCount()); });
}

int DrawGroup2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // The member count is read-only, so only the shared rows get through.
    return SetOwnRowValue<DrawGroup2dFeature>(kGroupRows, std::size(kGroupRows), rowId, item,
        [](DrawGroup2dFeature&) { return EditRefused; });
}

// ---- component ----

DrawComponent2dFeatureProperty::DrawComponent2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString DrawComponent2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("作図部品");
    return text;
}

void DrawComponent2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kComponentRows, std::size(kComponentRows));
}

int DrawComponent2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<DrawComponent2dFeature>(kComponentRows, std::size(kComponentRows), rowId, item, init,
        [&](const DrawComponent2dFeature& component, WORD row) {
            switch (row) {
            case RowDefineName: {
                auto* text = dynamic_cast<TextParameterItem*>(item);
                if (text == nullptr)
                    return 0;
                const DrawComponent2dFeatureDefineTable* defines = m_document->GetComponentDefineTable();
                // Without a definition table the name stays empty. An empty name leaves the item's
                // text untouched, yet the row still reports success with 1.
                const CString name = defines != nullptr ? defines->GetComponentDefineName(component.GetDefineID()) : CString();
                if (!name.IsEmpty())
                    text->SetText(name);
                return 1;
            }
            case RowPoint:
                return SetPointValue(item, component.GetOrigin());
            case RowScale: {
                auto* scale = dynamic_cast<ScaleParameterItem*>(item);
                return scale != nullptr ? scale->SetScale(component.GetScaleX(), component.GetScaleY()) : 0;
            }
            default:
                return SetNumberValue(item, component.GetAngle());
            }
        });
}

int DrawComponent2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // The callback receives just the copy, so the row id and the item reach ChangeComponent
    // through the capture.
    return SetOwnRowValue<DrawComponent2dFeature>(kComponentRows, std::size(kComponentRows), rowId, item,
        [&](DrawComponent2dFeature& copy) { return ChangeComponent(rowId, item, copy); });
}
