/*
 * Fixes the contract of the notice classes derived from NotifyInfoBase: the kind number that each
 * constructor sets, the values its fields start with, and which classes can be copied. The copy
 * rules are checked at compile time, so breaking them stops the build; the rest is checked on
 * freshly made objects.
 */
#include "NotifyInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

static_assert(!std::is_copy_constructible_v<UpdatedDrawingInfo> && !std::is_copy_assignable_v<UpdatedDrawingInfo>);
static_assert(!std::is_copy_constructible_v<UndoNotifyInfo> && !std::is_copy_assignable_v<UndoNotifyInfo>);
// One class is checked for construction and the other for assignment, the same operations that the
// copy test at the end carries out.
static_assert(std::is_copy_constructible_v<UpdatedLayerInfo> && std::is_copy_assignable_v<UpdatedViewInfo>);

// Plain numbers are used so that renumbering a kind shows up here. The notices are owned through
// base pointers, so NotifyInfoBase needs a virtual destructor for them to be destroyed properly.
TEST(NotifyInfoTest, EachClassHasItsKind)
{
    const struct {
        std::unique_ptr<NotifyInfoBase> notice;
        int kind;
    } cases[] = {
        {std::make_unique<NotifyInfoBase>(), 0},
        {std::make_unique<UpdatedDocumentInfo>(), 1},
        {std::make_unique<UpdatedViewInfo>(), 2},
        {std::make_unique<UpdatedDrawingInfo>(), 3},
        {std::make_unique<UpdatedLayerInfo>(), 4},
        {std::make_unique<UpdatedFeatureInfo>(), 5},
        {std::make_unique<DrawComponentNotifyInfo>(), 6},
        {std::make_unique<HatchPatternNotifyInfo>(), 7},
        {std::make_unique<UpdatedColorInfo>(), 8},
        {std::make_unique<UpdatedLineTypeInfo>(), 9},
        {std::make_unique<UpdatedLineWidthInfo>(), 10},
        {std::make_unique<UpdatedFeatureSettingInfo>(), 11},
        {std::make_unique<UpdatedFeatureSettingStylesInfo>(), 12},
        {std::make_unique<UndoNotifyInfo>(), 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.notice->m_kind, c.kind);
        EXPECT_EQ(c.notice->m_document, nullptr);
    }
}

// Ids start at -1, so that 0 is not taken for "none", while codes and flags start at 0. A view
// notice starts with the whole plane as its area, not with an empty one.
TEST(NotifyInfoTest, FieldsStartAtTheirDefaults)
{
    EXPECT_EQ(UpdatedDocumentInfo().m_code, 0);
    const UpdatedViewInfo view;
    EXPECT_EQ(view.m_code, 0);
    EXPECT_TRUE(view.m_area.IsWhole());
    EXPECT_EQ(view.m_flag, 0);
    const UpdatedDrawingInfo drawing;
    EXPECT_EQ(drawing.m_code, 0);
    EXPECT_EQ(drawing.m_drawing, nullptr);
    EXPECT_EQ(drawing.m_reserved, 0);
    EXPECT_EQ(drawing.m_index, 0);
    EXPECT_TRUE(drawing.m_order.IsEmpty());
    const UpdatedLayerInfo layer;
    EXPECT_EQ(layer.m_code, 0);
    EXPECT_EQ(layer.m_layerID, -1);
    EXPECT_EQ(layer.m_secondID, -1);
    EXPECT_EQ(layer.m_thirdID, -1);
    EXPECT_EQ(layer.m_flag, 0);
    const UpdatedFeatureInfo feature;
    EXPECT_EQ(feature.m_code, 0);
    EXPECT_EQ(feature.m_recordID, -1);
    const DrawComponentNotifyInfo component;
    EXPECT_EQ(component.m_change, 0);
    EXPECT_EQ(component.m_defineID, -1);
    EXPECT_EQ(UpdatedLineTypeInfo().m_code, 0);
    EXPECT_EQ(UpdatedFeatureSettingInfo().m_setting, 0);
    EXPECT_EQ(UpdatedFeatureSettingStylesInfo().m_styles, 0);
    const UndoNotifyInfo undo;
    EXPECT_TRUE(undo.m_drawingIDs.IsEmpty());
    EXPECT_TRUE(undo.m_boxes.IsEmpty());
}

TEST(NotifyInfoTest, CopiesTakeEveryField)
{
    UpdatedLayerInfo layer;
    // Any address that is not null will do here: the pointer is only compared, never dereferenced.
    // The id fields below get different values so that two swapped in a copy would be noticed.
    layer.m_document = reinterpret_cast<Draw2dDocument*>(&layer);
    layer.m_code = 3;
    layer.m_layerID = 4;
    layer.m_secondID = 5;
    layer.m_thirdID = 6;
    layer.m_flag = 1;
    const UpdatedLayerInfo copy(layer);
    EXPECT_EQ(copy.m_document, layer.m_document);
    EXPECT_EQ(copy.m_kind, NotifyInfoKindLayer);
    EXPECT_EQ(copy.m_code, 3);
    EXPECT_EQ(copy.m_layerID, 4);
    EXPECT_EQ(copy.m_secondID, 5);
    EXPECT_EQ(copy.m_thirdID, 6);
    EXPECT_EQ(copy.m_flag, 1);

    UpdatedViewInfo view;
    // The area starts out whole, and adding a box cannot narrow that, so it is emptied first. The
    // target of the assignment is still whole, which makes IsWhole show whether the area was
    // really taken over.
    view.m_area.SetVoid();
    view.m_area.Update(0, 0, 1, 1);
    view.m_flag = 2;
    UpdatedViewInfo assigned;
    assigned = view;
    EXPECT_FALSE(assigned.m_area.IsWhole());
    EXPECT_EQ(assigned.m_flag, 2);
}
