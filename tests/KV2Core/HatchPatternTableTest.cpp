/*
 * Checks the table of user defined hatch patterns together with the line and shape patterns it
 * holds. Patterns are built as locals and handed to the table, which keeps copies under ids it
 * issues itself or, when restoring, takes from the pattern. Lookups rely on the entries being
 * sorted by id, and names must differ by more than case. Tables are compared by their stored
 * bytes, and hand-made records show what the reader accepts, which is in places more than the
 * adding methods do.
 */
#include "HatchPatternTable.h"

#include "FeatureArchiveTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "LineHatchPattern.h"
#include "Circle2dFeature.h"
#include "ShapeHatchPattern.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace featuretest;

namespace {

constexpr DWORD kVersion = 0x20000;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Item i gets angle 30i, spacing 2 + i and line type 3 + i, so three items have angles 0, 30 and
// 60 and line types 3, 4 and 5. With items 0 the result is a named pattern that the table refuses.
LineHatchPattern MakeLinePattern(const char* name, int items = 1)
{
    LineHatchPattern pattern;
    pattern.SetPatternName(name);
    for (int i = 0; i < items; ++i) {
        LineHatchPatternLineItem item;
        item.SetAngle(30.0 * i);
        item.SetSpace(2.0 + i);
        item.SetLineTypeNo(static_cast<short>(3 + i));
        pattern.AddLineItem(item);
    }
    return pattern;
}

Line2dFeature MakeLine(double x1, double y1, double x2, double y2)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    return line;
}

// Makes a valid pattern of a line and a circle. The spacings and angles differ from the defaults
// the tests know, so a field lost in copying or reading is noticed.
ShapeHatchPattern MakeShapePattern(const char* name)
{
    ShapeHatchPattern pattern;
    pattern.SetPatternName(name);
    Line2dFeature line = MakeLine(0, 0, 3, 1);
    // RecordsRoundTrip looks for line type 7 to see that the pattern searches its features.
    line.SetLineTypeNo(7);
    pattern.AddFeature(&line);
    Circle2dFeature circle;
    circle.SetRadius(1.5);
    pattern.AddFeature(&circle);
    pattern.SetSpace1(4);
    pattern.SetSpace2(6);
    pattern.SetAngle(10, 80);
    return pattern;
}

Bytes StoreTable(HatchPatternTable& table)
{
    return StoreBytes([&](CArchive& ar) { table.Serialize(ar, kVersion); });
}

// The bytes of a table read from the given bytes and stored again; reading raises through.
Bytes Reload(const Bytes& bytes)
{
    HatchPatternTable table;
    LoadBytes(bytes, [&](CArchive& ar) { table.Serialize(ar, kVersion); });
    return StoreTable(table);
}

// Reads the bytes as a table and returns the cause of the archive exception, or -1 when none is
// raised. Other exceptions pass through to the test.
int LoadCause(const Bytes& bytes)
{
    int cause = -1;
    try {
        Reload(bytes);
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        // MFC exceptions caught by pointer are released with Delete, after the cause has been
        // read.
        e->Delete();
    }
    return cause;
}

// A line item record as the archive holds it.
RecordBytes& LineItemRecord(RecordBytes& r, double angle = 0.0)
{
    // The order is colour number, colour, line type, width number, width, the point (1, 2), angle
    // and spacing. The angle is the one field the callers vary.
    return r.I16(1).U32(0x123456).I16(2).I16(3).F64(0.25).F64(1).F64(2).F64(angle).F64(10);
}

} // namespace

TEST(HatchPatternTableTest, IdsAreIssuedAfterTheLargest)
{
    HatchPatternTable table;
    LineHatchPattern a = MakeLinePattern("A"), b = MakeLinePattern("B"), c = MakeLinePattern("C");
    EXPECT_EQ(table.AddHatchPattern(&a), 0);
    EXPECT_EQ(table.AddHatchPattern(&b), 1);
    EXPECT_EQ(table.DeleteHatchPattern(1), 1);
    // Deleting an id that is already gone answers 0 and changes nothing.
    EXPECT_EQ(table.DeleteHatchPattern(1), 0);
    // The next id is the largest present plus one. With id 1 deleted the largest is 0, so C gets 1
    // again: an id can return for a different pattern once its holder is deleted.
    EXPECT_EQ(table.AddHatchPattern(&c), 1);
    EXPECT_EQ(table.GetHatchPatternName(1), CString("C"));
    EXPECT_EQ(table.GetHatchPatternName(7), CString());
    // The caller's pattern keeps its own id.
    EXPECT_EQ(c.GetPatternID(), -1);

    // The largest possible id leaves nothing to issue.
    LineHatchPattern last = MakeLinePattern("Last");
    last.SetPatternID(INT32_MAX);
    // Restoring keeps the id the pattern brings along, unlike adding, which issues one.
    EXPECT_EQ(table.RestoreHatchPattern(&last), 1);
    LineHatchPattern more = MakeLinePattern("More");
    // One more than INT32_MAX does not fit, so the add is refused with -1 and the count stays at
    // A, C and Last.
    EXPECT_EQ(table.AddHatchPattern(&more), -1);
    EXPECT_EQ(table.GetHatchPatternCount(), 3);
}

TEST(HatchPatternTableTest, AddRefusals)
{
    HatchPatternTable table;
    LineHatchPattern brick = MakeLinePattern("Brick");
    ASSERT_EQ(table.AddHatchPattern(&brick), 0);

    // Differs from the stored name in case alone, which still counts as the same name.
    LineHatchPattern sameName = MakeLinePattern("bRICK");
    LineHatchPattern noItems = MakeLinePattern("Empty", 0);
    LineHatchPattern noName;
    // This pattern has an item, so the missing name is the one thing wrong with it.
    noName.AddLineItem(LineHatchPatternLineItem());
    ShapeHatchPattern noFeatures;
    noFeatures.SetPatternName("Shape");
    // The casts give the list one element type; a braced list of different pointer types would not
    // compile here.
    for (const HatchPatternBase* p : {static_cast<const HatchPatternBase*>(&sameName),
             static_cast<const HatchPatternBase*>(&noItems),
             static_cast<const HatchPatternBase*>(&noName),
             static_cast<const HatchPatternBase*>(&noFeatures),
             static_cast<const HatchPatternBase*>(nullptr)}) {
        EXPECT_EQ(table.AddHatchPattern(p), -1);
    }
    EXPECT_EQ(table.GetHatchPatternCount(), 1);
}

TEST(HatchPatternTableTest, LookupsByIdAndName)
{
    HatchPatternTable table;
    // Restored out of order; the halving search needs the table sorted.
    for (LONG id : {40, 5, 17, -3}) {
        LineHatchPattern p = MakeLinePattern(("P" + std::to_string(id)).c_str());
        // Negative ids can be restored too, so -3 has to sort before 5.
        p.SetPatternID(id);
        ASSERT_EQ(table.RestoreHatchPattern(&p), 1);
    }
    LineHatchPattern again = MakeLinePattern("Again");
    again.SetPatternID(17);
    // An id already present is refused, whatever the name.
    EXPECT_EQ(table.RestoreHatchPattern(&again), 0);

    const LONG ids[] = {-3, 5, 17, 40};
    for (int i = 0; i < 4; ++i) {
        // Indexes follow ascending ids and not the order of restoring.
        EXPECT_EQ(table.GetHatchPatternID(i), ids[i]);
        ASSERT_NE(table.GetHatchPattern(ids[i]), nullptr);
        EXPECT_EQ(table.GetHatchPattern(ids[i])->GetPatternID(), ids[i]);
    }
    EXPECT_EQ(table.GetHatchPattern(6), nullptr);
    EXPECT_EQ(table.GetHatchPatternByIndex(4), nullptr);
    // An index out of range and an unknown name both give -1, though a restored pattern may itself
    // have a negative id such as -3.
    EXPECT_EQ(table.GetHatchPatternID(-1), -1);
    EXPECT_EQ(table.GetHatchPatternID(CString("p17")), 17);
    EXPECT_EQ(table.GetHatchPatternID(CString("P18")), -1);
    EXPECT_TRUE(table.IsPatternNameExists(CString("p40")));
    EXPECT_FALSE(table.IsPatternIDExists(41));
    // The pattern still carries id 17 from the refused restore. Adding ignores that and issues 40
    // + 1.
    EXPECT_EQ(table.AddHatchPattern(&again), 41);
}

TEST(HatchPatternTableTest, Rename)
{
    HatchPatternTable table;
    LineHatchPattern a = MakeLinePattern("Brick"), b = MakeLinePattern("Tile");
    table.AddHatchPattern(&a);
    table.AddHatchPattern(&b);
    // A pattern is left out of the check against its own name, so the same name or a change of
    // case is allowed, while TILE collides with the other pattern.
    EXPECT_EQ(table.SetHatchPatternName(0, CString("Brick")), 1);
    EXPECT_EQ(table.SetHatchPatternName(0, CString("TILE")), 0);
    EXPECT_EQ(table.SetHatchPatternName(0, CString("BRICK")), 1);
    EXPECT_EQ(table.GetHatchPatternName(0), CString("BRICK"));
    EXPECT_EQ(table.SetHatchPatternName(0, CString("")), 0);
    // A name may have up to 256 characters; 257 is refused and the old name stays.
    EXPECT_EQ(table.SetHatchPatternName(0, CString(std::string(257, 'x').c_str())), 0);
    EXPECT_EQ(table.SetHatchPatternName(0, CString(std::string(256, 'x').c_str())), 1);
    EXPECT_EQ(table.SetHatchPatternName(9, CString("Other")), 0);
}

TEST(HatchPatternTableTest, ReplaceKeepsIdAndPlace)
{
    HatchPatternTable table;
    LineHatchPattern a = MakeLinePattern("A"), b = MakeLinePattern("B"), c = MakeLinePattern("C");
    table.AddHatchPattern(&a);
    table.AddHatchPattern(&b);
    table.AddHatchPattern(&c);

    // The name b equals the B being replaced except for case, which is no collision because the
    // entry gives up its own name.
    ShapeHatchPattern shape = MakeShapePattern("b");
    shape.SetPatternID(77);
    // A shape pattern cannot be written into the stored line pattern, so the object changes while
    // the id 1 and its place stay; the 77 is ignored. A pointer fetched before such a call must
    // not be used after it.
    EXPECT_EQ(table.SetHatchPattern(1, &shape), 1);
    const HatchPatternBase* stored = table.GetHatchPatternByIndex(1);
    EXPECT_EQ(stored->GetPatternID(), 1);
    EXPECT_EQ(stored->GetUserDefinedType(), 1);
    EXPECT_EQ(static_cast<const ShapeHatchPattern*>(stored)->GetFeatureCount(), 2);
    EXPECT_EQ(stored->GetPatternName(), CString("b"));

    // Same kind: the stored pattern takes the fields.
    LineHatchPattern three = MakeLinePattern("Three", 3);
    EXPECT_EQ(table.SetHatchPattern(2, &three), 1);
    EXPECT_EQ(static_cast<const LineHatchPattern*>(table.GetHatchPattern(2))->GetLineItemCount(), 3);
    EXPECT_EQ(table.GetHatchPattern(2)->GetPatternID(), 2);

    LineHatchPattern named = MakeLinePattern("a");
    LineHatchPattern invalid = MakeLinePattern("Z", 0);
    // The two refusals differ: 0 for a name held by another entry or an id not in the table, -1
    // for a pattern that is not valid in itself.
    EXPECT_EQ(table.SetHatchPattern(2, &named), 0);
    EXPECT_EQ(table.SetHatchPattern(2, &invalid), -1);
    EXPECT_EQ(table.SetHatchPattern(5, &three), 0);
    // None of the three refused calls has touched the entry.
    EXPECT_EQ(table.GetHatchPatternName(2), CString("Three"));
}

TEST(HatchPatternTableTest, CopyAndSelfAssignment)
{
    HatchPatternTable table;
    LineHatchPattern a = MakeLinePattern("A", 2);
    ShapeHatchPattern s = MakeShapePattern("S");
    table.AddHatchPattern(&a);
    table.AddHatchPattern(&s);
    // The table holds one pattern of each kind, so copying has to make the right class for both.
    const Bytes before = StoreTable(table);

    // Copying a table onto itself must leave it whole; clearing the target first would empty the
    // source as well.
    table.Copy(&table);
    HatchPatternTable& alias = table;
    table = alias;
    EXPECT_EQ(StoreTable(table), before);

    // CopyObject hands its result to the caller, who must delete it.
    std::unique_ptr<HatchPatternTable> copy(table.CopyObject());
    EXPECT_EQ(StoreTable(*copy), before);
    HatchPatternTable other;
    LineHatchPattern x = MakeLinePattern("X");
    // The target has a pattern of its own, which the assignment must drop rather than keep beside
    // the two copied.
    other.AddHatchPattern(&x);
    other = table;
    EXPECT_EQ(StoreTable(other), before);
    // Copies are deep: changing the copy leaves the source alone.
    other.SetHatchPatternName(0, CString("Renamed"));
    EXPECT_EQ(table.GetHatchPatternName(0), CString("A"));
}

TEST(HatchPatternTableTest, ShapePatternValidity)
{
    ShapeHatchPattern shape = MakeShapePattern("S");
    EXPECT_EQ(HatchPatternTable::IsValidHatchPattern(&shape), 1);
    // A feature that fails its own validation makes the pattern invalid.
    Circle2dFeature circle;
    ShapeHatchPattern bad = MakeShapePattern("Bad");
    Line2dFeature degenerate;
    // The line was given no points, yet AddFeature takes it. Its validity is examined by
    // IsValidHatchPattern, and through that rule by the table when the pattern is added.
    ASSERT_GE(bad.AddFeature(&degenerate), 0);
    EXPECT_EQ(HatchPatternTable::IsValidHatchPattern(&bad), 0);
    HatchPatternTable table;
    EXPECT_EQ(table.AddHatchPattern(&bad), -1);
}

TEST(HatchPatternTableTest, LineItemLimitAndIndexErrors)
{
    LineHatchPattern pattern = MakeLinePattern("L", 32);
    // A line pattern holds at most 32 items, so the next one is refused with -1 and the count
    // stays.
    EXPECT_EQ(pattern.AddLineItem(LineHatchPatternLineItem()), -1);
    EXPECT_EQ(pattern.GetLineItemCount(), 32);
    pattern.DeleteLineItem(31);
    // Deleting the last item frees one place, and the new item gets the index 31.
    EXPECT_EQ(pattern.AddLineItem(LineHatchPatternLineItem()), 31);

    // Line type 5 belongs to item 2, since the items are numbered from type 3 upward.
    EXPECT_TRUE(pattern.IsLineTypeNoUsed(5));
    EXPECT_FALSE(pattern.IsLineTypeNoUsed(99));
    EXPECT_EQ(pattern.SetLineAngle(2, -90), 1);
    // Angles are brought into one turn: -90 plus 360 is 270.
    EXPECT_DOUBLE_EQ(pattern.GetLineAngle(2), 270);
    EXPECT_EQ(pattern.SetLineSpace(2, 0), 0);
    EXPECT_EQ(pattern.SetLineColorNo(2, 257), 0);

    // -1 and 32 lie on either side of the valid indexes 0 to 31 of the full pattern. A bad index
    // raises an exception, whereas a bad value is answered with 0.
    for (int bad : {-1, 32}) {
        EXPECT_MFC_THROW(pattern.GetLineItem(bad), CInvalidArgException);
        EXPECT_MFC_THROW(pattern.GetLineColorNo(bad), CInvalidArgException);
        EXPECT_MFC_THROW(pattern.SetLineSpace(bad, 1), CInvalidArgException);
        EXPECT_MFC_THROW(pattern.SetLineItem(bad, LineHatchPatternLineItem()), CInvalidArgException);
        EXPECT_MFC_THROW(pattern.DeleteLineItem(bad), CInvalidArgException);
    }
    pattern.DeleteAllLineItems();
    EXPECT_EQ(pattern.GetLineItemCount(), 0);
}

TEST(HatchPatternTableTest, LineItemSetters)
{
    using Item = LineHatchPatternLineItem;
    struct Case {
        const char* what;
        // A function object per row lets setters with different argument types share one table.
        std::function<int(Item&)> set;
        int stored;
    } cases[] = {
        {"colour 256", [](Item& i) { return i.SetColorNo(256); }, 1},
        {"colour 257", [](Item& i) { return i.SetColorNo(257); }, 0},
        {"colour -1", [](Item& i) { return i.SetColorNo(-1); }, 1},
        {"line type 0x7fff", [](Item& i) { return i.SetLineTypeNo(0x7FFF); }, 0},
        {"line type -1", [](Item& i) { return i.SetLineTypeNo(-1); }, 1},
        {"width no 16", [](Item& i) { return i.SetLineWidthNo(16); }, 0},
        {"width no 15", [](Item& i) { return i.SetLineWidthNo(15); }, 1},
        {"width -0.1", [](Item& i) { return i.SetLineWidth(-0.1); }, 0},
        {"width NaN", [](Item& i) { return i.SetLineWidth(kNaN); }, 0},
        {"width 0.5", [](Item& i) { return i.SetLineWidth(0.5); }, 1},
        {"space 1e-7", [](Item& i) { return i.SetSpace(1e-7); }, 1},
        {"space 0.9e-7", [](Item& i) { return i.SetSpace(0.9e-7); }, 0},
        {"space 1e15", [](Item& i) { return i.SetSpace(1e15); }, 0},
        {"space NaN", [](Item& i) { return i.SetSpace(kNaN); }, 0},
        {"angle inf", [](Item& i) { return i.SetAngle(kInf); }, 0},
        {"angle 400", [](Item& i) { return i.SetAngle(400); }, 1},
        {"point NaN", [](Item& i) { return i.SetPoint(gp_Pnt2d(kNaN, 0)); }, 0},
        {"point", [](Item& i) { return i.SetPoint(gp_Pnt2d(1, 2)); }, 1},
    };
    for (const Case& c : cases) {
        Item item;
        // The item's stored bytes serve as a picture of all its stored fields, so a refused value
        // that altered some other field would be noticed too.
        const Bytes before = StoreBytes([&](CArchive& ar) { item.Serialize(ar, kVersion); });
        EXPECT_EQ(c.set(item), c.stored) << c.what;
        const Bytes after = StoreBytes([&](CArchive& ar) { item.Serialize(ar, kVersion); });
        // The bytes must change exactly when the setter answers 1. A new row that is accepted
        // therefore needs a value different from the default, or this check fails.
        EXPECT_EQ(after == before, c.stored == 0) << c.what;
    }
    Item item;
    item.SetAngle(400);
    // 400 is taken and reduced by one turn to 40.
    EXPECT_DOUBLE_EQ(item.GetAngle(), 40);
}

TEST(HatchPatternTableTest, ShapeFeatures)
{
    ShapeHatchPattern pattern;
    InfiniteLine2dFeature infinite;
    Text2dFeature text;
    text.SetText(CString("A"));
    // An infinite line, a text and a null pointer cannot be part of a shape.
    EXPECT_EQ(pattern.AddFeature(&infinite), -1);
    EXPECT_EQ(pattern.AddFeature(&text), -1);
    EXPECT_EQ(pattern.AddFeature(nullptr), -1);

    Line2dFeature line = MakeLine(0, 0, 1, 1);
    // The number, record id, layer and attribute are set to something other than what a stored
    // feature should show, so the checks below can see them reset.
    line.SetFeatureNo(12);
    line.SetRecordID(5);
    line.SetLayerID(3);
    line.SetColorNo(4);
    line.CreateAttribute();
    FeatureAttribute attribute;
    attribute.AddAttribute(CString("k"), "v", TRUE);
    line.SetAttribute(attribute);
    EXPECT_EQ(pattern.AddFeature(&line), 0);
    // The stored copy loses what ties a feature to a drawing: layer 0, number and record id -1, no
    // attribute. Its colour and geometry are kept.
    const Feature2dBase* stored = pattern.GetFeature(0);
    EXPECT_EQ(stored->GetLayerID(), 0);
    EXPECT_EQ(stored->GetFeatureNo(), -1);
    EXPECT_EQ(stored->GetRecordID(), -1);
    EXPECT_EQ(stored->GetColorNo(), 4);
    EXPECT_EQ(stored->GetAttribute(), nullptr);
    EXPECT_EQ(static_cast<const Line2dFeature*>(stored)->GetEndPoint().X(), 1);
    EXPECT_MFC_THROW(pattern.GetFeature(1), CInvalidArgException);
    std::unique_ptr<Feature2dBase> copy(pattern.CopyFeature(0));
    // CopyFeature makes a new object that the caller owns; the pattern goes on owning the stored
    // one.
    EXPECT_NE(copy.get(), stored);
    EXPECT_MFC_THROW(pattern.CopyFeature(-1), CInvalidArgException);
    pattern.DeleteAllFeatures();
    EXPECT_EQ(pattern.GetFeatureCount(), 0);
}

TEST(HatchPatternTableTest, ShapeAngles)
{
    // The second angle must exceed the first by more than 5 degrees and stay clear of 180 by about
    // as much. From 0, 5 is refused and 5.001 taken; from -80, 94 is 174 away and taken, 96 is 176
    // away and refused. The pair 30 and 20 fails on order, and -90 is refused as a first angle
    // though 45 is far enough from it.
    struct Case {
        double angle1, angle2;
        int stored;
    } cases[] = {
        {0, 90, 1},
        {0, 5, 0},
        {-5, 0, 0},
        {-45, 135, 0},
        {-45, 134, 0},
        {-45, 129, 1},
        {10, 10, 0},
        {30, 20, 0},
        {-90, 45, 0},
        {0, 180, 0},
        {89, 179, 1},
        {0, 5.001, 1},
        {kNaN, 90, 0},
        {0, kInf, 0},
        {-80, 100, 0},
        {-80, 96, 0},
        {-80, 94, 1},
    };
    for (const Case& c : cases) {
        ShapeHatchPattern pattern;
        EXPECT_EQ(pattern.SetAngle(c.angle1, c.angle2), c.stored) << c.angle1 << ", " << c.angle2;
        // A refused pair changes neither angle, even if one of the two would do: both keep the
        // defaults 0 and 90.
        EXPECT_EQ(pattern.GetAngle1(), c.stored ? c.angle1 : 0.0);
        EXPECT_EQ(pattern.GetAngle2(), c.stored ? c.angle2 : 90.0);
    }
    ShapeHatchPattern pattern;
    EXPECT_EQ(pattern.SetSpace1(1e-7), 1);
    // Spacings run from 1e-7 to below 1e15; the refused values leave the default of 10.
    EXPECT_EQ(pattern.SetSpace2(1e15), 0);
    EXPECT_EQ(pattern.SetSpace2(kNaN), 0);
    EXPECT_EQ(pattern.GetSpace2(), 10.0);
}

TEST(HatchPatternTableTest, RecordsRoundTrip)
{
    HatchPatternTable table;
    LineHatchPattern a = MakeLinePattern("Lines", 3);
    ShapeHatchPattern s = MakeShapePattern("Shapes");
    LineHatchPattern b = MakeLinePattern("One");
    table.AddHatchPattern(&a);
    table.AddHatchPattern(&s);
    table.AddHatchPattern(&b);
    const Bytes bytes = StoreTable(table);
    // Equal bytes after reading and storing again cover both kinds of pattern, their ids and their
    // order.
    EXPECT_EQ(Reload(bytes), bytes);

    HatchPatternTable loaded;
    LineHatchPattern old = MakeLinePattern("Old");
    // The pattern already in the table has id 0, as has the first one in the record. It must be
    // gone before reading, or the count would not be 3.
    loaded.AddHatchPattern(&old);
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar, kVersion); });
    ASSERT_EQ(loaded.GetHatchPatternCount(), 3);
    // The cast fails if the kind stored in the record led to the wrong class.
    const auto* shape = dynamic_cast<const ShapeHatchPattern*>(loaded.GetHatchPattern(1));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetSpace2(), 6);
    EXPECT_EQ(shape->GetAngle1(), 10);
    EXPECT_TRUE(shape->IsLineTypeNoUsed(7));
    EXPECT_EQ(shape->GetFeature(1)->GetFeatureType(), FeatureTypeCircle);
    EXPECT_EQ(loaded.GetHatchPatternName(2), CString("One"));
}

TEST(HatchPatternTableTest, RecordLayout)
{
    // A table of one line pattern with one item and one empty shape pattern.
    RecordBytes r;
    // A table count of 2, then for the first pattern kind 0, id 4, its name and an item count of
    // 1.
    r.I32(2).I32(0).I32(4).Str("L").I32(1);
    LineItemRecord(r, 45);
    // Kind 1, id 9 and the name are followed by two spacings, two angles and a feature count of 0.
    // The angles 3 and 4 are too close for SetAngle, yet the reader keeps them as they stand, and
    // it accepts a shape without features.
    r.I32(1).I32(9).Str("S").F64(1).F64(2).F64(3).F64(4).I32(0);
    HatchPatternTable table;
    LoadBytes(r.Get(), [&](CArchive& ar) { table.Serialize(ar, kVersion); });
    ASSERT_EQ(table.GetHatchPatternCount(), 2);
    const auto* line = dynamic_cast<const LineHatchPattern*>(table.GetHatchPattern(4));
    ASSERT_NE(line, nullptr);
    const LineHatchPatternLineItem* item = line->GetLineItem(0);
    EXPECT_EQ(item->GetColorNo(), 1);
    EXPECT_EQ(item->GetColor(), 0x123456u);
    EXPECT_EQ(item->GetLineTypeNo(), 2);
    EXPECT_EQ(item->GetLineWidthNo(), 3);
    EXPECT_EQ(item->GetLineWidth(), 0.25);
    EXPECT_EQ(item->GetPoint().Y(), 2);
    EXPECT_EQ(item->GetAngle(), 45);
    EXPECT_EQ(item->GetSpace(), 10);
    const auto* shape = dynamic_cast<const ShapeHatchPattern*>(table.GetHatchPattern(9));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetAngle2(), 4);
    EXPECT_EQ(StoreTable(table), r.Get());
}

TEST(HatchPatternTableTest, DamagedRecords)
{
    const int generic = CArchiveException::genericException;
    const int endOfFile = CArchiveException::endOfFile;
    // Writes a line pattern with as many items as its count says, so 33 items fail on the limit
    // and not for want of data.
    auto linePattern = [](int id, int items) {
        RecordBytes r;
        r.I32(0).I32(id).Str("L").I32(items);
        for (int i = 0; i < items; ++i)
            LineItemRecord(r);
        return r;
    };
    // Puts the number of patterns in front and joins their records.
    auto table = [](std::initializer_list<RecordBytes> patterns) {
        RecordBytes r;
        r.I32(static_cast<int32_t>(patterns.size()));
        Bytes bytes = r.Get();
        for (const RecordBytes& p : patterns)
            bytes.insert(bytes.end(), p.Get().begin(), p.Get().end());
        return bytes;
    };
    RecordBytes kindTwo;
    // The known kinds are 0 for lines and 1 for shapes.
    kindTwo.I32(2).I32(0).Str("X").I32(0);
    RecordBytes shapeWithInfiniteLine;
    shapeWithInfiniteLine.I32(1).I32(3).Str("S").F64(10).F64(10).F64(0).F64(90).I32(1);
    // The infinite line's record is complete. The load must fail because of its type, which
    // AddFeature refuses as well.
    shapeWithInfiniteLine.I32(FeatureTypeInfiniteLine).DefaultCommon().F64(0).F64(0).F64(1).F64(0);
    RecordBytes shapeHugeCount;
    // The count claims 268,435,456 features with no bytes behind it. Expecting the end of the data
    // means the reader must not first set aside room for them all.
    shapeHugeCount.I32(1).I32(3).Str("S").F64(10).F64(10).F64(0).F64(90).I32(0x10000000);
    RecordBytes negativeItems;
    negativeItems.I32(0).I32(1).Str("L").I32(-1);

    // As in LoadCause, a cause of -1 means that the table loads without an exception.
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"kind 2", table({kindTwo}), generic},
        {"33 line items", table({linePattern(0, 33)}), generic},
        {"negative item count", table({negativeItems}), generic},
        {"items past the end", table({linePattern(0, 2)}), -1},
        {"repeated id", table({linePattern(5, 1), linePattern(5, 1)}), generic},
        {"infinite line in a shape", table({shapeWithInfiniteLine}), generic},
        {"huge feature count", table({shapeHugeCount}), endOfFile},
        {"negative pattern count", RecordBytes().I32(-1).Get(), generic},
        {"huge pattern count", RecordBytes().I32(0x7FFFFFFF).Get(), endOfFile},
    };
    // Cut the two-item pattern short so that the item count outruns the data.
    Bytes& cut = cases[3].bytes;
    // An item takes 50 bytes. Removing 10 takes the second item's spacing and the end of its
    // angle, so the data stops inside an item that was promised.
    cut.erase(cut.end() - 10, cut.end());
    cases[3].cause = endOfFile;
    for (const Case& c : cases)
        EXPECT_EQ(LoadCause(c.bytes), c.cause) << c.what;
    // The largest allowed number of items loads, and so does a pattern with none, which
    // AddHatchPattern would refuse.
    EXPECT_EQ(LoadCause(table({linePattern(5, 32), linePattern(6, 0)})), -1);
}
