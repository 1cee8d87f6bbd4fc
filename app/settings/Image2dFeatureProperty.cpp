/*
 * Connects one image record to its property rows. The table kRows drives registration, reading and
 * writing, and ChangeImage applies an edited value to a copy of the feature. The image setting row
 * is handled apart, because it carries a whole ImageSetting that is converted from and to the
 * feature. Each edit compares with the current value first, so that entering the same value again
 * reports EditUnchanged.
 */
#include "Image2dFeatureProperty.h"

#include "Cp932.h"
#include "FeatureSettingConverter.h"
#include "GeometryTool.h"
#include "Image2dFeature.h"
#include "ImageSetting.h"
#include "ParameterItemBase.h"
#include "SettingParameterItem.h"

#include <gp_Pnt2d.hxx>

#include <iterator>

IMPLEMENT_DYNCREATE(Image2dFeatureProperty, ShapeFeaturePropertyBase)

namespace {

// Width and height are length items and the angle is an angle item, but all three are read and
// written as plain numbers.
const ShapeFeaturePropertyBase::OwnRow kRows[] = {
    {Image2dFeatureProperty::RowPoint, ParameterItemTypePoint, "配置点"},
    {Image2dFeatureProperty::RowAlignment, ParameterItemTypeList, "配置基準点"},
    {Image2dFeatureProperty::RowWidth, ParameterItemTypeLength, "幅"},
    {Image2dFeatureProperty::RowHeight, ParameterItemTypeLength, "高さ"},
    {Image2dFeatureProperty::RowAngle, ParameterItemTypeAngle, "角度"},
    {Image2dFeatureProperty::RowSetting, ParameterItemTypeImageSetting, "イメージ設定"},
};

// In the order of the alignment values 0 to 8.
const char kAlignmentOptions[] = "左下|中下|右下|左中|中中|右中|左上|中上|右上";

// Works in two stages: the point and the alignment read their own kinds of value and return from
// the first switch, while width, height and angle go on to share one number read. The setting row
// must not be passed in, since the last branch takes every remaining row as the angle.
int ChangeImage(WORD rowId, const ParameterItemBase* item, Image2dFeature& copy)
{
    using Base = ShapeFeaturePropertyBase;
    switch (rowId) {
    case Image2dFeatureProperty::RowPoint: {
        gp_Pnt2d point;
        if (!Base::ReadPoint(item, point))
            return Base::EditRefused;
        if (Base::IsSamePoint(point, copy.GetPoint()))
            return Base::EditUnchanged;
        return copy.SetPoint(point) ? Base::EditChanged : Base::EditRefused;
    }
    case Image2dFeatureProperty::RowAlignment: {
        int selection = -1;
        // The selection is the position in kAlignmentOptions, so 4 means 中中. The range is checked
        // before the cast below, which would otherwise turn -1 or 9 into an alignment that does
        // not exist.
        if (!Base::ReadSelection(item, selection) || selection < LocateBottomLeft || selection > LocateTopRight)
            return Base::EditRefused;
        if (selection == copy.GetAlignment())
            return Base::EditUnchanged;
        return copy.SetAlignment(static_cast<LocateAlignment>(selection)) ? Base::EditChanged : Base::EditRefused;
    }
    default:
        break;
    }
    double value = 0.0;
    if (!Base::ReadNumber(item, value))
        return Base::EditRefused;
    switch (rowId) {
    case Image2dFeatureProperty::RowWidth:
        if (value == copy.GetWidth())
            return Base::EditUnchanged;
        return copy.SetWidth(value) ? Base::EditChanged : Base::EditRefused;
    case Image2dFeatureProperty::RowHeight:
        if (value == copy.GetHeight())
            return Base::EditUnchanged;
        return copy.SetHeight(value) ? Base::EditChanged : Base::EditRefused;
    default:
        // The corrected angle is compared, so another way of writing the stored angle counts as
        // unchanged; SetAngle gets the value as typed.
        if (GeometryTool::CorrectAngle(value) == copy.GetAngle())
            return Base::EditUnchanged;
        return copy.SetAngle(value) ? Base::EditChanged : Base::EditRefused;
    }
}

} // namespace

Image2dFeatureProperty::Image2dFeatureProperty(Draw2dDocument* document, long recordId)
    : ShapeFeaturePropertyBase(document, recordId)
{
}

CString Image2dFeatureProperty::GetKindText(FeatureType) const
{
    static const CString text = CStringFromUtf8("イメージ");
    return text;
}

void Image2dFeatureProperty::RegisterRows()
{
    RegisterOwnRows(kRows, std::size(kRows));
}

int Image2dFeatureProperty::GetRowValue(WORD rowId, ParameterItemBase* item, int init) const
{
    return GetOwnRowValue<Image2dFeature>(kRows, std::size(kRows), rowId, item, init, [&](const Image2dFeature& image, WORD row) {
        switch (row) {
        case RowPoint:
            return SetPointValue(item, image.GetPoint());
        case RowAlignment:
            // The alignment value serves directly as the index of the choice, which works only
            // while the option text keeps the order of the enum.
            return SetChoiceValue(item, kAlignmentOptions, static_cast<int>(image.GetAlignment()), init);
        case RowWidth:
            return SetNumberValue(item, image.GetWidth());
        case RowHeight:
            return SetNumberValue(item, image.GetHeight());
        case RowAngle:
            return SetNumberValue(item, image.GetAngle());
        default: {
            // Only an image setting item can carry the dialog value, so an item of another type
            // gets no value and 0 is returned.
            auto* settingItem = dynamic_cast<ImageSettingParameterItem*>(item);
            if (settingItem == nullptr)
                return 0;
            ImageSetting setting;
            FeatureSettingConverter::GetImageSettingFromFeature(&image, &setting);
            // The dialog finds the picture through the record.
            settingItem->SetDialogValue(static_cast<int>(GetRecordID()));
            return SetSettingValue(item, setting);
        }
        }
    });
}

int Image2dFeatureProperty::SetRowValue(WORD rowId, const ParameterItemBase* item)
{
    if (rowId == RowSetting) {
        // Read before the feature is touched: an item without an image setting ends the edit here
        // with 0.
        const ImageSetting* edited = ReadSetting<ImageSetting>(item);
        if (edited == nullptr)
            return 0;
        return EditTarget<Image2dFeature>(item, [&](Image2dFeature& copy) -> int {
            ImageSetting shown;
            // The setting is built from the copy in the same way as GetRowValue builds it for
            // display, so an item handed back unedited compares equal and changes nothing.
            FeatureSettingConverter::GetImageSettingFromFeature(&copy, &shown);
            if (shown.IsEqual(edited))
                return EditUnchanged;
            return FeatureSettingConverter::SetImageSettingToFeature(&copy, edited) ? EditChanged : EditRefused;
        });
    }
    return SetOwnRowValue<Image2dFeature>(kRows, std::size(kRows), rowId, item,
        [&](Image2dFeature& copy) { return ChangeImage(rowId, item, copy); });
}
