/*
 * Tests the feature list as an owner of objects: what it copies, what it takes over, how indexes
 * move and what a bad index does. NewLine makes lines with an attribute and a layer, and EndX
 * reads the length back to tell them apart. Copies made by the list lose their attributes but keep
 * the rest, while an object handed over directly stays as it is.
 */
#include "Circle2dFeature.h"
#include "Feature2dList.h"
#include "FeatureArchiveTestUtil.h"
#include "Line2dFeature.h"

#include <gtest/gtest.h>

using namespace featuretest;

namespace {
Line2dFeature* NewLine(double length)
{
    auto* line = new Line2dFeature;
    line->SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(length, 0));
    FeatureAttribute a;
    a.AddAttribute(CString("k"), "v", FALSE);
    line->SetAttribute(a);
    line->SetLayerID(9);
    return line;
}

// The cast is not checked, so this may be called for entries known to be lines.
double EndX(const Feature2dBase* f)
{
    return static_cast<const Line2dFeature*>(f)->GetEndPoint().X();
}
} // namespace

TEST(Feature2dListTest, CopyingAddStoresACopyWithoutAttributes)
{
    Line2dFeature own;
    own.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(3, 0));
    own.CreateAttribute();
    FeatureAttribute a;
    a.AddAttribute(CString("k"), "v", FALSE);
    own.SetAttribute(a);
    {
        // The inner block destroys the list before the caller's line is looked at again.
        Feature2dList list;
        // The flag 1 is essential here: without it the list would take over, and later delete, an
        // object on the stack. The return value is the index of the new entry.
        EXPECT_EQ(list.AddFeature(&own, 1), 0);
        EXPECT_NE(list.GetFeature(0), &own);
        EXPECT_EQ(list.GetFeature(0)->GetAttribute(), nullptr);
        EXPECT_EQ(EndX(list[0]), 3);
        // The list owns what it was handed without the flag.
        EXPECT_EQ(list.AddFeature(NewLine(5), 0), 1);
        EXPECT_EQ(list.GetFeature(1)->HasAttributes(), 1);
        // A null pointer is accepted and takes up an index like any other entry.
        EXPECT_EQ(list.AddFeature(nullptr, 0), 2);
        EXPECT_EQ(list.GetFeatureSize(), 3);
    }
    // The caller's feature survives the list.
    EXPECT_EQ(own.GetEndPoint().X(), 3);
    EXPECT_EQ(own.HasAttributes(), 1);
}

TEST(Feature2dListTest, SetRemoveCopy)
{
    Feature2dList list;
    list.AddFeature(NewLine(1), 0);
    list.AddFeature(NewLine(2), 0);
    list.AddFeature(NewLine(3), 0);

    Circle2dFeature circle;
    circle.SetRadius(4);
    list.SetFeature(1, &circle);
    EXPECT_NE(list.GetFeature(1), &circle);
    EXPECT_EQ(list.GetFeature(1)->GetFeatureType(), FeatureTypeCircle);

    list.RemoveFeature(0);
    EXPECT_EQ(list.GetFeatureSize(), 2);
    // Removal closes the gap: the line of length 3 moves from index 2 to 1.
    EXPECT_EQ(EndX(list.GetFeature(1)), 3);

    // The copy belongs to the caller, not to the list.
    std::unique_ptr<Feature2dBase> copy(list.CopyFeature(1));
    EXPECT_EQ(EndX(copy.get()), 3);
    EXPECT_EQ(copy->GetAttribute(), nullptr);
    EXPECT_EQ(copy->GetLayerID(), 9);

    Feature2dList other;
    other.AddFeature(NewLine(7), 0);
    // The line of length 7 is dropped, as the size of 2 shows.
    other.Copy(list);
    ASSERT_EQ(other.GetFeatureSize(), 2);
    EXPECT_EQ(other.GetFeature(0)->GetFeatureType(), FeatureTypeCircle);
    EXPECT_NE(other.GetFeature(1), list.GetFeature(1));
    EXPECT_EQ(other.GetFeature(1)->GetAttribute(), nullptr);

    other.RemoveAllFeatures();
    EXPECT_EQ(other.GetFeatureSize(), 0);
}

TEST(Feature2dListTest, BadIndexRaisesInvalidArgument)
{
    Feature2dList list;
    list.AddFeature(NewLine(1), 0);
    const Feature2dList& constList = list;
    Line2dFeature line;
    // With one entry, index 1 is the first one past the end. The const access, the operator and
    // the changing calls follow the same rule, and the list keeps its entry.
    EXPECT_MFC_THROW(list.GetFeature(1), CInvalidArgException);
    EXPECT_MFC_THROW(constList.GetFeature(-1), CInvalidArgException);
    EXPECT_MFC_THROW(list[1], CInvalidArgException);
    EXPECT_MFC_THROW(list.SetFeature(1, &line), CInvalidArgException);
    EXPECT_MFC_THROW(list.RemoveFeature(5), CInvalidArgException);
    EXPECT_MFC_THROW(list.CopyFeature(1), CInvalidArgException);
    EXPECT_EQ(list.GetFeatureSize(), 1);
}
