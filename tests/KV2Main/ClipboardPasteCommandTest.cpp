// The paste commands replayed through the command manager over drawing documents in tab
// views: drawings copied by the copy command placed again, pictures, texts and images, the
// chooser, damaged clipboard data and the drag preview.
#include "DrawViewTestUtil.h"

#include "ClipboardTestUtil.h"

#include "CKV2OleClientItem.h"
#include "CKV2OleDataSource.h"
#include "CKV2PasteSpecialDialog.h"
#include "CKV2SrvrItem.h"
#include "CannedDialogService.h"
#include "ClipboardPaste2dCommand.h"
#include "Cp932.h"
#include "Drag.h"
#include "FeatureGroupParameterItem.h"
#include "Image2dFeature.h"
#include "LayerFeatureTable.h"
#include "OleObject2dFeature.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"
#include "ScaleParameterItem.h"
#include "Text2dFeature.h"
#include "TextSetting.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

using namespace clipboardtest;

namespace {

// Runs the paste commands on real documents and checks the features, layers, undo steps and drag
// previews that result. A test fills the clipboard, by the copy command or by setting formats
// directly, starts a paste command by its id and gives it a paste point, which makes it step. The
// manager works on its active document and view, so a test with two documents switches both before
// it copies from one and pastes into the other. Clipboard and current clipboard source outlive a
// single test, so the fixture resets them.
enum : UINT {
    kCopyId = 57634,
    kPasteId = 57637,
    kPasteSpecialId = 57639,
};

// Kept as QString because QMimeData and the chooser's format list are keyed by QString.
const QString kPrivate = QString::fromLatin1(CKV2Doc::ClipboardMimeType());
const QString kPicture = QString::fromLatin1(CKV2OleDataSource::PictureMimeType);

// A picture of 40 × 20 mm.
const QByteArray kSvg = QByteArrayLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40mm\" height=\"20mm\" viewBox=\"0 0 40 20\">"
    "<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"red\"/></svg>");

// Holds one document from the base fixture and a second, target, that stays without a view until
// OpenTarget is called. The member order matters: scopedDialogs points at dialogs and targetView
// is built on target, and members are destroyed in reverse order, so each user goes before what it
// uses.
class ClipboardPasteCommandTest : public TabViewFixture {
protected:
    // The clipboard belongs to the whole process, so content from an earlier test is dropped
    // before the first command looks at it.
    void SetUp() override
    {
        TabViewFixture::SetUp();
        QGuiApplication::clipboard()->clear();
        // The layer current at the start is remembered, as tests expect pasted pictures and images
        // to land on it.
        layer = model->GetCurrentLayerID();
    }
    // Commands are cancelled first, while the views and documents they work on still exist. The
    // manager is then turned away from the target view and document, which OpenTarget may have
    // made active, before that view is destroyed; otherwise it would keep a pointer to a dead
    // view.
    void TearDown() override
    {
        manager.CancelAllCommands();
        manager.SetActiveTabView(nullptr);
        manager.SetActiveDocument(&document);
        targetView.reset();
        QGuiApplication::clipboard()->clear();
        DocumentClipboardSource::SetCurrent(nullptr);
        TabViewFixture::TearDown();
    }

    // Returns the id of the new feature, which is what Copy expects in its list. The layer is
    // given explicitly so that a line can lie on another layer than the current one.
    int AddLineTo(Draw2dDocument* to, const DrawingFeatureBase* drawing, double x0, double y0, double x1, double y1,
        long onLayer)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x0, y0), gp_Pnt2d(x1, y1));
        line.SetLayerID(onLayer);
        return to->AddFeature(&line, drawing, 0);
    }
    int AddLineTo(const DrawingFeatureBase* drawing, double x0, double y0, double x1, double y1)
    {
        return AddLineTo(model, drawing, x0, y0, x1, y1, layer);
    }

    // The paper page shows with the drawing active, as a click on its strip tab leaves it.
    void Activate(const DrawingFeatureBase* drawing)
    {
        // The order counts: the paper tab is shown first, then the drawing is made active in the
        // document and selected in the view. The two checks at the end make sure that document and
        // view agree, since a later command could otherwise work in another drawing's units. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(tabView->ShowPaperTab(), 1);
        ASSERT_TRUE(model->ActivateDrawingFeature(drawing, 1));
        tabView->SelectDrawingInPaperView(paper, drawing);
        ProcessEvents();
        ASSERT_EQ(model->GetActiveDrawingFeature(), drawing);
        ASSERT_EQ(tabView->GetActiveDrawView()->GetActiveDrawingFeature(), drawing);
    }

    CommandBase* Top() const { return manager.GetRunningCommand(); }
    // Null when no command runs or when the running one is of another type, so it also serves to
    // check that the paste command is the one waiting.
    ClipboardPaste2dCommand* Paste() const { return dynamic_cast<ClipboardPaste2dCommand*>(Top()); }
    // Turns a parameter's id into its position in the current list. The paste point has id 3
    // throughout, but sits at position 2 after scale and angle for own data and at position 0 for
    // text, images and pictures.
    int Index(int id) const { return Top()->FindParameterIndex(id); }

    // The copy command over the features, with the base point in the active drawing's units.
    void Copy(std::initializer_list<int> ids, double x, double y)
    {
        ASSERT_EQ(manager.ExecuteCommand(kCopyId), 1);
        FeatureGroupParameterItem group;
        // The command's own item is copied and only its id list replaced, so whatever else the
        // item carries stays as the command set it up.
        group.CopyFrom(Top()->GetParameterItem(0));
        CDWordArray list;
        for (int id : ids)
            list.Add(static_cast<DWORD>(id));
        group.ReplaceIds(list);
        ASSERT_EQ(manager.SetParameterValue(0, &group, 1), 1);
        // The base point is the last input the copy needs: giving it makes the command step and
        // fill the clipboard. The command is then cancelled so that it does not stay on top of the
        // manager when the paste starts.
        manager.SetPointParameter(1, gp_Pnt2d(x, y), 0, 0);
        manager.CancelAllCommands();
        ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kPrivate));
    }
    // The paste point given in the active drawing's units steps the command.
    void Place(double x, double y) { manager.SetPointParameter(Index(3), gp_Pnt2d(x, y), 0, 0); }
    // Enters a value as text, as a user would type it, and answers 1 when the command took it.
    int Typed(int id, const char* text) { return manager.SetParameterText(Index(id), CStringFromUtf8(text)); }

    // A second document in its own window, which becomes the manager's active one.
    void OpenTarget()
    {
        // The history is cleared after the document is set up, so that a test can count undo steps
        // from zero.
        ASSERT_TRUE(target.OnNewDocument());
        target.GetDrawDocument()->ClearUndoRedoHistory();
        targetView = std::make_unique<CKV2TabView>(&target);
        targetView->SetCommandManager(&manager);
        targetView->resize(640, 480);
        targetView->show();
        targetView->OnInitialUpdate();
        ProcessEvents();
        // Switched only when the view is built and shown. A test that copies from the first
        // document afterwards has to set document and view back itself.
        manager.SetActiveDocument(&target);
        manager.SetActiveTabView(targetView.get());
    }

    // Walks the drawing's positions, where -1 both starts the walk and ends it. Tests rely on a
    // pasted feature coming last. The pointers still belong to the drawing, so the list is
    // collected again after each paste or undo.
    static std::vector<const Feature2dBase*> Features(const DrawingFeatureBase* drawing)
    {
        std::vector<const Feature2dBase*> features;
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos))
            features.push_back(drawing->GetFeature(pos));
        return features;
    }
    // Compares start with start and end with end, so a line with its ends swapped fails. The
    // tolerance takes up rounding from scaling and turning.
    static void ExpectLine(const Feature2dBase* feature, const gp_Pnt2d& a, const gp_Pnt2d& b)
    {
        const auto* line = dynamic_cast<const Line2dFeature*>(feature);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->GetStartPoint().X(), a.X(), 1e-9);
        EXPECT_NEAR(line->GetStartPoint().Y(), a.Y(), 1e-9);
        EXPECT_NEAR(line->GetEndPoint().X(), b.X(), 1e-9);
        EXPECT_NEAR(line->GetEndPoint().Y(), b.Y(), 1e-9);
    }
    static void SetClipboard(std::initializer_list<std::pair<QString, QByteArray>> formats)
    {
        // The clipboard takes ownership of the data object, so it is not deleted here. Setting it
        // replaces the former content as a whole: formats not listed are gone.
        auto* data = new QMimeData;
        for (const auto& [type, bytes] : formats)
            data->setData(type, bytes);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // Returns a copy of the bytes, which stays usable after the clipboard gets other content;
    // empty when the clipboard has no data or not this format.
    static QByteArray PrivateBytes()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data ? data->data(kPrivate) : QByteArray();
    }
    // Builds the preview for the cursor at the world point; the drag it built.
    const Drag* Preview(const gp_Pnt2d& world)
    {
        // The same world point is passed twice and the screen point stays at zero, as the tests
        // look only at the drag that comes out, not at pixels.
        Top()->DrawPreview(CPoint(0, 0), world, world, 0);
        return Top()->GetDrag();
    }

    long layer = -1;
    CannedDialogService dialogs;
    ScopedDialogService scopedDialogs{&dialogs};
    CKV2Doc target;
    std::unique_ptr<CKV2TabView> targetView;
};

} // namespace

TEST_F(ClipboardPasteCommandTest, ACopiedLinePastedScaledAndTurnedInOneStepAndAgain)
{
    // Runs from the base point (0, 0) along x with length 10. Scaled by 2 and turned by 90 degrees
    // it points up with length 20, so placed at (100, 100) it ends at (100, 120).
    const int line = AddLineTo(part, 0, 0, 10, 0);
    OpenWindow();
    Activate(part);
    Copy({line}, 0, 0);
    // Adding the line and copying must not count, as the test ends by checking that nothing is
    // left to undo.
    model->ClearUndoRedoHistory();

    ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
    ASSERT_NE(Paste(), nullptr);
    // Own data: scale, angle, then the paste point.
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    // The ids are checked before the item at position 0 is cast to a scale item, since that
    // static_cast checks nothing itself.
    EXPECT_EQ(Top()->GetParameterItemId(0), 1);
    EXPECT_EQ(Top()->GetParameterItemId(1), 2);
    EXPECT_EQ(Top()->GetParameterItemId(2), 3);
    double sx = 0, sy = 0;
    ASSERT_TRUE(static_cast<const ScaleParameterItem*>(Top()->GetParameterItem(0))->GetScale(sx, sy));
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1);
    ASSERT_EQ(Typed(1, "2"), 1);
    ASSERT_EQ(Typed(2, "90"), 1);
    // Giving the point is what runs the step, so scale and angle have to be entered before it.
    Place(100, 100);

    auto features = Features(part);
    ASSERT_EQ(features.size(), 2u);
    ExpectLine(features[1], gp_Pnt2d(100, 100), gp_Pnt2d(100, 120));
    // The paste point waits again; scale and angle stay.
    ASSERT_EQ(Top(), Paste());
    EXPECT_EQ(Top()->IsParameterEmpty(2), 1);
    EXPECT_EQ(Top()->IsParameterEmpty(0), 0);
    EXPECT_EQ(Top()->IsParameterEmpty(1), 0);
    // No value is typed again: the second line is doubled and turned only because scale and angle
    // were kept from the first step.
    Place(200, 200);
    features = Features(part);
    ASSERT_EQ(features.size(), 3u);
    ExpectLine(features[2], gp_Pnt2d(200, 200), gp_Pnt2d(200, 220));

    // One step each.
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(Features(part).size(), 2u);
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(Features(part).size(), 1u);
    EXPECT_EQ(model->CanUndo(), 0);
}

// Whatever the scales of the drawing copied from and of the one pasted into, the features
// keep their size in drawing units; their layers come along and go with the one undo step.
TEST_F(ClipboardPasteCommandTest, APartDrawingsFeaturesKeepTheirSizeAndLayerInAnotherDocument)
{
    // The line is 10 units long. Copied at 1:2 it measures 5 on the paper, and pasted at 1:5 it
    // measures 2, yet it has to stay 10 in drawing units. Each case also says whether the copy is
    // made from the paper view or from the drawing's own tab.
    const struct {
        int sourceDenominator;
        int targetDenominator;
        bool fromPaperView;
    } cases[] = {{2, 5, true}, {2, 5, false}, {1, 3, true}, {4, 1, false}};
    // The layer sits inside a group, so the paste has to bring the parent along as well as the
    // layer itself.
    const long group = model->AddLayerGroup(CStringFromUtf8("構造").GetString(), -1);
    const long wall = model->AddLayer(CStringFromUtf8("壁").GetString(), group);
    ASSERT_NE(wall, -1);
    const CString partName = part->GetDrawingName();
    const int line = AddLineTo(model, part, 3, 4, 13, 4, wall);
    ASSERT_GT(line, 0);
    OpenWindow();
    OpenTarget();
    Draw2dDocument* into = target.GetDrawDocument();
    const DrawingFeatureBase* intoPart = into->GetDrawingFeatureByDisplayOrder(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceDenominator << " " << c.targetDenominator << " " << c.fromPaperView);
        // The previous round left the target active, so the manager is turned back before the
        // copy.
        manager.SetActiveDocument(&document);
        manager.SetActiveTabView(tabView.get());
        ASSERT_EQ(model->SetPartDrawingScale(partName, 1, c.sourceDenominator, 0, 1, 1, 0), 1);
        // An origin away from zero would show up in the pasted coordinates if paper positions
        // leaked into the data.
        ASSERT_EQ(model->SetPartDrawingOrigin(partName, gp_Pnt2d(30, 20), 0), 1);
        if (c.fromPaperView) {
            ASSERT_EQ(tabView->ShowPaperTab(), 1);
            tabView->SelectDrawingInPaperView(paper, part);
        } else {
            ASSERT_EQ(tabView->ShowDrawingTab(part), 1);
        }
        ProcessEvents();
        ASSERT_EQ(model->GetActiveDrawingFeature(), part);
        // The base point is the line's start, so placing it at (50, 60) puts the end at (60, 60).
        Copy({line}, 3, 4);

        manager.SetActiveDocument(&target);
        manager.SetActiveTabView(targetView.get());
        ASSERT_EQ(into->SetPartDrawingScale(intoPart->GetDrawingName(), 1, c.targetDenominator, 0, 1, 1, 0), 1);
        targetView->SelectDrawingInPaperView(into->GetPaperFeature(), intoPart);
        ASSERT_EQ(into->GetActiveDrawingFeature(), intoPart);
        ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
        Place(50, 60);
        // The command waits for another point after a paste; it is ended here so that the undo
        // below and the next copy start without a running command.
        manager.CancelAllCommands();

        const auto pasted = Features(intoPart);
        // Holds in every round because the undo at the end of the former one emptied the drawing
        // again.
        ASSERT_EQ(pasted.size(), 1u);
        ExpectLine(pasted[0], gp_Pnt2d(50, 60), gp_Pnt2d(60, 60));
        const LayerFeatureTable* layers = into->GetLayerTable();
        const long pastedLayer = pasted[0]->GetLayerID();
        ASSERT_TRUE(layers->IsExistLayerID(pastedLayer));
        EXPECT_EQ(layers->GetLayerName(pastedLayer), CStringFromUtf8("壁"));
        EXPECT_EQ(layers->GetLayerName(layers->GetParentLayerID(pastedLayer)), CStringFromUtf8("構造"));

        // One undo takes the feature and the layers it brought.
        const int layerCount = layers->GetLayerCount();
        ASSERT_EQ(into->Undo(1), 1);
        EXPECT_TRUE(Features(intoPart).empty());
        EXPECT_FALSE(layers->IsExistLayerID(pastedLayer));
        EXPECT_EQ(layers->GetLayerCount(), layerCount - 1);
        // Also shows that setting the target's scale, whose last argument is 0, recorded no step
        // of its own.
        EXPECT_EQ(into->CanUndo(), 0) << "one step";
    }
}

TEST_F(ClipboardPasteCommandTest, AnEmbeddedObjectArrivesWithAnItemOfTheActiveDocument)
{
    // The item is filled in before the feature refers to it: stored bytes, picture, and an extent
    // in hundredths of a millimetre, so that 2000 by 1000 matches the feature's 20 by 10.
    CKV2OleClientItem* item = model->CreateOleClientItem();
    item->SetStoredData({1, 2, 3, 4});
    item->SetCachedPicture(std::vector<BYTE>(kSvg.cbegin(), kSvg.cend()));
    item->SetCachedExtent(SIZE{2000, 1000});
    item->UpdateItemExtent();
    OleObject2dFeature ole;
    ole.SetPoint(gp_Pnt2d(100, 100));
    ole.SetWidth(20);
    ole.SetHeight(10);
    ole.SetLayerID(layer);
    ole.SetContainerItem(item);
    const int object = model->AddFeature(&ole, paper, 0);
    ASSERT_GT(object, 0);
    OpenWindow();
    Activate(paper);
    Copy({object}, 100, 100);
    // Counted after the copy, so that only items made by the paste itself show in the difference.
    const INT_PTR items = document.GetItemCount();

    ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
    Place(10, 20);
    const auto features = Features(paper);
    ASSERT_EQ(features.size(), 2u);
    const auto* pasted = dynamic_cast<const OleObject2dFeature*>(features[1]);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetPoint().X(), 10);
    EXPECT_EQ(pasted->GetPoint().Y(), 20);
    const CKV2OleClientItem* own = pasted->GetContainerItem();
    ASSERT_NE(own, nullptr);
    // The pasted feature must have an item of its own with equal bytes. Sharing the source's item
    // would tie two features to one object.
    EXPECT_NE(own, item);
    EXPECT_EQ(own->GetDocument(), &document);
    EXPECT_EQ(own->GetStoredData(), item->GetStoredData());
    // Only the stored feature's item: the clone made on the way is gone again.
    EXPECT_EQ(document.GetItemCount(), items + 1);
}

TEST_F(ClipboardPasteCommandTest, TextsLoseTheirLineEndsAndKeepTheirPaperSize)
{
    OpenWindow();
    // Only the last case works in this drawing. At 1:2 a text needs twice the height in drawing
    // units to come out at the same size on paper, hence its factor of 2.
    ASSERT_EQ(model->SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 1, 0), 1);
    const double height = model->GetTextSetting()->GetTextHeight();
    const long other = model->AddLayer(CStringFromUtf8("文字").GetString(), -1);
    // A layer other than the one current at the start, so the check below proves that texts take
    // the layer current at the time of pasting.
    ASSERT_EQ(model->SetCurrentLayerID(other, 0), 1);
    // Line ends at the end of the text are dropped while those inside it stay. The snowman literal
    // is split in two because a hex escape would otherwise take the following B as a further
    // digit.
    const struct {
        const char* clipboard;
        const char* text;
        bool partInPaperView; // else the paper is the active drawing
        double factor;
    } cases[] = {
        {"ABC\r\n", "ABC", false, 1},
        {"A\xE2\x98\x83" "B\n\n", "A?B", false, 1}, // a snowman has no CP932 code
        {"二行\r\n目", "二行\r\n目", false, 1},
        {"ABC", "ABC", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        const DrawingFeatureBase* active = c.partInPaperView ? part : paper;
        Activate(active);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        // The cases add to the same drawings, so the number before the paste is taken and only the
        // last feature examined.
        const size_t before = Features(active).size();
        ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
        // No own data: only the paste point.
        ASSERT_EQ(Top()->GetParameterCount(), 1);
        Place(5, 6);
        manager.CancelAllCommands();

        const auto features = Features(active);
        ASSERT_EQ(features.size(), before + 1);
        const auto* text = dynamic_cast<const Text2dFeature*>(features.back());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), CStringFromUtf8(c.text));
        EXPECT_EQ(text->GetLayerID(), other);
        EXPECT_EQ(text->GetWrapMode(), 1);
        EXPECT_NEAR(text->GetTextHeight(), height * c.factor, 1e-9);
    }
    // An empty text pastes nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("\r\n"));
    // Once its line ends are dropped this text has nothing left, so the step is refused although
    // the clipboard does offer text.
    const int count = model->GetFeatureCount();
    ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
    Place(5, 6);
    EXPECT_EQ(model->GetFeatureCount(), count);
    // Refused, the point went back to empty.
    EXPECT_EQ(Top()->IsParameterEmpty(0), 1);
}

TEST_F(ClipboardPasteCommandTest, AnImageAloneIsPastedAtItsPixelSizeWithoutPreview)
{
    OpenWindow();
    Activate(paper);
    // 30 by 20 pixels give a width of 30 and a height of 20 on the paper: one unit for each pixel.
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 1);
    EXPECT_EQ(Top()->GetParameterItemId(0), 3);
    // The drag exists but carries no features, and the paste below works all the same.
    const Drag* drag = Preview(gp_Pnt2d(50, 50));
    EXPECT_EQ(drag->GetFeatureSize(), 0);
    EXPECT_EQ(drag->IsEmptyDragData(), 1);

    Place(7, 8);
    const auto features = Features(paper);
    ASSERT_EQ(features.size(), 1u);
    const auto* pasted = dynamic_cast<const Image2dFeature*>(features[0]);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetPoint().X(), 7);
    EXPECT_EQ(pasted->GetPoint().Y(), 8);
    EXPECT_EQ(pasted->GetWidth(), 30);
    EXPECT_EQ(pasted->GetHeight(), 20);
    EXPECT_EQ(pasted->GetLayerID(), layer);
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(model->GetFeatureCount(), 0);
}

// A picture becomes a static object: its SVG drawn in its place, no stored object. Copied, it
// can be pasted again.
TEST_F(ClipboardPasteCommandTest, AnSvgAloneIsOnePictureObjectOfItsSizeWithoutPreview)
{
    OpenWindow();
    // At 1:2 the drawing's units are half as large on paper, which the expected size below depends
    // on.
    ASSERT_EQ(model->SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 1, 0), 1);
    Activate(part);
    SetClipboard({{kPicture, kSvg}});
    ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 1);
    const Drag* drag = Preview(gp_Pnt2d(50, 50));
    EXPECT_EQ(drag->GetFeatureSize(), 0) << "no object descriptor";
    Place(10, 10);
    // Ended here because Copy starts a command of its own below.
    manager.CancelAllCommands();

    auto features = Features(part);
    ASSERT_EQ(features.size(), 1u);
    const auto* object = dynamic_cast<const OleObject2dFeature*>(features[0]);
    ASSERT_NE(object, nullptr);
    // 40 × 20 mm over the part drawing's scale of 1/2.
    EXPECT_DOUBLE_EQ(object->GetWidth(), 80);
    EXPECT_DOUBLE_EQ(object->GetHeight(), 40);
    EXPECT_EQ(object->GetPoint().X(), 10);
    EXPECT_EQ(object->GetAlignment(), LocateBottomLeft);
    EXPECT_EQ(object->GetAngle(), 0);
    EXPECT_EQ(object->GetBackgroundMode(), 1);
    EXPECT_EQ(object->GetBackColorNo(), 8);
    EXPECT_EQ(object->GetLayerID(), layer);
    const CKV2OleClientItem* item = object->GetContainerItem();
    ASSERT_NE(item, nullptr);
    // A static picture is told from a real embedded object by this: the cached picture is set, the
    // stored data is empty.
    EXPECT_TRUE(item->GetStoredData().empty());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(item->GetCachedPicture().data()),
                  static_cast<qsizetype>(item->GetCachedPicture().size())),
        kSvg);
    SIZE extent;
    ASSERT_TRUE(item->GetCachedExtent(&extent));
    // Hundredths of a millimetre, taken from the picture's own 40 by 20 mm and not from the
    // enlarged size in the drawing.
    EXPECT_EQ(extent.cx, 4000);
    EXPECT_EQ(extent.cy, 2000);

    // The object's id is looked up from the first position, as the paste does not hand it back.
    // The second copy goes through the private format, which must carry the cached picture
    // although there is no stored data.
    Copy({part->GetFeatureRecordID(part->GetNextFeaturePosition(-1))}, 10, 10);
    ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
    Place(200, 10);
    features = Features(part);
    ASSERT_EQ(features.size(), 2u);
    const auto* again = dynamic_cast<const OleObject2dFeature*>(features[1]);
    ASSERT_NE(again, nullptr);
    EXPECT_DOUBLE_EQ(again->GetWidth(), 80);
    ASSERT_NE(again->GetContainerItem(), nullptr);
    EXPECT_EQ(again->GetContainerItem()->GetCachedPicture(), item->GetCachedPicture());

    // What is no picture makes no object.
    for (const QByteArray& bad : {QByteArray("<svg"), QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"),
             QByteArray("not a picture")}) {
        SetClipboard({{kPicture, bad}});
        const int count = model->GetFeatureCount();
        // Called directly with scale 1, 1, angle 0 and a point, so the answer 0 can be seen; the
        // command itself still runs from the paste above, which is why Paste() is not null here.
        EXPECT_EQ(Paste()->Paste(QGuiApplication::clipboard()->mimeData(), 1, 1, 0, gp_Pnt2d(0, 0)), 0) << bad.data();
        EXPECT_EQ(model->GetFeatureCount(), count);
    }
}

TEST_F(ClipboardPasteCommandTest, PasteSpecialOffersTheFormatsAndMakesAPictureOfTheDescriptorsSize)
{
    const int line = AddLineTo(paper, 0, 0, 30, 10);
    OpenWindow();
    Activate(paper);
    Copy({line}, 0, 0);
    CSize extent;
    // The copy describes its size beside the drawing. That extent is the measure for both the
    // preview frame and the pasted object below.
    ASSERT_TRUE(CKV2Doc::GetClipboardDrawingInfo(QGuiApplication::clipboard()->mimeData(), extent));
    ASSERT_GT(extent.cx, 0);

    QStringList listed;
    // Stands in for the user at the chooser: notes the formats on offer and picks the picture. A
    // dialog of another type is rejected, which would leave the list empty and fail the test.
    dialogs.onModal = [&listed](QDialog* dialog) {
        auto* chooser = dynamic_cast<CKV2PasteSpecialDialog*>(dialog);
        if (chooser == nullptr)
            return static_cast<int>(QDialog::Rejected);
        listed = chooser->GetListedFormats();
        chooser->SetSelection(static_cast<int>(listed.indexOf(kPicture)));
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_EQ(manager.ExecuteCommand(kPasteSpecialId), 1);
    ASSERT_NE(Paste(), nullptr);
    // In the order added: the private format, the bitmap, the picture, the texts.
    EXPECT_EQ(listed, QStringList({kPrivate, QString::fromLatin1(CKV2OleDataSource::BitmapMimeType), kPicture}));
    // The preview is the object's frame, not the line.
    const Drag* drag = Preview(gp_Pnt2d(50, 50));
    ASSERT_EQ(drag->GetFeatureSize(), 1);
    const auto* frame = dynamic_cast<const Polyline2dFeature*>(drag->GetFeature(0));
    ASSERT_NE(frame, nullptr);
    // Five points make a rectangle that returns to its first corner. Point 3 is the corner
    // opposite the origin, at the extent divided by 100.
    ASSERT_EQ(frame->GetPointSize(), 5);
    EXPECT_NEAR(frame->GetPoint(3).X(), extent.cx / 100.0, 1e-9);
    EXPECT_NEAR(frame->GetPoint(3).Y(), extent.cy / 100.0, 1e-9);
    EXPECT_EQ(frame->GetColorNo(), 1);

    Place(100, 100);
    const auto features = Features(paper);
    ASSERT_EQ(features.size(), 2u);
    const auto* object = dynamic_cast<const OleObject2dFeature*>(features[1]);
    ASSERT_NE(object, nullptr);
    EXPECT_NEAR(object->GetWidth(), extent.cx / 100.0, 1e-9);
    EXPECT_NEAR(object->GetHeight(), extent.cy / 100.0, 1e-9);

    // The chooser answering with the private format rebuilds the features.
    manager.CancelAllCommands();
    // Position 0 is the private format, as the list checked above shows. The command now takes
    // scale and angle too, and pastes the line itself: (0, 0) to (30, 10) moved by (0, 50).
    dialogs.onModal = [](QDialog* dialog) {
        static_cast<CKV2PasteSpecialDialog*>(dialog)->SetSelection(0);
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_EQ(manager.ExecuteCommand(kPasteSpecialId), 1);
    ASSERT_EQ(Top()->GetParameterCount(), 3);
    Place(0, 50);
    ASSERT_EQ(Features(paper).size(), 3u);
    ExpectLine(Features(paper)[2], gp_Pnt2d(0, 50), gp_Pnt2d(30, 60));
}

TEST_F(ClipboardPasteCommandTest, ACancelledChooserEndsTheCommandUnchanged)
{
    const int line = AddLineTo(paper, 0, 0, 30, 10);
    OpenWindow();
    Copy({line}, 0, 0);
    model->ClearUndoRedoHistory();
    // Besides the cancel answer, a result that is neither accepted nor rejected must also end the
    // command.
    for (const int answer : {static_cast<int>(QDialog::Rejected), 7}) {
        dialogs.onModal = [answer](QDialog*) { return answer; };
        manager.ExecuteCommand(kPasteSpecialId);
        EXPECT_EQ(Top(), nullptr) << answer;
        EXPECT_EQ(model->GetFeatureCount(), 1);
        EXPECT_EQ(model->CanUndo(), 0);
    }
}

// The list is fixed at each start from the clipboard then, whatever an earlier run had.
TEST_F(ClipboardPasteCommandTest, TheParametersFollowTheClipboardAtEachStart)
{
    const int line = AddLineTo(paper, 0, 0, 30, 10);
    OpenWindow();
    Copy({line}, 0, 0);
    // Kept aside because setting a text replaces the whole clipboard; later runs put these bytes
    // back.
    const QByteArray own = PrivateBytes();
    // The sequence goes through each change of kind: own to text, text to text, text to own, and
    // own to own. Entries left over from an earlier run would show as a wrong count.
    const struct {
        bool own;
        int parameters;
    } runs[] = {{true, 3}, {false, 1}, {false, 1}, {true, 3}, {true, 3}};
    for (const auto& r : runs) {
        if (r.own)
            SetClipboard({{kPrivate, own}});
        else
            QGuiApplication::clipboard()->setText(QStringLiteral("ABC"));
        ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
        EXPECT_EQ(Top()->GetParameterCount(), r.parameters) << r.own;
        // Whatever comes before it, the paste point is the last parameter.
        EXPECT_EQ(Top()->GetParameterItemId(Top()->GetParameterCount() - 1), 3);
        manager.CancelAllCommands();
    }
}

TEST_F(ClipboardPasteCommandTest, DispatchFollowsTheFormatsInOrder)
{
    const QString text = QString::fromLatin1(CKV2OleDataSource::TextMimeType);
    using Way = ClipboardPaste2dCommand::PasteWay;
    // Text is offered first on purpose: the choice must come from the command's own ranking, with
    // the private format before the picture and the picture before the text. A format chosen by
    // the user overrides that ranking.
    const struct {
        std::vector<QString> offered;
        QString chosen;
        int way;
    } cases[] = {
        {{text, kPicture, kPrivate}, {}, Way::WayDrawing},
        {{text, kPicture}, {}, Way::WayObject},
        {{text}, {}, Way::WayText},
        {{text, kPicture, kPrivate}, text, Way::WayText},
        {{text, kPicture, kPrivate}, kPicture, Way::WayObject},
        {{}, {}, Way::WayNone},
    };
    for (const auto& c : cases) {
        QMimeData data;
        // The content is a mere placeholder, since the way is decided by which formats are there
        // and not by their bytes.
        for (const QString& type : c.offered)
            data.setData(type, QByteArray("x"));
        EXPECT_EQ(ClipboardPaste2dCommand::GetPasteWay(&data, c.chosen), c.way) << c.offered.size();
    }
    QMimeData image;
    image.setImageData(QImage(2, 2, QImage::Format_RGB32));
    EXPECT_EQ(ClipboardPaste2dCommand::GetPasteWay(&image, {}), Way::WayImage);
    // No data object at all is accepted and means that there is nothing to paste.
    EXPECT_EQ(ClipboardPaste2dCommand::GetPasteWay(nullptr, {}), Way::WayNone);
}

// Bytes from another process: a copy's private format damaged in each way pastes nothing,
// answers 3, and leaves neither an undo step nor a document behind.
TEST_F(ClipboardPasteCommandTest, DamagedOwnDataPasteNothing)
{
    const int line = AddLineTo(paper, 0, 0, 10, 0);
    // One line in the paper and one in the part drawing, so an intact paste adds two features.
    const int other = AddLineTo(part, 5, 5, 10, 10);
    OpenWindow();
    Copy({line, other}, 1, 2);
    const QByteArray good = PrivateBytes();
    // The last 16 bytes are the base point, two doubles with x first. The offsets below count back
    // from the end and need at least that much.
    ASSERT_GT(good.size(), 16);
    model->ClearUndoRedoHistory();

    std::vector<std::pair<std::string, QByteArray>> damaged;
    QByteArray raised = good;
    // The item count stands at the front of the data, so changing its first byte alone makes it
    // disagree with what follows.
    raised[0] = static_cast<char>(raised[0] + 1); // one more embedded item than there is
    damaged.emplace_back("item count raised by one", raised);
    raised = good;
    // Makes the four count bytes 0x7F7F7F7F, over two thousand million items, which no reader
    // could satisfy from the bytes present.
    std::memset(raised.data(), 0x7F, 4);
    damaged.emplace_back("item count huge", raised);
    damaged.emplace_back("x only after the document", good.left(good.size() - 8));
    damaged.emplace_back("no base point", good.left(good.size() - 16));
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // Counted from the end, 16 is where x starts and 8 where y starts, so each coordinate is
        // damaged on its own.
        for (const int at : {16, 8}) {
            QByteArray point = good;
            std::memcpy(point.data() + point.size() - at, &bad, sizeof bad);
            damaged.emplace_back("base point not finite", point);
        }
    }

    // The command starts although the bytes are bad, because the private format is on offer; the
    // damage is met only when the step reads it.
    SetClipboard({{kPrivate, damaged[0].second}});
    ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
    Place(50, 50);
    ASSERT_EQ(Paste(), Top());
    // Refused, the paste point went back to empty: it is held for the steps below.
    ASSERT_EQ(Top()->IsParameterEmpty(Index(3)), 1);
    // Set on the item itself and not through the manager, which would run a step at once. Execute
    // is then called directly, and the point stays for the whole series.
    ASSERT_TRUE(static_cast<PointParameterItem*>(Top()->GetParameterItem(Index(3)))->SetPoint(gp_Pnt2d(50, 50)));
    const int features = model->GetFeatureCount();
    const auto expectNothing = [&](const std::string& what) {
        EXPECT_EQ(Top()->Execute(-1), CommandStepUnchanged) << what;
        EXPECT_EQ(model->GetFeatureCount(), features) << what;
        EXPECT_EQ(model->CanUndo(), 0) << what;
    };
    for (const auto& [what, bytes] : damaged) {
        SetClipboard({{kPrivate, bytes}});
        expectNothing(what);
    }
    // Cut at every byte.
    for (qsizetype size = 0; size < good.size() - 16; ++size) {
        SetClipboard({{kPrivate, good.left(size)}});
        EXPECT_EQ(Top()->Execute(-1), CommandStepUnchanged) << size;
    }
    EXPECT_EQ(model->GetFeatureCount(), features);
    EXPECT_EQ(model->CanUndo(), 0);
    // The preview of damaged data shows nothing.
    EXPECT_EQ(Preview(gp_Pnt2d(0, 0))->GetFeatureSize(), 0);

    // The bytes as copied still paste.
    SetClipboard({{kPrivate, good}});
    // Proves that the refusals above came from the damage and not from a state the command had got
    // into.
    EXPECT_EQ(Top()->Execute(-1), CommandStepRepeat);
    EXPECT_EQ(model->GetFeatureCount(), features + 2);
}

TEST_F(ClipboardPasteCommandTest, PreviewFollowsTheCursorByTheBasePointAndRebuildsOnNewValues)
{
    // Copied from a part drawing at 1:2 moved on the paper, pasted into the paper.
    ASSERT_EQ(model->SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 1, 0), 1);
    // Scale and origin together separate the drawing's coordinates from the paper's: (4, 6) lies
    // at 30 + 4/2 = 32 and 20 + 6/2 = 23 on the paper.
    ASSERT_EQ(model->SetPartDrawingOrigin(part->GetDrawingName(), gp_Pnt2d(30, 20), 0), 1);
    const int line = AddLineTo(part, 4, 6, 14, 6);
    OpenWindow();
    Activate(part);
    Copy({line}, 4, 6);
    // Switched after the copy, so that the data comes from one drawing's units and is shown in
    // another's.
    Activate(paper);

    ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
    const Drag* drag = Preview(gp_Pnt2d(100, 100));
    ASSERT_EQ(drag->IsEmptyDragData(), 0);
    ASSERT_EQ(drag->GetFeatureSize(), 1);
    // The base point on the paper is (32, 23): the line lies there in the paper's units and
    // keeps its 10 units of length, so that the cursor carries it by its base point.
    EXPECT_NEAR(drag->GetOrigin().X(), 32, 1e-9);
    EXPECT_NEAR(drag->GetOrigin().Y(), 23, 1e-9);
    ExpectLine(drag->GetFeature(0), gp_Pnt2d(32, 23), gp_Pnt2d(42, 23));

    // Changes one parameter, by text or by clearing it, and answers whether that made the command
    // drop its drag data. The preview is then drawn again, so each call starts with data present.
    // The drag pointer taken above is used throughout, which relies on the command keeping the
    // same Drag object.
    const auto rebuilt = [&](int id, const char* text) {
        EXPECT_EQ(drag->IsEmptyDragData(), 0);
        if (text == nullptr) {
            EXPECT_EQ(manager.ClearParameter(Index(id), 0), 1);
            EXPECT_EQ(Top()->IsParameterEmpty(Index(id)), 1);
        } else
            EXPECT_EQ(Typed(id, text), 1);
        const bool dropped = drag->IsEmptyDragData() != 0;
        Preview(gp_Pnt2d(100, 100));
        return dropped;
    };
    EXPECT_TRUE(rebuilt(1, "2"));
    double sx = 0, sy = 0;
    drag->GetScale(sx, sy);
    EXPECT_EQ(sx, 2);
    // Typing the value already in force must keep the preview, which saves building the features
    // again.
    EXPECT_FALSE(rebuilt(1, "2"));
    EXPECT_TRUE(rebuilt(2, "30"));
    EXPECT_EQ(drag->GetAngle(), 30);
    EXPECT_FALSE(rebuilt(2, "30"));
    // Back to 0 first, so that clearing the angle next changes nothing in effect: 0 and empty are
    // the same to the preview.
    EXPECT_TRUE(rebuilt(2, "0"));
    // An emptied angle counts as 0, as the preview takes it; 1 after it is a new angle.
    EXPECT_FALSE(rebuilt(2, nullptr));
    EXPECT_TRUE(rebuilt(2, "1"));
    EXPECT_EQ(drag->GetAngle(), 1);
    // An emptied scale counts as 1, 1.
    EXPECT_TRUE(rebuilt(1, "1"));
    EXPECT_FALSE(rebuilt(1, nullptr));
}

TEST_F(ClipboardPasteCommandTest, ATextIsPreviewedAtTheCursor)
{
    OpenWindow();
    Activate(paper);
    QGuiApplication::clipboard()->setText(QStringLiteral("ABC"));
    ASSERT_EQ(manager.ExecuteCommand(kPasteId), 1);
    const Drag* drag = Preview(gp_Pnt2d(100, 100));
    ASSERT_EQ(drag->GetFeatureSize(), 1);
    const auto* text = dynamic_cast<const Text2dFeature*>(drag->GetFeature(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), CString("ABC"));
    // The text is built at the origin and the drag's reference point is there too, so the offset
    // to the cursor places it.
    EXPECT_EQ(drag->GetOrigin().X(), 0);
    EXPECT_EQ(drag->GetOrigin().Y(), 0);
}
