// The container item of embedded-object features: the object's extent kept in step with its
// frame, the change reactions and the item class in the drawing file.
#include "ShellTestUtil.h"

#include "CKV2CntrItem.h"
#include "CKV2Doc.h"
#include "CompoundFile.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Line2dFeature.h"
#include "NotifyInfo.h"
#include "OleObject2dFeature.h"
#include "OptionSettings.h"
#include "Paper2dFeature.h"
#include "StorageTree.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

// A new drawing with one embedded object of 20 × 10 mm on the paper; the model's notices are
// noted as "view" (everything redrawn) and "changed" (the object's record).
struct ObjectDrawing {
    CKV2Doc doc;
    Draw2dDocument* model = nullptr;
    CKV2CntrItem* item = nullptr;
    // Stays -1 until the constructor has added the feature, which is also what GetRecordID gives
    // for an item that no feature shows.
    int recordID = -1;
    QStringList notices;

    ObjectDrawing()
    {
        EXPECT_TRUE(doc.OnNewDocument());
        model = doc.GetDrawDocument();
        // The cast gives null when the document makes items of another class. The constructor then
        // stops early, with no record and no notify function.
        item = dynamic_cast<CKV2CntrItem*>(model->CreateOleClientItem());
        EXPECT_NE(item, nullptr);
        if (item == nullptr)
            return;
        // The bytes are arbitrary content. They make the item a loaded one, and the file test
        // looks for them again after reopening.
        item->SetStoredData({1, 2, 3});
        OleObject2dFeature ole;
        ole.SetPoint(gp_Pnt2d(10, 20));
        ole.SetWidth(20);
        ole.SetHeight(10);
        ole.SetLayerID(model->GetCurrentLayerID());
        ole.SetContainerItem(item);
        recordID = model->AddFeature(&ole, model->GetPaperFeature(), 0);
        // The local feature lets go of the item before it goes out of scope, so that from here on
        // only the model's record refers to it.
        ole.SetContainerItem(nullptr);
        EXPECT_GT(recordID, 0);
        // Connected last, so that adding the feature leaves no notices and each test starts with
        // an empty list.
        model->SetNotifyFunction(&ObjectDrawing::Note, this);
    }
    // The members are destroyed in reverse order, notices before doc. Without this call, a notice
    // sent while the document is torn down would reach a list that is already gone.
    ~ObjectDrawing() { model->SetNotifyFunction(nullptr, nullptr); }

    // Static because the model takes a plain function; the fixture comes back through the user
    // pointer. Changes of other records, such as the undoable line, are not noted.
    static int Note(NotifyInfoBase* notice, void* user)
    {
        auto* self = static_cast<ObjectDrawing*>(user);
        if (dynamic_cast<UpdatedViewInfo*>(notice))
            self->notices << QStringLiteral("view");
        else if (auto* feature = dynamic_cast<UpdatedFeatureInfo*>(notice); feature && feature->m_recordID == self->recordID)
            self->notices << QStringLiteral("changed");
        return 1;
    }
    // Looked up afresh on each call, so that no test keeps a pointer to the feature across an
    // update. Null when the record is not an embedded object.
    const OleObject2dFeature* Feature() const
    {
        return dynamic_cast<const OleObject2dFeature*>(model->GetFeature(recordID));
    }
    void ResizeFeature(double width, double height)
    {
        // The feature in the model is const here, so a full copy is resized and handed to
        // UpdateFeature. The copy stays owned by this function and is freed at its end.
        std::unique_ptr<Feature2dBase> copy(Feature()->CopyObject(Feature2dBase::CopyAllParts));
        static_cast<OleObject2dFeature*>(copy.get())->SetWidth(width);
        static_cast<OleObject2dFeature*>(copy.get())->SetHeight(height);
        ASSERT_EQ(model->UpdateFeature(recordID, copy.get(), 0, Feature2dBase::CopyWithoutAttributes), 1);
    }
    // One undoable step, so that clearing the history shows.
    void AddUndoableLine()
    {
        model->BeginUndoOperation("line");
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(5, 5));
        line.SetLayerID(model->GetCurrentLayerID());
        model->AddFeature(&line, model->GetPaperFeature(), 0);
        model->EndUndoOperation();
    }
};

} // namespace

TEST(ContainerItem, DocumentsMakeItemsOfTheProgramsClass)
{
    ObjectDrawing drawing;
    ASSERT_NE(drawing.item, nullptr);
    EXPECT_STREQ(drawing.item->GetRuntimeClass()->m_lpszClassName, "CKV2CntrItem");
    EXPECT_EQ(drawing.item->GetKV2Doc(), &drawing.doc);
    EXPECT_EQ(drawing.item->GetRecordID(), drawing.recordID);
    EXPECT_EQ(CRuntimeClass::FromName("CKV2CntrItem"), RUNTIME_CLASS(CKV2CntrItem));
}

TEST(ContainerItem, ExtentSyncSizesTheFrameFirstAndScalesItLater)
{
    ObjectDrawing drawing;
    // Starting from -1 shows that the zeros below are written by the call even though it returns
    // 0.
    double width = -1.0, height = -1.0;
    EXPECT_EQ(drawing.item->GetExtentMM(width, height), 0);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(height, 0.0);
    EXPECT_EQ(drawing.item->SyncExtentToFeature(), 0);
    EXPECT_TRUE(drawing.notices.isEmpty());

    // The first extent the object reports is the frame's size, redrawn at once.
    drawing.item->SetCachedExtent(SIZE{3000, 2000});
    // Cached extents count in hundredths of a millimetre: 3000 × 2000 is 30 × 20 mm.
    ASSERT_EQ(drawing.item->GetExtentMM(width, height), 1);
    EXPECT_DOUBLE_EQ(width, 30.0);
    EXPECT_EQ(drawing.item->SyncExtentToFeature(), 1);
    EXPECT_DOUBLE_EQ(drawing.item->GetItemWidth(), 30.0);
    EXPECT_DOUBLE_EQ(drawing.item->GetItemHeight(), 20.0);
    EXPECT_DOUBLE_EQ(drawing.Feature()->GetWidth(), 30.0);
    EXPECT_DOUBLE_EQ(drawing.Feature()->GetHeight(), 20.0);
    // The first sizing redraws once before the record's change and once after it; the later
    // scaling lacks the leading redraw.
    EXPECT_EQ(drawing.notices, (QStringList{"view", "changed", "view"}));

    // The user made the frame 45 × 20; the object then grows to 60 × 10: the frame follows in
    // proportion, without the redraw of the change itself.
    drawing.ResizeFeature(45, 20);
    drawing.notices.clear();
    drawing.item->SetCachedExtent(SIZE{6000, 1000});
    EXPECT_EQ(drawing.item->SyncExtentToFeature(), 1);
    // Each side is scaled by new extent over old: 45 × 60 / 30 = 90 and, below, 20 × 10 / 20 = 10.
    EXPECT_DOUBLE_EQ(drawing.Feature()->GetWidth(), 90.0);
    EXPECT_DOUBLE_EQ(drawing.Feature()->GetHeight(), 10.0);
    // The item keeps the object's own 60 mm, not the frame's 90, because the next scaling is
    // measured from it.
    EXPECT_DOUBLE_EQ(drawing.item->GetItemWidth(), 60.0);
    EXPECT_EQ(drawing.notices, (QStringList{"changed", "view"}));

    // The same extent again only redraws.
    drawing.notices.clear();
    // The ratio is now 60 / 60 = 1, so the frame stays 90 wide and the record sends no change.
    EXPECT_EQ(drawing.item->SyncExtentToFeature(), 1);
    EXPECT_DOUBLE_EQ(drawing.Feature()->GetWidth(), 90.0);
    EXPECT_EQ(drawing.notices, QStringList{"view"});

    // An item no feature shows only stores the extent.
    std::unique_ptr<CKV2OleClientItem> loose(drawing.model->CreateOleClientItem());
    auto* alone = dynamic_cast<CKV2CntrItem*>(loose.get());
    ASSERT_NE(alone, nullptr);
    ASSERT_EQ(alone->GetRecordID(), -1);
    alone->SetCachedExtent(SIZE{1000, 500});
    drawing.notices.clear();
    // Success here means that the extent was taken, not that a frame was changed; no notice goes
    // out.
    EXPECT_EQ(alone->SyncExtentToFeature(), 1);
    EXPECT_DOUBLE_EQ(alone->GetItemWidth(), 10.0);
    EXPECT_DOUBLE_EQ(alone->GetItemHeight(), 5.0);
    EXPECT_TRUE(drawing.notices.isEmpty());
    EXPECT_DOUBLE_EQ(drawing.Feature()->GetWidth(), 90.0);
}

TEST(ContainerItem, ChangeReactionsByCode)
{
    const struct {
        OLE_NOTIFICATION code;
        // Differs only in the OLE_CHANGED_STATE rows: the open and active states clear the undo
        // history, the loaded state only redraws.
        DWORD state;
        bool synced;        // the frame took the new extent
        bool redrawn;       // everything was redrawn
        bool undoCleared;
    } cases[] = {
        {OLE_CHANGED, 0, true, true, false},
        {OLE_CHANGED_ASPECT, 0, true, true, false},
        {OLE_CLOSED, 0, false, true, false},
        {OLE_CHANGED_STATE, COleClientItem::openState, false, true, true},
        {OLE_CHANGED_STATE, COleClientItem::activeState, false, true, true},
        {OLE_CHANGED_STATE, COleClientItem::loadedState, false, true, false},
        {OLE_SAVED, 0, false, false, false},
        {OLE_RENAMED, 0, false, false, false},
    };
    for (const auto& c : cases) {
        // A fresh drawing for each row, since a synced frame or a cleared history would spoil the
        // next one.
        ObjectDrawing drawing;
        drawing.AddUndoableLine();
        ASSERT_TRUE(drawing.model->CanUndo());
        // This extent waits unsynced while the frame is still 20 wide, so a width of 40 after
        // OnChange proves that the reaction ran the sync.
        drawing.item->SetCachedExtent(SIZE{4000, 3000});
        drawing.notices.clear();
        drawing.item->OnChange(c.code, c.state);
        EXPECT_EQ(drawing.Feature()->GetWidth() == 40.0, c.synced) << c.code << " " << c.state;
        EXPECT_EQ(drawing.notices.contains(QStringLiteral("view")), c.redrawn) << c.code << " " << c.state;
        EXPECT_EQ(!drawing.model->CanUndo(), c.undoCleared) << c.code << " " << c.state;
    }
}

TEST(ContainerItem, PassiveItemsAreNeverActive)
{
    ObjectDrawing drawing;
    EXPECT_EQ(drawing.item->GetItemState(), static_cast<UINT>(COleClientItem::loadedState));
    EXPECT_FALSE(drawing.item->IsInPlaceActive());
    // Nothing is stored in this item, so it reports the empty state, unlike the fixture's item
    // with its three bytes.
    std::unique_ptr<CKV2OleClientItem> empty(drawing.model->CreateOleClientItem());
    EXPECT_EQ(empty->GetItemState(), static_cast<UINT>(COleClientItem::emptyState));
}

TEST(ContainerItem, DrawingFileStoresTheItemUnderItsClassAndSchema)
{
    TempProfileFolders profile;
    // Declared before the application, which holds a pointer to it through the services, and so
    // destroyed after it.
    CannedDialogService dialogs;
    CKV2App::Services services;
    services.dialogs = &dialogs;
    auto app = std::make_unique<CKV2App>(std::move(services));
    app->GetOptions()->SetPreviewSaveEnabled(0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("object.kvc")).toStdString();
    {
        // The inner scope ends the first document before the file is read, so what is found later
        // can only come from the file.
        ObjectDrawing drawing;
        drawing.item->SetCachedExtent(SIZE{2000, 1000});
        ASSERT_TRUE(drawing.doc.OnSaveDocument(path.c_str()));
    }

    CStorage root;
    CCompoundFile::ReadFile(path.c_str(), root);
    const CStorageStream* stream = root.FindStream(CKV2Doc::DocumentStreamName);
    ASSERT_NE(stream, nullptr);
    const std::vector<BYTE>& bytes = stream->GetData();
    // A new class: its tag, the schema 170, the name's length and the name.
    const std::string tag("\xFF\xFF\xAA\x00\x0C\x00"
                          "CKV2CntrItem",
        18);
    // The tag is 6 bytes of header, low byte first (AA 00 is 170, 0C 00 is 12), and 12 of name,
    // hence 18. The length is given because the zero bytes would end the string early, and the
    // literal is split because the C of the name would otherwise be read as a hex digit.
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(tag), std::string::npos);

    CKV2Doc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str())) << dialogs.asked.join("|").toStdString();
    ASSERT_EQ(reopened.GetItemCount(), 1);
    POSITION pos = reopened.GetStartPosition();
    auto* item = dynamic_cast<CKV2CntrItem*>(reopened.GetNextItem(pos));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetStoredData(), (std::vector<BYTE>{1, 2, 3}));
    double width = 0.0, height = 0.0;
    // A return of 1 shows that the extent itself was saved with the item; an item without one
    // returns 0.
    EXPECT_EQ(item->GetExtentMM(width, height), 1);
    EXPECT_DOUBLE_EQ(width, 20.0);
    EXPECT_DOUBLE_EQ(height, 10.0);
}
