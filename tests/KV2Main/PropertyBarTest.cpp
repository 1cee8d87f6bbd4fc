#include "PropertyBarTestUtil.h"
#include "PropertyListTestUtil.h"

#include "Arc2dFeature.h"
#include "CFeaturePropertyListWnd.h"
#include "CPropertyBar.h"
#include "CPropertyPickToolBar.h"
#include "Circle2dFeature.h"
#include "ColorParameterItem.h"
#include "CreateParameterItem.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "IntegerParameterItem.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "NotifyInfo.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"
#include "TextParameterItem.h"

#include <QMenu>
#include <QToolButton>

#include <cmath>
#include <memory>

using namespace propertytest;

namespace {

// Holds one document with one editable current layer and a bar bound to it. Shown objects are
// found again by their record ids, which are also the keys of factory.behaviours, so a test can
// script an object before or after it is shown.
class PropertyBarTest : public WidgetApplicationTest {
protected:
    PropertyBarTest()
        : bar(QStringLiteral("プロパティ"))
    {
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        doc.SetNotifyFunction(Relay, this);
        Bind(&doc);
        bar.resize(240, 320);
    }
    // The bar is destroyed before the document, so the callback is removed first; otherwise a late
    // notice would reach a bar that is gone. Waiting events then run while all members still
    // exist.
    ~PropertyBarTest() override
    {
        doc.SetNotifyFunction(nullptr, nullptr);
        ProcessEvents();
    }

    // The frame relays every notice of the document to the bar.
    static int Relay(NotifyInfoBase* notice, void* user)
    {
        static_cast<PropertyBarTest*>(user)->bar.OnDocumentNotice(nullptr, notice);
        return 1;
    }
    // Sends the document notice by hand. The bar answers it by dropping what it shows and taking
    // the new document, so this also serves to reset the bar between cases.
    void Bind(Draw2dDocument* document)
    {
        UpdatedDocumentInfo notice;
        notice.m_document = document;
        notice.m_code = 1;
        bar.OnDocumentNotice(nullptr, &notice);
    }

    // Returns the id of the new record, which Show, ColorOf and the behaviours use as the key. The
    // layer is the fixture's editable one.
    int Add(Feature2dBase& feature, short color)
    {
        feature.SetLayerID(layer);
        feature.SetColorNo(color);
        return doc.AddFeature(&feature, doc.GetActiveDrawingFeature(), 0);
    }
    int AddLine(double x, double y, short color = 1)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 10, y));
        return Add(line, color);
    }
    int AddCircle(double radius, short color = 1)
    {
        Circle2dFeature circle;
        circle.SetCenterPoint(gp_Pnt2d(0, 0));
        circle.SetRadius(radius);
        return Add(circle, color);
    }
    int AddArc(double radius, short color = 1)
    {
        Arc2dFeature arc;
        arc.SetRadius(radius);
        arc.SetAngle(0, 90);
        return Add(arc, color);
    }
    short ColorOf(int id) const { return doc.GetFeature(id)->GetColorNo(); }
    // The cast is unchecked, so the id must be that of a line that still exists.
    gp_Pnt2d StartOf(int id) const { return static_cast<const Line2dFeature*>(doc.GetFeature(id))->GetStartPoint(); }

    /// Shows copies of fresh stand-ins of the records.
    int Show(std::initializer_list<int> ids, int keep = 0)
    {
        CPtrArray objects;
        for (int id : ids)
            objects.Add(FeaturePropertyBase::CreateFeatureProperty(&doc, id));
        // The last argument 1 makes the bar work on copies, so the originals stay here and are
        // deleted whatever the result. The copies point to the same behaviour, so scripts and
        // counters still apply to them.
        const int result = bar.SetProperties(objects, keep, 1);
        for (INT_PTR i = 0; i < objects.GetSize(); ++i)
            delete static_cast<FeaturePropertyBase*>(objects.GetAt(i));
        return result;
    }
    // The caller owns the object, and SetProperty leaves it with the caller, so the unique_ptr may
    // outlive the showing.
    std::unique_ptr<FeaturePropertyBase> Make(int id) { return std::unique_ptr<FeaturePropertyBase>(FeaturePropertyBase::CreateFeatureProperty(&doc, id)); }

    CFeaturePropertyListWnd& List() { return *bar.GetList(); }
    std::vector<int> RowIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < List().GetRowCount(); ++i)
            ids.push_back(List().GetRow(i)->GetItem()->GetId());
        return ids;
    }
    // Answers -1 for a row that is not shown, which tests also use to prove that merging left a
    // row out.
    int RowIndex(int rowId)
    {
        for (int i = 0; i < List().GetRowCount(); ++i) {
            if (List().GetRow(i)->GetItem()->GetId() == rowId)
                return i;
        }
        return -1;
    }
    const ParameterItemBase* RowItem(int rowId)
    {
        const int index = RowIndex(rowId);
        return index < 0 ? nullptr : List().GetRow(index)->GetItem();
    }

    /// The list's new-value notice for the row with a copy of its item changed by `change`.
    template <class Item, class Change>
    int Edit(int rowId, Change change)
    {
        const int index = RowIndex(rowId);
        EXPECT_GE(index, 0);
        // The change is made on a copy of the row and of its item, so the list keeps the old
        // value. A new value seen in the list afterwards has come through the bar and the objects,
        // not from this helper.
        std::unique_ptr<PropertyListItem> copy(List().GetRow(index)->Clone());
        std::unique_ptr<ParameterItemBase> item(copy->GetItem()->Clone());
        // The cast is unchecked: Item must be the item class of the row named by rowId.
        change(*static_cast<Item*>(item.get()));
        copy->SetItem(item.get());
        PropertyListNotifyInfo info;
        info.header = {&List(), CPropertyBar::ListId, PropertyListNotifyNewValue};
        info.rowIndex = index;
        info.row = copy.get();
        return bar.OnPropertyListNotify(info);
    }
    // Sends the raw text as if it had been typed, with the unchanged list row. Reading the text is
    // left to the bar, so parsing and writing are tested together without an editor or focus.
    int Type(int rowId, const char* text)
    {
        PropertyListNotifyInfo info;
        info.header = {&List(), CPropertyBar::ListId, PropertyListNotifyTypedText};
        info.rowIndex = RowIndex(rowId);
        info.row = List().GetRow(info.rowIndex);
        info.text = CStringFromUtf8(text);
        return bar.OnPropertyListNotify(info);
    }
    void Notice(int kind)
    {
        // A kind other than layer or undo sends the feature notice. The notices carry no record,
        // so the objects' scripted answers alone decide what follows.
        UpdatedFeatureInfo feature;
        NotifyInfoBase* notice = &feature;
        UpdatedLayerInfo layerNotice;
        UndoNotifyInfo undo;
        if (kind == NotifyInfoKindLayer)
            notice = &layerNotice;
        else if (kind == NotifyInfoKindUndo)
            notice = &undo;
        bar.OnDocumentNotice(nullptr, notice);
    }
    // Keyboard focus can only be held in an active window, so the bar is shown and activated and
    // the events are run before the list asks for the focus.
    void ShowActive()
    {
        bar.show();
        bar.activateWindow();
        QApplication::setActiveWindow(&bar);
        ProcessEvents();
        List().setFocus();
        ProcessEvents();
        ASSERT_TRUE(List().hasFocus());
    }

    StandInFactory factory;
    Draw2dDocument doc;
    long layer = -1;
    CPropertyBar bar;
};

// ---- showing and merging ----

TEST_F(PropertyBarTest, TwoObjectsShowOnlyTheirCommonRowsAndEmptyWhereTheyDiffer)
{
    const int line = AddLine(0, 0, 1);
    const int circle = AddCircle(5, 2);
    // The line's colour is locked and the circle's is not, which makes the merged row's editable
    // state depend on how the two are combined.
    factory.behaviours[line].colorLocked = 1;
    ASSERT_EQ(Show({line, circle}), 1);
    EXPECT_EQ(bar.GetShownKind(), FeaturePropertyBase::KindShape);
    EXPECT_EQ(bar.GetPropertyCount(), 2);
    // The start point only the line has and the radius only the circle has are left out.
    EXPECT_EQ(RowIds(), (std::vector<int>{RowKind, RowNumber, RowColor}));
    const ParameterItemBase* color = RowItem(RowColor);
    EXPECT_TRUE(color->IsEmpty());
    EXPECT_EQ(color->IsEditable(), 1) << "editable when either object's row is";
    EXPECT_TRUE(RowItem(RowNumber)->IsEmpty());
    // The number is read-only in both objects, so the merged row is read-only as well.
    EXPECT_EQ(RowItem(RowNumber)->IsEditable(), 0);
    EXPECT_EQ(Utf8(RowItem(RowColor)->GetName()), "色");

    // Values that agree stay.
    const int other = AddCircle(5, 2);
    ASSERT_EQ(Show({circle, other}), 1);
    short number = 0;
    ASSERT_EQ(static_cast<const ColorParameterItem*>(RowItem(RowColor))->GetColorNo(number), 1);
    EXPECT_EQ(number, 2);
    double radius = 0;
    ASSERT_EQ(static_cast<const DoubleParameterItem*>(RowItem(RowRadius))->GetValue(radius), 1);
    EXPECT_EQ(radius, 5);
}

// Answer 0 means that the same target was already shown alone and nothing was done. IsSameTarget
// decides this by record and document.
TEST_F(PropertyBarTest, TheSameSingleTargetAgainChangesNothing)
{
    const int line = AddLine(0, 0);
    auto property = Make(line);
    ASSERT_EQ(bar.SetProperty(property.get(), 0), 1);
    ASSERT_EQ(List().SelectRow(RowIndex(RowColor)), 1);
    // The address of the row is kept: finding the same pointer later shows that the rows were not
    // built again.
    const PropertyListItem* row = List().GetRow(0);
    EXPECT_EQ(bar.SetProperty(property.get(), 0), 0);
    EXPECT_EQ(List().GetRow(0), row);
    EXPECT_EQ(List().GetSelectedIndex(), RowIndex(RowColor));
    EXPECT_EQ(bar.GetPropertyCount(), 1);

    // Keep joins objects of the kind; another kind replaces them.
    auto second = Make(AddLine(5, 5));
    EXPECT_EQ(bar.SetProperty(second.get(), 1), 1);
    EXPECT_EQ(bar.GetPropertyCount(), 2);
    OtherKindProperty layerProperty;
    // Keep is set, yet the one layer object replaces both shapes, since a bar shows a single kind
    // at a time.
    EXPECT_EQ(bar.SetProperty(&layerProperty, 1), 1);
    EXPECT_EQ(bar.GetShownKind(), FeaturePropertyBase::KindLayer);
    EXPECT_EQ(bar.GetPropertyCount(), 1);
    // Clearing works only for the kind that is shown: the shape kind answers 0 and leaves the
    // layer object in place.
    EXPECT_EQ(bar.ClearProperty(FeaturePropertyBase::KindShape), 0);
    EXPECT_EQ(bar.ClearProperty(FeaturePropertyBase::KindLayer), 1);
    EXPECT_EQ(bar.GetShownKind(), 0);
    EXPECT_EQ(List().GetRowCount(), 0);
    EXPECT_EQ(bar.SetProperty(nullptr, 0), 1);
}

TEST_F(PropertyBarTest, ARebuildSelectsTheRememberedRowOrTheFirst)
{
    const int line = AddLine(0, 0);
    ASSERT_EQ(Show({line}), 1);
    EXPECT_EQ(List().GetSelectedIndex(), 0);
    // The row is remembered by its id, not by its index, so it can be found again after the rows
    // were rebuilt.
    ASSERT_EQ(List().SelectRow(RowIndex(RowStart)), 1);
    EXPECT_EQ(bar.GetSelectedItemId(), RowStart);
    EXPECT_EQ(bar.GetFocusedItemId(), RowStart);
    bar.RebuildRows();
    EXPECT_EQ(List().GetSelectedIndex(), RowIndex(RowStart));

    // A circle has no start point: the first row.
    ASSERT_EQ(Show({AddCircle(3)}), 1);
    EXPECT_EQ(List().GetSelectedIndex(), 0);
    EXPECT_EQ(bar.GetFocusedItemId(), RowKind);
    bar.SetProperty(nullptr, 0);
    EXPECT_EQ(bar.GetFocusedRow(), nullptr);
    // With no row focused the id reads 0xFFFF, so callers must not take the answer for a row
    // without checking.
    EXPECT_EQ(bar.GetFocusedItemId(), 0xFFFF);
}

TEST_F(PropertyBarTest, RefusedArraysStayTheCallers)
{
    // With the last argument 0 the bar takes the objects over, but only when it answers 1. After a
    // 0, here for an empty array, ownership has not moved.
    CPtrArray empty;
    EXPECT_EQ(bar.SetProperties(empty, 0, 0), 0);
    // Mixed kinds: refused, and the caller deletes its objects (a take-over would free them
    // twice).
    CPtrArray mixed;
    mixed.Add(FeaturePropertyBase::CreateFeatureProperty(&doc, AddLine(0, 0)));
    mixed.Add(new OtherKindProperty);
    EXPECT_EQ(bar.SetProperties(mixed, 0, 0), 0);
    EXPECT_EQ(bar.GetPropertyCount(), 0);
    for (INT_PTR i = 0; i < mixed.GetSize(); ++i)
        delete static_cast<FeaturePropertyBase*>(mixed.GetAt(i));

    // Taken over: the bar owns and deletes them.
    CPtrArray taken;
    taken.Add(FeaturePropertyBase::CreateFeatureProperty(&doc, AddLine(1, 1)));
    taken.Add(FeaturePropertyBase::CreateFeatureProperty(&doc, AddLine(2, 2)));
    EXPECT_EQ(bar.SetProperties(taken, 0, 0), 1);
    // The same pointer shows that the bar holds the given object itself and no copy, so the array
    // must not be used to delete it.
    EXPECT_EQ(bar.GetPropertyAt(0), taken.GetAt(0));
    EXPECT_EQ(bar.GetPropertyCount(), 2);
}

// ---- edits ----

TEST_F(PropertyBarTest, AColourEditWritesBothObjectsInOneUndoStep)
{
    const int line = AddLine(0, 0, 1);
    const int circle = AddCircle(5, 2);
    ASSERT_EQ(Show({line, circle}), 1);
    EXPECT_EQ(Edit<ColorParameterItem>(RowColor, [](ColorParameterItem& item) { item.SetColorNo(7); }), 1);
    EXPECT_EQ(ColorOf(line), 7);
    EXPECT_EQ(ColorOf(circle), 7);
    EXPECT_EQ(doc.IsUndoOperationOpen(), 0);
    // The row shows the value both now agree on.
    short number = 0;
    ASSERT_EQ(static_cast<const ColorParameterItem*>(RowItem(RowColor))->GetColorNo(number), 1);
    EXPECT_EQ(number, 7);

    // A single undo brings back both colours, 1 and 2, so the two writes were recorded as one
    // step.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(ColorOf(line), 1);
    EXPECT_EQ(ColorOf(circle), 2);
}

TEST_F(PropertyBarTest, ARefusingObjectMakesTheAnswerZeroAndTheOthersKeepTheirChange)
{
    const int first = AddLine(0, 0, 1);
    const int second = AddLine(0, 5, 1);
    const int third = AddLine(0, 9, 1);
    // The refusing line is in the middle, so the test sees both an object written before the
    // refusal and one tried after it.
    factory.behaviours[second].refuse = 1;
    ASSERT_EQ(Show({first, second, third}), 1);
    EXPECT_EQ(Edit<ColorParameterItem>(RowColor, [](ColorParameterItem& item) { item.SetColorNo(4); }), 0);
    // Every object is tried, also after the refusal.
    EXPECT_EQ(factory.behaviours[third].writes, 1);
    EXPECT_EQ(ColorOf(first), 4);
    EXPECT_EQ(ColorOf(second), 1);
    EXPECT_EQ(ColorOf(third), 4);
    // The two changes that succeeded belong to one step although the edit as a whole answered 0.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(ColorOf(first), 1);
    EXPECT_EQ(ColorOf(third), 1);
}

TEST_F(PropertyBarTest, ARefusedTypedPointPutsTheFocusBackIntoTheEditor)
{
    const int first = AddLine(0, 0);
    const int second = AddLine(0, 5);
    // The first line refuses and the second accepts: the point (3, 4) is written to one of them,
    // and the whole edit still counts as refused.
    factory.behaviours[first].refuse = 1;
    ASSERT_EQ(Show({first, second}), 1);
    ShowActive();
    ASSERT_EQ(List().SelectRow(RowIndex(RowStart)), 1);
    QLineEdit* edit = SelectedEditBox(List());
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setText(QStringLiteral("3,4"));
    PressKey(Qt::Key_Return);
    ProcessEvents();
    // The Return key would normally finish the edit. After a refusal the focus must be in the
    // selected row's edit box again so that the user can correct the text.
    EXPECT_EQ(QApplication::focusWidget(), SelectedEditBox(List()));
    EXPECT_TRUE(StartOf(second).IsEqual(gp_Pnt2d(3, 4), 1e-9));
    EXPECT_TRUE(StartOf(first).IsEqual(gp_Pnt2d(0, 0), 1e-9));
}

TEST_F(PropertyBarTest, TypedPointsReadPolarAndIgnoreTheRelativeMark)
{
    const int line = AddLine(1, 1);
    ASSERT_EQ(Show({line}), 1);
    // Distance 10 at 90 degrees gives x = 10 cos 90 = 0 and y = 10 sin 90 = 10. The cosine is not
    // exactly zero in floating point, hence the tolerance.
    EXPECT_EQ(Type(RowStart, "10<90"), 1);
    EXPECT_NEAR(StartOf(line).X(), 0.0, 1e-9);
    EXPECT_NEAR(StartOf(line).Y(), 10.0, 1e-9);
    // The line now starts at (0, 10). Read as relative, the text would give (5, 15); the expected
    // (5, 5) shows that the mark is skipped.
    EXPECT_EQ(Type(RowStart, "@5, 5"), 1);
    EXPECT_TRUE(StartOf(line).IsEqual(gp_Pnt2d(5, 5), 1e-9));
    // A text that does not read changes nothing; an empty one is refused by the object.
    EXPECT_EQ(Type(RowStart, "5,"), 0);
    // Parsing an empty text succeeds and clears the item; the 0 comes later, from
    // StandInProperty::SetRowValue, which turns empty items away.
    EXPECT_EQ(Type(RowStart, ""), 0);
    EXPECT_TRUE(StartOf(line).IsEqual(gp_Pnt2d(5, 5), 1e-9));
}

// Runs ParseItemText on a new, empty item per case, so a refused text must leave the item empty.
// Text and colour items are refused whatever is typed, because they are not read by this function.
TEST(FeaturePropertyBaseTest, ParseItemTextReadsByTheItemType)
{
    struct Case {
        int type;
        const char* text;
        int result;
        double x, y; // the value (x only for numbers)
    };
    // Full-width digits and operators count like plain ones, so ２＊３ gives 6. Integers are cut
    // towards zero, -7.9 to -7 and not -8, and 1e12, beyond the 32-bit range, is refused. A scale
    // with a zero part is refused too.
    const Case cases[] = {
        {ParameterItemTypeDouble, "1+2", 1, 3, 0},
        {ParameterItemTypeLength, "２＊３", 1, 6, 0},
        {ParameterItemTypeAngle, "45", 1, 45, 0},
        {ParameterItemTypeInteger, "-7.9", 1, -7, 0},
        {ParameterItemTypeInteger, "1e12", 0, 0, 0},
        {ParameterItemTypeScale, "1, 2", 1, 1, 2},
        {ParameterItemTypeScale, "0, 2", 0, 0, 0},
        {ParameterItemTypePoint, "10<90", 1, 0, 10},
        {ParameterItemTypePoint, "@5, 5", 1, 5, 5},
        {ParameterItemTypePoint, "3,4", 1, 3, 4},
        {ParameterItemTypePoint, "x", 0, 0, 0},
        {ParameterItemTypeText, "abc", 0, 0, 0},
        {ParameterItemTypeColor, "1", 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ParameterItemBase> item(CreateParameterItem(c.type));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(FeaturePropertyBase::ParseItemText(item.get(), CStringFromUtf8(c.text)), c.result) << c.text;
        if (!c.result) {
            EXPECT_TRUE(item->IsEmpty()) << c.text;
            continue;
        }
        // Items with a single number leave y at 0, which matches the 0 in the table, so the two
        // comparisons below serve all types.
        double x = 0;
        double y = 0;
        gp_Pnt2d point;
        int integer = 0;
        switch (c.type) {
        case ParameterItemTypeInteger:
            ASSERT_EQ(static_cast<IntegerParameterItem*>(item.get())->GetValue(integer), 1);
            x = integer;
            break;
        case ParameterItemTypeScale:
            ASSERT_EQ(static_cast<ScaleParameterItem*>(item.get())->GetScale(x, y), 1);
            break;
        case ParameterItemTypePoint:
            ASSERT_EQ(static_cast<PointParameterItem*>(item.get())->GetPoint(point), 1);
            x = point.X();
            y = point.Y();
            break;
        // Plain numbers, lengths and angles share DoubleParameterItem, so one cast covers them.
        default:
            ASSERT_EQ(static_cast<DoubleParameterItem*>(item.get())->GetValue(x), 1);
            break;
        }
        EXPECT_NEAR(x, c.x, 1e-9) << c.text;
        EXPECT_NEAR(y, c.y, 1e-9) << c.text;
    }

    // An empty text clears a filled item and succeeds; a failure leaves the value.
    PointParameterItem point;
    // The point is filled first, which separates the two outcomes: the half-typed "1," must keep
    // (1, 2), while the empty text must remove it.
    point.SetPoint(gp_Pnt2d(1, 2));
    EXPECT_EQ(FeaturePropertyBase::ParseItemText(&point, CStringFromUtf8("1,")), 0);
    EXPECT_FALSE(point.IsEmpty());
    EXPECT_EQ(FeaturePropertyBase::ParseItemText(&point, CString()), 1);
    EXPECT_TRUE(point.IsEmpty());
}

TEST(FeaturePropertyBaseTest, BaseRowsApplyAndClone)
{
    // Without a document RegisterRows finds no feature and adds nothing, so the row count is 0 and
    // index 0 is already out of range for ApplyRowValueAt.
    StandInProperty property(nullptr, 4, nullptr);
    EXPECT_EQ(property.GetRowCount(), 0);
    EXPECT_EQ(property.FindRowIndex(RowColor), -1);
    DoubleParameterItem value;
    EXPECT_EQ(property.ApplyRowValueAt(0, &value), 0);
    std::unique_ptr<FeaturePropertyBase> copy(property.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeClass(), property.GetRuntimeClass());
    EXPECT_EQ(copy->GetRecordID(), 4);
    // Both have record 4 and a null document, which is enough to be the same target.
    EXPECT_EQ(copy->IsSameTarget(&property), 1);

    // The base accepts everything and answers no row and no notice.
    FeaturePropertyBase base;
    EXPECT_EQ(base.ApplyRowValue(5, &value), 1);
    EXPECT_EQ(base.GetRowValue(5, &value, 1), 0);
    EXPECT_EQ(base.CheckNotify(nullptr), 0);
    // The base class has no target to compare, so it does not even match itself; derived classes
    // must override this for the unchanged check to work.
    EXPECT_EQ(base.IsSameTarget(&base), 0);
    EXPECT_EQ(FeaturePropertyBase::CreateFeatureProperty(nullptr, 1), nullptr);
}

// ---- notices ----

TEST_F(PropertyBarTest, NoticeAnswersMakeWorkPendingForTheNextIdleTurn)
{
    const int first = AddLine(0, 0, 1);
    const int second = AddLine(0, 5, 1);
    ASSERT_EQ(Show({first, second}), 1);
    const int rows = List().GetRowCount();

    // 2: a refresh, and the asking goes on.
    factory.behaviours[first].answers = {2};
    Notice(NotifyInfoKindLayer);
    EXPECT_EQ(factory.behaviours[second].asked, 1);
    EXPECT_EQ(List().GetPendingUpdate(), CFeaturePropertyListWnd::UpdateRefresh);

    // 1: the object registers its rows again, a rebuild is pending and later objects are not
    // asked. A later refresh does not undo the pending rebuild.
    factory.behaviours[first].answers = {1, 2};
    // The first object answers 1, so the second is not asked and its count stays 1. The next
    // notice takes the 2 from the queue, which alone would mean only a refresh.
    Notice(NotifyInfoKindFeature);
    EXPECT_EQ(factory.behaviours[second].asked, 1);
    EXPECT_EQ(List().GetPendingUpdate(), CFeaturePropertyListWnd::UpdateRebuild);
    Notice(NotifyInfoKindFeature);
    EXPECT_EQ(List().GetPendingUpdate(), CFeaturePropertyListWnd::UpdateRebuild);

    // Undo notices and others are not asked about.
    const int asked = factory.behaviours[first].asked;
    Notice(NotifyInfoKindUndo);
    EXPECT_EQ(factory.behaviours[first].asked, asked);

    // The idle turn does the pending rebuild. The features are unchanged, so the same number of
    // rows must come back.
    ProcessEvents();
    EXPECT_EQ(List().GetPendingUpdate(), CFeaturePropertyListWnd::UpdateNone);
    EXPECT_EQ(List().GetRowCount(), rows);
}

TEST_F(PropertyBarTest, PendingWorkRunsAfterTheOpenEditEnded)
{
    const int line = AddLine(0, 0, 1);
    ASSERT_EQ(Show({line}), 1);
    ShowActive();
    ASSERT_EQ(List().SelectRow(RowIndex(RowStart)), 1);
    ASSERT_NE(SelectedEditBox(List()), nullptr);

    // The line moves without the bar hearing it; then a notice asks for a refresh.
    doc.SetNotifyFunction(nullptr, nullptr);
    Line2dFeature moved;
    moved.SetPoint(gp_Pnt2d(2, 3), gp_Pnt2d(9, 9));
    moved.SetLayerID(layer);
    ASSERT_GT(doc.UpdateFeature(line, &moved, 0, 0), 0);
    factory.behaviours[line].answers = {2};
    Notice(NotifyInfoKindFeature);

    // The focus leaves the bar for another window.
    QLineEdit elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    // Runs the idle work directly instead of waiting for an idle turn. With the focus outside the
    // bar the open editor is closed first, and only then are the rows read again.
    List().OnIdleUpdate();
    EXPECT_EQ(List().GetSelectedRow()->GetEditor(), nullptr);
    EXPECT_EQ(List().GetPendingUpdate(), CFeaturePropertyListWnd::UpdateNone);
    gp_Pnt2d start;
    ASSERT_EQ(static_cast<const PointParameterItem*>(RowItem(RowStart))->GetPoint(start), 1);
    // The row shows the moved start (2, 3). If closing the editor had written its old text back,
    // (0, 0) would be read here.
    EXPECT_TRUE(start.IsEqual(gp_Pnt2d(2, 3), 1e-9));
}

TEST_F(PropertyBarTest, AnswerThreeAndDocumentNoticesEmptyTheBarAtOnce)
{
    const int first = AddLine(0, 0);
    const int second = AddLine(0, 5);
    ASSERT_EQ(Show({first, second}), 1);
    // Answer 3 drops all shown objects within the notice, without waiting for an idle turn, and so
    // the second object is not asked any more.
    factory.behaviours[first].answers = {3};
    Notice(NotifyInfoKindFeature);
    EXPECT_EQ(factory.behaviours[second].asked, 0);
    EXPECT_EQ(bar.GetPropertyCount(), 0);
    EXPECT_EQ(bar.GetShownKind(), 0);
    EXPECT_EQ(List().GetRowCount(), 0);

    // A document notice empties the bar and binds it to the notice's document.
    ASSERT_EQ(Show({first}), 1);
    Draw2dDocument other;
    Bind(&other);
    EXPECT_EQ(bar.GetDocument(), &other);
    EXPECT_EQ(bar.GetPropertyCount(), 0);
    EXPECT_EQ(List().GetRowCount(), 0);
    EXPECT_EQ(bar.GetPickToolBar()->GetItemType(), 0);
    // The bar must not stay bound to the local document, which is destroyed at the end of this
    // test, before the bar.
    Bind(&doc);
}

// A removal takes effect at once: the rows common to the remaining objects are worked out again,
// so the radius that the line had kept out comes back.
TEST_F(PropertyBarTest, RemovingAShownFeatureRebuildsFromTheOthers)
{
    const int line = AddLine(0, 0);
    const int circle = AddCircle(4);
    ASSERT_EQ(Show({line, circle}), 1);
    EXPECT_EQ(RowIndex(RowRadius), -1);
    EXPECT_EQ(bar.RemoveFeature(line), 1);
    EXPECT_EQ(bar.GetPropertyCount(), 1);
    EXPECT_GE(RowIndex(RowRadius), 0);
    EXPECT_EQ(bar.RemoveFeature(line), 0);
    // The last one leaves the bar empty, ready for the next selection.
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(circle));
    EXPECT_EQ(bar.RemoveFeatures(ids), 1);
    EXPECT_EQ(bar.GetShownKind(), 0);
    OtherKindProperty layerProperty;
    bar.SetProperty(&layerProperty, 0);
    // The shown object is a layer, so a feature number does not match it and nothing is removed.
    EXPECT_EQ(bar.RemoveFeature(1), 0);
}

TEST_F(PropertyBarTest, FeaturesThatAreGoneLeaveTheBarAtTheNextIdleTurn)
{
    const int line = AddLine(0, 0);
    const int circle = AddCircle(4);
    const int other = AddLine(0, 9);
    ASSERT_EQ(Show({line, circle}), 1);
    ASSERT_EQ(RowIndex(RowRadius), -1);

    // Another feature goes: the shown ones stay.
    ASSERT_EQ(doc.DeleteFeature(other, 0), 1);
    ProcessEvents();
    EXPECT_EQ(bar.GetPropertyCount(), 2);

    // A deletion taken back before the idle turn leaves the bar as it was.
    doc.BeginUndoOperation(nullptr);
    ASSERT_EQ(doc.DeleteFeature(line, 0), 1);
    doc.EndUndoOperation();
    ASSERT_EQ(doc.Undo(1), 1);
    ProcessEvents();
    EXPECT_EQ(bar.GetPropertyCount(), 2);

    // One shown feature goes: the rows are those of what is left.
    ASSERT_EQ(doc.DeleteFeature(line, 0), 1);
    ProcessEvents();
    ASSERT_EQ(bar.GetPropertyCount(), 1);
    EXPECT_EQ(bar.GetPropertyAt(0)->GetRecordID(), circle);
    EXPECT_GE(RowIndex(RowRadius), 0);

    // The last one goes: nothing is shown.
    ASSERT_EQ(doc.DeleteFeature(circle, 0), 1);
    ProcessEvents();
    EXPECT_EQ(bar.GetPropertyCount(), 0);
    EXPECT_EQ(bar.GetShownKind(), 0);
    EXPECT_EQ(List().GetRowCount(), 0);
}

// Empties the bar while it is still writing to its objects. The object whose write is running has
// to live until that write returns, so the objects may be freed only after the loop has stopped
// and the undo step is closed.
TEST_F(PropertyBarTest, ObjectsDroppedDuringAWriteGoAfterTheUndoStepClosed)
{
    struct Case {
        const char* what;
        bool documentNotice;
    };
    for (const Case c : {Case{"answer 3", false}, Case{"document notice", true}}) {
        const int first = AddLine(0, 0, 1);
        const int second = AddLine(0, 5, 1);
        ASSERT_EQ(Show({first, second}), 1);
        // The colour change makes the document send a notice, which Relay hands to the bar during
        // the write; the answer 3 is given there.
        if (!c.documentNotice)
            factory.behaviours[first].answers = {3};
        Draw2dDocument other;
        // This hook runs at the start of SetRowValue, before the document is updated. The write
        // still goes on afterwards, which is why the first line gets colour 6 in both cases.
        factory.behaviours[first].duringWrite = [&] {
            if (c.documentNotice)
                Bind(&other);
        };
        EXPECT_EQ(Edit<ColorParameterItem>(RowColor, [](ColorParameterItem& item) { item.SetColorNo(6); }), 0) << c.what;
        EXPECT_EQ(factory.behaviours[second].writes, 0) << c.what;
        EXPECT_EQ(ColorOf(first), 6) << c.what;
        EXPECT_EQ(ColorOf(second), 1) << c.what;
        // The step has to be closed on the document where it was opened, even when the bar has
        // been bound to another one meanwhile.
        EXPECT_EQ(doc.IsUndoOperationOpen(), 0) << c.what;
        EXPECT_EQ(bar.GetPropertyCount(), 0) << c.what;
        EXPECT_EQ(bar.GetDocument(), c.documentNotice ? &other : &doc) << c.what;
        // The hook refers to locals of this turn of the loop, so it is removed before they go out
        // of scope.
        factory.behaviours[first].duringWrite = nullptr;
        Bind(&doc);
    }
}

// ---- pick toolbar ----

TEST_F(PropertyBarTest, ThePickToolbarOffersTheMenuOfTheRowType)
{
    const int line = AddLine(0, 0);
    const int arc = AddArc(4);
    struct Case {
        int id;
        WORD row;
        const char* button; // null: no button
        std::vector<std::string> entries;
    };
    // The first case is repeated after the row without a button, to show that the button and its
    // menu come back.
    const Case cases[] = {
        {line, RowStart, "画面から座標入力", {"画面から指定(&D)", "相対点(&R)", "2 点中点(&M)"}},
        {arc, RowRadius, "画面から長さ入力", {"2 点距離(&2)", "図形長さ(&F)"}},
        {arc, RowAngle, "画面から角度入力", {"2 点角度(&2)", "3 点角度(&3)", "図形角度(&F)"}},
        {line, RowKind, nullptr, {}},
        {line, RowStart, "画面から座標入力", {"画面から指定(&D)", "相対点(&R)", "2 点中点(&M)"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Show({c.id}), 1);
        ASSERT_EQ(List().SelectRow(RowIndex(c.row)), 1);
        QToolButton* button = bar.GetPickToolBar()->GetMenuButton();
        if (c.button == nullptr) {
            EXPECT_EQ(button, nullptr) << c.row;
            continue;
        }
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(button->text().toStdString(), c.button);
        std::vector<std::string> entries;
        for (QAction* action : button->menu()->actions())
            entries.push_back(action->text().toStdString());
        EXPECT_EQ(entries, c.entries) << c.button;
        // One action after several row changes shows that the old button is replaced and not added
        // to.
        EXPECT_EQ(bar.GetPickToolBar()->actions().size(), 1);
    }
}

TEST_F(PropertyBarTest, ApplyItemToAllSkipsObjectsWithoutTheRow)
{
    const int line = AddLine(0, 0);
    const int circle = AddCircle(4);
    ASSERT_EQ(Show({line, circle}), 1);
    PointParameterItem point;
    // The id in the item selects the row to write; the list's selection plays no part.
    point.SetId(RowStart);
    point.SetPoint(gp_Pnt2d(7, 8));
    EXPECT_EQ(bar.ApplyItemToAll(&point), 1);
    EXPECT_TRUE(StartOf(line).IsEqual(gp_Pnt2d(7, 8), 1e-9));
    // The circle is passed over without a try, and so it does not turn the answer into 0 as a
    // refusing object would.
    EXPECT_EQ(factory.behaviours[circle].writes, 0);
    EXPECT_EQ(doc.IsUndoOperationOpen(), 0);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_TRUE(StartOf(line).IsEqual(gp_Pnt2d(0, 0), 1e-9));
}

} // namespace
