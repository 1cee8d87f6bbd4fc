// The shape property objects' factory, shared rows, notice answers and paper conversion.
#include "ShapePropertyTestUtil.h"

#include "ColorParameterItem.h"
#include "DrawingParameterItem.h"
#include "IntegerParameterItem.h"
#include "LayerParameterItem.h"
#include "Line2dFeatureProperty.h"
#include "LineTypeParameterItem.h"
#include "LineWidthParameterItem.h"
#include "PointListFeatureProperties.h"
#include "PointMarker2dFeatureProperty.h"
#include "PointMarkerSetting.h"
#include "SettingParameterItem.h"
#include "ShapeFeaturePropertyBase.h"
#include "TextParameterItem.h"

#include <functional>
#include <string>

using namespace shapepropertytest;

namespace {

// Checks shape property objects both on their own and through the property bar. Tests add features
// to the fixture's document, show them with Show, read rows through RowItem and Row, and write
// through Edit, then compare the stored feature, the undo steps and the notices. The first group
// covers the factory, target identity and deleted records; the next covers the shared rows and the
// refresh answers. PaperScaleTest adds marker settings, whose sizes depend on the scale of the
// part drawing and on which drawing the view shows.
std::string KindText(const ParameterItemBase* item)
{
    const auto* text = dynamic_cast<const TextParameterItem*>(item);
    CString value;
    if (text == nullptr || !text->GetText(value))
        return "(empty)";
    return Utf8(value);
}

using Rows = std::vector<int>;

// ---- the factory ----

TEST_F(ShapePropertyTest, TheFactoryMakesTheClassOfTheFeatureType)
{
    struct Case {
        FeatureType type;
        const char* className;
        const char* kindText;
    };
    // The infinite and semi-infinite line types share one class and differ only in their kind
    // text, so that text cannot be derived from the class alone.
    const Case cases[] = {
        {FeatureTypePointMarker, "PointMarker2dFeatureProperty", "点"},
        {FeatureTypeLine, "Line2dFeatureProperty", "線"},
        {FeatureTypePolyline, "Polyline2dFeatureProperty", "連続線"},
        {FeatureTypeCircle, "Circle2dFeatureProperty", "円"},
        {FeatureTypeArc, "Arc2dFeatureProperty", "円弧"},
        {FeatureTypeEllipse, "Ellipse2dFeatureProperty", "楕円"},
        {FeatureTypeEllipseArc, "EllipseArc2dFeatureProperty", "楕円弧"},
        {FeatureTypeBSplineCurve, "BSplineCurve2dFeatureProperty", "B スプライン"},
        {FeatureTypeInfiniteLine, "InfiniteLine2dFeatureProperty", "無限線"},
        {FeatureTypeSemiInfiniteLine, "InfiniteLine2dFeatureProperty", "半無限線"},
    };
    for (const Case& c : cases) {
        const int id = AddFeature(c.type);
        // The caller owns the object the factory returns.
        std::unique_ptr<FeaturePropertyBase> property(FeaturePropertyBase::CreateFeatureProperty(&doc, id));
        ASSERT_NE(property, nullptr) << c.className;
        EXPECT_STREQ(property->GetRuntimeClass()->m_lpszClassName, c.className);
        EXPECT_TRUE(property->IsKindOf(RUNTIME_CLASS(ShapeFeaturePropertyBase))) << c.className;
        EXPECT_EQ(property->GetPropertyKind(), FeaturePropertyBase::KindShape) << c.className;
        EXPECT_EQ(property->IsShapeProperty(), 1) << c.className;
        EXPECT_EQ(property->GetRecordID(), id) << c.className;
        // The static_cast relies on the class deriving from ShapeFeaturePropertyBase, which the
        // IsKindOf check above tests.
        EXPECT_EQ(static_cast<ShapeFeaturePropertyBase*>(property.get())->GetDocument(), &doc) << c.className;
        TextParameterItem kind;
        EXPECT_EQ(property->GetRowValue(ShapeRowKind, &kind, 1), 1) << c.className;
        EXPECT_EQ(KindText(&kind), c.kindText);
        EXPECT_EQ(Utf8(kind.GetName()), "図形タイプ");
        // The kind is for display: the row value itself turns editing off.
        EXPECT_EQ(kind.IsEditable(), 0);
    }

    // Types without a class here, a deleted record, ids that name no record, no document.
    const int arrow = AddFeature(FeatureTypeArrow);
    // The record is made and then deleted, so this id was valid once, unlike 0, -1 and 100000 in
    // the list below.
    const int deleted = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 1));
    ASSERT_EQ(doc.DeleteFeature(deleted, 0), 1);
    // The casts give the braced list one element type, long, without which the loop would not
    // compile.
    for (long id : {static_cast<long>(arrow), static_cast<long>(deleted), 0L, -1L, 100000L})
        EXPECT_EQ(FeaturePropertyBase::CreateFeatureProperty(&doc, id), nullptr) << "record " << id;
    // The line is a real record, so only the null document can be the cause of the null result.
    EXPECT_EQ(FeaturePropertyBase::CreateFeatureProperty(nullptr, AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0))), nullptr);
}

TEST_F(ShapePropertyTest, SameTargetGoesByRecordAndCloneKeepsThePointChoice)
{
    const int line = AddFeature(FeatureTypeLine);
    const int polylineId = AddFeature(FeatureTypePolyline);
    std::unique_ptr<FeaturePropertyBase> a(FeaturePropertyBase::CreateFeatureProperty(&doc, line));
    std::unique_ptr<FeaturePropertyBase> b(FeaturePropertyBase::CreateFeatureProperty(&doc, line));
    Polyline2dFeatureProperty polyline(&doc, polylineId);
    EXPECT_EQ(a->IsSameTarget(b.get()), 1);
    EXPECT_EQ(a->IsSameTarget(&polyline), 0);
    // Another class bound to the same record still names the same target.
    Polyline2dFeatureProperty onLine(&doc, line);
    EXPECT_EQ(a->IsSameTarget(&onLine), 1);
    EXPECT_EQ(onLine.IsSameTarget(a.get()), 1);
    // A plain base object is bound to no record and so matches no shape target.
    FeaturePropertyBase plain;
    EXPECT_EQ(a->IsSameTarget(&plain), 0);

    // Gives the original a state worth copying: a chosen point and a built row list, both of which
    // the clone must carry.
    polyline.SetSelectedPointIndex(2);
    polyline.ResetRows();
    std::unique_ptr<FeaturePropertyBase> copy(polyline.Clone());
    ASSERT_NE(copy, nullptr);
    const auto* clone = dynamic_cast<const Polyline2dFeatureProperty*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSelectedPointIndex(), 2);
    EXPECT_EQ(clone->GetDocument(), &doc);
    EXPECT_EQ(clone->GetRecordID(), polylineId);
    EXPECT_EQ(clone->GetRows().size(), polyline.GetRows().size());
}

TEST_F(ShapePropertyTest, AGoneFeatureHasNoRowsNoValuesAndTakesNoEdits)
{
    const int line = AddFeature(FeatureTypeLine);
    std::unique_ptr<FeaturePropertyBase> property(FeaturePropertyBase::CreateFeatureProperty(&doc, line));
    // The property is made while the line exists and outlives it, as can happen when a shown
    // feature is deleted.
    ASSERT_EQ(doc.DeleteFeature(line, 0), 1);
    property->ResetRows();
    EXPECT_EQ(property->GetRowCount(), 0);
    ColorParameterItem color;
    EXPECT_EQ(property->GetRowValue(ShapeRowColor, &color, 1), 0);
    // Colour 3 is an ordinary value, so the 0 from ApplyRowValue comes from the missing feature
    // and not from the colour.
    color.SetColorNo(3);
    EXPECT_EQ(property->ApplyRowValue(ShapeRowColor, &color), 0);
    // An id that names no record at all is a gone feature too, not a failure.
    Polyline2dFeatureProperty stray(&doc, 5000);
    stray.ResetRows();
    EXPECT_EQ(stray.GetRowCount(), 0);
    EXPECT_EQ(stray.ApplyRowValue(ShapeRowColor, &color), 0);
}

// ---- the shared rows in the bar ----

TEST_F(ShapePropertyTest, SharedRowsFollowTheTypesAndMergeAcrossThem)
{
    const int line = AddFeature(FeatureTypeLine);
    const int circle = AddFeature(FeatureTypeCircle);
    const int marker = AddFeature(FeatureTypePointMarker);

    ASSERT_EQ(Show({line}), 1);
    // A single line has the shared rows 1 to 7 followed by 11 and 12, which disappear once a
    // circle is shown with it.
    EXPECT_EQ(RowIds(), (Rows{1, 2, 3, 4, 5, 6, 7, 11, 12}));
    EXPECT_EQ(KindText(RowItem(ShapeRowKind)), "線");
    int number = 0;
    ASSERT_EQ(Row<IntegerParameterItem>(ShapeRowNumber)->GetValue(number), 1);
    EXPECT_EQ(number, doc.GetFeatureNo(line));
    const DrawingFeatureBase* drawing = nullptr;
    int value = 0;
    ASSERT_EQ(Row<DrawingParameterItem>(ShapeRowDrawing)->GetDrawing(drawing, value), 1);
    EXPECT_EQ(drawing, paper);
    int layerId = 0;
    ASSERT_EQ(Row<LayerParameterItem>(ShapeRowLayer)->GetLayerId(layerId), 1);
    EXPECT_EQ(layerId, layer);
    EXPECT_EQ(Row<LayerParameterItem>(ShapeRowLayer)->GetListMode(), 11);
    // Compares addresses: the colour item refers to the document's own table, not to a copy.
    EXPECT_EQ(Row<ColorParameterItem>(ShapeRowColor)->GetColorTable(), doc.GetColorFeatureTable());
    EXPECT_EQ(RowItem(ShapeRowNumber)->IsEditable(), 0);
    EXPECT_EQ(RowItem(ShapeRowDrawing)->IsEditable(), 0);
    EXPECT_EQ(RowItem(ShapeRowLayer)->IsEditable(), 1);
    EXPECT_EQ(Utf8(RowItem(ShapeRowLineWidth)->GetName()), "線幅");

    // The kinds differ: row 1 shows nothing.
    ASSERT_EQ(Show({line, circle}), 1);
    // Only rows that both features have remain. A row whose values differ is kept but shown empty,
    // while the layer, the same for both, keeps its value.
    EXPECT_EQ(RowIds(), (Rows{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(KindText(RowItem(ShapeRowKind)), "(empty)");
    EXPECT_FALSE(RowItem(ShapeRowLayer)->IsEmpty());

    // A marker has no line type or width.
    ASSERT_EQ(Show({line, marker}), 1);
    // Rows 6 and 7 drop out because one of the two features lacks them, even though the line still
    // has both.
    EXPECT_EQ(RowIds(), (Rows{1, 2, 3, 4, 5}));
}

TEST_F(ShapePropertyTest, TheSameLayerChangesNothingAndAnotherIsOneUndoStep)
{
    // The second layer is added before the history is cleared, so it does not count among the undo
    // steps checked below.
    const long other = doc.AddLayer(-1, "B", LayerFeatureStateEditable);
    const int line = AddFeature(FeatureTypeLine);
    ASSERT_EQ(Show({line}), 1);
    doc.ClearUndoRedoHistory();
    featureNotices.clear();

    // Writing the layer the line already has succeeds with 1 but makes no undo step and sends no
    // notice; the result alone does not mean that something was written.
    EXPECT_EQ(Edit<LayerParameterItem>(ShapeRowLayer, [&](LayerParameterItem& item) { item.SetLayerId(layer); }), 1);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_TRUE(featureNotices.empty());

    EXPECT_EQ(Edit<LayerParameterItem>(ShapeRowLayer, [&](LayerParameterItem& item) { item.SetLayerId(other); }), 1);
    EXPECT_EQ(doc.GetFeatureLayerID(line), other);
    EXPECT_EQ(UndoSteps(), 1);
    // One edit sends exactly one notice, which carries the changed code and the record id of the
    // line.
    ASSERT_EQ(featureNotices.size(), 1u);
    EXPECT_EQ(featureNotices.front(), std::make_pair(static_cast<int>(UpdatedFeatureInfo::CodeChanged), line));
    // Reads the row after the edit, to show that the bar itself took over the new layer.
    int shown = 0;
    ASSERT_EQ(Row<LayerParameterItem>(ShapeRowLayer)->GetLayerId(shown), 1);
    EXPECT_EQ(shown, other);

    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetFeatureLayerID(line), layer);
}

TEST_F(ShapePropertyTest, SharedRowValuesOutsideTheTablesAreRefused)
{
    const int line = AddFeature(FeatureTypeLine);
    ASSERT_EQ(Show({line}), 1);
    doc.ClearUndoRedoHistory();
    const Feature2dBase& stored = *doc.GetFeature(line);
    // The colour and line type are copied out as values before any edit, because the reference
    // would follow a change of the stored feature.
    const short color = stored.GetColorNo();
    const short lineType = stored.GetLineTypeNo();

    struct Case {
        const char* what;
        // Each case edits an item of another class, so the call is wrapped in a function that
        // returns just the result.
        std::function<int()> edit;
        int result;
    };
    // Several cases lie one step past a value accepted further down: colour 257 against 256, width
    // number 16 against 15, and -2 against -1, the number that goes with a free width.
    const Case cases[] = {
        {"a layer the table lacks", [&] { return Edit<LayerParameterItem>(ShapeRowLayer, [](LayerParameterItem& i) { i.SetLayerId(777); }); }, 0},
        {"layer 0 for a line", [&] { return Edit<LayerParameterItem>(ShapeRowLayer, [](LayerParameterItem& i) { i.SetLayerId(0); }); }, 0},
        {"an empty layer", [&] { return Edit<LayerParameterItem>(ShapeRowLayer, [](LayerParameterItem& i) { i.Clear(); }); }, 0},
        {"a line type the table lacks", [&] { return Edit<LineTypeParameterItem>(ShapeRowLineType, [](LineTypeParameterItem& i) { i.SetLineTypeNo(4000); }); }, 0},
        {"colour 257", [&] { return Edit<ColorParameterItem>(ShapeRowColor, [](ColorParameterItem& i) { i.SetColorNo(257); }); }, 0},
        {"a free width below 0", [&] { return Edit<LineWidthParameterItem>(ShapeRowLineWidth, [](LineWidthParameterItem& i) { i.SetLineWidth(-1, -0.5); }); }, 0},
        // Numbers the width table does not hold are refused, not stored or silently kept.
        {"width number 16", [&] { return Edit<LineWidthParameterItem>(ShapeRowLineWidth, [](LineWidthParameterItem& i) { i.SetLineWidth(16, 0.5); }); }, 0},
        {"width number -2", [&] { return Edit<LineWidthParameterItem>(ShapeRowLineWidth, [](LineWidthParameterItem& i) { i.SetLineWidth(-2, 0.5); }); }, 0},
    };
    // The state is compared after each case, so a value that slipped through is reported under the
    // name of its own case.
    for (const Case& c : cases) {
        EXPECT_EQ(c.edit(), c.result) << c.what;
        EXPECT_EQ(UndoSteps(), 0) << c.what;
        const Feature2dBase& now = *doc.GetFeature(line);
        EXPECT_EQ(now.GetLayerID(), layer) << c.what;
        EXPECT_EQ(now.GetColorNo(), color) << c.what;
        EXPECT_EQ(now.GetLineTypeNo(), lineType) << c.what;
        EXPECT_EQ(now.GetLineWidthNo(), stored.GetLineWidthNo()) << c.what;
    }

    // What the tables hold is taken: a free width of 0, colour 256, a line type of the table.
    EXPECT_EQ(Edit<LineWidthParameterItem>(ShapeRowLineWidth, [](LineWidthParameterItem& i) { i.SetLineWidth(-1, 0); }), 1);
    // Number -1 marks a free width, with the width itself stored beside it; 0 is the lowest free
    // width tested as accepted, while -0.5 was refused.
    EXPECT_EQ(doc.GetFeature(line)->GetLineWidthNo(), -1);
    EXPECT_EQ(doc.GetFeature(line)->GetLineWidth(), 0);
    EXPECT_EQ(Edit<LineWidthParameterItem>(ShapeRowLineWidth, [](LineWidthParameterItem& i) { i.SetLineWidth(15, 0.7); }), 1);
    EXPECT_EQ(doc.GetFeature(line)->GetLineWidthNo(), 15);
    EXPECT_EQ(Edit<ColorParameterItem>(ShapeRowColor, [](ColorParameterItem& i) { i.SetColorNo(256); }), 1);
    EXPECT_EQ(doc.GetFeature(line)->GetColorNo(), 256);
    EXPECT_EQ(Edit<LineTypeParameterItem>(ShapeRowLineType, [](LineTypeParameterItem& i) { i.SetLineTypeNo(2); }), 1);
    EXPECT_EQ(doc.GetFeature(line)->GetLineTypeNo(), 2);
    // Four accepted edits make one step each, and the eight refused ones before them made none.
    EXPECT_EQ(UndoSteps(), 4);
}

TEST_F(ShapePropertyTest, AnEditWritesEveryShownFeatureInOneUndoStep)
{
    const int line = AddFeature(FeatureTypeLine);
    const int arc = AddFeature(FeatureTypeArc);
    const int spline = AddFeature(FeatureTypeBSplineCurve);
    // Three features of different kinds are shown together; the colour row is common to them, so
    // one edit reaches all of them.
    ASSERT_EQ(Show({line, arc, spline}), 1);
    doc.ClearUndoRedoHistory();
    EXPECT_EQ(Edit<ColorParameterItem>(ShapeRowColor, [](ColorParameterItem& i) { i.SetColorNo(9); }), 1);
    for (int id : {line, arc, spline})
        EXPECT_EQ(doc.GetFeature(id)->GetColorNo(), 9);
    EXPECT_EQ(UndoSteps(), 1);
    short shown = 0;
    // All three now agree on 9, so the merged row has a value again to show.
    ASSERT_EQ(Row<ColorParameterItem>(ShapeRowColor)->GetColorNo(shown), 1);
    EXPECT_EQ(shown, 9);
    ASSERT_EQ(doc.Undo(1), 1);
    // One undo restores every feature, which would fail if each had been written in a step of its
    // own.
    for (int id : {line, arc, spline})
        EXPECT_EQ(doc.GetFeature(id)->GetColorNo(), 0) << "by layer, as drawn";
}

// ---- notices ----

TEST_F(ShapePropertyTest, NoticesAskForARefreshByTheirKindAndRecord)
{
    const int line = AddFeature(FeatureTypeLine);
    const int other = AddFeature(FeatureTypeCircle);
    // Built directly, without a bar: CheckNotify is asked here with nothing but the document and
    // the record bound.
    Line2dFeatureProperty property(&doc, line);

    UpdatedDrawingInfo drawing;
    UpdatedLayerInfo layerNotice;
    UpdatedColorInfo color;
    UpdatedLineTypeInfo lineType;
    UpdatedLineWidthInfo lineWidth;
    UndoNotifyInfo undo;
    UpdatedViewInfo view;
    // Builds a feature notice with a code and a record id. The results are kept in named variables
    // because the table below holds only raw pointers to them.
    auto feature = [](int code, int id) {
        auto notice = std::make_unique<UpdatedFeatureInfo>();
        notice->m_code = code;
        notice->m_recordID = id;
        return notice;
    };
    auto changed = feature(UpdatedFeatureInfo::CodeChanged, line);
    auto otherChanged = feature(UpdatedFeatureInfo::CodeChanged, other);
    auto added = feature(UpdatedFeatureInfo::CodeAdded, line);
    auto deleted = feature(UpdatedFeatureInfo::CodeDeleted, line);
    struct Case {
        const char* what;
        const NotifyInfoBase* notice;
        int answer;
    };
    // An answer of 2 asks for a refresh and 0 asks for nothing. Drawing, layer and colour notices
    // count whatever they concern, while a feature notice counts only if its code is changed and
    // its record is the property's own. Added and deleted answer 0 even for that record, and a
    // null notice is accepted.
    const Case cases[] = {
        {"drawing", &drawing, 2},
        {"layer", &layerNotice, 2},
        {"colour table", &color, 2},
        {"own record changed", changed.get(), 2},
        {"another record changed", otherChanged.get(), 0},
        {"added", added.get(), 0},
        {"deleted", deleted.get(), 0},
        {"line-type table", &lineType, 0},
        {"line-width table", &lineWidth, 0},
        {"undo", &undo, 0},
        {"view", &view, 0},
        {"none", nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(property.CheckNotify(c.notice), c.answer) << c.what;
}

// ---- paper units ----

class PaperScaleTest : public ShapePropertyTest {
protected:
    // Stores the size as given, in units of the drawing that holds the marker; no paper conversion
    // takes place on this path.
    int AddMarker(const DrawingFeatureBase* drawing, double size)
    {
        PointMarker2dFeature marker;
        marker.SetPoint(gp_Pnt2d(4, 4));
        marker.SetSize(size);
        return Add(marker, drawing);
    }
    /// The marker setting row of the single shown marker: 0 when it has no value.
    int ShownSetting(double& size, int& uniform)
    {
        // When the row has no value the function returns 0 before writing, so size and uniform
        // keep what the caller put in.
        const auto* item = Row<SettingParameterItem>(PointMarker2dFeatureProperty::RowSetting);
        const FeatureSettingBase* setting = nullptr;
        if (item == nullptr || !item->GetSetting(setting))
            return 0;
        const auto* marker = dynamic_cast<const PointMarkerSetting*>(setting);
        EXPECT_NE(marker, nullptr);
        size = marker->GetSize();
        uniform = marker->IsForEqualXYScaleSetting();
        return 1;
    }
    // Edits only the size and sends the other fields back as the row showed them. The size is in
    // the units of the row, so it may differ from the stored one.
    int WriteSize(double size)
    {
        return Edit<SettingParameterItem>(PointMarker2dFeatureProperty::RowSetting, [&](SettingParameterItem& item) {
            const FeatureSettingBase* held = nullptr;
            // A failed ASSERT leaves only this lambda, not the test; it can be used here because
            // the lambda returns nothing.
            ASSERT_EQ(item.GetSetting(held), 1);
            // The held setting is const and belongs to the item, so the change is made on a copy,
            // which the item copies again in SetSetting.
            PointMarkerSetting setting(*static_cast<const PointMarkerSetting*>(held));
            setting.SetSize(size);
            item.SetSetting(&setting);
        });
    }
    // Reads the stored size, past the bar and its conversion, so tests can compare it with the
    // size shown.
    double SizeOf(int id) { return FeatureOf<PointMarker2dFeature>(id).GetSize(); }
};

TEST_F(PaperScaleTest, MarkerSizesShowAndWriteInPaperUnitsOnEqualScales)
{
    // The two scale values are equal, which is the condition for conversion: stored size 2 divided
    // by 2 is shown as 1 on the paper.
    const DrawingFeatureBase* half = AddPart("P", 2, 2);
    const int marker = AddMarker(half, 2);
    ASSERT_EQ(Show({marker}), 1);
    EXPECT_EQ(RowIds(), (Rows{1, 2, 3, 4, 5, 9, 10}));
    double size = 0;
    // Starts at -1, a value the row does not give, to prove that the answer was really written.
    int uniform = -1;
    ASSERT_EQ(ShownSetting(size, uniform), 1);
    EXPECT_DOUBLE_EQ(size, 1);
    EXPECT_EQ(uniform, 1);
    EXPECT_EQ(Utf8(RowItem(PointMarker2dFeatureProperty::RowSetting)->GetName()), "点設定");
    EXPECT_EQ(Row<SettingParameterItem>(PointMarker2dFeatureProperty::RowSetting)->GetDocument(), &doc);

    doc.ClearUndoRedoHistory();
    EXPECT_EQ(WriteSize(3), 1);
    // Writing goes the other way: 3 on the paper times 2 is stored as 6, and the row then shows 3
    // again.
    EXPECT_DOUBLE_EQ(SizeOf(marker), 6);
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_EQ(ShownSetting(size, uniform), 1);
    EXPECT_DOUBLE_EQ(size, 3);
    // The setting as shown again writes nothing.
    EXPECT_EQ(WriteSize(3), 1);
    // Size 3 converts to 6, which is already stored, so the edit returns 1 without adding a second
    // step.
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(PaperScaleTest, NothingIsConvertedOnUnequalScalesOrOnThePartDrawingsOwnView)
{
    // Scales 2 and 4 have no common factor to convert a single size with, so such a marker keeps
    // its stored size in the row.
    const DrawingFeatureBase* uneven = AddPart("Q", 2, 4);
    const DrawingFeatureBase* half = AddPart("P", 2, 2);
    // All three markers store size 2, so a difference in what is shown comes only from the
    // drawing's scale and the view.
    const int onUneven = AddMarker(uneven, 2);
    const int onHalf = AddMarker(half, 2);
    const int onPaper = AddMarker(paper, 2);

    struct Case {
        const char* what;
        int id;
        const DrawingFeatureBase* shown; // the drawing the view shows
        double size;
        int uniform;
    };
    // The same half-scale marker appears twice: on its own view it shows the stored 2, on the
    // paper 2 / 2 = 1. The uniform answer follows the scales alone, so it is 0 only for the uneven
    // drawing.
    const Case cases[] = {
        {"1/2 by 1/4 on the paper", onUneven, paper, 2, 0},
        {"1/2 on its own view", onHalf, half, 2, 1},
        {"on the paper itself", onPaper, paper, 2, 1},
        {"1/2 on the paper", onHalf, paper, 1, 1},
    };
    for (const Case& c : cases) {
        // Set before Show, because the row values are worked out against the drawing the view
        // shows at that time.
        view->SetDrawingFeature(c.shown);
        ASSERT_EQ(Show({c.id}), 1) << c.what;
        double size = 0;
        int uniform = -1;
        ASSERT_EQ(ShownSetting(size, uniform), 1) << c.what;
        EXPECT_DOUBLE_EQ(size, c.size) << c.what;
        EXPECT_EQ(uniform, c.uniform) << c.what;
    }

    // Written as shown: 5 stays 5 on unequal scales.
    view->SetDrawingFeature(paper);
    ASSERT_EQ(Show({onUneven}), 1);
    EXPECT_EQ(WriteSize(5), 1);
    // With no conversion in either direction, the written 5 is stored as it is and not multiplied
    // by 2 or 4.
    EXPECT_DOUBLE_EQ(SizeOf(onUneven), 5);
}

TEST_F(PaperScaleTest, WithoutAViewTheSettingRowHasNoValueAndTakesNoEdit)
{
    const int marker = AddMarker(AddPart("P", 2, 2), 2);
    ASSERT_EQ(Show({marker}), 1);
    std::unique_ptr<PropertyListItem> shown(List().GetRow(RowIndex(PointMarker2dFeatureProperty::RowSetting))->Clone());

    tab.drawView = nullptr;
    // The rows have to be read again for the missing view to take effect; the setting row then
    // keeps its name but loses its value.
    bar.UpdateRows();
    double size = 0;
    int uniform = 0;
    EXPECT_EQ(ShownSetting(size, uniform), 0);
    EXPECT_EQ(Utf8(RowItem(PointMarker2dFeatureProperty::RowSetting)->GetName()), "点設定");

    PointMarker2dFeatureProperty property(&doc, marker);
    // The manager is set, but the tab it works with has no view now, so the scale cannot be
    // decided and both reading and writing are refused.
    property.SetCommandManager(manager.get());
    SettingParameterItem item;
    EXPECT_EQ(property.GetRowValue(PointMarker2dFeatureProperty::RowSetting, &item, 1), 0);
    EXPECT_TRUE(item.IsEmpty());
    PointMarkerSetting setting;
    // Size 4 differs from the stored 2, so a write that got through would show in the checks
    // below.
    setting.SetSize(4);
    item.SetSetting(&setting);
    doc.ClearUndoRedoHistory();
    EXPECT_EQ(property.ApplyRowValue(PointMarker2dFeatureProperty::RowSetting, &item), 0);
    EXPECT_DOUBLE_EQ(SizeOf(marker), 2);
    EXPECT_EQ(UndoSteps(), 0);
    // An object no bar has given a manager has no view either.
    PointMarker2dFeatureProperty loose(&doc, marker);
    EXPECT_EQ(loose.GetRowValue(PointMarker2dFeatureProperty::RowSetting, &item, 1), 0);
}

TEST_F(PaperScaleTest, ConvertToPaperScaleScalesSizesOnlyAndGivesTheUniformAnswer)
{
    const DrawingFeatureBase* half = AddPart("P", 2, 2);
    const int marker = AddMarker(half, 2);
    PointMarker2dFeatureProperty property(&doc, marker);
    // The property reaches the view through the command manager, so this must come before any
    // conversion.
    property.SetCommandManager(manager.get());
    // The conversion changes the feature it is handed, so it runs on a copy and the document's
    // marker stays as it is.
    PointMarker2dFeature copy(FeatureOf<PointMarker2dFeature>(marker));
    int uniform = -1;
    // Direction 1 goes to paper units, 2 / 2 = 1; direction 0 below goes back, 1 * 2 = 2. The
    // uniform output may be left out, as the second call does.
    ASSERT_EQ(property.ConvertToPaperScale(&copy, 1, &uniform), 1);
    EXPECT_EQ(uniform, 1);
    EXPECT_DOUBLE_EQ(copy.GetSize(), 1);
    EXPECT_TRUE(copy.GetPoint().IsEqual(gp_Pnt2d(4, 4), 0)) << "positions stay";
    ASSERT_EQ(property.ConvertToPaperScale(&copy, 0), 1);
    EXPECT_DOUBLE_EQ(copy.GetSize(), 2);
    // A null feature is refused with 0 instead of being dereferenced.
    EXPECT_EQ(property.ConvertToPaperScale(nullptr, 1), 0);
}

} // namespace
