/*
 * Turns each notice of the property list into a HeardNotice made of plain copies, so that tests
 * can check it after the row in the notice has changed or gone.
 */
#include "PropertyListTestUtil.h"

#include "ColorParameterItem.h"
#include "ParameterItemBase.h"
#include "PointArrayParameterItem.h"

int RecordingOwner::OnPropertyListNotify(const PropertyListNotifyInfo& info)
{
    HeardNotice heard;
    heard.code = info.header.code;
    heard.rowIndex = info.rowIndex;
    heard.text = Utf8(info.text);
    heard.flag = info.flag;
    heard.direction = info.direction;
    if (info.row != nullptr) {
        heard.valueText = Utf8(info.row->GetValueText());
        if (const ParameterItemBase* item = info.row->GetItem()) {
            heard.empty = item->IsEmpty();
            if (item->GetType() == ParameterItemTypePointArray) {
                const auto* points = static_cast<const PointArrayParameterItem*>(item);
                heard.pointCount = points->GetPointCount();
                heard.finished = points->IsFinished();
            }
            short colorNo = 0;
            // Without a colour number the field keeps its default of -1.
            if (item->GetType() == ParameterItemTypeColor && static_cast<const ColorParameterItem*>(item)->GetColorNo(colorNo))
                heard.colorNo = colorNo;
        }
    }
    // Stored before `during` runs, since that callback may empty or rewrite the list.
    notices.push_back(heard);
    if (during)
        during(info);
    return answer;
}
