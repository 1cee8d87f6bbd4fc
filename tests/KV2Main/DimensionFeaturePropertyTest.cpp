// The geometry, value text and position rows of the dimension classes, edited through the
// property bar and compared with the recomputations done by hand.
#include "AnnotationPropertyTestUtil.h"

#include "DimensionFeatureProperties.h"
#include "ListParameterItem.h"
#include "PointParameterItem.h"
#include "TextParameterItem.h"

#include <functional>
#include <string>

using namespace shapepropertytest;

namespace {

// Edits six kinds of dimension through the rows of the property bar and compares the stored
// record, the undo steps and the feature notices with what the edit should leave. A test adds a
// dimension to the document, shows it, edits a row by its id and reads the outcome through Stored,
// which looks the feature up again on each call. Expected geometry comes from running the
// recomputation on a copy and comparing the two records byte for byte. Undo history and notices
// pile up across edits, so a test that counts them clears both just before the edit.
class DimensionPropertyTest : public ShapePropertyTest {
protected:
    int AddDimension(FeatureType type)
    {
        // A kind that MakeDimension cannot build gives -1 after a recorded failure. ASSERT macros
        // need a void function, so the null has to be handled here by hand.
        std::unique_ptr<Dimension2dFeatureBase> dimension = MakeDimension(type);
        EXPECT_NE(dimension, nullptr) << "type " << type;
        return dimension != nullptr ? Add(*dimension) : -1;
    }
    const Dimension2dFeatureBase& Stored(int id)
    {
        // The cast gives null both for an unknown id and for a feature that is no dimension. The
        // static fallback keeps the returned reference valid then, so the test goes on with the
        // failure already recorded.
        const auto* dimension = dynamic_cast<const Dimension2dFeatureBase*>(doc.GetFeature(id));
        EXPECT_NE(dimension, nullptr) << "record " << id;
        static const LinearDimension2dFeature none;
        return dimension != nullptr ? *dimension : none;
    }
    int Choose(int row, int index)
    {
        // The index is passed on unchecked, which lets a test send one outside the list, such as 5
        // or -1.
        return Edit<ListParameterItem>(row, [index](ListParameterItem& item) { item.SetSelection(index); });
    }
    /// The row's shown item sent back as the edited value.
    int Resend(int row)
    {
        // The empty edit changes nothing in the item, so what goes back is exactly what the row
        // shows.
        return Edit<ParameterItemBase>(row, [](ParameterItemBase&) {});
    }
};

const FeatureType kDimensionTypes[] = {
    FeatureTypeLinearDimension,
    FeatureTypeParallelDimension,
    FeatureTypeAngularDimension,
    FeatureTypeArcDimension,
    FeatureTypeRadiusDimension,
    FeatureTypeDiameterDimension,
};

TEST_F(DimensionPropertyTest, TheShownValueOfEveryRowWritesNothing)
{
    for (FeatureType type : kDimensionTypes) {
        const int id = AddDimension(type);
        ASSERT_EQ(Show({id}), 1) << type;
        // Taken once before all the rows, so a change that slips in through one of them still
        // shows in the comparison after the loop.
        const std::vector<BYTE> before = RecordOf(Stored(id));
        for (int row : RowIds()) {
            // Rows with ids below DimensionRowValueInput are passed over; only the ids from there
            // up are sent back.
            if (row < DimensionRowValueInput)
                continue;
            // Cleared for each row, so that a stray undo step or notice is reported under the row
            // that caused it.
            doc.ClearUndoRedoHistory();
            featureNotices.clear();
            EXPECT_EQ(Resend(row), 1) << type << " row " << row;
            EXPECT_EQ(UndoSteps(), 0) << type << " row " << row;
            EXPECT_TRUE(featureNotices.empty()) << type << " row " << row;
        }
        EXPECT_EQ(RecordOf(Stored(id)), before) << type;
    }
}

TEST_F(DimensionPropertyTest, TheValueTextIsEditableAndClearedOnlyByHand)
{
    const int id = AddDimension(FeatureTypeLinearDimension);
    ASSERT_EQ(Show({id}), 1);
    const auto* input = Row<ListParameterItem>(DimensionRowValueInput);
    // The option texts 0 and 1 are read next, so a shorter list has to stop the test here.
    ASSERT_EQ(input->GetOptionCount(), 2);
    EXPECT_EQ(Utf8(input->GetOptionText(0)), "自動");
    EXPECT_EQ(Utf8(input->GetOptionText(1)), "手動");
    EXPECT_EQ(RowItem(DimensionRowValueText)->IsEditable(), 0);
    // Kept as a copy of its own, because the stored text is replaced and emptied below and then
    // compared with this first measurement.
    const CString measured = Stored(id).GetValueText();
    EXPECT_EQ(Utf8(measured), "100.00");

    doc.ClearUndoRedoHistory();
    auto clear = [](TextParameterItem& item) { item.Clear(); };
    // In automatic mode the row takes no edit: clearing answers 0, the measured text stays and no
    // undo step is made.
    EXPECT_EQ(Edit<TextParameterItem>(DimensionRowValueText, clear), 0) << "automatic";
    EXPECT_EQ(Stored(id).GetValueText(), measured);
    EXPECT_EQ(UndoSteps(), 0);

    // Manual mode has to come first; it is what makes the text row editable for the two edits that
    // follow.
    EXPECT_EQ(Choose(DimensionRowValueInput, 1), 1);
    EXPECT_EQ(Stored(id).GetValueTextManualMode(), 1);
    EXPECT_EQ(RowItem(DimensionRowValueText)->IsEditable(), 1);
    EXPECT_EQ(Edit<TextParameterItem>(DimensionRowValueText, [](TextParameterItem& item) { item.SetText(CString("L")); }), 1);
    EXPECT_EQ(Stored(id).GetValueText(), CString("L"));
    EXPECT_EQ(Edit<TextParameterItem>(DimensionRowValueText, clear), 1) << "by hand";
    EXPECT_TRUE(Stored(id).GetValueText().IsEmpty());
    // The three steps are the switch to manual, the typed "L" and the clearing. The refused
    // clearing in automatic mode added none.
    EXPECT_EQ(UndoSteps(), 3);

    // Back to automatic: the value is measured again.
    EXPECT_EQ(Choose(DimensionRowValueInput, 0), 1);
    // The text was empty just before the switch, so "100.00" can only be here again because going
    // back to automatic filled it in.
    EXPECT_EQ(Stored(id).GetValueText(), measured);
    EXPECT_EQ(RowItem(DimensionRowValueText)->IsEditable(), 0);
}

TEST_F(DimensionPropertyTest, ThePositionListChoosesTheModeAndEnablesThePoint)
{
    const int id = AddDimension(FeatureTypeAngularDimension);
    ASSERT_EQ(Show({id}), 1);
    const auto* position = Row<ListParameterItem>(DimensionRowValuePosition);
    ASSERT_EQ(position->GetOptionCount(), 3);
    EXPECT_EQ(Utf8(position->GetOptionText(2)), "引き出し線付きで自由に配置");
    EXPECT_EQ(RowItem(DimensionRowValuePoint)->IsEditable(), 0);

    struct Case {
        int index;
        DimTextPosFreeMode mode;
        int pointEditable;
    };
    // The order matters. Indices 5 and -1 lie outside the three options and fall back to the
    // position by setting; each follows a free mode, so the fallback shows as a real change of the
    // mode and of the point row, from editable to not.
    const Case cases[] = {
        {2, DimTextPosFreeWithLeader, 1},
        {1, DimTextPosFree, 1},
        {5, DimTextPosBySetting, 0},
        {2, DimTextPosFreeWithLeader, 1},
        {-1, DimTextPosBySetting, 0},
    };
    for (const Case& c : cases) {
        // An index outside the list is still an accepted edit: it answers 1 and sets the fallback
        // mode.
        EXPECT_EQ(Choose(DimensionRowValuePosition, c.index), 1) << c.index;
        EXPECT_EQ(Stored(id).GetValueTextPosFreeMode(), c.mode) << c.index;
        EXPECT_EQ(RowItem(DimensionRowValuePoint)->IsEditable(), c.pointEditable) << c.index;
    }

    // A freely placed value stays where it is put.
    ASSERT_EQ(Choose(DimensionRowValuePosition, 1), 1);
    // The loop ends in the position by setting, where the point row is locked, so the free mode is
    // chosen again before the point is typed.
    EXPECT_EQ(Type(DimensionRowValuePoint, "70,70"), 1);
    EXPECT_TRUE(Stored(id).GetValueTextPoint().IsEqual(gp_Pnt2d(70, 70), 1e-9));
}

// What a geometry row does, done by hand on a copy of the stored dimension.
using Recompute = std::function<int(Dimension2dFeatureBase&)>;

// Stands to the right of && behind a setter, so it runs only when the setter took the value; a
// refused setter makes the whole recomputation 0.
int Update(Dimension2dFeatureBase& d)
{
    return FeatureCreator::UpdateDimensionFeature(&d, nullptr, 0, 1.0, 1.0);
}
// Wraps a change written for one class as one that takes the base. The class is named at the call
// because it cannot be deduced from a lambda. The reference cast throws std::bad_cast when the
// dimension is not of that class, so a mismatched case fails loudly.
template <class D>
Recompute On(std::function<int(D&)> change)
{
    return [change](Dimension2dFeatureBase& d) { return change(dynamic_cast<D&>(d)); };
}

TEST_F(DimensionPropertyTest, GeometryRowsTakeTheRecomputationOfTheirKind)
{
    using L = LinearDimension2dFeature;
    using P = ParallelDimension2dFeature;
    using A = AngularDimension2dFeature;
    using C = ArcDimension2dFeature;
    using R = RadiusDimension2dFeature;
    using D = DiameterDimension2dFeature;
    // The text is typed into the row, and the expected function makes the same change directly;
    // the two have to name the same value.
    struct Case {
        const char* what;
        FeatureType type;
        int row;
        const char* text;
        Recompute expected;
    };
    // The same point as the typed "10,-5" of the two start cases.
    const gp_Pnt2d moved(10, -5);
    // Linear and parallel dimensions share rows 55 to 59 but not their recomputation. For the
    // start point the linear one uses its own function followed by Update, while the parallel one
    // has a single function for both ends, told apart by 1 for the start and 0 for the end. The
    // projection angle goes the linear way for both, with the end point handed over as a copy, so
    // the argument does not change along with the dimension.
    const Case cases[] = {
        {"linear start", FeatureTypeLinearDimension, 55, "10,-5",
            On<L>([&](L& d) { return FeatureCreator::UpdateLinearDimensionFeatureByStartPoint(&d, moved) && Update(d); })},
        {"parallel start", FeatureTypeParallelDimension, 55, "10,-5",
            On<P>([&](P& d) { return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(&d, moved, 1); })},
        {"linear end", FeatureTypeLinearDimension, 56, "120,10",
            On<L>([](L& d) { return FeatureCreator::UpdateLinearDimensionFeature(&d, gp_Pnt2d(120, 10), d.GetProjectionAngle()); })},
        {"parallel end", FeatureTypeParallelDimension, 56, "120,10",
            On<P>([](P& d) { return FeatureCreator::UpdateParallelDimensionFeatureByStartOrEndPoint(&d, gp_Pnt2d(120, 10), 0); })},
        {"linear distance", FeatureTypeLinearDimension, 57, "35", On<L>([](L& d) { return d.SetProjectionLength(35) && Update(d); })},
        {"parallel distance", FeatureTypeParallelDimension, 57, "35", On<P>([](P& d) { return d.SetProjectionLength(35) && Update(d); })},
        {"linear projection angle", FeatureTypeLinearDimension, 58, "80",
            On<L>([](L& d) { return FeatureCreator::UpdateLinearDimensionFeature(&d, gp_Pnt2d(d.GetEndPoint()), 80); })},
        {"parallel projection angle", FeatureTypeParallelDimension, 58, "80",
            On<P>([](P& d) { return FeatureCreator::UpdateLinearDimensionFeature(&d, gp_Pnt2d(d.GetEndPoint()), 80); })},
        {"linear dimension angle", FeatureTypeLinearDimension, 59, "10", On<L>([](L& d) { return d.SetDimensionAngle(10) && Update(d); })},
        {"parallel dimension angle", FeatureTypeParallelDimension, 59, "10",
            On<P>([](P& d) { return FeatureCreator::UpdateParallelDimensionFeatureByDimensionAngle(&d, 10); })},
        {"angular centre", FeatureTypeAngularDimension, 64, "1,1", On<A>([](A& d) { return d.SetCenterPoint(gp_Pnt2d(1, 1)) && Update(d); })},
        {"angular radius", FeatureTypeAngularDimension, 65, "30", On<A>([](A& d) { return d.SetRadius(30) && Update(d); })},
        {"angular start", FeatureTypeAngularDimension, 66, "10,10", On<A>([](A& d) { return d.SetStartPoint(gp_Pnt2d(10, 10)) && Update(d); })},
        {"angular end", FeatureTypeAngularDimension, 67, "-10,0", On<A>([](A& d) { return d.SetEndPoint(gp_Pnt2d(-10, 0)) && Update(d); })},
        {"arc centre", FeatureTypeArcDimension, 68, "1,1", On<C>([](C& d) { return d.SetCenterPoint(gp_Pnt2d(1, 1)) && Update(d); })},
        {"arc radius", FeatureTypeArcDimension, 69, "20", On<C>([](C& d) { return d.SetRadius(20) && Update(d); })},
        {"arc start", FeatureTypeArcDimension, 70, "30", On<C>([](C& d) { return d.SetStartAngle(30) && Update(d); })},
        {"arc end", FeatureTypeArcDimension, 71, "120", On<C>([](C& d) { return d.SetEndAngle(120) && Update(d); })},
        {"arc distance", FeatureTypeArcDimension, 72, "8", On<C>([](C& d) { return d.SetProjectionLength(8) && Update(d); })},
        {"radius start", FeatureTypeRadiusDimension, 60, "0,10", On<R>([](R& d) { return d.SetStartPoint(gp_Pnt2d(0, 10)) && Update(d); })},
        {"radius end", FeatureTypeRadiusDimension, 61, "1,0", On<R>([](R& d) { return d.SetEndPoint(gp_Pnt2d(1, 0)) && Update(d); })},
        {"diameter start", FeatureTypeDiameterDimension, 62, "0,-10", On<D>([](D& d) { return d.SetStartPoint(gp_Pnt2d(0, -10)) && Update(d); })},
        {"diameter end", FeatureTypeDiameterDimension, 63, "0,10", On<D>([](D& d) { return d.SetEndPoint(gp_Pnt2d(0, 10)) && Update(d); })},
    };
    for (const Case& c : cases) {
        // A new dimension for each case, so no case builds on the geometry left by the one before.
        const int id = AddDimension(c.type);
        ASSERT_EQ(Show({id}), 1) << c.what;
        // The copy belongs to the unique_ptr and is changed in place, while the stored dimension
        // stays untouched until the row is typed.
        std::unique_ptr<Feature2dBase> expected(Stored(id).CopyObject(3));
        const std::vector<BYTE> before = RecordOf(*expected);
        // A recomputation that fails by hand gives nothing to compare with, so the case stops
        // before the row is edited.
        ASSERT_TRUE(c.expected(static_cast<Dimension2dFeatureBase&>(*expected))) << c.what;
        doc.ClearUndoRedoHistory();
        featureNotices.clear();
        EXPECT_EQ(Type(c.row, c.text), 1) << c.what;
        EXPECT_EQ(UndoSteps(), 1) << c.what;
        EXPECT_EQ(featureNotices.size(), 1u) << c.what;
        // Without this, a typed value equal to the one already there would let the next comparison
        // pass although nothing had happened.
        EXPECT_NE(RecordOf(Stored(id)), before) << c.what;
        EXPECT_EQ(RecordOf(Stored(id)), RecordOf(*expected)) << c.what;
    }
}

TEST_F(DimensionPropertyTest, MovingTheLinearStartKeepsTheDimensionLine)
{
    const int linear = AddDimension(FeatureTypeLinearDimension);
    const int parallel = AddDimension(FeatureTypeParallelDimension);
    for (int id : {linear, parallel}) {
        ASSERT_EQ(Show({id}), 1);
        ASSERT_EQ(Type(DimensionRowLinearStart, "10,-5"), 1);
    }
    // Bound after both edits, so it refers to what the document holds at the end.
    const auto& moved = FeatureOf<LinearDimension2dFeature>(linear);
    // The dimension line stays at y = 20 while the start drops to y = -5, so the projection length
    // becomes 20 + 5 = 25. The measured length shrinks from 100 to 90, because the start moves 10
    // along x.
    EXPECT_DOUBLE_EQ(moved.GetProjectionLength(), 25);
    EXPECT_EQ(Utf8(moved.GetValueText()), "90.00");
    gp_Pnt2d first, second;
    ASSERT_TRUE(moved.GetDimensionLinePoint(first, second));
    EXPECT_NEAR(first.Y(), 20, 1e-9);
    EXPECT_NEAR(second.Y(), 20, 1e-9);
    // The parallel one measures the slanted distance instead.
    EXPECT_NE(RecordOf(FeatureOf<LinearDimension2dFeature>(parallel)), RecordOf(moved));
    // Both dimensions got the same typed start, so the differing texts come from the way each kind
    // measures.
    EXPECT_NE(FeatureOf<LinearDimension2dFeature>(parallel).GetValueText(), moved.GetValueText());
}

TEST_F(DimensionPropertyTest, ARefusedSetterOrRecomputationLeavesTheDimension)
{
    struct Case {
        const char* what;
        FeatureType type;
        int row;
        const char* text;
    };
    // Each text is well formed, but the geometry it asks for collapses: directions that coincide,
    // two points in one place, a radius of 0 or an end point on the centre.
    const Case cases[] = {
        {"dimension line along the projection lines", FeatureTypeLinearDimension, 59, "90"},
        {"projection lines along the measured points", FeatureTypeParallelDimension, 58, "0"},
        {"linear end onto its start", FeatureTypeLinearDimension, 56, "0,0"},
        {"angular radius 0", FeatureTypeAngularDimension, 65, "0"},
        {"angular end on the centre", FeatureTypeAngularDimension, 67, "0,0"},
        {"arc radius 0", FeatureTypeArcDimension, 69, "0"},
        {"radius end onto its start", FeatureTypeRadiusDimension, 61, "10,0"},
    };
    for (const Case& c : cases) {
        const int id = AddDimension(c.type);
        ASSERT_EQ(Show({id}), 1) << c.what;
        const std::vector<BYTE> before = RecordOf(Stored(id));
        doc.ClearUndoRedoHistory();
        featureNotices.clear();
        // The answer 0 is not enough by itself: a setter can succeed before the recomputation
        // fails, so the undo steps, the notices and the record are compared too.
        EXPECT_EQ(Type(c.row, c.text), 0) << c.what;
        EXPECT_EQ(UndoSteps(), 0) << c.what;
        EXPECT_TRUE(featureNotices.empty()) << c.what;
        EXPECT_EQ(RecordOf(Stored(id)), before) << c.what;
    }
}

} // namespace
