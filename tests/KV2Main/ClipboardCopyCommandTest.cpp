// The cut and copy commands replayed through the command manager over a drawing document in a
// tab view: what the clipboard document holds, the private bytes, the cut's undo step and the
// step results.
#include "DrawViewTestUtil.h"

#include "ClipboardTestUtil.h"

#include "CKV2OleClientItem.h"
#include "CKV2OleDataSource.h"
#include "CKV2SrvrItem.h"
#include "Circle2dFeature.h"
#include "ClipboardCopy2dCommand.h"
#include "BalloonSetting.h"
#include "DimensionSetting.h"
#include "FeatureGroupParameterItem.h"
#include "GridSetting.h"
#include "HatchSetting.h"
#include "LayerFeatureTable.h"
#include "LeadSetting.h"
#include "OleObject2dFeature.h"
#include "PointMarkerSetting.h"
#include "PointParameterItem.h"
#include "TextSetting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <initializer_list>
#include <set>

using namespace clipboardtest;

namespace {

// Cuts and copies features out of a drawing shown in a tab view and compares three results: the
// document held by the source's embedded item, the private bytes on the system clipboard, and the
// source drawing with its undo history. A test builds its source first, opens the window and then
// runs the command with the features as parameter 0 and the base point as parameter 1; the base
// point triggers the copy. The system clipboard and the current clipboard source outlive a single
// test, so the fixture resets them.
enum : UINT {
    kCutId = 57635,
    kCopyId = 57634,
};

const QString kPrivate = QString::fromLatin1(CKV2Doc::ClipboardMimeType());

class ClipboardCopyCommandTest : public TabViewFixture {
protected:
    // The base fixture comes first because the current layer is read from its model. The helpers
    // put new features on this layer unless told otherwise.
    void SetUp() override
    {
        TabViewFixture::SetUp();
        QGuiApplication::clipboard()->clear();
        layer = model->GetCurrentLayerID();
    }
    // Running commands and the clipboard are let go before the base fixture's own teardown, and
    // the current clipboard source is reset so that the next test does not meet this one's copy.
    void TearDown() override
    {
        manager.CancelAllCommands();
        QGuiApplication::clipboard()->clear();
        DocumentClipboardSource::SetCurrent(nullptr);
        TabViewFixture::TearDown();
    }

    // A layer of -1 stands for the layer noted during setup. The returned id is what the tests
    // later pass as a chosen feature.
    int AddLineTo(const DrawingFeatureBase* drawing, double x0, double y0, double x1, double y1, long onLayer = -1)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x0, y0), gp_Pnt2d(x1, y1));
        line.SetLayerID(onLayer == -1 ? layer : onLayer);
        return model->AddFeature(&line, drawing, 0);
    }
    int AddCircleTo(const DrawingFeatureBase* drawing, double x, double y, double r)
    {
        Circle2dFeature circle;
        circle.SetCenterPoint(gp_Pnt2d(x, y));
        circle.SetRadius(r);
        circle.SetLayerID(layer);
        return model->AddFeature(&circle, drawing, 0);
    }
    // An embedded object on the paper whose item holds the bytes (none: an empty item).
    int AddObject(std::vector<BYTE> stored)
    {
        CKV2OleClientItem* item = model->CreateOleClientItem();
        item->SetStoredData(stored);
        // With no bytes the item also gets no picture and no extent. The cut test uses such an
        // item as the object that cannot be copied.
        if (!stored.empty()) {
            item->SetCachedPicture({'<', 's', 'v', 'g', '/', '>'});
            item->SetCachedExtent(SIZE{2000, 1000});
            item->UpdateItemExtent();
        }
        OleObject2dFeature ole;
        ole.SetPoint(gp_Pnt2d(100, 100));
        ole.SetWidth(20);
        ole.SetHeight(10);
        ole.SetLayerID(layer);
        ole.SetContainerItem(item);
        return model->AddFeature(&ole, paper, 0);
    }

    CommandBase* Top() const { return manager.GetRunningCommand(); }
    static CDWordArray Ids(std::initializer_list<int> ids)
    {
        CDWordArray list;
        for (int id : ids)
            list.Add(static_cast<DWORD>(id));
        return list;
    }
    // Starts the command and chooses the features as a finished pick gives them.
    void Start(UINT id, std::initializer_list<int> ids)
    {
        // A failed assertion here leaves only this helper, not the calling test, which goes on and
        // fails again at its own checks.
        ASSERT_EQ(manager.ExecuteCommand(id), 1) << id;
        ASSERT_NE(Top(), nullptr);
        FeatureGroupParameterItem group;
        // Starts from the command's own item and changes only the ids, so the rest of the value is
        // what the command set up. Passing it through the manager moves the command on as a real
        // pick would.
        group.CopyFrom(Top()->GetParameterItem(0));
        group.ReplaceIds(Ids(ids));
        ASSERT_EQ(manager.SetParameterValue(0, &group, 1), 1);
    }
    // The base point given in the active drawing's coordinates ends the step.
    void Base(double x, double y) { manager.SetPointParameter(1, gp_Pnt2d(x, y), 0, 0); }
    void Copy(UINT id, std::initializer_list<int> ids, double x, double y)
    {
        Start(id, ids);
        Base(x, y);
    }

    // Null until a copy has succeeded, which the step results test relies on. The pointer is to be
    // fetched again after each copy, since another copy replaces the document.
    CKV2Doc* Held() { return document.GetEmbeddedItem()->GetClipboardDocument(); }
    Draw2dDocument* HeldModel() { return Held() ? Held()->GetDrawDocument() : nullptr; }
    // Gives an empty array both when the clipboard has no data and when the data lacks the private
    // format, so callers check for emptiness before comparing.
    QByteArray PrivateBytes() const
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data ? data->data(kPrivate) : QByteArray();
    }
    std::vector<CString> DrawingNames(const Draw2dDocument* of) const
    {
        std::vector<CString> names;
        for (int i = 0; i < of->GetDrawingFeatureCount(); ++i)
            names.push_back(of->GetDrawingFeatureByDisplayOrder(i)->GetDrawingName());
        return names;
    }
    // Position -1 both starts the walk and marks its end. The features come in the drawing's own
    // order, which the tests use to tell two lines apart.
    std::vector<const Feature2dBase*> Features(const DrawingFeatureBase* drawing) const
    {
        std::vector<const Feature2dBase*> features;
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos))
            features.push_back(drawing->GetFeature(pos));
        return features;
    }
    // Set anew for each test during setup.
    long layer = -1;
};

TEST_F(ClipboardCopyCommandTest, ACopyFromThePaperViewHoldsThePaperAndOnlyThePartDrawingsOfTheFeatures)
{
    // The source: a named paper of a free size, "部分図 1" at 1:2 moved and turned, and a
    // second part drawing whose feature is not copied.
    const CString paperName = CStringFromUtf8("外形図");
    const CString partName = part->GetDrawingName();
    ASSERT_EQ(model->SetDrawingName(paper->GetDrawingName(), paperName), 1);
    ASSERT_EQ(model->SetPaperSize(500, 350, 0), 1);
    ASSERT_EQ(model->SetPartDrawingScale(partName, 1, 2, 0, 1, 1, 0), 1);
    ASSERT_EQ(model->SetPartDrawingOrigin(partName, gp_Pnt2d(50, 40), 0), 1);
    ASSERT_EQ(model->SetPartDrawingAngle(partName, 15, 0), 1);
    ASSERT_EQ(model->SetDrawingState(partName, DrawingStateDisplayOnly, 0), 1);
    ASSERT_EQ(model->SetDrawingPrintable(partName, 0), 1);
    // The setting is copied out, changed and handed back through the model; changing the local
    // copy alone would not reach the drawing. The settings further down follow the same pattern.
    GridSetting grid = *part->GetGridSetting();
    ASSERT_EQ(grid.SetStep(7, 9), 1);
    ASSERT_EQ(model->SetDrawingGridSetting(partName, grid, 0), 1);
    const int other = model->AddPartDrawingFeature(CStringFromUtf8("部分図 2").GetString());
    ASSERT_NE(other, -1);
    const DrawingFeatureBase* otherPart = model->GetDrawingFeatureByID(other);
    // This line brings the source to four features, of which only three are copied, so a copy of
    // the whole drawing would show.
    ASSERT_GT(AddLineTo(otherPart, 0, 0, 5, 5), 0);
    ASSERT_EQ(model->SetCurrentColorNo(5), 1);
    ASSERT_EQ(model->SetCurrentLineWidthNo(2), 1);
    PointMarkerSetting marker = *model->GetPointMarkerSetting();
    ASSERT_EQ(marker.SetSize(4.5), 1);
    ASSERT_EQ(model->SetPointMarkerSetting(marker), 1);
    TextSetting text = *model->GetTextSetting();
    ASSERT_EQ(text.SetFontName(CStringFromUtf8("ＭＳ 明朝")), 1);
    ASSERT_EQ(model->SetTextSetting(text), 1);
    DimensionSetting dimension = *model->GetDimensionSetting();
    ASSERT_EQ(dimension.SetPrecision(3), 1);
    ASSERT_EQ(model->SetDimensionSetting(dimension), 1);
    const int line1 = AddLineTo(part, 0, 0, 10, 0);
    const int line2 = AddLineTo(part, 0, 0, 0, 10);
    const int circle = AddCircleTo(paper, 200, 150, 20);
    OpenWindow();
    // The paper page shows, with the part drawing chosen in its strip: points are in its units.
    ASSERT_EQ(tabView->GetActiveDrawView()->GetDrawingFeature(), paper);
    // Makes the part drawing active while the view still shows the paper. The base point is then
    // given in the part's units although the paper tab is open.
    tabView->SelectDrawingInPaperView(paper, part);
    ASSERT_EQ(model->GetActiveDrawingFeature(), part);
    ASSERT_EQ(tabView->GetActiveDrawView()->GetDrawingFeature(), paper);

    // The ids mix both drawings, with the paper's circle first, so the copy has to sort each
    // feature into its own drawing.
    Copy(kCopyId, {circle, line1, line2}, 4, 6);

    Draw2dDocument* held = HeldModel();
    ASSERT_NE(held, nullptr);
    // Paper and used part only: "部分図 2" must be absent because none of its features was chosen.
    EXPECT_EQ(DrawingNames(held), (std::vector<CString>{paperName, partName}));
    double width = 0, height = 0;
    held->GetPaperSize(width, height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 350);
    const DrawingFeatureBase* heldPart = held->GetDrawingFeatureByName(partName);
    ASSERT_NE(heldPart, nullptr);
    EXPECT_EQ(heldPart->GetScaleNumeratorX(), 1);
    EXPECT_EQ(heldPart->GetScaleDenominatorX(), 2);
    EXPECT_EQ(heldPart->IsScaleYEnabled(), 0);
    EXPECT_EQ(heldPart->GetOrigin().X(), 50);
    EXPECT_EQ(heldPart->GetOrigin().Y(), 40);
    EXPECT_EQ(heldPart->GetAngle(), 15);
    EXPECT_EQ(heldPart->GetDrawingState(), DrawingStateDisplayOnly);
    EXPECT_EQ(heldPart->IsPrintable(), 0);
    double stepX = 0, stepY = 0;
    heldPart->GetGridSetting()->GetStep(stepX, stepY);
    EXPECT_EQ(stepX, 7);
    EXPECT_EQ(stepY, 9);
    EXPECT_EQ(held->GetCurrentColorNo(), 5);
    EXPECT_EQ(held->GetCurrentLineTypeNo(), model->GetCurrentLineTypeNo());
    EXPECT_EQ(held->GetCurrentLineWidthNo(), 2);
    EXPECT_TRUE(held->GetPointMarkerSetting()->IsEqual(model->GetPointMarkerSetting()));
    EXPECT_TRUE(held->GetTextSetting()->IsEqual(model->GetTextSetting()));
    EXPECT_TRUE(held->GetLeadSetting()->IsEqual(model->GetLeadSetting()));
    EXPECT_TRUE(held->GetBalloonSetting()->IsEqual(model->GetBalloonSetting()));
    EXPECT_TRUE(held->GetDimensionSetting()->IsEqual(model->GetDimensionSetting()));
    EXPECT_TRUE(held->GetHatchSetting()->IsEqual(model->GetHatchSetting()));

    const auto onPaper = Features(held->GetPaperFeature());
    ASSERT_EQ(onPaper.size(), 1u);
    EXPECT_EQ(onPaper[0]->GetFeatureType(), FeatureTypeCircle);
    const auto onPart = Features(heldPart);
    ASSERT_EQ(onPart.size(), 2u);
    // The first line ends at (10, 0) and the second at (0, 10), so these two checks also fix the
    // order of the lines within the part.
    EXPECT_EQ(static_cast<const Line2dFeature*>(onPart[0])->GetEndPoint().X(), 10);
    EXPECT_EQ(static_cast<const Line2dFeature*>(onPart[1])->GetEndPoint().Y(), 10);
    // The source's current layer has that id in the new document too.
    EXPECT_EQ(held->GetCurrentLayerID(), model->GetCurrentLayerID());

    // The paper tab and the part drawing's tab, the paper current; the layer list is left out.
    const DrawViewInfo& views = Held()->GetDrawViewInfo();
    ASSERT_EQ(views.GetViewInfoCount(), 2);
    EXPECT_EQ(views.GetViewType(0), ViewTypePaper);
    EXPECT_EQ(views.GetViewID(0), held->GetPaperFeatureID());
    EXPECT_EQ(views.GetViewType(1), ViewTypePartDrawing);
    EXPECT_EQ(views.GetViewID(1), heldPart->GetDrawingID());
    EXPECT_EQ(views.GetCurrentView(), 0);

    // The private bytes: the held document's archive, then the base point on the paper.
    const QByteArray bytes = PrivateBytes();
    const PastedDrawing pasted = ReadPrivateFormat(bytes);
    // Two doubles of eight bytes each, x and then y, follow the document.
    EXPECT_EQ(pasted.leftAfterDocument, 16u);
    gp_Pnt2d world;
    // The point (4, 6) was given in the part's coordinates but is stored in the paper's, because
    // the paper view was showing. The expected value goes through the part's scale, angle and
    // origin.
    part->ConvertPointLocalToWorld(gp_Pnt2d(4, 6), world);
    EXPECT_DOUBLE_EQ(pasted.x, world.X());
    EXPECT_DOUBLE_EQ(pasted.y, world.Y());
    // Everything before those 16 bytes must equal the archive of the held document, byte for byte.
    EXPECT_EQ(bytes.left(bytes.size() - 16), DocumentBytes(*Held()));
    EXPECT_EQ(DrawingNames(pasted.doc->GetDrawDocument()), (std::vector<CString>{paperName, partName}));
    // The circle and the two lines; the source below still has four with the line that was not
    // chosen.
    EXPECT_EQ(pasted.doc->GetDrawDocument()->GetFeatureCount(), 3);
    // Nothing of the source changed.
    EXPECT_EQ(model->GetFeatureCount(), 4);
    EXPECT_EQ(model->CanUndo(), 0);
}

TEST_F(ClipboardCopyCommandTest, FromAPartDrawingsTabTheBaseStaysInItsCoordinatesAndItsEntryIsCurrent)
{
    // Scale and origin differ from the paper's, so a base point converted by mistake would no
    // longer be (4, 6).
    ASSERT_EQ(model->SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 1, 0), 1);
    ASSERT_EQ(model->SetPartDrawingOrigin(part->GetDrawingName(), gp_Pnt2d(30, 20), 0), 1);
    const int line = AddLineTo(part, 0, 0, 10, 0);
    OpenWindow();
    // Here the part has its own tab, unlike the test above where it was only chosen within the
    // paper view.
    ASSERT_EQ(tabView->ShowDrawingTab(part), 1);
    ProcessEvents();
    ASSERT_EQ(tabView->GetActiveDrawView()->GetDrawingFeature(), part);

    Copy(kCopyId, {line}, 4, 6);

    ASSERT_NE(Held(), nullptr);
    const DrawViewInfo& views = Held()->GetDrawViewInfo();
    ASSERT_EQ(views.GetViewInfoCount(), 2);
    // Index 1 is the part drawing, the tab the copy was made from; the paper keeps index 0.
    EXPECT_EQ(views.GetCurrentView(), 1);
    EXPECT_EQ(views.GetCurrentViewType(), ViewTypePartDrawing);
    // The paper tab comes first, as the tabs do.
    EXPECT_EQ(views.GetViewType(0), ViewTypePaper);
    const QByteArray bytes = PrivateBytes();
    const PastedDrawing pasted = ReadPrivateFormat(bytes);
    EXPECT_EQ(pasted.leftAfterDocument, 16u);
    EXPECT_EQ(pasted.x, 4);
    EXPECT_EQ(pasted.y, 6);
    // Reads the last 16 bytes directly, x in the first eight and y in the last eight, so the
    // layout is checked apart from the reader used above.
    EXPECT_EQ(LeDouble(bytes, bytes.size() - 16), 4);
    EXPECT_EQ(LeDouble(bytes, bytes.size() - 8), 6);
}

TEST_F(ClipboardCopyCommandTest, ALayerTheNewDocumentLacksIsMadeAndTheCurrentLayerFallsBackToTheFirst)
{
    const long group = model->AddLayerGroup(CStringFromUtf8("構造").GetString(), -1);
    ASSERT_NE(group, -1);
    // The layer lies inside a group, so the copy has to bring the group along to keep the layer's
    // place in the tree.
    const long wall = model->AddLayer(CStringFromUtf8("壁").GetString(), group);
    ASSERT_NE(wall, -1);
    ASSERT_EQ(model->SetLayerColorNo(wall, 7, 0), 1);
    ASSERT_EQ(model->SetLayerState(wall, LayerFeatureStateDisplayOnly, 0), 1);
    const int onWall = AddLineTo(paper, 0, 0, 10, 10, wall);
    // The current layer is one the new document has no id for.
    const long other = model->AddLayer(CStringFromUtf8("その他").GetString(), -1);
    // No copied feature lies on this layer, so the new document has no reason to create it.
    ASSERT_EQ(model->SetCurrentLayerID(other, 0), 1);
    OpenWindow();

    Copy(kCopyId, {onWall}, 0, 0);

    Draw2dDocument* held = HeldModel();
    ASSERT_NE(held, nullptr);
    const auto features = Features(held->GetPaperFeature());
    ASSERT_EQ(features.size(), 1u);
    const LayerFeatureTable* layers = held->GetLayerTable();
    // The layer's id in the new document need not be the source's, so it is taken from the copied
    // feature and checked by name, parent, colour and state.
    const long heldWall = features[0]->GetLayerID();
    ASSERT_TRUE(layers->IsExistLayerID(heldWall));
    EXPECT_EQ(layers->GetLayerName(heldWall), CStringFromUtf8("壁"));
    EXPECT_EQ(layers->GetLayerName(layers->GetParentLayerID(heldWall)), CStringFromUtf8("構造"));
    EXPECT_EQ(layers->GetLayerColorNo(heldWall), 7);
    EXPECT_EQ(layers->GetLayerState(heldWall), LayerFeatureStateDisplayOnly);
    // A precondition for the next check: if the new document knew this id, the fallback to the
    // first layer would not be exercised.
    ASSERT_FALSE(layers->IsExistLayerID(other));
    EXPECT_EQ(held->GetCurrentLayerID(), layers->GetNextLayerID(LayerFeatureTable::GetRootLayerID()));
}

TEST_F(ClipboardCopyCommandTest, AnEmbeddedObjectArrivesWithAnItemOfItsOwn)
{
    // The bytes are not empty, so the item also gets a picture and an extent, which are compared
    // below.
    const int object = AddObject({1, 2, 3, 4});
    OpenWindow();
    Copy(kCopyId, {object}, 0, 0);

    Draw2dDocument* held = HeldModel();
    ASSERT_NE(held, nullptr);
    const auto features = Features(held->GetPaperFeature());
    ASSERT_EQ(features.size(), 1u);
    const auto* copy = dynamic_cast<const OleObject2dFeature*>(features[0]);
    ASSERT_NE(copy, nullptr);
    const CKV2OleClientItem* source = static_cast<const OleObject2dFeature*>(model->GetFeature(object))->GetContainerItem();
    const CKV2OleClientItem* own = copy->GetContainerItem();
    ASSERT_NE(own, nullptr);
    // A separate item with equal content that belongs to the held document, so it does not depend
    // on the source's item.
    EXPECT_NE(own, source);
    EXPECT_EQ(own->GetDocument(), Held());
    EXPECT_EQ(own->GetStoredData(), source->GetStoredData());
    EXPECT_EQ(own->GetCachedPicture(), source->GetCachedPicture());
    EXPECT_EQ(own->GetItemWidth(), source->GetItemWidth());
    // Only the stored feature's item: the clone made on the way is gone again.
    EXPECT_EQ(Held()->GetItemCount(), 1);
    const PastedDrawing pasted = ReadPrivateFormat(PrivateBytes());
    // The object's item also survives being written to the private bytes and read back.
    EXPECT_EQ(pasted.doc->GetItemCount(), 1);
}

// A cut deletes only what the clipboard took: an object whose item holds nothing cannot be
// cloned, and it stays in the drawing rather than living on in the undo history alone.
TEST_F(ClipboardCopyCommandTest, ACutDeletesOnlyTheCopiedFeaturesInOneUndoStep)
{
    const int line = AddLineTo(paper, 0, 0, 10, 0);
    const int circle = AddCircleTo(paper, 50, 50, 5);
    const int empty = AddObject({});
    // Drops what the setup may have recorded, so that one undo leading to an empty history proves
    // the cut was a single step.
    model->ClearUndoRedoHistory();
    OpenWindow();

    Copy(kCutId, {line, circle, empty}, 1, 2);

    ASSERT_NE(HeldModel(), nullptr);
    // Three features were chosen and two arrive: the line and the circle.
    EXPECT_EQ(HeldModel()->GetFeatureCount(), 2);
    EXPECT_EQ(model->GetFeature(line), nullptr);
    EXPECT_EQ(model->GetFeature(circle), nullptr);
    EXPECT_NE(model->GetFeature(empty), nullptr);
    // Kept from before the undo, to show afterwards that undoing the cut leaves the clipboard
    // alone.
    const QByteArray bytes = PrivateBytes();
    ASSERT_FALSE(bytes.isEmpty());

    // One step brings both back; the clipboard still answers the same bytes.
    ASSERT_EQ(model->CanUndo(), 1);
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(model->CanUndo(), 0);
    EXPECT_NE(model->GetFeature(line), nullptr);
    EXPECT_NE(model->GetFeature(circle), nullptr);
    EXPECT_EQ(PrivateBytes(), bytes);
}

TEST_F(ClipboardCopyCommandTest, ASecondCopyReplacesTheFirst)
{
    const int line = AddLineTo(paper, 0, 0, 10, 0);
    const int circle = AddCircleTo(paper, 50, 50, 5);
    OpenWindow();
    Copy(kCopyId, {line}, 0, 0);
    // Only tested for null here; the second copy replaces this document, so the pointer must not
    // be used after it.
    const CKV2Doc* first = Held();
    ASSERT_NE(first, nullptr);
    // The command waits for new features and a new base point.
    ASSERT_NE(Top(), nullptr);
    // The copy leaves the command running with both parameters emptied.
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(1), 1);

    Copy(kCopyId, {circle}, 3, 4);
    ASSERT_NE(Held(), nullptr);
    // One feature, the circle: the second copy does not add to the first.
    ASSERT_EQ(HeldModel()->GetFeatureCount(), 1);
    EXPECT_EQ(Features(HeldModel()->GetPaperFeature())[0]->GetFeatureType(), FeatureTypeCircle);
    const PastedDrawing pasted = ReadPrivateFormat(PrivateBytes());
    EXPECT_EQ(pasted.x, 3);
    EXPECT_EQ(pasted.y, 4);
    EXPECT_EQ(pasted.doc->GetDrawDocument()->GetFeatureCount(), 1);
}

TEST_F(ClipboardCopyCommandTest, StepResults)
{
    const int line = AddLineTo(paper, 0, 0, 10, 0);
    OpenWindow();
    // The clipboard takes ownership of this object. Its text must still be there after each case
    // below, which shows that a step without a copy leaves the clipboard as it was.
    auto* sentinel = new QMimeData;
    sentinel->setText(QStringLiteral("before"));
    QGuiApplication::clipboard()->setMimeData(sentinel);

    // Each row says which inputs are given and which view is showing, with the expected step
    // result. The cut id appears in rows that stop early, so the line's survival is checked for
    // the deleting command too.
    struct Case {
        const char* what;
        UINT id;
        bool features;
        bool base;
        bool tabView;
        bool tableTab;
        int result;
    } cases[] = {
        {"nothing given", kCopyId, false, false, true, false, CommandStepContinue},
        {"no base point", kCopyId, true, false, true, false, CommandStepContinue},
        {"no features", kCutId, false, true, true, false, CommandStepContinue},
        {"no tab view", kCutId, true, true, false, false, CommandStepReset},
        {"a table tab", kCutId, true, true, true, true, CommandStepFinished},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(manager.ExecuteCommand(c.id), 1) << c.what;
        CommandBase* command = Top();
        // The values go straight into the command's items, past the manager, so nothing runs
        // before the explicit call to Execute and its result can be read.
        if (c.features)
            static_cast<FeatureGroupParameterItem*>(command->GetParameterItem(0))->ReplaceIds(Ids({line}));
        if (c.base)
            static_cast<PointParameterItem*>(command->GetParameterItem(1))->SetPoint(gp_Pnt2d(1, 1));
        // Takes away only the site; the tab view itself stays open and is given back at the end of
        // the pass.
        if (!c.tabView)
            manager.SetTabViewSite(nullptr);
        if (c.tableTab)
            ASSERT_EQ(tabView->ShowLayerTableTab(), 1);
        EXPECT_EQ(command->Execute(1), c.result) << c.what;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before")) << c.what;
        EXPECT_NE(model->GetFeature(line), nullptr) << c.what;
        // No held document may be left behind by a step that did not copy.
        EXPECT_EQ(Held(), nullptr) << c.what;
        manager.CancelAllCommands();
        // Clears the active view before setting the same one again, so the manager connects to it
        // afresh after the case that removed the site.
        manager.SetActiveTabView(nullptr);
        manager.SetActiveTabView(tabView.get());
        // Leaves the layer table tab that a case may have opened, so that the paper is showing
        // again.
        ASSERT_EQ(tabView->ShowPaperTab(), 1);
    }

    // 3 when no chosen feature is left (the manager did not hear of the deletion), 1 after
    // the copy.
    const int gone = AddLineTo(paper, 5, 5, 9, 9);
    ASSERT_EQ(manager.ExecuteCommand(kCopyId), 1);
    CommandBase* command = Top();
    auto* group = static_cast<FeatureGroupParameterItem*>(command->GetParameterItem(0));
    group->ReplaceIds(Ids({gone}));
    static_cast<PointParameterItem*>(command->GetParameterItem(1))->SetPoint(gp_Pnt2d(1, 1));
    // Deleted after it was chosen, so the command's parameter still holds an id that the model no
    // longer knows.
    ASSERT_EQ(model->DeleteFeature(gone, 0), 1);
    EXPECT_EQ(command->Execute(1), CommandStepUnchanged);
    EXPECT_EQ(Held(), nullptr);
    // One id is gone and one still exists: the missing one is passed over and the copy goes ahead
    // with the line.
    group->ReplaceIds(Ids({gone, line}));
    EXPECT_EQ(command->Execute(1), CommandStepRepeat);
    EXPECT_NE(Held(), nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kPrivate));
}

} // namespace
