/*
 * Checks the records that the undo history stores, apart from any document. Each test fills a
 * record, copies it through CopyObject or assignment, and compares contents and addresses: the
 * values must match while the stored feature, and an image inside it, must be separate objects.
 * This independence lets a record outlive the feature it was made from.
 */
#include "DrawDataOperationInfo.h"
#include "FeatureAttribute.h"
#include "FeatureOperationInfo.h"
#include "GdiplusImage.h"
#include "Image2dFeature.h"
#include "Line2dFeature.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

Line2dFeature AttributedLine()
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(1, 2), gp_Pnt2d(3, 4));
    line.SetRecordID(12);
    line.SetColorNo(5);
    FeatureAttribute attribute;
    attribute.AddAttribute(CString("part"), "A-1", FALSE);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(line.SetAttribute(attribute), 1);
    return line;
}

// Compares a stored feature with the values that AttributedLine sets, so it fits no other line.
// The stored pointer must differ from the original's address, as a record that kept the caller's
// pointer would dangle once the caller's feature is gone.
void ExpectSameLine(const Feature2dBase* stored, const Line2dFeature& line)
{
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored, &line);
    EXPECT_EQ(stored->GetFeatureType(), FeatureTypeLine);
    EXPECT_EQ(stored->GetRecordID(), 12);
    EXPECT_EQ(stored->GetColorNo(), 5);
    // A tolerance of 0 demands the exact point, because the copy involves no calculation.
    EXPECT_TRUE(static_cast<const Line2dFeature*>(stored)->GetEndPoint().IsEqual(line.GetEndPoint(), 0.0));
    // User attributes are kept, so that an undo gives them back.
    EXPECT_EQ(stored->HasAttribute(CString("part")), 1);
}

} // namespace

TEST(FeatureOperationInfoTest, EveryFillKeepsTheWholeFeature)
{
    const Line2dFeature line = AttributedLine();
    Bnd_Box2d box;
    box.Update(1, 2, 3, 4);
    using Fill = void (FeatureOperationInfo::*)(const Feature2dBase*, int, const Bnd_Box2d&);
    // The three fill methods share one signature, so a pointer to member lets one loop check them
    // all. They differ in the kind that they leave in the record.
    const struct {
        Fill fill;
        int kind;
    } fills[] = {
        {&FeatureOperationInfo::SetAddOperation, FeatureOperationInfo::KindAdded},
        {&FeatureOperationInfo::SetUpdateOperation, FeatureOperationInfo::KindChanged},
        {&FeatureOperationInfo::SetDeleteOperation, FeatureOperationInfo::KindDeleted},
    };
    for (const auto& f : fills) {
        FeatureOperationInfo record;
        (record.*f.fill)(&line, 6, box);
        EXPECT_EQ(record.GetKind(), f.kind);
        // The record number is read from the feature, which carries 12, while the drawing number 6
        // comes from the argument.
        EXPECT_EQ(record.GetRecordID(), 12);
        EXPECT_EQ(record.GetDrawingID(), 6);
        EXPECT_FALSE(record.GetBox().IsVoid());
        ExpectSameLine(record.GetFeature(), line);

        // CopyObject returns a new object through the base type and the caller owns it. The cast
        // below proves that the copy kept its real class.
        std::unique_ptr<OperationInfoBase> copy(record.CopyObject());
        auto* stored = dynamic_cast<FeatureOperationInfo*>(copy.get());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetKind(), f.kind);
        EXPECT_EQ(stored->GetDrawingID(), 6);
        // The copy holds a feature of its own. With a shared one, destroying either record would
        // leave the other with a dead pointer.
        EXPECT_NE(stored->GetFeature(), record.GetFeature());
        ExpectSameLine(stored->GetFeature(), line);
    }
}

TEST(FeatureOperationInfoTest, ANewRecordAndAssignment)
{
    FeatureOperationInfo empty;
    EXPECT_EQ(empty.GetKind(), FeatureOperationInfo::KindAdded);
    EXPECT_EQ(empty.GetRecordID(), -1);
    EXPECT_EQ(empty.GetFeature(), nullptr);
    EXPECT_TRUE(empty.GetBox().IsVoid());
    EXPECT_EQ(empty.GetDrawingID(), -1);

    const Line2dFeature line = AttributedLine();
    FeatureOperationInfo record;
    record.SetDeleteOperation(&line, 2, Bnd_Box2d());
    empty = record;
    EXPECT_EQ(empty.GetKind(), FeatureOperationInfo::KindDeleted);
    ExpectSameLine(empty.GetFeature(), line);
    // Refilling replaces the stored copy; assigning a record to itself keeps it.
    record.SetAddOperation(&line, 3, Bnd_Box2d());
    // The reference names the same object, so this is a true self-assignment. An assignment that
    // freed the stored feature before copying it would lose it here.
    FeatureOperationInfo& self = record;
    record = self;
    EXPECT_EQ(record.GetKind(), FeatureOperationInfo::KindAdded);
    ExpectSameLine(record.GetFeature(), line);
    // The earlier assignment made an independent copy: refilling the source with drawing 3 leaves
    // 2 here.
    EXPECT_EQ(empty.GetDrawingID(), 2);
}

TEST(FeatureOperationInfoTest, AnImageCopyOwnsItsOwnImage)
{
    Image2dFeature image;
    std::unique_ptr<Gdiplus::Image> picture(new Gdiplus::Bitmap(QImage(3, 2, QImage::Format_ARGB32)));
    std::unique_ptr<Gdiplus::Bitmap> edited(new Gdiplus::Bitmap(QImage(3, 2, QImage::Format_ARGB32)));
    image.SetImage(picture.get());
    image.SetEditedImage(edited.get());

    FeatureOperationInfo record;
    record.SetDeleteOperation(&image, 0, Bnd_Box2d());
    const auto* stored = dynamic_cast<const Image2dFeature*>(record.GetFeature());
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->GetImage(), nullptr);
    EXPECT_NE(stored->GetImage(), picture.get());
    // The edited image is not taken into the record, although the feature has one. Only the image
    // itself is duplicated.
    EXPECT_EQ(stored->GetEditedImage(), nullptr);

    std::unique_ptr<OperationInfoBase> copy(record.CopyObject());
    const auto* copied = dynamic_cast<const Image2dFeature*>(static_cast<FeatureOperationInfo*>(copy.get())->GetFeature());
    ASSERT_NE(copied, nullptr);
    // Three separate images now exist: the feature's, the record's and the copy's. Comparing with
    // both others rules out that the copy went back to either of them.
    EXPECT_NE(copied->GetImage(), stored->GetImage());
    EXPECT_NE(copied->GetImage(), picture.get());
    // Each record frees its own image (the leak and double-free checks see it); the feature's
    // images stay the feature's.
}

TEST(DrawDataOperationInfoTest, DefaultsAndCopy)
{
    DrawDataOperationInfo record;
    EXPECT_EQ(record.GetKind(), DrawDataOperationInfo::KindActiveDrawing);
    EXPECT_EQ(record.GetDrawingID(), -1);
    record.SetActiveDrawingOperation(4);
    std::unique_ptr<OperationInfoBase> copy(record.CopyObject());
    auto* stored = dynamic_cast<DrawDataOperationInfo*>(copy.get());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetDrawingID(), 4);
    // Without a document nothing can be exchanged.
    EXPECT_EQ(stored->Undo(nullptr), 0);
    EXPECT_EQ(stored->GetDrawingID(), 4);
}

TEST(OperationInfoBaseTest, TheBaseDoesNothing)
{
    OperationInfoBase base;
    EXPECT_EQ(base.Undo(nullptr), 0);
    EXPECT_EQ(base.Redo(nullptr), 0);
    std::unique_ptr<OperationInfoBase> copy(base.CopyObject());
    ASSERT_NE(copy, nullptr);
    // The run-time class is looked up virtually, so this proves that the copy is exactly a base
    // object.
    EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(OperationInfoBase));
}
