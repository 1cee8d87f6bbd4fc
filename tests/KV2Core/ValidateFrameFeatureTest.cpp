// Validation of image and OLE object features.

#include "FeatureArchiveTestUtil.h"
#include "Image2dFeature.h"
#include "OleObject2dFeature.h"
#include "ValidateFeature.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <memory>

using featuretest::RecordBytes;

namespace {

// Handed to CreateObject along with the record, so the bytes that Read writes have to follow the
// layout of this version.
constexpr DWORD kVersion = 0x20000;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The defaults form a frame that passes for both feature types, so a row that changes one field
// shows the effect of that field alone.
struct Frame {
    double x = 0, y = 0;
    int32_t alignment = 0;
    double width = 4, height = 2, angle = 0;
    float brightness = 0.5f, contrast = 0.5f;
};

// A feature read from a record made by hand, so that values no setter takes can be tried.
std::unique_ptr<Feature2dBase> Read(FeatureType type, const Frame& f)
{
    RecordBytes r;
    // The type goes first because CreateObject picks the class to build from the record. The calls
    // after it must keep the order in which the feature reads its fields, or each later value
    // lands in the wrong one.
    r.I32(type).DefaultCommon().F64(f.x).F64(f.y).I32(f.alignment).F64(f.width).F64(f.height).F64(f.angle);
    // The floats go in as their bit patterns, so 1.5f reaches the reader exactly. Only the image
    // record carries them; the OLE branch drops both values.
    if (type == FeatureTypeImage)
        r.U32(std::bit_cast<uint32_t>(f.brightness)).U32(std::bit_cast<uint32_t>(f.contrast)).I32(0);
    else
        r.U8(0).I16(1).U32(0).I16(0); // background, colours, no item
    // Stays null if loading yields no object, which is why the callers test the result before
    // using it.
    std::unique_ptr<Feature2dBase> feature;
    featuretest::LoadBytes(r.Get(), [&](CArchive& ar) { feature.reset(Feature2dBase::CreateObject(ar, kVersion)); });
    return feature;
}

} // namespace

TEST(ValidateFrameFeatureTest, NewFeaturesAreInvalidUntilSized)
{
    Image2dFeature image;
    OleObject2dFeature ole;
    EXPECT_EQ(ValidateFeature::IsValidFeature(&image), 0);
    EXPECT_EQ(ValidateFeature::IsValidFeature(&ole), 0);
    // The size setters are called through the concrete types, so the cast picks the class first;
    // the checks below then see only the base pointer.
    for (Feature2dBase* f : {static_cast<Feature2dBase*>(&image), static_cast<Feature2dBase*>(&ole)}) {
        if (auto* i = dynamic_cast<Image2dFeature*>(f)) {
            i->SetWidth(4);
            i->SetHeight(2);
        } else {
            static_cast<OleObject2dFeature*>(f)->SetWidth(4);
            static_cast<OleObject2dFeature*>(f)->SetHeight(2);
        }
        EXPECT_EQ(ValidateFeature::IsValidFeature(f), 1) << f->GetFeatureType();
        // The static call and the member call on a constructed validator must give the same
        // answer.
        EXPECT_EQ(ValidateFeature(f).IsValidFeature(), 1) << f->GetFeatureType();
    }
}

TEST(ValidateFrameFeatureTest, RowsOfRecordValues)
{
    auto with = [](auto change) {
        Frame f;
        change(f);
        return f;
    };
    // The two expected results differ only in the brightness 1.5 and contrast 1.5 rows, since an
    // OLE record has no such fields. The size rows pin the lower bound: 1e-7 passes and 0.99e-7
    // fails. The alignment rows pin both ends, with 8 accepted and 9 and -1 refused.
    struct Case {
        const char* what;
        Frame frame;
        int image;
        int ole;
    } cases[] = {
        {"width 4, height 2", Frame(), 1, 1},
        {"smallest size", with([](Frame& f) { f.width = f.height = 1e-7; }), 1, 1},
        {"width 1e15", with([](Frame& f) { f.width = 1e15; }), 0, 0},
        {"height below 1e-7", with([](Frame& f) { f.height = 0.99e-7; }), 0, 0},
        {"alignment 8", with([](Frame& f) { f.alignment = 8; }), 1, 1},
        {"alignment 9", with([](Frame& f) { f.alignment = 9; }), 0, 0},
        {"alignment -1", with([](Frame& f) { f.alignment = -1; }), 0, 0},
        {"brightness 1.5", with([](Frame& f) { f.brightness = 1.5f; }), 0, 1},
        {"contrast 1.5", with([](Frame& f) { f.contrast = 1.5f; }), 0, 1},
        {"brightness and contrast 0 and 1", with([](Frame& f) { f.brightness = 0, f.contrast = 1; }), 1, 1},
        {"location not a number", with([](Frame& f) { f.x = kNaN; }), 0, 0},
        {"angle not a number", with([](Frame& f) { f.angle = kNaN; }), 0, 0},
        {"width not a number", with([](Frame& f) { f.width = kNaN; }), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<Feature2dBase> image = Read(FeatureTypeImage, c.frame);
        const std::unique_ptr<Feature2dBase> ole = Read(FeatureTypeOleObject, c.frame);
        // A null here ends the whole test, so the remaining rows do not run; a wrong validity
        // below is reported and the loop goes on.
        ASSERT_NE(image, nullptr);
        ASSERT_NE(ole, nullptr);
        EXPECT_EQ(ValidateFeature::IsValidFeature(image.get()), c.image);
        EXPECT_EQ(ValidateFeature::IsValidFeature(ole.get()), c.ole);
    }
}
