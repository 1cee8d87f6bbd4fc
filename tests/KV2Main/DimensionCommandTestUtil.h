// The drawing-command fixture with what the dimension-command tests add: the value lists and
// the typed text set through the manager, picks, and the rubber band of a finished dimension.
#pragma once

#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Dimension2dFeatureBase.h"
#include "DimensionSetting.h"
#include "Draw2dDocument.h"
#include "FeatureParameterItem.h"
#include "ListParameterItem.h"
#include "Polyline2dFeature.h"
#include "SelectionManager.h"
#include "TextParameterItem.h"

#include <string>

namespace drawcommandtest {

class DimensionCommandTest : public DrawCommandTest {
protected:
    // Chooses the option of a value list as the command bar does.
    int Option(int index, int option)
    {
        ListParameterItem value;
        value.CopyFrom(Top()->GetParameterItem(index));
        value.SetSelection(option);
        return manager->SetParameterValue(index, &value, 1);
    }
    // Types the text into a text row; an empty text clears the row.
    int TypeText(int index, const char* utf8)
    {
        if (*utf8 == '\0')
            return manager->ClearParameter(index, 1);
        TextParameterItem value;
        value.CopyFrom(Top()->GetParameterItem(index));
        value.SetText(CStringFromUtf8(utf8));
        return manager->SetParameterValue(index, &value, 1);
    }
    int Pick(int index, int feature, double x, double y)
    {
        return manager->SetFeatureParameter(index, feature, gp_Pnt2d(x, y));
    }
    CString RowText(int index) const
    {
        CString text;
        const ParameterItemBase* item = Top()->GetParameterItem(index);
        if (item != nullptr && item->GetType() == ParameterItemTypeText)
            static_cast<const TextParameterItem*>(item)->GetText(text);
        return text;
    }
    int ListOption(int index) const
    {
        int option = -1;
        static_cast<const ListParameterItem*>(Top()->GetParameterItem(index))->GetSelection(option);
        return option;
    }
    // The names of the running command's rows, each its current alternative.
    std::vector<CString> RowNames() const
    {
        std::vector<CString> names;
        for (int i = 0; i < Top()->GetParameterCount(); ++i)
            names.push_back(Top()->GetParameterItem(i)->GetName());
        return names;
    }
    static std::vector<CString> Names(std::initializer_list<const char*> utf8)
    {
        std::vector<CString> names;
        for (const char* name : utf8)
            names.push_back(CStringFromUtf8(name));
        return names;
    }

    // The two value lists at the indices as the dimension commands set them up.
    void ExpectValueLists(int input, int inputId, int position, int positionId) const
    {
        const struct {
            int index;
            int id;
            const char* name;
            int count;
            const char* last;
        } lists[] = {{input, inputId, "寸法値の入力", 2, "手動"},
            {position, positionId, "寸法値の位置", 3, "引き出し線付きで自由に配置"}};
        for (const auto& list : lists) {
            const auto* item = static_cast<const ListParameterItem*>(Top()->GetParameterItem(list.index));
            ASSERT_EQ(item->GetType(), ParameterItemTypeList) << list.name;
            EXPECT_EQ(item->GetId(), list.id) << list.name;
            EXPECT_EQ(item->GetName(), CStringFromUtf8(list.name));
            EXPECT_EQ(item->GetOptionCount(), list.count) << list.name;
            EXPECT_EQ(item->GetOptionText(list.count - 1), CStringFromUtf8(list.last)) << list.name;
            EXPECT_EQ(ListOption(list.index), 0) << list.name;
            EXPECT_EQ(item->IsClearable(), 0) << list.name;
            EXPECT_EQ(item->GetRetention(), 2) << list.name;
        }
    }

    // An arc from one angle to the other (degrees) in the direction.
    int AddArc(const gp_Pnt2d& center, double radius, double start, double end,
        ArcDirection direction = ArcDirectionCounterClockwise, const DrawingFeatureBase* drawing = nullptr)
    {
        Arc2dFeature arc;
        arc.SetCenterPoint(center);
        arc.SetRadius(radius);
        arc.SetAngle(start, end);
        arc.SetDirection(direction);
        arc.SetLayerID(layer);
        return doc.AddFeature(&arc, drawing ? drawing : doc.GetActiveDrawingFeature(), 0);
    }
    int AddPolyline(std::initializer_list<gp_Pnt2d> points)
    {
        Polyline2dFeature polyline;
        TColgp_SequenceOfPnt2d sequence;
        for (const gp_Pnt2d& point : points)
            sequence.Append(point);
        polyline.SetPointArray(sequence);
        polyline.SetLayerID(layer);
        return doc.AddFeature(&polyline, doc.GetActiveDrawingFeature(), 0);
    }
    // Selects the feature as one group of the shape, with the point as its pick.
    void Select(int id, FeatureSelectShapeMode mode, const gp_Pnt2d& point)
    {
        TColgp_SequenceOfPnt2d points;
        points.Append(point);
        doc.GetSelectionManager()->SelectFeature(id, mode, points, 0, 0);
    }

    // The pixels that the feature drawn as the running command's rubber band gives: what a
    // preview of the same feature draws.
    std::vector<QPoint> DrawnAsRubberband(const Feature2dBase* feature)
    {
        window.TakeDrawn();
        EXPECT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
        Top()->DrawRubberbandFeature(feature);
        view->EndDrawTemporaryFeature();
        return window.TakeDrawn();
    }

    // A part drawing shown on the paper at 1/2 with its origin at the paper point, made the
    // active drawing of the paper view.
    const DrawingFeatureBase* ActivateHalfScalePart(const gp_Pnt2d& origin = gp_Pnt2d(0, 0))
    {
        auto* part = new commandtest::TestPart;
        part->SetDrawingName("P");
        EXPECT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
        EXPECT_EQ(part->SetOrigin(origin), 1);
        const DrawingFeatureBase* placed = doc.GetDrawingFeatureByID(doc.AddDrawingFeature(part));
        EXPECT_NE(placed, nullptr);
        EXPECT_EQ(doc.ActivateDrawingFeature(placed, 0), 1);
        // As the document window does on the drawing's activation.
        view->SetActiveDrawingFeature(placed);
        return placed;
    }

    const DimensionSetting& Setting() const { return *doc.GetDimensionSetting(); }
};

inline std::string Utf8(const CString& text)
{
    return CStringToUtf8(text);
}

} // namespace drawcommandtest
