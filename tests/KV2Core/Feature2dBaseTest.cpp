/*
 * Tests what the features inherit from Feature2dBase: the common fields with their setter rules,
 * the creation by type code, copying by flags and the handling of attributes. Lines serve as the
 * usual subject, prepared by MakeLine and TwoAttributes, and ExpectCommonEqual compares the common
 * fields of two features. The component class covers the special case of a feature that refuses
 * attributes. Setters and attribute calls report success as 1 and refusal as 0, and a refused call
 * must leave the feature as it was.
 */
#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "FeatureArchiveTestUtil.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace featuretest;

namespace {

// A component stands in for the class that is not built yet: only its type code matters to
// the base.
class TestComponent : public Feature2dBase {
public:
    TestComponent()
        : Feature2dBase(FeatureTypeDrawComponent) { }
    // The new object belongs to the caller. The flags are passed on to Copy, which decides what is
    // taken over.
    Feature2dBase* CopyObject(WORD flags) const override
    {
        auto* copy = new TestComponent;
        copy->Copy(this, flags);
        return copy;
    }
};

// Sets the common fields to values other than their defaults, so a field that a copy forgets is
// noticed. The colour and width numbers are -1, the case in which the explicit colour and width
// count.
Line2dFeature MakeLine(double x1, double y1, double x2, double y2)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    line.SetFeatureNo(12);
    line.SetRecordID(34);
    line.SetColorNo(-1);
    line.SetColor(RGB(1, 2, 3));
    line.SetLineTypeNo(5);
    line.SetLineWidthNo(-1);
    line.SetLineWidth(0.35);
    line.SetLayerID(7);
    return line;
}

FeatureAttribute TwoAttributes()
{
    FeatureAttribute a;
    a.AddAttribute(CString("name"), "value", TRUE);
    a.AddAttribute(CString("part"), "A-1", TRUE);
    return a;
}

// Compares neither the geometry nor the attributes; the tests check those on their own.
void ExpectCommonEqual(const Feature2dBase& a, const Feature2dBase& b)
{
    EXPECT_EQ(a.GetFeatureNo(), b.GetFeatureNo());
    EXPECT_EQ(a.GetRecordID(), b.GetRecordID());
    EXPECT_EQ(a.GetColorNo(), b.GetColorNo());
    EXPECT_EQ(a.GetColor(), b.GetColor());
    EXPECT_EQ(a.GetLineTypeNo(), b.GetLineTypeNo());
    EXPECT_EQ(a.GetLineWidthNo(), b.GetLineWidthNo());
    EXPECT_EQ(a.GetLineWidth(), b.GetLineWidth());
    EXPECT_EQ(a.GetLayerID(), b.GetLayerID());
}

} // namespace

TEST(Feature2dBaseTest, DefaultsOfTheCommonPart)
{
    Line2dFeature line;
    EXPECT_EQ(line.GetFeatureNo(), -1);
    EXPECT_EQ(line.GetRecordID(), -1);
    EXPECT_EQ(line.GetLayerID(), -1);
    EXPECT_EQ(line.GetColorNo(), 0);
    EXPECT_EQ(line.GetColor(), 0u);
    EXPECT_EQ(line.GetLineTypeNo(), 0);
    EXPECT_EQ(line.GetLineWidthNo(), 0);
    EXPECT_EQ(line.GetLineWidth(), 0.0);
    EXPECT_EQ(line.GetAttribute(), nullptr);
    EXPECT_EQ(line.GetFeatureType(), FeatureTypeLine);
    // The default colour number 0 stands for the colour of the layer.
    EXPECT_EQ(line.IsLayerColorNo(), 1);
    line.SetLayerIDEmpty();
    EXPECT_EQ(line.IsLayerIDEmpty(), 1);
}

// Each setter case: the call, whether it stores, and the getter that shows the field.
TEST(Feature2dBaseTest, SetterRules)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The setters differ in name and argument type; std::function gives them one signature, so a
    // single loop can run them. The rows lie on both sides of each limit: colour 256 is stored and
    // 257 is not, width number 15 is stored and 16 is not, width 0 is stored and -0.001 is not.
    // Negative colour numbers pass.
    struct Case {
        const char* what;
        std::function<int(Feature2dBase&)> set;
        int stored;
    } cases[] = {
        {"colour 257", [](Feature2dBase& f) { return f.SetColorNo(257); }, 0},
        {"colour 256", [](Feature2dBase& f) { return f.SetColorNo(256); }, 1},
        {"colour 0", [](Feature2dBase& f) { return f.SetColorNo(0); }, 1},
        {"colour -1", [](Feature2dBase& f) { return f.SetColorNo(-1); }, 1},
        {"colour -5", [](Feature2dBase& f) { return f.SetColorNo(-5); }, 1},
        {"line type 0x7FFF", [](Feature2dBase& f) { return f.SetLineTypeNo(0x7FFF); }, 0},
        {"line type -1", [](Feature2dBase& f) { return f.SetLineTypeNo(-1); }, 1},
        {"line width no 16", [](Feature2dBase& f) { return f.SetLineWidthNo(16); }, 0},
        {"line width no 15", [](Feature2dBase& f) { return f.SetLineWidthNo(15); }, 1},
        {"line width -0.001", [](Feature2dBase& f) { return f.SetLineWidth(-0.001); }, 0},
        {"line width 0", [](Feature2dBase& f) { return f.SetLineWidth(0.0); }, 1},
        {"line width NaN", [nan](Feature2dBase& f) { return f.SetLineWidth(nan); }, 0},
        {"line width inf", [inf](Feature2dBase& f) { return f.SetLineWidth(inf); }, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh line with valid values, so an earlier case cannot influence it.
        Line2dFeature line = MakeLine(0, 0, 1, 0);
        line.SetColorNo(9);
        line.SetLineTypeNo(3);
        line.SetLineWidthNo(2);
        line.SetLineWidth(0.5);
        // A snapshot taken before the call; a refused value must not have changed any common
        // field.
        const Line2dFeature before(line);
        EXPECT_EQ(c.set(line), c.stored) << c.what;
        if (!c.stored) {
            ExpectCommonEqual(line, before);
        }
    }
    // The table looks at the return value of accepted calls, so this reads one back: -1 is kept as
    // it is and not turned into another number.
    Line2dFeature line;
    line.SetColorNo(-1);
    EXPECT_EQ(line.GetColorNo(), -1);
}

TEST(Feature2dBaseTest, EqualColourAndWidth)
{
    Line2dFeature a, b;
    a.SetColorNo(-1);
    b.SetColorNo(-1);
    a.SetColor(RGB(255, 0, 0));
    b.SetColor(RGB(0, 255, 0));
    // With number -1 on both sides the number says nothing, and the differing RGB values decide.
    EXPECT_EQ(a.IsEqualColor(&b), 0);
    a.SetColorNo(5);
    b.SetColorNo(5);
    // The RGB values still differ here, but equal numbers other than -1 are enough.
    EXPECT_EQ(a.IsEqualColor(&b), 1);

    a.SetLineWidthNo(-1);
    b.SetLineWidthNo(-1);
    a.SetLineWidth(0.25);
    b.SetLineWidth(0.35);
    EXPECT_EQ(a.IsEqualLineWidth(&b), 0);
    b.SetLineWidth(0.25);
    EXPECT_EQ(a.IsEqualLineWidth(&b), 1);
    a.SetLineWidthNo(3);
    b.SetLineWidthNo(3);
    b.SetLineWidth(0.5);
    // The widths are 0.25 and 0.5, yet the common number 3 makes them equal, as with the colours.
    EXPECT_EQ(a.IsEqualLineWidth(&b), 1);
}

TEST(Feature2dBaseTest, FactoryByCode)
{
    struct Case {
        int code;
        bool made;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true},
        {6, true}, {7, true}, {8, false}, {9, true}, {11, true}, {12, true}, {13, true},
        {14, false}, {56, false}, {-1, false}, {1000, false}};
    for (const Case& c : cases) {
        // The cast lets codes through that have no class; the factory answers those with a null
        // pointer instead of raising. The unique_ptr takes the object over, since the caller must
        // delete it.
        std::unique_ptr<Feature2dBase> f(Feature2dBase::CreateObject(static_cast<FeatureType>(c.code)));
        EXPECT_EQ(f != nullptr, c.made) << c.code;
        if (f) {
            EXPECT_EQ(f->GetFeatureType(), c.code);
        }
    }
    // The type code alone would not prove the class, so the dynamic type is checked too. The
    // temporary owner lives until the end of the whole statement, long enough for the comparison.
    EXPECT_NE(dynamic_cast<Line2dFeature*>(std::unique_ptr<Feature2dBase>(
                  Feature2dBase::CreateObject(FeatureTypeLine))
                                               .get()),
        nullptr);
}

TEST(Feature2dBaseTest, CopyFlags)
{
    Line2dFeature source = MakeLine(1, 2, 3, 4);
    source.SetAttribute(TwoAttributes());

    // With all bits set the attributes come along as well: equal in content, but a separate
    // object.
    std::unique_ptr<Feature2dBase> all(source.CopyObject(0xFFFF));
    ExpectCommonEqual(*all, source);
    EXPECT_EQ(all->HasAttributes(), 1);
    EXPECT_TRUE(*all->GetAttribute() == *source.GetAttribute());
    EXPECT_NE(all->GetAttribute(), source.GetAttribute());

    // The value 3 joins bit 1, the common part, and bit 2, the shape. Attributes need a further
    // bit and stay behind.
    std::unique_ptr<Feature2dBase> three(source.CopyObject(3));
    ExpectCommonEqual(*three, source);
    EXPECT_EQ(three->GetAttribute(), nullptr);
    // A tolerance of 0 demands the exact coordinates.
    EXPECT_TRUE(static_cast<Line2dFeature*>(three.get())->GetEndPoint().IsEqual(gp_Pnt2d(3, 4), 0));

    // Without the shape bit the geometry stays at its default, the common part is copied.
    std::unique_ptr<Feature2dBase> common(source.CopyObject(1));
    ExpectCommonEqual(*common, source);
    const auto* line = static_cast<Line2dFeature*>(common.get());
    EXPECT_TRUE(line->GetStartPoint().IsEqual(gp_Pnt2d(0, 0), 0));
    EXPECT_TRUE(line->GetEndPoint().IsEqual(gp_Pnt2d(0, 0), 0));

    // Only the shape: the common part keeps its defaults.
    std::unique_ptr<Feature2dBase> shape(source.CopyObject(2));
    EXPECT_EQ(shape->GetFeatureNo(), -1);
    EXPECT_EQ(shape->GetLayerID(), -1);
    EXPECT_TRUE(static_cast<Line2dFeature*>(shape.get())->GetStartPoint().IsEqual(gp_Pnt2d(1, 2), 0));
}

TEST(Feature2dBaseTest, CopyFromAnotherClassTakesOnlyCommonPartAndAttributes)
{
    Circle2dFeature circle;
    circle.SetRadius(5);
    circle.SetLayerID(3);
    circle.SetColorNo(8);
    circle.SetAttribute(TwoAttributes());
    Arc2dFeature arc;
    arc.SetRadius(2);
    arc.SetAngle(10, 20);
    // All flags are set, but a circle's shape does not fit an arc: the radius stays 2 and not 5,
    // the angles stay 10 and 20, and the type code is not overwritten.
    arc.Copy(&circle, 0xFFFF);
    EXPECT_EQ(arc.GetFeatureType(), FeatureTypeArc);
    EXPECT_EQ(arc.GetLayerID(), 3);
    EXPECT_EQ(arc.GetColorNo(), 8);
    EXPECT_EQ(arc.HasAttributes(), 1);
    EXPECT_EQ(arc.GetRadius(), 2);
    EXPECT_EQ(arc.GetStartAngle(), 10);
    EXPECT_EQ(arc.GetEndAngle(), 20);
}

TEST(Feature2dBaseTest, CopyConstructionAndAssignmentOwnTheirAttributes)
{
    Line2dFeature source = MakeLine(0, 0, 5, 0);
    source.SetAttribute(TwoAttributes());
    Line2dFeature copy(source);
    ASSERT_NE(copy.GetAttribute(), nullptr);
    // Two features that shared one attribute object would both be responsible for deleting it, and
    // a change to one would show in the other.
    EXPECT_NE(copy.GetAttribute(), source.GetAttribute());
    Line2dFeature assigned;
    assigned = source;
    EXPECT_NE(assigned.GetAttribute(), source.GetAttribute());
    EXPECT_TRUE(*assigned.GetAttribute() == *source.GetAttribute());
    EXPECT_TRUE(assigned.GetEndPoint().IsEqual(gp_Pnt2d(5, 0), 0));
    // Assigning from a feature without attributes has to remove those that the target got from the
    // first assignment.
    source.DeleteAttribute();
    assigned = source;
    EXPECT_EQ(assigned.GetAttribute(), nullptr);
}

TEST(Feature2dBaseTest, SetAttributeRules)
{
    Line2dFeature line;
    FeatureAttribute a = TwoAttributes();
    EXPECT_EQ(line.SetAttribute(a), 1);
    ASSERT_NE(line.GetAttribute(), nullptr);
    // The stored attributes have no id yet, which shows as -1.
    for (int i = 0; i < line.GetAttribute()->GetAttributeCount(); ++i)
        EXPECT_EQ(line.GetAttribute()->GetAttributeId(i), -1);
    // The lookup ignores case: the name was stored as "part".
    EXPECT_EQ(line.HasAttribute(CString("PART")), 1);
    EXPECT_EQ(line.HasAttribute(CString("none")), 0);

    // Names that differ only in case pass; an empty name and two equal names do not.
    FeatureAttribute cased;
    cased.AddAttribute(CString("Key"), "1", FALSE);
    cased.AddAttribute(CString("KEY"), "2", FALSE);
    // The check for equal names is stricter than the lookup and respects case, so both entries are
    // stored. The call also replaces the two earlier attributes instead of adding to them.
    EXPECT_EQ(line.SetAttribute(cased), 1);
    EXPECT_EQ(line.GetAttribute()->GetAttributeCount(), 2);

    FeatureAttribute empty;
    empty.AddAttribute(CString(""), "1", FALSE);
    FeatureAttribute twice;
    twice.AddAttribute(CString("k"), "1", FALSE);
    twice.AddAttribute(CString("k"), "2", FALSE);
    for (const FeatureAttribute* bad : {&empty, &twice}) {
        // A refused set must leave the previous one in place, so Key and KEY are still there after
        // both attempts.
        EXPECT_EQ(line.SetAttribute(*bad), 0);
        EXPECT_EQ(line.GetAttribute()->GetAttributeName(0), CString("Key"));
        EXPECT_EQ(line.GetAttribute()->GetAttributeCount(), 2);
    }

    FeatureAttribute out;
    EXPECT_EQ(line.GetAttribute(out), 1);
    ASSERT_EQ(out.GetAttributeCount(), 2);
    EXPECT_EQ(out.GetAttributeName(1), CString("KEY"));
    EXPECT_EQ(out.GetAttributeValue(1), CString("2"));
    Line2dFeature bare;
    EXPECT_EQ(bare.GetAttribute(out), 0);
    // Creates the attribute object without entries. An empty one counts the same as none for both
    // calls below.
    bare.CreateAttribute();
    EXPECT_EQ(bare.GetAttribute(out), 0); // empty
    EXPECT_EQ(bare.HasAttributes(), 0);
}

TEST(Feature2dBaseTest, CopyAttribute)
{
    Line2dFeature with, without, target;
    with.SetAttribute(TwoAttributes());
    FeatureAttribute other;
    other.AddAttribute(CString("other"), "x", FALSE);
    target.SetAttribute(other);

    // The copy replaces what the target held; merging would have given three entries.
    target.CopyAttribute(&with);
    ASSERT_NE(target.GetAttribute(), nullptr);
    EXPECT_EQ(target.GetAttribute()->GetAttributeCount(), 2);
    EXPECT_EQ(target.HasAttribute(CString("other")), 0);
    EXPECT_TRUE(*target.GetAttribute() == *with.GetAttribute());

    // A source without attributes clears the target instead of leaving it unchanged.
    target.CopyAttribute(&without);
    EXPECT_EQ(target.GetAttribute(), nullptr);
}

TEST(Feature2dBaseTest, ComponentNeverHoldsAnAttribute)
{
    TestComponent component;
    Line2dFeature with;
    with.SetAttribute(TwoAttributes());
    EXPECT_EQ(component.CreateAttribute(), 0);
    EXPECT_EQ(component.DeleteAttribute(), 0);
    EXPECT_EQ(component.SetAttribute(TwoAttributes()), 0);
    // These two calls give no result to check, so the null pointer below must show that neither
    // brought the attributes in.
    component.CopyAttribute(&with);
    component.Copy(&with, 0xFFFF);
    EXPECT_EQ(component.GetAttribute(), nullptr);

    // Its record always stores flag 0; one with flag 1 is malformed.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { component.Serialize(ar, 0x20000); });
    EXPECT_EQ(bytes.back(), 0);
    Bytes flagged = RecordBytes().DefaultCommon(1).I32(0).Get();
    TestComponent loaded;
    // The generic cause tells that the flag itself was refused; running out of bytes would be
    // reported as endOfFile.
    EXPECT_ARCHIVE_THROW(LoadBytes(flagged, [&](CArchive& ar) { loaded.Serialize(ar, 0x20000); }),
        CArchiveException::genericException);
}
