/*
 * Pins down how the six dimension kinds are created, which values they start with, how their
 * setters answer bad input, and what their copy flags carry over. The creation and common default
 * tests go through Feature2dBase::CreateObject, while the setter and copy tests mostly build
 * features on the stack. The setter test is one table whose rows run in order on shared objects.
 * The copy tests start from a linear dimension prepared by FillLinear and compare the results
 * field by field or through Record.
 */
#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionTestUtil.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

using namespace dimensiontest;

namespace {

// Narrows the factory's object to the dimension base with a checked cast and takes ownership of
// it. The result is null when the object is not a Dimension2dFeatureBase, so a caller has to test
// it before use, as the common defaults test does with ASSERT_NE.
std::unique_ptr<Dimension2dFeatureBase> Create(FeatureType type)
{
    return std::unique_ptr<Dimension2dFeatureBase>(
        dynamic_cast<Dimension2dFeatureBase*>(Feature2dBase::CreateObject(type)));
}

// A type listed here goes through the common default checks. The factory test keeps its own table
// because it also needs the expected class for each type.
const FeatureType kDimensionTypes[] = {
    FeatureTypeLinearDimension, FeatureTypeRadiusDimension, FeatureTypeDiameterDimension,
    FeatureTypeAngularDimension, FeatureTypeArcDimension, FeatureTypeParallelDimension};

// Compares exact dynamic types with typeid, which a dynamic_cast could not do: a
// ParallelDimension2dFeature also passes as a LinearDimension2dFeature, so a factory that mixed up
// the two could go unnoticed.
TEST(DimensionFeatureTest, FactoryMakesTheSixClassesAndCopyObjectKeepsThem)
{
    const struct {
        FeatureType type;
        // Held by reference because std::type_info cannot be copied. The objects that typeid
        // refers to live until the program ends, so the reference stays valid.
        const std::type_info& cls;
    } cases[] = {
        {FeatureTypeLinearDimension, typeid(LinearDimension2dFeature)},
        {FeatureTypeRadiusDimension, typeid(RadiusDimension2dFeature)},
        {FeatureTypeDiameterDimension, typeid(DiameterDimension2dFeature)},
        {FeatureTypeAngularDimension, typeid(AngularDimension2dFeature)},
        {FeatureTypeArcDimension, typeid(ArcDimension2dFeature)},
        {FeatureTypeParallelDimension, typeid(ParallelDimension2dFeature)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<Feature2dBase> f(Feature2dBase::CreateObject(c.type));
        // A fatal check, because the typeid expression below dereferences the pointer and would
        // throw std::bad_typeid on null.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(typeid(*f), c.cls);
        EXPECT_EQ(f->GetFeatureType(), c.type);
        // The flags choose which data is copied, not which class is made. Even 0, which selects
        // nothing, has to give an object of the same class and feature type.
        for (WORD flags : {WORD(0), WORD(1), WORD(3), WORD(0xFFFF)}) {
            std::unique_ptr<Feature2dBase> copy(f->CopyObject(flags));
            EXPECT_EQ(typeid(*copy), c.cls);
            EXPECT_EQ(copy->GetFeatureType(), c.type);
        }
    }
    // The temporary unique_ptr lives until the end of the full expression, so the object still
    // exists while dynamic_cast inspects it. The check fixes the inheritance that lets a parallel
    // dimension take over the linear fields in the copy test below.
    EXPECT_NE(dynamic_cast<LinearDimension2dFeature*>(
                  std::unique_ptr<Feature2dBase>(Feature2dBase::CreateObject(FeatureTypeParallelDimension)).get()),
        nullptr);
}

TEST(DimensionFeatureTest, NewDimensionsHaveTheCommonDefaults)
{
    for (FeatureType type : kDimensionTypes) {
        // Adds the type to every failure message in this pass. Without it a failing line would not
        // tell which of the six kinds had the wrong default.
        SCOPED_TRACE(type);
        std::unique_ptr<Dimension2dFeatureBase> d = Create(type);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetLineTypeNo(), 1);
        // The identifying numbers start at -1 while colour and line width start at 0, so 0 must
        // not be read as "not set" for a feature number, record or layer.
        EXPECT_EQ(d->GetFeatureNo(), -1);
        EXPECT_EQ(d->GetRecordID(), -1);
        EXPECT_EQ(d->GetLayerID(), -1);
        EXPECT_EQ(d->GetColorNo(), 0);
        EXPECT_EQ(d->GetLineWidthNo(), 0);
        EXPECT_EQ(d->HasAttributes(), 0);

        EXPECT_EQ(d->GetValueTextLocateOrigin(), LocateMiddleCenter);
        EXPECT_EQ(d->GetValueTextHeight(), 100.0);
        EXPECT_EQ(d->GetValueTextFontName(), CStringFromUtf8("ＭＳ ゴシック"));
        EXPECT_EQ(d->GetValueTextWidthRatio(), 1.0);
        EXPECT_TRUE(d->GetValueText().IsEmpty());
        EXPECT_EQ(d->GetDimTextColorNo(), 0);
        EXPECT_EQ(d->GetValueTextManualMode(), 0);
        EXPECT_EQ(d->GetValueTextPosFreeMode(), DimTextPosBySetting);
        EXPECT_EQ(d->GetPrecision(), 2);
        EXPECT_EQ(d->GetZeroVisible(), 1);
        EXPECT_EQ(d->GetDistance(), 5.0);
        EXPECT_EQ(d->GetVisibleDimValue(), 1);
        // The tolerance has its own precision and zero display, separate from those of the main
        // value. Both pairs start out equal, so a getter that returned the wrong one of the two
        // would not show up here.
        EXPECT_EQ(d->GetTolerancePrecision(), 2);
        EXPECT_EQ(d->GetToleranceZeroVisible(), 1);
        EXPECT_EQ(d->GetToleranceTextSizeRatio(), 0.5);
        EXPECT_EQ(d->GetMiddleAddTextSizeRatio(), 0.5);
        EXPECT_EQ(d->GetAfterAddTextSizeRatio(), 0.5);
        EXPECT_EQ(d->GetToleranceVerticalTrueUpType(), TextTrueUpBottom);
        EXPECT_EQ(d->GetMiddleAddTextVerticalTrueUpType(), TextTrueUpBottom);
        EXPECT_EQ(d->GetAfterAddTextVerticalTrueUpType(), TextTrueUpBottom);
        EXPECT_EQ(d->GetToleranceHorizonTrueUpType(), TextTrueUpLeft);
        EXPECT_EQ(d->GetMiddleAddTextHorizonTrueUpType(), TextTrueUpLeft);
        EXPECT_EQ(d->GetAfterAddTextHorizonTrueUpType(), TextTrueUpLeft);
        EXPECT_EQ(d->GetAutoArrowPosition(), 1);
        EXPECT_EQ(d->GetAutoOutsideLength(), 1);
        EXPECT_EQ(d->GetOverTextArrowSizeMode(), OverTextArrowOutside);
        EXPECT_EQ(d->GetToleranceType(), DimToleranceNone);
        EXPECT_EQ(d->GetDimTextColorDifferentDim(), 0);
    }
}

// Covers the fields that belong to particular kinds and so cannot be read through
// Dimension2dFeatureBase in the loop above. Each object is built directly on the stack, without
// the factory.
TEST(DimensionFeatureTest, NewDimensionsHaveTheirOwnDefaults)
{
    LinearDimension2dFeature linear;
    EXPECT_EQ(linear.GetProjectionAngle(), 90.0);
    EXPECT_EQ(linear.GetDimensionAngle(), 0.0);
    EXPECT_EQ(linear.GetArrowType1(), ArrowOpen);
    EXPECT_EQ(linear.GetArrowType2(), ArrowOpen);
    EXPECT_EQ(linear.GetArrowSize1(), 2.5);
    EXPECT_EQ(linear.GetArrowSize2(), 2.5);
    EXPECT_EQ(linear.GetOutsideLength1(), 300.0);
    EXPECT_EQ(linear.GetOutsideLength2(), 300.0);
    EXPECT_EQ(linear.GetProjectionShow1(), 1);
    EXPECT_EQ(linear.GetProjectionShow2(), 1);
    EXPECT_EQ(linear.GetProjectionLTypeNo(), 1);
    // 0.13 has no exact binary form, so this equality requires the getter to return the same
    // double as the literal. Storing the width as a float would make the check fail.
    EXPECT_EQ(linear.GetProjectionWidth(), 0.13);
    EXPECT_EQ(linear.GetProjectionLineMode(), DimProjectionOffset);
    EXPECT_EQ(linear.GetRound(), 0.0);

    // Two values are sampled here, since this class derives from the linear one; they show that
    // its own construction leaves the inherited defaults as they were.
    ParallelDimension2dFeature parallel;
    EXPECT_EQ(parallel.GetProjectionAngle(), 90.0);
    EXPECT_EQ(parallel.GetOutsideLength2(), 300.0);

    RadiusDimension2dFeature radius;
    EXPECT_EQ(radius.GetAddRPhi(), 1);
    EXPECT_EQ(radius.GetArrowType1(), ArrowOpen);
    EXPECT_EQ(radius.GetArrowSize1(), 2.5);
    EXPECT_EQ(radius.GetOutsideLength1(), 300.0);
    DiameterDimension2dFeature diameter;
    EXPECT_EQ(diameter.GetAddRPhi(), 1);
    EXPECT_EQ(diameter.GetArrowType2(), ArrowOpen);
    EXPECT_EQ(diameter.GetArrowSize2(), 2.5);
    EXPECT_EQ(diameter.GetOutsideLength2(), 300.0);

    AngularDimension2dFeature angular;
    EXPECT_EQ(angular.GetAngleDMSPrecision(), AngleDMS_Second);
    EXPECT_EQ(angular.GetToleranceAngleDMSPrecision(), AngleDMS_Second);
    EXPECT_EQ(angular.GetAngleUnit(), DimAngleUnitDegree);
    // Radius 0 means that a new angular dimension has no dimension arc yet. SetRadius refuses 0,
    // so once a radius has been set this state cannot be restored through that setter.
    EXPECT_EQ(angular.GetRadius(), 0.0);
    EXPECT_EQ(angular.GetProjectionLTypeNo(), 1);
    EXPECT_EQ(angular.GetProjectionWidth(), 0.13);
    EXPECT_EQ(angular.GetArrowSize2(), 2.5);

    ArcDimension2dFeature arc;
    EXPECT_EQ(arc.GetProjectionLTypeNo(), 1);
    EXPECT_EQ(arc.GetProjectionWidth(), 0.13);
    EXPECT_EQ(arc.GetOutsideLength1(), 300.0);
    EXPECT_EQ(arc.GetArrowType1(), ArrowOpen);
}

// One setter call, its answer, and what the field holds afterwards.
struct SetterCase {
    // Printed with a failure, since all rows share the same two checks and the line number alone
    // would not identify the row.
    const char* what;
    // Has to return an int. Where a row makes a call whose result it does not use, such as
    // SetAddRPhi or TurnDimLine, the lambda returns 1 itself, and only holds then tests anything.
    std::function<int()> set;
    // An answer of 1 does not prove that the value was stored: "slant 90 ignored" answers 1 while
    // the slant stays 0. That is why each row also states the resulting field.
    int answer;
    std::function<bool()> holds;
};

// Runs the rows in table order on five shared objects, so a row can depend on an earlier one.
// "projection colour -2" expects -1 because the row before it stored -1, and "value text 257
// bytes" expects the 256-byte text set just above it. A new row for a field must take account of
// what the earlier rows left there.
TEST(DimensionFeatureTest, SettersKeepTheirRules)
{
    LinearDimension2dFeature l;
    RadiusDimension2dFeature r;
    DiameterDimension2dFeature dia;
    AngularDimension2dFeature a;
    ArcDimension2dFeature arc;
    // The two lengths sit on either side of the text limit: 256 bytes are accepted, while 257 are
    // refused and the previous text stays.
    const CString bytes256(std::string(256, 'x').c_str());
    const CString bytes257(std::string(257, 'x').c_str());
    // 129 double-byte characters: 258 bytes.
    std::string wide;
    // The limit counts bytes, not characters. These 129 characters would pass a limit of 256
    // characters, yet the setters have to refuse them.
    for (int i = 0; i < 129; ++i)
        wide += Cp932("寸");
    const CString bytes258(wide.c_str());
    const CString font = CStringFromUtf8("ＭＳ ゴシック");

    // Unusual input meets one of three outcomes. It is refused with 0 and the old value stays, as
    // with precision 7; it is ignored with 1 and the old value stays, as with height 1e15; or it
    // is stored in changed form with 1, as when angle -30 becomes 330 or manual mode 5 becomes 1.
    // Limits differ between similar fields: 1e15 is refused as a distance but kept as a rounding
    // value, and -1 is refused as a text colour but kept as a projection colour.
    const SetterCase cases[] = {
        {"precision 7", [&] { return l.SetPrecision(7); }, 0, [&] { return l.GetPrecision() == 2; }},
        {"precision -1", [&] { return l.SetPrecision(-1); }, 0, [&] { return l.GetPrecision() == 2; }},
        {"precision 6", [&] { return l.SetPrecision(6); }, 1, [&] { return l.GetPrecision() == 6; }},
        {"tolerance precision 7", [&] { return l.SetTolerancePrecision(7); }, 0,
            [&] { return l.GetTolerancePrecision() == 2; }},
        {"text colour -1", [&] { return l.SetDimTextColorNo(-1); }, 0, [&] { return l.GetDimTextColorNo() == 0; }},
        {"text colour 257", [&] { return l.SetDimTextColorNo(257); }, 0,
            [&] { return l.GetDimTextColorNo() == 0; }},
        {"text colour 256", [&] { return l.SetDimTextColorNo(256); }, 1,
            [&] { return l.GetDimTextColorNo() == 256; }},
        {"slant 90 ignored", [&] { return l.SetValueTextSlant(90); }, 1, [&] { return l.GetValueTextSlant() == 0; }},
        {"slant -85", [&] { return l.SetValueTextSlant(-85); }, 1, [&] { return l.GetValueTextSlant() == -85; }},
        {"width ratio 0", [&] { return l.SetValueTextWidthRatio(0); }, 0,
            [&] { return l.GetValueTextWidthRatio() == 1.0; }},
        {"height 1e15 ignored", [&] { return l.SetValueTextHeight(1e15); }, 1,
            [&] { return l.GetValueTextHeight() == 100.0; }},
        {"height 0", [&] { return l.SetValueTextHeight(0); }, 1, [&] { return l.GetValueTextHeight() == 0.0; }},
        {"angle -30", [&] { return l.SetValueTextAngle(-30); }, 1, [&] { return l.GetValueTextAngle() == 330.0; }},
        {"anchor 9 ignored", [&] { return l.SetValueTextLocateOrigin(static_cast<LocateAlignment>(9)); }, 1,
            [&] { return l.GetValueTextLocateOrigin() == LocateMiddleCenter; }},
        {"value text 256 bytes", [&] { return l.SetValueText(bytes256); }, 1,
            [&] { return l.GetValueText() == bytes256; }},
        {"value text 257 bytes", [&] { return l.SetValueText(bytes257); }, 0,
            [&] { return l.GetValueText() == bytes256; }},
        {"value text 258 CP932 bytes", [&] { return l.SetValueText(bytes258); }, 0,
            [&] { return l.GetValueText() == bytes256; }},
        {"empty font name", [&] { return l.SetValueTextFontName(CString()); }, 1,
            [&] { return l.GetValueTextFontName() == font; }},
        {"257-byte font name", [&] { return l.SetValueTextFontName(bytes257); }, 0,
            [&] { return l.GetValueTextFontName() == font; }},
        {"pre text 257 bytes", [&] { return l.SetPreAddText(bytes257); }, 0, [&] { return l.GetPreAddText().IsEmpty(); }},
        {"after text 2 258 bytes", [&] { return l.SetAfterAddText2(bytes258); }, 0,
            [&] { return l.GetAfterAddText2().IsEmpty(); }},
        {"distance 1e15", [&] { return l.SetDistance(1e15); }, 0, [&] { return l.GetDistance() == 5.0; }},
        {"tolerance -1e15", [&] { return l.SetTolerance2(-1e15); }, 0, [&] { return l.GetTolerance2() == 0.0; }},
        {"tolerance ratio 0.2", [&] { return l.SetToleranceTextSizeRatio(0.2); }, 0,
            [&] { return l.GetToleranceTextSizeRatio() == 0.5; }},
        {"middle ratio 1", [&] { return l.SetMiddleAddTextSizeRatio(1.0); }, 1,
            [&] { return l.GetMiddleAddTextSizeRatio() == 1.0; }},
        {"manual mode 5", [&] { return l.SetValueTextManualMode(5); }, 1, [&] { return l.GetValueTextManualMode() == 1; }},
        {"arrow size 0", [&] { return l.SetArrowSize1(0); }, 0, [&] { return l.GetArrowSize1() == 2.5; }},
        {"arrow size 2.5e15", [&] { return l.SetArrowSize2(2.5e15); }, 0, [&] { return l.GetArrowSize2() == 2.5; }},
        {"outside length 0", [&] { return l.SetOutsideLength1(0); }, 1, [&] { return l.GetOutsideLength1() == 0.0; }},
        {"outside length 1e15", [&] { return l.SetOutsideLength2(1e15); }, 0,
            [&] { return l.GetOutsideLength2() == 300.0; }},
        {"round -1", [&] { return l.SetRound(-1); }, 0, [&] { return l.GetRound() == 0.0; }},
        {"round 1e15", [&] { return l.SetRound(1e15); }, 1, [&] { return l.GetRound() == 1e15; }},
        {"projection colour 257", [&] { return l.SetProjectionColorNo(257); }, 0,
            [&] { return l.GetProjectionColorNo() == 0; }},
        {"projection colour -1", [&] { return l.SetProjectionColorNo(-1); }, 1,
            [&] { return l.GetProjectionColorNo() == -1; }},
        {"projection colour -2", [&] { return l.SetProjectionColorNo(-2); }, 0,
            [&] { return l.GetProjectionColorNo() == -1; }},
        {"projection width number 16", [&] { return l.SetProjectionWidthNo(16); }, 0,
            [&] { return l.GetProjectionWidthNo() == 0; }},
        {"projection line type 32767", [&] { return l.SetProjectionLTypeNo(32767); }, 0,
            [&] { return l.GetProjectionLTypeNo() == 1; }},
        {"projection width -0.1", [&] { return l.SetProjectionWidth(-0.1); }, 0,
            [&] { return l.GetProjectionWidth() == 0.13; }},
        {"projection angle -90", [&] { return l.SetProjectionAngle(-90); }, 1,
            [&] { return l.GetProjectionAngle() == 270.0; }},
        {"projection length -5", [&] { return l.SetProjectionLength(-5); }, 1,
            [&] { return l.GetProjectionLength() == -5.0; }},
        {"turn 270", [&] { l.SetDimensionAngle(270); l.TurnDimLine(); return 1; }, 1,
            [&] { return l.GetDimensionAngle() == 90.0; }},
        {"radius arrow size 0", [&] { return r.SetArrowSize1(0.0); }, 0, [&] { return r.GetArrowSize1() == 2.5; }},
        {"radius outside 0", [&] { return r.SetOutsideLength1(0); }, 1, [&] { return r.GetOutsideLength1() == 0.0; }},
        {"radius round -1", [&] { return r.SetRound(-1); }, 0, [&] { return r.GetRound() == 0.0; }},
        {"radius R flag 2", [&] { r.SetAddRPhi(2); return 1; }, 1, [&] { return r.GetAddRPhi() == 0; }},
        {"diameter arrow size 2 0", [&] { return dia.SetArrowSize2(0); }, 0, [&] { return dia.GetArrowSize2() == 2.5; }},
        {"diameter round -1", [&] { return dia.SetRound(-1); }, 0, [&] { return dia.GetRound() == 0.0; }},
        {"angular radius 0", [&] { return a.SetRadius(0); }, 0, [&] { return a.GetRadius() == 0.0; }},
        {"angular radius 5e-8", [&] { return a.SetRadius(5e-8); }, 0, [&] { return a.GetRadius() == 0.0; }},
        {"angular radius 1e-7", [&] { return a.SetRadius(1e-7); }, 1, [&] { return a.GetRadius() == 1e-7; }},
        {"angular arrow size 0", [&] { return a.SetArrowSize1(0); }, 0, [&] { return a.GetArrowSize1() == 2.5; }},
        {"angular outside 0", [&] { return a.SetOutsideLength1(0); }, 1, [&] { return a.GetOutsideLength1() == 0.0; }},
        {"angular projection colour 257", [&] { return a.SetProjectionColorNo(257); }, 0,
            [&] { return a.GetProjectionColorNo() == 0; }},
        {"angular projection colour -1", [&] { return a.SetProjectionColorNo(-1); }, 1,
            [&] { return a.GetProjectionColorNo() == -1; }},
        {"angular projection width number 16", [&] { return a.SetProjectionWidthNo(16); }, 0,
            [&] { return a.GetProjectionWidthNo() == 0; }},
        {"angular DMS precision kept unchecked", [&] { a.SetAngleDMSPrecision(static_cast<AngleDMS_Precision>(9)); return 1; },
            1, [&] { return a.GetAngleDMSPrecision() == 9; }},
        {"arc radius -1", [&] { return arc.SetRadius(-1); }, 1, [&] { return arc.GetRadius() == -1.0; }},
        {"arc start angle -10", [&] { return arc.SetStartAngle(-10); }, 1, [&] { return arc.GetStartAngle() == 350.0; }},
        {"arc round -1", [&] { return arc.SetRound(-1); }, 0, [&] { return arc.GetRound() == 0.0; }},
        {"arc projection width number -1", [&] { return arc.SetProjectionWidthNo(-1); }, 1,
            [&] { return arc.GetProjectionWidthNo() == -1; }},
    };
    for (const SetterCase& c : cases) {
        // The setter has to run before holds reads the field, so the two calls stay in separate
        // statements. Both checks are non-fatal and the remaining rows still run, which means that
        // one wrong setter may also fail later rows on the same field.
        EXPECT_EQ(c.set(), c.answer) << c.what;
        EXPECT_TRUE(c.holds()) << c.what;
    }
}

// A linear dimension whose every field differs from the defaults.
void FillLinear(LinearDimension2dFeature& d)
{
    d.SetFeatureNo(17);
    d.SetRecordID(4);
    d.SetColorNo(-1);
    d.SetColor(RGB(1, 2, 3));
    d.SetLineTypeNo(5);
    d.SetLineWidthNo(3);
    d.SetLayerID(9);
    // Attributes are copied under a flag of their own, so the copy tests need at least one here.
    // They look it up again by the key "part".
    FeatureAttribute attribute;
    attribute.AddAttribute(CString("part"), "A-1", FALSE);
    d.SetAttribute(attribute);
    // The value text goes in as a whole Text2dFeature. Its string comes back through GetValueText
    // and its font through GetValueTextFontName, which is how the copy tests read them.
    Text2dFeature text;
    text.SetText(CString("12.50"));
    // The copy test reads this spacing back through GetTextFeature, because comparing records
    // would not reveal its loss.
    text.SetLineSpace(3.0);
    text.SetFontName(CString("Serif"));
    d.SetTextFeature(text);
    d.SetValueTextPoint(gp_Pnt2d(4, 5));
    d.SetPrecision(3);
    d.SetTolerance1(0.1);
    d.SetPreAddText(CString("2-"));
    d.SetAutoOutsideLength(0);
    d.SetPoint(gp_Pnt2d(1, 1), gp_Pnt2d(9, 1));
    d.SetProjectionLength(7);
    // Differs both from the default of 2.5 and from the 6.0 that the test between kinds sets on
    // its target, so each possible origin of an arrow size can be told apart.
    d.SetArrowSize1(4);
    d.SetProjectionColorNo(5);
}

// The flags add up: 1 takes the common part such as number, colour, line type and layer, 3 also
// takes the dimension fields, and 4 takes the attributes. Each step copies into a fresh object, so
// a field that was not selected shows its default. After flag 1, for example, the precision is
// still 2 and not the 3 of the source.
TEST(DimensionFeatureTest, CopyFlagsSelectCommonPartDimensionFieldsAndAttributes)
{
    LinearDimension2dFeature source;
    FillLinear(source);

    LinearDimension2dFeature common;
    common.Copy(&source, 1);
    EXPECT_EQ(common.GetFeatureNo(), 17);
    EXPECT_EQ(common.GetColorNo(), -1);
    EXPECT_EQ(common.GetLineTypeNo(), 5);
    EXPECT_EQ(common.GetLayerID(), 9);
    EXPECT_EQ(common.HasAttributes(), 0);
    EXPECT_TRUE(common.GetValueText().IsEmpty());
    EXPECT_EQ(common.GetPrecision(), 2);
    EXPECT_EQ(common.GetAutoOutsideLength(), 1);
    EXPECT_EQ(common.GetProjectionLength(), 0.0);
    EXPECT_EQ(common.GetArrowSize1(), 2.5);

    LinearDimension2dFeature all;
    all.Copy(&source, 3);
    EXPECT_EQ(all.HasAttributes(), 0);
    // Flags 3 leave the attributes behind, so the expected record comes from a copy of the source
    // with its attribute deleted. Deleting it from the source itself would break the later steps,
    // which still look for "part".
    LinearDimension2dFeature sourceWithoutAttribute(source);
    sourceWithoutAttribute.DeleteAttribute();
    EXPECT_EQ(Record(all), Record(sourceWithoutAttribute));
    Text2dFeature text;
    all.GetTextFeature(text);
    EXPECT_EQ(text.GetLineSpace(), 3.0); // the whole value text, beyond the record's fields
    EXPECT_EQ(all.GetValueTextFontName(), CString("Serif"));

    LinearDimension2dFeature everything;
    everything.Copy(&source, 0xFFFF);
    EXPECT_EQ(everything.HasAttribute(CString("part")), 1);
    EXPECT_EQ(Record(everything), Record(source));

    // Flag 4 on its own: the attribute arrives, while the feature number stays -1 and the
    // precision stays 2, so neither the common part nor the dimension fields came along.
    LinearDimension2dFeature attributesOnly;
    attributesOnly.Copy(&source, 4);
    EXPECT_EQ(attributesOnly.HasAttribute(CString("part")), 1);
    EXPECT_EQ(attributesOnly.GetFeatureNo(), -1);
    EXPECT_EQ(attributesOnly.GetPrecision(), 2);

    // Copies, assignment and CopyObject keep everything.
    std::unique_ptr<Feature2dBase> clone(source.CopyObject(0xFFFF));
    EXPECT_EQ(Record(*clone), Record(source));
    LinearDimension2dFeature assigned;
    assigned = source;
    EXPECT_EQ(Record(assigned), Record(source));
    // Copying from the base class fills the inherited linear fields, here the projection length 7,
    // but the target keeps its own feature type.
    ParallelDimension2dFeature parallel;
    parallel.Copy(&source, 3);
    EXPECT_EQ(parallel.GetFeatureType(), FeatureTypeParallelDimension);
    EXPECT_EQ(parallel.GetProjectionLength(), 7.0);
}

// Between unrelated kinds only fields of the shared dimension base move across. Arrow sizes exist
// in both classes, yet they belong to each kind separately and are not carried over.
TEST(DimensionFeatureTest, CopyBetweenKindsTakesOnlyTheCommonDimensionFields)
{
    LinearDimension2dFeature linear;
    FillLinear(linear);
    RadiusDimension2dFeature radius;
    // Neither the default 2.5 nor the source's 4, so a final 6.0 shows that the field was neither
    // copied nor reset.
    radius.SetArrowSize1(6.0);
    radius.Copy(&linear, 3);
    EXPECT_EQ(radius.GetFeatureType(), FeatureTypeRadiusDimension);
    EXPECT_EQ(radius.GetPrecision(), 3);
    EXPECT_EQ(radius.GetValueText(), CString("12.50"));
    EXPECT_EQ(radius.GetArrowSize1(), 6.0);
    // The source's first point is (1, 1), so an X of 0 shows that the measured points stayed
    // behind.
    EXPECT_EQ(radius.GetStartPoint().X(), 0.0);
}

} // namespace
