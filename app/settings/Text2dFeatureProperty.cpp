/*
 * Presents one text as four property rows and applies edits to them. The table kRows drives
 * registering, reading and writing: GetRowValue and SetRowValue pass it to the base class's
 * helpers with a lambda that handles a row on a Text2dFeature. Edits of the setting row take a
 * separate path through TextSetting and FeatureSettingConverter.
 */
#include "Text2dFeatureProperty.h"

#include "Cp932.h"
#include "FeatureSettingConverter.h"
#include "ParameterItemBase.h"
#include "Text2dFeature.h"
#include "TextParameterItem.h"
#include "TextSetting.h"

#include <gp_Pnt2d.hxx>

#include <iterator>

IMPLEMENT_DYNCREATE(Text2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

// A row added here also needs its own case in both lambdas below: the default branch treats an
// unnamed row as the setting when reading and as the angle when writing.
const ShapeFeaturePropertyBase::OwnRow kRows[] = {
    {Text2dFeatureProperty::RowText, ParameterItemTypeText, "文字列"},
    {Text2dFeatureProperty::RowPoint, ParameterItemTypePoint, "座標"},
    {Text2dFeatureProperty::RowAngle, ParameterItemTypeAngle, "角度"},
    {Text2dFeatureProperty::RowSetting, ParameterItemTypeSetting, "文字設定"},
};

void ReadTextSetting(const Text2dFeature& text, TextSetting& setting)
{
    FeatureSettingConverter::GetTextSettingFromFeature(&text, &setting);
}

int ApplyTextSetting(Text2dFeature& text, const TextSetting& setting)
{
    return FeatureSettingConverter::SetTextSettingToFeature(&text, &setting);
}

} // namespace

Text2dFeatureProperty::Text2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString Text2dFeatureProperty::GetKindText(FeatureType) const
{
    // Converted once, at the first call, and the same for every feature type.
    static const CString text = CStringFromUtf8("文字");
    return text;
}

void Text2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kRows, std::size(kRows));
}

int Text2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<Text2dFeature>(kRows, std::size(kRows), rowId, item, init, [&](const Text2dFeature& text, WORD row) {
        switch (row) {
        case RowText: {
            auto* target = dynamic_cast<TextParameterItem*>(item);
            if (target == nullptr)
                return 0;
            target->SetMultiLine(1);
            return target->SetText(text.GetText());
        }
        case RowPoint:
            return SetPointValue(item, text.GetPoint());
        case RowAngle:
            return SetNumberValue(item, text.GetAngle());
        default:
            return FillSettingValue<Text2dFeature, TextSetting>(item, ReadTextSetting);
        }
    });
}

int Text2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    // The setting row leaves here because the default branch of the lambda below would read it as
    // an angle.
    if (rowId == RowSetting)
        return WriteSettingValue<Text2dFeature, TextSetting>(item, ReadTextSetting, ApplyTextSetting);
    return SetOwnRowValue<Text2dFeature>(kRows, std::size(kRows), rowId, item, [&](Text2dFeature& copy) -> int {
        switch (rowId) {
        case RowText: {
            const auto* source = dynamic_cast<const TextParameterItem*>(item);
            CString text;
            // The item's type is tested before GetText is called on it, and an empty string is
            // refused before the copy is touched.
            if (source == nullptr || !source->GetText(text) || text.IsEmpty())
                return EditRefused;
            if (text == copy.GetText())
                return EditUnchanged;
            copy.SetText(text);
            // The layout works on the new string, so it has to follow SetText. If it fails the
            // edit is refused, although the copy already holds that string.
            return copy.SetAutoLayoutRect() ? EditChanged : EditRefused;
        }
        case RowPoint: {
            gp_Pnt2d point;
            if (!ReadPoint(item, point))
                return EditRefused;
            if (IsSamePoint(point, copy.GetPoint()))
                return EditUnchanged;
            copy.SetPoint(point);
            return EditChanged;
        }
        default: {
            double angle = 0.0;
            if (!ReadNumber(item, angle))
                return EditRefused;
            // An exact comparison with the number as read, before SetAngle brings it into range:
            // with 10 stored, an entry of 370 is not taken as unchanged and goes on to SetAngle.
            if (angle == copy.GetAngle())
                return EditUnchanged;
            // Stored in [0, 360).
            return copy.SetAngle(angle) ? EditChanged : EditRefused;
        }
        }
    });
}
