// The rows of texts, leads and balloons edited through the property bar, and the kinds and rows
// of every annotation and dimension class.
#include "AnnotationPropertyTestUtil.h"

#include "CannedDialogService.h"
#include "DimensionFeatureProperties.h"
#include "IntegerParameterItem.h"
#include "LeadBalloonFeatureProperties.h"
#include "ListParameterItem.h"
#include "PointParameterItem.h"
#include "Text2dFeatureProperty.h"
#include "TextParameterItem.h"

#include <functional>
#include <string>

using namespace shapepropertytest;

namespace {

using Rows = std::vector<int>;

// Compares each coordinate within 1e-9 and answers a bool, so that it can also serve inside the
// check functions of the case tables.
bool Near(const gp_Pnt2d& a, double x, double y)
{
    return std::fabs(a.X() - x) < 1e-9 && std::fabs(a.Y() - y) < 1e-9;
}

// The shapes are fixed because the tests name their coordinates: the lead's middle point is (10,
// 0) and the balloon's is (10, 10). Types other than the three annotations are passed on to
// MakeDimension.
std::unique_ptr<Feature2dBase> MakeAnnotation(FeatureType type)
{
    switch (type) {
    case FeatureTypeText:
        return MakeText("A");
    case FeatureTypeLead:
        return MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(20, 10)});
    case FeatureTypeBalloon:
        return MakeBalloon({gp_Pnt2d(0, 0), gp_Pnt2d(10, 10), gp_Pnt2d(30, 10)});
    default:
        return MakeDimension(type);
    }
}

class AnnotationPropertyTest : public ShapePropertyTest {
protected:
    int AddAnnotation(FeatureType type, const DrawingFeatureBase* drawing = nullptr)
    {
        // A type for which nothing is made is reported here and answered with -1, so a null
        // pointer is never dereferenced.
        std::unique_ptr<Feature2dBase> feature = MakeAnnotation(type);
        EXPECT_NE(feature, nullptr) << "type " << type;
        return feature != nullptr ? Add(*feature, drawing) : -1;
    }
    // The row is given by its id, while the index is the position of the option in the list,
    // counted from 0. The edit goes through the property bar, so the answer is 0 when the change
    // is refused.
    int Choose(int row, int index)
    {
        return Edit<ListParameterItem>(row, [index](ListParameterItem& item) { item.SetSelection(index); });
    }
    int EditText(int row, const char* text)
    {
        return Edit<TextParameterItem>(row, [text](TextParameterItem& item) { item.SetText(CStringFromUtf8(text)); });
    }
    /// The shown selection of the list row; -1 for none.
    int ShownChoice(int row)
    {
        // An answer of 0 from GetSelection means that the list shows no selection. It becomes -1,
        // which cannot be mistaken for the first option at 0.
        int selection = -1;
        return Row<ListParameterItem>(row)->GetSelection(selection) ? selection : -1;
    }
    int ShownPoint(int row, gp_Pnt2d& point) { return Row<PointParameterItem>(row)->GetPoint(point); }
    /// The list's dialog for the row, answered by the canned service.
    void EditWithDialog(int row)
    {
        // The list is brought up to date first, because the rows may have changed since the last
        // edit. Only then is the row's id turned into the index that SelectRow needs.
        List().OnIdleUpdate();
        ASSERT_GE(RowIndex(row), 0) << "row " << row;
        List().SelectRow(RowIndex(row));
        List().EditWithDialog();
    }
};

TEST_F(AnnotationPropertyTest, EachAnnotationAndDimensionHasItsClassKindAndRows)
{
    struct Case {
        FeatureType type;
        const char* className;
        const char* kind;
        Rows rows;
    };
    // The order of the rows counts, since the whole vector is compared. The rows 1 to 5 open each
    // list, and the dimensions add their own rows before a common tail of 50 to 54. Linear and
    // parallel dimensions share one property class and differ only in the name of their kind.
    const Case cases[] = {
        {FeatureTypeText, "Text2dFeatureProperty", "文字", {1, 2, 3, 4, 5, 30, 31, 32, 33}},
        {FeatureTypeLead, "Lead2dFeatureProperty", "引き出し線", {1, 2, 3, 4, 5, 7, 34, 35, 36, 37, 38, 39, 40}},
        {FeatureTypeBalloon, "Balloon2dFeatureProperty", "バルーン", {1, 2, 3, 4, 5, 7, 41, 42, 43, 44, 45}},
        {FeatureTypeLinearDimension, "LinearDimension2dFeatureProperty", "長さ寸法", {1, 2, 3, 4, 5, 55, 56, 57, 58, 59, 50, 51, 52, 53, 54}},
        {FeatureTypeParallelDimension, "LinearDimension2dFeatureProperty", "平行寸法", {1, 2, 3, 4, 5, 55, 56, 57, 58, 59, 50, 51, 52, 53, 54}},
        {FeatureTypeAngularDimension, "AngularDimension2dFeatureProperty", "角度寸法", {1, 2, 3, 4, 5, 64, 65, 66, 67, 50, 51, 52, 53, 54}},
        {FeatureTypeArcDimension, "ArcDimension2dFeatureProperty", "円弧寸法", {1, 2, 3, 4, 5, 68, 69, 70, 71, 72, 50, 51, 52, 53, 54}},
        {FeatureTypeRadiusDimension, "RadiusDimension2dFeatureProperty", "半径寸法", {1, 2, 3, 4, 5, 60, 61, 50, 51, 52, 53, 54}},
        {FeatureTypeDiameterDimension, "DiameterDimension2dFeatureProperty", "直径寸法", {1, 2, 3, 4, 5, 62, 63, 50, 51, 52, 53, 54}},
    };
    for (const Case& c : cases) {
        const int id = AddAnnotation(c.type);
        // The caller owns the created property, hence the unique_ptr. This one is checked for its
        // class only; the rows are read from the property bar after Show.
        std::unique_ptr<FeaturePropertyBase> property(FeaturePropertyBase::CreateFeatureProperty(&doc, id));
        ASSERT_NE(property, nullptr) << c.className;
        // The class is picked by the type of the feature, and the MFC runtime class tells which
        // one was made, even though the pointer is of the base type.
        EXPECT_STREQ(property->GetRuntimeClass()->m_lpszClassName, c.className);
        EXPECT_TRUE(property->IsKindOf(RUNTIME_CLASS(ShapeFeaturePropertyBase))) << c.className;

        ASSERT_EQ(Show({id}), 1) << c.kind;
        EXPECT_EQ(RowIds(), c.rows) << c.kind;
        CString kind;
        ASSERT_EQ(Row<TextParameterItem>(ShapeRowKind)->GetText(kind), 1) << c.kind;
        EXPECT_EQ(Utf8(kind), c.kind);
        // Every row has its caption and, with the view there, a value.
        for (int row : c.rows) {
            EXPECT_FALSE(RowItem(row)->GetName().IsEmpty()) << c.kind << " row " << row;
            EXPECT_FALSE(RowItem(row)->IsEmpty()) << c.kind << " row " << row;
        }
    }
}

TEST_F(AnnotationPropertyTest, TextRowsAreEditedAsSeveralLinesAndOnlyTheLeadsMayBeEmpty)
{
    struct Case {
        FeatureType type;
        int row;
        int emptyAllowed;
    };
    // The last value tells whether the row takes an empty text. A lead can stand without one, but
    // a text or a balloon cannot.
    for (const Case& c : {Case{FeatureTypeText, 30, 0}, Case{FeatureTypeLead, 34, 1}, Case{FeatureTypeBalloon, 41, 0}}) {
        ASSERT_EQ(Show({AddAnnotation(c.type)}), 1) << c.row;
        const auto* item = Row<TextParameterItem>(c.row);
        EXPECT_EQ(item->IsMultiLine(), 1) << c.row;
        EXPECT_EQ(item->IsEmptyTextAllowed(), c.emptyAllowed) << c.row;
        EXPECT_EQ(Utf8(item->GetName()), "文字列");
    }

    CannedDialogService dialogs;
    ScopedDialogService scope(&dialogs);
    dialogs.result = IDOK;
    const int text = AddAnnotation(FeatureTypeText);
    ASSERT_EQ(Show({text}), 1);
    dialogs.text = CStringFromUtf8("一行目\r\n二行目");
    EditWithDialog(Text2dFeatureProperty::RowText);
    EXPECT_EQ(FeatureOf<Text2dFeature>(text).GetText(), dialogs.text);
    // An empty answer from the dialog is refused for a text, so the two lines stored before must
    // still be there. The same empty answer is accepted for the lead further down and makes one
    // undo step.
    dialogs.text = CString();
    EditWithDialog(Text2dFeatureProperty::RowText);
    EXPECT_EQ(FeatureOf<Text2dFeature>(text).GetText(), CStringFromUtf8("一行目\r\n二行目"));

    const int lead = AddAnnotation(FeatureTypeLead);
    ASSERT_EQ(Show({lead}), 1);
    doc.ClearUndoRedoHistory();
    EditWithDialog(Lead2dFeatureProperty::RowText);
    EXPECT_TRUE(FeatureOf<Lead2dFeature>(lead).GetText().IsEmpty());
    EXPECT_EQ(UndoSteps(), 1);
    // Each of the three edits opened one dialog, including the one whose answer was refused.
    EXPECT_EQ(dialogs.dialogsAsked.size(), 3u);
}

TEST_F(AnnotationPropertyTest, TextEditsAreCheckedAndStored)
{
    struct Case {
        const char* what;
        int row;
        const char* text; // typed, or for row 30 the edited string; null clears the row
        // The result and the steps are separate: a refused edit gives 0 and 0, a change gives 1
        // and 1, and an edit to the value already there gives 1 and 0. The last counts as accepted
        // but must not fill the undo history.
        int result;
        int steps;
        std::function<bool(const Text2dFeature&)> check;
    };
    // Each case starts from the text "A" at (5, 5) with angle 0. Angles are brought into one turn
    // before they are stored, so 370 becomes 10 and -90 becomes 270. Texts are compared with case,
    // so "a" in place of "A" is a change.
    const Case cases[] = {
        {"emptied", 30, "", 0, 0, [](const Text2dFeature& f) { return f.GetText() == "A"; }},
        {"cleared", 30, nullptr, 0, 0, [](const Text2dFeature& f) { return f.GetText() == "A"; }},
        {"same text", 30, "A", 1, 0, [](const Text2dFeature& f) { return f.GetText() == "A"; }},
        {"other case", 30, "a", 1, 1, [](const Text2dFeature& f) { return f.GetText() == "a"; }},
        {"moved", 31, "7,8", 1, 1, [](const Text2dFeature& f) { return Near(f.GetPoint(), 7, 8); }},
        {"same place", 31, "5,5", 1, 0, [](const Text2dFeature& f) { return Near(f.GetPoint(), 5, 5); }},
        {"angle 370", 32, "370", 1, 1, [](const Text2dFeature& f) { return std::fabs(f.GetAngle() - 10) < 1e-9; }},
        {"angle -90", 32, "-90", 1, 1, [](const Text2dFeature& f) { return std::fabs(f.GetAngle() - 270) < 1e-9; }},
        {"same angle", 32, "0", 1, 0, [](const Text2dFeature& f) { return f.GetAngle() == 0; }},
    };
    // The string is set on a text item, because the row is edited as several lines, while the
    // position and the angle go in as typed text. A null stands for clearing the row, which is a
    // different path from setting an empty string.
    auto edit = [this](const Case& c) {
        if (c.row != Text2dFeatureProperty::RowText)
            return Type(c.row, c.text);
        if (c.text == nullptr)
            return Edit<TextParameterItem>(c.row, [](TextParameterItem& item) { item.Clear(); });
        return EditText(c.row, c.text);
    };
    for (const Case& c : cases) {
        const int id = AddAnnotation(FeatureTypeText);
        ASSERT_EQ(Show({id}), 1) << c.what;
        // Adding the feature is itself recorded, so the history and the notices are emptied after
        // Show. What is counted below then belongs to the edit alone.
        doc.ClearUndoRedoHistory();
        featureNotices.clear();
        EXPECT_EQ(edit(c), c.result) << c.what;
        EXPECT_EQ(UndoSteps(), c.steps) << c.what;
        EXPECT_EQ(featureNotices.size(), static_cast<size_t>(c.steps)) << c.what;
        EXPECT_TRUE(c.check(FeatureOf<Text2dFeature>(id))) << c.what;
    }
}

TEST_F(AnnotationPropertyTest, ANewTextLaysItsFrameOutAgain)
{
    const int id = AddAnnotation(FeatureTypeText);
    ASSERT_EQ(Show({id}), 1);
    // The copy is taken before the edit and stays independent of the document. The new text and
    // layout are then applied to it by hand, which gives the frame the stored text must have.
    std::unique_ptr<Feature2dBase> before(FeatureOf<Text2dFeature>(id).CopyObject(3));
    auto& expected = static_cast<Text2dFeature&>(*before);
    const double width = expected.GetLayoutWidth();
    ASSERT_EQ(EditText(30, "ABCDEFGH"), 1);
    expected.SetText(CString("ABCDEFGH"));
    ASSERT_EQ(expected.SetAutoLayoutRect(), 1);
    const auto& stored = FeatureOf<Text2dFeature>(id);
    // The frame must have grown, which shows that the old one was not kept. The exact comparison
    // below works because both sides come from the same layout calculation.
    EXPECT_GT(stored.GetLayoutWidth(), width);
    EXPECT_EQ(stored.GetLayoutWidth(), expected.GetLayoutWidth());
    EXPECT_EQ(stored.GetLayoutHeight(), expected.GetLayoutHeight());
}

// ---- leads and balloons ----

TEST_F(AnnotationPropertyTest, ALeadTakesAnEmptyTextAndRecomputesAfterEachChange)
{
    const int id = AddAnnotation(FeatureTypeLead);
    ASSERT_EQ(Show({id}), 1);
    int count = 0;
    ASSERT_EQ(Row<IntegerParameterItem>(Lead2dFeatureProperty::RowPointCount)->GetValue(count), 1);
    EXPECT_EQ(count, 3);
    // The number of points can be read but not changed from the property bar. The list of point
    // numbers offers one option for each point.
    EXPECT_EQ(RowItem(Lead2dFeatureProperty::RowPointCount)->IsEditable(), 0);
    EXPECT_EQ(Row<ListParameterItem>(Lead2dFeatureProperty::RowPointNumber)->GetOptionCount(), 3);

    doc.ClearUndoRedoHistory();
    EXPECT_EQ(EditText(Lead2dFeatureProperty::RowText, ""), 1);
    EXPECT_TRUE(FeatureOf<Lead2dFeature>(id).GetText().IsEmpty());
    EXPECT_EQ(EditText(Lead2dFeatureProperty::RowText, ""), 1);
    // The second empty text matches the stored one and is accepted without a step, so the two
    // edits leave a count of 1.
    EXPECT_EQ(UndoSteps(), 1);

    // The middle point: onto either neighbour is refused; elsewhere it moves and the text is
    // placed again from the new last segment.
    EXPECT_EQ(Choose(Lead2dFeatureProperty::RowPointNumber, 1), 1);
    EXPECT_EQ(UndoSteps(), 1) << "the choice alone changes nothing";
    gp_Pnt2d shown;
    ASSERT_EQ(ShownPoint(Lead2dFeatureProperty::RowPoint, shown), 1);
    EXPECT_TRUE(Near(shown, 10, 0));
    // Gives the lead a text again before its points are moved, as the second step. The two refused
    // moves below must leave the count at 2.
    ASSERT_EQ(EditText(Lead2dFeatureProperty::RowText, "XY"), 1);
    EXPECT_EQ(Type(Lead2dFeatureProperty::RowPoint, "0,0"), 0);
    EXPECT_EQ(Type(Lead2dFeatureProperty::RowPoint, "20,10"), 0);
    EXPECT_EQ(UndoSteps(), 2);

    // The last point carries the text.
    EXPECT_EQ(Choose(Lead2dFeatureProperty::RowPointNumber, 2), 1);
    const gp_Pnt2d placed = FeatureOf<Lead2dFeature>(id).GetTextPoint();
    std::unique_ptr<Feature2dBase> expected(FeatureOf<Lead2dFeature>(id).CopyObject(3));
    auto& lead = static_cast<Lead2dFeature&>(*expected);
    // The expected lead is built from a copy by moving the last point and running the same update
    // as the creator. Comparing the complete records then also covers what the row itself does not
    // show.
    ASSERT_EQ(lead.SetPoint(2, gp_Pnt2d(40, 30)), 1);
    ASSERT_EQ(FeatureCreator::UpdateLeadFeature(&lead), 1);
    EXPECT_EQ(Type(Lead2dFeatureProperty::RowPoint, "40,30"), 1);
    EXPECT_TRUE(Near(FeatureOf<Lead2dFeature>(id).GetPoint(2), 40, 30));
    // The text was placed from the last segment, so moving its end from (20, 10) to (40, 30) must
    // move the text point too.
    EXPECT_FALSE(FeatureOf<Lead2dFeature>(id).GetTextPoint().IsEqual(placed, 1e-9));
    EXPECT_EQ(RecordOf(FeatureOf<Lead2dFeature>(id)), RecordOf(lead));
    EXPECT_EQ(UndoSteps(), 3);
}

TEST_F(AnnotationPropertyTest, TheLeadTextPositionIsEditableOnlyWhilePlacedFreely)
{
    const int id = AddAnnotation(FeatureTypeLead);
    ASSERT_EQ(Show({id}), 1);
    const auto* placement = Row<ListParameterItem>(Lead2dFeatureProperty::RowTextPlacement);
    ASSERT_EQ(placement->GetOptionCount(), 2);
    EXPECT_EQ(Utf8(placement->GetOptionText(0)), "引き出し線設定に従う");
    EXPECT_EQ(Utf8(placement->GetOptionText(1)), "自由に配置");
    EXPECT_EQ(ShownChoice(Lead2dFeatureProperty::RowTextPlacement), 0);
    EXPECT_EQ(RowItem(Lead2dFeatureProperty::RowTextPoint)->IsEditable(), 0);
    // The position chosen by the setting is kept, to be compared after the placement has been
    // switched to free and back.
    const gp_Pnt2d placed = FeatureOf<Lead2dFeature>(id).GetTextPoint();
    doc.ClearUndoRedoHistory();
    // While the setting decides the position, the row is shown but takes nothing, so typing into
    // it is refused without a step.
    EXPECT_EQ(Type(Lead2dFeatureProperty::RowTextPoint, "50,50"), 0);
    EXPECT_EQ(UndoSteps(), 0);

    EXPECT_EQ(Choose(Lead2dFeatureProperty::RowTextPlacement, 1), 1);
    EXPECT_EQ(FeatureOf<Lead2dFeature>(id).GetTextPosFreeMode(), 1);
    EXPECT_EQ(RowItem(Lead2dFeatureProperty::RowTextPoint)->IsEditable(), 1);
    EXPECT_EQ(Type(Lead2dFeatureProperty::RowTextPoint, "50,50"), 1);
    EXPECT_TRUE(Near(FeatureOf<Lead2dFeature>(id).GetTextPoint(), 50, 50)) << "a free text stays where it is put";
    EXPECT_EQ(Choose(Lead2dFeatureProperty::RowTextPlacement, 1), 1);
    // The switch to free placement and the typed position make the two steps. Choosing free
    // placement a second time is accepted but changes nothing.
    EXPECT_EQ(UndoSteps(), 2);

    EXPECT_EQ(Choose(Lead2dFeatureProperty::RowTextPlacement, 0), 1);
    EXPECT_EQ(FeatureOf<Lead2dFeature>(id).GetTextPosFreeMode(), 0);
    EXPECT_EQ(RowItem(Lead2dFeatureProperty::RowTextPoint)->IsEditable(), 0);
    // Switching back discards the typed (50, 50) and places the text from the unchanged leader
    // points, so it returns to where it was at the start.
    EXPECT_TRUE(FeatureOf<Lead2dFeature>(id).GetTextPoint().IsEqual(placed, 1e-9)) << "placed by the setting again";
    EXPECT_EQ(UndoSteps(), 3);
}

TEST_F(AnnotationPropertyTest, ABalloonLeaderPointOntoItsNeighbourIsRefused)
{
    const int id = AddAnnotation(FeatureTypeBalloon);
    ASSERT_EQ(Show({id}), 1);
    EXPECT_EQ(Row<ListParameterItem>(Balloon2dFeatureProperty::RowPointNumber)->GetOptionCount(), 3);
    // The choice decides which leader point the point row shows and edits. Option 1 is the middle
    // point, whose neighbours are (0, 0) and (30, 10).
    EXPECT_EQ(Choose(Balloon2dFeatureProperty::RowPointNumber, 1), 1);
    gp_Pnt2d shown;
    ASSERT_EQ(ShownPoint(Balloon2dFeatureProperty::RowPoint, shown), 1);
    EXPECT_TRUE(Near(shown, 10, 10));
    doc.ClearUndoRedoHistory();
    // Two consecutive points at the same place would leave a segment without length. The move is
    // refused and the old point stays.
    EXPECT_EQ(Type(Balloon2dFeatureProperty::RowPoint, "0,0"), 0);
    EXPECT_TRUE(Near(FeatureOf<Balloon2dFeature>(id).GetLeadPoint(1), 10, 10));
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(Type(Balloon2dFeatureProperty::RowPoint, "10,20"), 1);
    EXPECT_TRUE(Near(FeatureOf<Balloon2dFeature>(id).GetLeadPoint(1), 10, 20));
    EXPECT_EQ(EditText(Balloon2dFeatureProperty::RowText, "12"), 1);
    EXPECT_EQ(FeatureOf<Balloon2dFeature>(id).GetText(), CString("12"));
    // The accepted move and the new text make one step each; the refused move makes none.
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(AnnotationPropertyTest, AChosenLeaderPointPastTheEndShowsAndTakesNothing)
{
    struct Case {
        const char* what;
        FeatureType type;
        int numberRow;
        int pointRow;
        // Builds a feature of the same kind with two points in place of three, so that option 2,
        // chosen before, no longer has a point behind it.
        std::function<std::unique_ptr<Feature2dBase>()> shorter;
    };
    const Case cases[] = {
        {"lead", FeatureTypeLead, Lead2dFeatureProperty::RowPointNumber, Lead2dFeatureProperty::RowPoint,
            [] { return std::unique_ptr<Feature2dBase>(MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0)})); }},
        {"balloon", FeatureTypeBalloon, Balloon2dFeatureProperty::RowPointNumber, Balloon2dFeatureProperty::RowPoint,
            [] { return std::unique_ptr<Feature2dBase>(MakeBalloon({gp_Pnt2d(0, 0), gp_Pnt2d(10, 10)})); }},
    };
    for (const Case& c : cases) {
        const int id = AddAnnotation(c.type);
        ASSERT_EQ(Show({id}), 1) << c.what;
        EXPECT_EQ(Choose(c.numberRow, 2), 1) << c.what;
        // Another edit (a grip, an undo) takes the last point away.
        std::unique_ptr<Feature2dBase> shorter = c.shorter();
        // The replacement is put on the test's layer before it takes the place of the stored
        // feature.
        shorter->SetLayerID(layer);
        ASSERT_EQ(doc.UpdateFeature(id, shorter.get(), 1, 3), 1) << c.what;
        // The choice is past the end now, so the list shows no selection and the point row is
        // empty. Typing a point is refused and does not fall back to another point.
        EXPECT_EQ(ShownChoice(c.numberRow), -1) << c.what;
        EXPECT_TRUE(RowItem(c.pointRow)->IsEmpty()) << c.what;
        doc.ClearUndoRedoHistory();
        EXPECT_EQ(Type(c.pointRow, "50,50"), 0) << c.what;
        EXPECT_EQ(UndoSteps(), 0) << c.what;
        // Choosing a point that does exist brings the point row back, so the property can still be
        // used after the feature has become shorter.
        EXPECT_EQ(Choose(c.numberRow, 1), 1) << c.what;
        gp_Pnt2d point;
        EXPECT_EQ(ShownPoint(c.pointRow, point), 1) << c.what;
    }
}

TEST_F(AnnotationPropertyTest, CloneKeepsTheChosenLeaderPoint)
{
    const int lead = AddAnnotation(FeatureTypeLead);
    const int balloon = AddAnnotation(FeatureTypeBalloon);
    Lead2dFeatureProperty leadProperty(&doc, lead);
    // The chosen point belongs to the property object and not to the feature. It is set directly
    // here, without the property bar, and differs from the first point so that a copy with a
    // default would be noticed.
    leadProperty.SetSelectedPointIndex(2);
    Balloon2dFeatureProperty balloonProperty(&doc, balloon);
    balloonProperty.SetSelectedPointIndex(1);
    std::unique_ptr<FeaturePropertyBase> leadCopy(leadProperty.Clone());
    std::unique_ptr<FeaturePropertyBase> balloonCopy(balloonProperty.Clone());
    // The cast to a reference throws when the clone is of another class, so the class of the copy
    // is checked along with the index.
    EXPECT_EQ(dynamic_cast<const Lead2dFeatureProperty&>(*leadCopy).GetSelectedPointIndex(), 2);
    EXPECT_EQ(dynamic_cast<const Balloon2dFeatureProperty&>(*balloonCopy).GetSelectedPointIndex(), 1);
    EXPECT_EQ(leadCopy->GetRecordID(), lead);
    EXPECT_EQ(balloonCopy->IsSameTarget(&balloonProperty), 1);
}

} // namespace
