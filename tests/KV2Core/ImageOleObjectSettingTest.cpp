// The image and OLE-object settings: setters, validity, and which operations take the base flag.
#include "ImageSetting.h"
#include "OleObjectSetting.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <memory>

namespace {

// FLT_MAX and DBL_MAX mark an undefined field. The setters accept them although they lie outside
// the ordinary range, and a merge leaves them where two settings disagree.
constexpr float UF = FLT_MAX;
constexpr double U = DBL_MAX;
// NaN compares false with every number, so a range check that merely rejects values below or above
// its limits would let it through. The NaN rows pin down that it is refused.
const float NaNF = std::numeric_limits<float>::quiet_NaN();

// Holds one object of both kinds so that a single table of function pointers can drive either
// class.
struct Settings {
    ImageSetting image;
    OleObjectSetting ole;
};

// The lambdas in the table capture nothing, which is what lets them convert to these plain
// function pointers. Getters widen to double, and the expected values are exactly representable,
// so the comparison needs no tolerance.
struct SetterCase {
    const char* what;
    int (*set)(Settings&);
    // 1 means the setter accepted the call, 0 that it refused and left the field alone.
    int result;
    double (*get)(const Settings&);
    // Acceptance does not imply that the argument is stored unchanged: background mode 5 returns 1
    // but reads back as 1.
    double valueAfter; // the stored value, or the default when refused
};

// clang-format off
const SetterCase kSetterCases[] = {
    {"image contrast 1.5", [](Settings& s) { return s.image.SetContrast(1.5f); }, 0, [](const Settings& s) { return double(s.image.GetContrast()); }, 0},
    {"image contrast 1", [](Settings& s) { return s.image.SetContrast(1.0f); }, 1, [](const Settings& s) { return double(s.image.GetContrast()); }, 1},
    {"image contrast -0.1", [](Settings& s) { return s.image.SetContrast(-0.1f); }, 0, [](const Settings& s) { return double(s.image.GetContrast()); }, 0},
    {"image contrast NaN", [](Settings& s) { return s.image.SetContrast(NaNF); }, 0, [](const Settings& s) { return double(s.image.GetContrast()); }, 0},
    {"image contrast U", [](Settings& s) { return s.image.SetContrast(UF); }, 1, [](const Settings& s) { return double(s.image.GetContrast()); }, UF},
    {"image brightness 0.5", [](Settings& s) { return s.image.SetBrightness(0.5f); }, 1, [](const Settings& s) { return double(s.image.GetBrightness()); }, 0.5},
    {"image brightness 2", [](Settings& s) { return s.image.SetBrightness(2.0f); }, 0, [](const Settings& s) { return double(s.image.GetBrightness()); }, 0},
    {"ole scale x 0", [](Settings& s) { return s.ole.SetScaleX(0.0f); }, 0, [](const Settings& s) { return double(s.ole.GetScaleX()); }, 1},
    {"ole scale x -1", [](Settings& s) { return s.ole.SetScaleX(-1.0f); }, 0, [](const Settings& s) { return double(s.ole.GetScaleX()); }, 1},
    {"ole scale x NaN", [](Settings& s) { return s.ole.SetScaleX(NaNF); }, 0, [](const Settings& s) { return double(s.ole.GetScaleX()); }, 1},
    {"ole scale x U", [](Settings& s) { return s.ole.SetScaleX(UF); }, 1, [](const Settings& s) { return double(s.ole.GetScaleX()); }, UF},
    {"ole scale y 2.5", [](Settings& s) { return s.ole.SetScaleY(2.5f); }, 1, [](const Settings& s) { return double(s.ole.GetScaleY()); }, 2.5},
    {"ole scale y 0", [](Settings& s) { return s.ole.SetScaleY(0.0f); }, 0, [](const Settings& s) { return double(s.ole.GetScaleY()); }, 1},
    {"ole width 0", [](Settings& s) { return s.ole.SetWidth(0); }, 0, [](const Settings& s) { return s.ole.GetWidth(); }, 0},
    {"ole width 1e15", [](Settings& s) { return s.ole.SetWidth(1e15); }, 0, [](const Settings& s) { return s.ole.GetWidth(); }, 0},
    {"ole width U", [](Settings& s) { return s.ole.SetWidth(U); }, 1, [](const Settings& s) { return s.ole.GetWidth(); }, U},
    {"ole height 20", [](Settings& s) { return s.ole.SetHeight(20); }, 1, [](const Settings& s) { return s.ole.GetHeight(); }, 20},
    {"ole original width -1", [](Settings& s) { return s.ole.SetOriginalWidth(-1); }, 0, [](const Settings& s) { return s.ole.GetOriginalWidth(); }, 0},
    {"ole original height 7", [](Settings& s) { return s.ole.SetOriginalHeight(7); }, 1, [](const Settings& s) { return s.ole.GetOriginalHeight(); }, 7},
    {"ole background mode 5", [](Settings& s) { return s.ole.SetBackgroundMode(5); }, 1, [](const Settings& s) { return double(s.ole.GetBackgroundMode()); }, 1},
    {"ole background mode 0", [](Settings& s) { s.ole.SetBackgroundMode(1); return s.ole.SetBackgroundMode(0); }, 1, [](const Settings& s) { return double(s.ole.GetBackgroundMode()); }, 0},
    {"ole back colour no -5", [](Settings& s) { return s.ole.SetBackColorNo(-5); }, 1, [](const Settings& s) { return double(s.ole.GetBackColorNo()); }, -5},
    {"ole back colour no 257", [](Settings& s) { return s.ole.SetBackColorNo(257); }, 0, [](const Settings& s) { return double(s.ole.GetBackColorNo()); }, 0},
    {"ole back colour no U", [](Settings& s) { return s.ole.SetBackColorNo(0x7FFF); }, 1, [](const Settings& s) { return double(s.ole.GetBackColorNo()); }, 0x7FFF},
    {"ole back colour", [](Settings& s) { return s.ole.SetBackColor(0xFFFFFFFF); }, 1, [](const Settings& s) { return double(s.ole.GetBackColor()); }, 0xFFFFFFFF},
};
// clang-format on

TEST(ImageOleObjectSetting, SettersStoreOrRefuse)
{
    for (const SetterCase& c : kSetterCases) {
        // A new pair for each row keeps an earlier row's value from hiding a refusal; after a
        // refused call the getter must show the constructor's default.
        Settings s;
        EXPECT_EQ(c.set(s), c.result) << c.what;
        EXPECT_EQ(c.get(s), c.valueAfter) << c.what;
    }
}

// The setters' results are dropped here, so an out-of-range argument would silently leave the
// default in place. Callers have to pass values the setters accept.
ImageSetting MakeImage(float contrast, float brightness, int flag)
{
    ImageSetting s;
    s.SetContrast(contrast);
    s.SetBrightness(brightness);
    s.SetForEqualXYScaleSettingFlg(flag);
    return s;
}

TEST(ImageSetting, DefaultsAreValid)
{
    ImageSetting s;
    EXPECT_EQ(s.GetContrast(), 0.0f);
    EXPECT_EQ(s.GetBrightness(), 0.0f);
    EXPECT_EQ(ImageSetting::IsValidSetting(&s), 1);
    // Undefined can be stored but does not count as valid, so the same object turns from valid to
    // invalid through this one call.
    s.SetBrightness(UF);
    EXPECT_EQ(ImageSetting::IsValidSetting(&s), 0);
}

TEST(ImageSetting, CopyMergeAndComparisonLeaveTheFlagOut)
{
    // The source carries flag 0 while a default object has 1, so a flag that was copied by mistake
    // would show in the checks below.
    const ImageSetting source = MakeImage(0.25f, 0.75f, 0);
    ImageSetting copy;
    copy = source;
    EXPECT_EQ(copy.GetContrast(), 0.25f);
    EXPECT_EQ(copy.GetBrightness(), 0.75f);
    EXPECT_EQ(copy.IsForEqualXYScaleSetting(), 1);
    EXPECT_TRUE(copy == source); // the flags differ
    EXPECT_EQ(copy.IsEqual(&source), 1);

    // Contrast agrees with the source and survives the merge; brightness is 0.5 against 0.75 and
    // therefore becomes undefined.
    ImageSetting merged = MakeImage(0.25f, 0.5f, 1);
    merged &= source;
    EXPECT_EQ(merged.GetContrast(), 0.25f);
    EXPECT_EQ(merged.GetBrightness(), UF);
    EXPECT_EQ(merged.IsForEqualXYScaleSetting(), 1);

    // CopyObject hands back a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<FeatureSettingBase> object(source.CopyObject());
    ASSERT_NE(object, nullptr);
    // The class is compared before the downcast on the next line, which relies on the object
    // really being an ImageSetting.
    EXPECT_EQ(object->GetRuntimeClass(), ImageSetting::GetThisClass());
    EXPECT_TRUE(*static_cast<ImageSetting*>(object.get()) == source);
}

TEST(ImageSetting, OverlayTakesTheBaseFlagOnly)
{
    // Both settings are fully defined and differ in contrast, brightness and flag. After the
    // overlay the target still has 0.25 and 0.75, and its flag alone has gone from 1 to 0.
    ImageSetting target = MakeImage(0.25f, 0.75f, 1);
    const ImageSetting other = MakeImage(0.5f, 0.5f, 0);
    target.SetOnlyDefValue(&other);
    EXPECT_EQ(target.GetContrast(), 0.25f);
    EXPECT_EQ(target.GetBrightness(), 0.75f);
    EXPECT_EQ(target.IsForEqualXYScaleSetting(), 0);
}

// Each value differs from the default, including the flag. The merge test depends on that: a field
// that matched the default would stay defined there. Keep this in mind when changing a number
// here.
OleObjectSetting MakeOle()
{
    OleObjectSetting s;
    s.SetForEqualXYScaleSettingFlg(0);
    s.SetWidth(40);
    s.SetHeight(30);
    s.SetOriginalWidth(20);
    s.SetOriginalHeight(10);
    s.SetScaleX(2.0f);
    s.SetScaleY(3.0f);
    s.SetBackgroundMode(1);
    s.SetBackColorNo(5);
    s.SetBackColor(RGB(1, 2, 3));
    return s;
}

TEST(OleObjectSetting, ValidityNeedsASize)
{
    OleObjectSetting s;
    EXPECT_EQ(OleObjectSetting::IsValidSetting(&s), 0); // width 0
    s = MakeOle();
    EXPECT_EQ(OleObjectSetting::IsValidSetting(&s), 1);
    s.SetOriginalWidth(U); // the natural extent is not checked
    EXPECT_EQ(OleObjectSetting::IsValidSetting(&s), 1);
    // The object was valid just before, so the 0 below shows that the setter stores 1e16 and that
    // the validity check has an upper limit which the setter does not apply.
    s.SetScaleY(1e16f);
    EXPECT_EQ(OleObjectSetting::IsValidSetting(&s), 0);
    // Rebuilt before the next change, so that each refusal below has a single cause.
    s = MakeOle();
    // The setter takes negative numbers, as the -5 row in the table shows; validity is the
    // stricter of the two.
    s.SetBackColorNo(-1);
    EXPECT_EQ(OleObjectSetting::IsValidSetting(&s), 0);
    s = MakeOle();
    // A COLORREF keeps red, green and blue in its low 24 bits, and this is the first value above
    // them.
    s.SetBackColor(0x01000000);
    EXPECT_EQ(OleObjectSetting::IsValidSetting(&s), 0);
}

TEST(OleObjectSetting, CopyTakesTheFlagMergeOverlayAndComparisonDoNot)
{
    const OleObjectSetting source = MakeOle();
    OleObjectSetting copy;
    copy = source;
    // Unlike ImageSetting, assignment here carries the flag along.
    EXPECT_EQ(copy.IsForEqualXYScaleSetting(), 0);
    EXPECT_TRUE(copy == source);

    OleObjectSetting standard;
    EXPECT_FALSE(standard == source);
    // Copied with flag 0 and then switched to 1, so equality holds only if the comparison ignores
    // the flag.
    OleObjectSetting sameFields = source;
    sameFields.SetForEqualXYScaleSettingFlg(1);
    EXPECT_TRUE(sameFields == source);

    // Every field differs: the merge undefines all nine, the flag stays.
    OleObjectSetting merged;
    merged &= source;
    EXPECT_EQ(merged.IsForEqualXYScaleSetting(), 1);
    EXPECT_EQ(merged.GetWidth(), U);
    EXPECT_EQ(merged.GetScaleX(), UF);
    EXPECT_EQ(merged.GetBackColorNo(), 0x7FFF);
    EXPECT_EQ(merged.GetBackColor(), 0xFFFFFFFFu);
    // Overlaying a setting whose fields are all undefined must change nothing, so the target still
    // equals its source.
    OleObjectSetting target = source;
    target |= merged;
    EXPECT_TRUE(target == source);

    // Here the defined fields replace the defaults and the flag stays at 1 although the source has
    // 0, the reverse of what ImageSetting does in the same call.
    OleObjectSetting overlaid;
    overlaid.SetOnlyDefValue(&source);
    EXPECT_TRUE(overlaid == source);
    EXPECT_EQ(overlaid.IsForEqualXYScaleSetting(), 1);
}

} // namespace
