// The drawing document's native file: opening by type, the compound file around the drawing
// archive, its thumbnail, the access of an open file and templates.
#include "DocumentArchiveTestUtil.h"

#include "ShellTestUtil.h"

#include "AtomicFile.h"
#include "CKV2OleClientItem.h"
#include "CompoundFile.h"
#include "DialogService.h"
#include "DocumentClassID.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "FileTool.h"
#include "KV2FileVersion.h"
#include "OleObject2dFeature.h"
#include "OptionSettings.h"
#include "StorageTree.h"
#include "WindowsMetafile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstring>
#include <memory>

namespace {

using Bytes = std::vector<BYTE>;

// A serialisable object that is no client item.
class ForeignObject : public CObject {
    // Gives the class the runtime information with which CArchive writes an object under its class
    // name and creates it again on reading. Without it the object could not stand in an item list.
    DECLARE_SERIAL(ForeignObject)
public:
    // Stores no data of its own, so in an archive the class is all there is to tell it from a
    // client item.
    void Serialize(CArchive&) override { }
};

} // namespace

// Stands outside the unnamed namespace, between its two blocks, and names the class declared in
// the first one.
IMPLEMENT_SERIAL(ForeignObject, CObject, 1)

namespace {

// A file that cannot be opened gives the same empty result as an empty file. Where that matters, a
// test has to check for bytes first.
Bytes ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

void WriteBytes(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Callers take c_str() of the returned temporary, which is valid until the end of the full
// expression. The pointer must not be kept in a variable.
std::string Native(const QString& path)
{
    return path.toStdString();
}

// Archive bytes of a model with its view list: equal bytes, equal model.
Bytes ModelBytes(Draw2dDocument& model, const DrawViewInfo& views)
{
    // Saving takes a pointer to a list it may change, so the caller's list is copied first.
    DrawViewInfo copy = views;
    return archivetest::Save(model, &copy);
}

Bytes ViewBytes(const DrawViewInfo& views)
{
    DrawViewInfo copy = views;
    // The same Serialize serves reading and writing and is not const, hence the copy. The version
    // is fixed to the current one, so two lists can be compared byte by byte.
    return kv2test::StoreBytes([&](CArchive& ar) { copy.Serialize(ar, KV2FileVersion::kCurrentVersion); });
}

// The OLE object features of a model, in drawing order.
std::vector<const OleObject2dFeature*> OleFeatures(const Draw2dDocument& model)
{
    // Two nested walks that both begin with -1. The drawings end with a null pointer, the
    // positions inside a drawing with -1.
    std::vector<const OleObject2dFeature*> found;
    for (const DrawingFeatureBase* drawing = model.GetNextDrawingFeatureByDisplayOrder(-1); drawing;
         drawing = model.GetNextDrawingFeatureByDisplayOrder(drawing->GetDrawingID())) {
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
            if (auto* ole = dynamic_cast<const OleObject2dFeature*>(drawing->GetFeature(pos)))
                found.push_back(ole);
        }
    }
    return found;
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Runs each test with an application whose dialogs are canned, in a temporary folder. Messages to
// the user end up in dialogs.asked, where their text and number can be checked.
class DrawingDocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKV2App::Services services;
        services.dialogs = &dialogs;
        app = std::make_unique<CKV2App>(std::move(services));
        // Files come without a thumbnail unless a test turns the option on.
        app->GetOptions()->SetPreviewSaveEnabled(0);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // Also clears a fault left armed by a test that ended early, which would make later tests'
        // saves fail.
        CAtomicFile::SetWriteFaultForTesting(-1);
        // Permissions taken away by a test come back, so that the folder can go.
        for (const QString& path : restore)
            ::chmod(path.toStdString().c_str(), 0755);
        // The application goes while the dialogs and profile folders it was set up with still
        // exist.
        app.reset();
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // A new drawing.
    std::unique_ptr<CKV2Doc> NewDocument()
    {
        auto doc = std::make_unique<CKV2Doc>();
        // EXPECT and not ASSERT, as the function returns a value.
        EXPECT_TRUE(doc->OnNewDocument());
        return doc;
    }

    // A new drawing saved to the path; its bytes.
    Bytes SaveNew(const QString& path)
    {
        auto doc = NewDocument();
        EXPECT_TRUE(doc->OnSaveDocument(Native(path).c_str()));
        return ReadBytes(path);
    }

    TempProfileFolders profile;
    CannedDialogService dialogs;
    std::unique_ptr<CKV2App> app;
    QTemporaryDir dir;
    QStringList restore;
};

TEST_F(DrawingDocumentFileTest, EverythingComesBackFromTheFile)
{
    // The feature mix of the archive's fixture, loaded into the document's own model.
    archivetest::RichDocument rich;
    DrawViewInfo richViews = archivetest::RichDocument::Views(rich.part1);
    // The fixture is turned into archive bytes and loaded back, because the document has a model
    // of its own that cannot simply be exchanged for this one.
    const Bytes archive = archivetest::Save(rich, &richViews);

    auto doc = NewDocument();
    Draw2dDocument* model = doc->GetDrawDocument();
    DrawViewInfo loaded;
    // An error kind of 0 means that the archive was read without an error.
    ASSERT_EQ(archivetest::Load(*model, archive, &loaded).kind, 0);

    // An OLE object feature whose item lives in the document's list.
    CKV2OleClientItem* item = model->CreateOleClientItem();
    ASSERT_NE(item, nullptr);
    item->SetStoredData({1, 2, 3, 4});
    // Twice as wide as high, like the feature's 20 by 10 below.
    item->SetCachedExtent(SIZE{2000, 1000});
    OleObject2dFeature ole;
    ole.SetPoint(gp_Pnt2d(10, 20));
    ole.SetWidth(20);
    ole.SetHeight(10);
    ole.SetLayerID(rich.layerA);
    ole.SetContainerItem(item);
    ASSERT_NE(model->AddFeature(&ole, model->GetPaperFeature(), 0), -1);
    // The local feature lets go of the item, which belongs to the document's list and must outlast
    // this variable.
    ole.SetContainerItem(nullptr);

    DocumentSummaryInfo& properties = doc->GetProperties();
    properties.SetTitle(CStringFromUtf8("図面A"));
    properties.SetSubject(CStringFromUtf8("件名"));
    properties.SetAuthor(CStringFromUtf8("作成者"));
    properties.SetKeywords(CStringFromUtf8("キーワード"));
    properties.SetComments(CStringFromUtf8("コメント"));
    properties.SetManager(CStringFromUtf8("管理者"));
    properties.SetCompany(CStringFromUtf8("会社"));
    properties.SetCategory(CStringFromUtf8("分類"));
    // One value of each of four types. The fractions in 2.5 and 45000.25 would show a loss if a
    // real or a date were stored as a whole number.
    const PropVariant values[] = {PropVariant::Text(CStringFromUtf8("値")), PropVariant::Int(42),
        PropVariant::Real(2.5), PropVariant::Date(45000.25)};
    int n = 0;
    for (const PropVariant& value : values) {
        UserDefinedProperty property;
        // The counter gives the four properties distinct names, ending in 1 to 4.
        property.name = CStringFromUtf8("名前" + std::to_string(++n));
        property.value = value;
        properties.AddUserProperty(property);
    }
    // The archive above was loaded with the views of part1. Setting those of part2 shows that the
    // file gets the document's current list.
    doc->SetDrawViewInfo(archivetest::RichDocument::Views(rich.part2));

    // What the file held besides: an embedded object's storage and a foreign stream.
    CStorage* root = doc->GetRootStorage();
    ASSERT_NE(root, nullptr);
    CStorage* embedding = root->CreateStorage("Embedding 1");
    embedding->SetClassID(CLSID{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}});
    // In a compound file, streams below 4096 bytes are kept in the mini stream and larger ones in
    // ordinary sectors. With 300 and 5000 bytes both ways are used; the name begins with a control
    // character.
    embedding->CreateStream("\001Ole")->SetData(Bytes(300, 7));
    embedding->CreateStream("CONTENTS")->SetData(Bytes(5000, 9));
    root->CreateStream("Foreign")->SetData({9, 8, 7});
    // A copy by value, for the comparison with what the two later files contain.
    const CStorage embeddingSaved = *embedding;

    const QString path = Path("rich.kvc");
    ASSERT_TRUE(doc->OnSaveDocument(Native(path).c_str()));
    EXPECT_FALSE(doc->IsModified());

    CKV2Doc reopened;
    // On failure the output includes the messages the user would have seen, which name the reason.
    ASSERT_TRUE(reopened.OnOpenDocument(Native(path).c_str())) << dialogs.asked.join("|").toStdString();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    // Compares model and view list in one go through their archive bytes, so a lost feature or
    // attribute shows up without a check for each.
    EXPECT_EQ(ModelBytes(*reopened.GetDrawDocument(), reopened.GetDrawViewInfo()),
        ModelBytes(*doc->GetDrawDocument(), doc->GetDrawViewInfo()));
    EXPECT_EQ(ViewBytes(reopened.GetDrawViewInfo()), ViewBytes(archivetest::RichDocument::Views(rich.part2)));
    EXPECT_TRUE(reopened.GetProperties() == doc->GetProperties());
    EXPECT_EQ(reopened.GetProperties().GetUserProperties().size(), 4u);
    EXPECT_FALSE(reopened.IsModified());

    const CStorage* back = reopened.GetRootStorage();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetClassID() == CLSID_KV2Document);
    ASSERT_NE(back->FindStorage("Embedding 1"), nullptr);
    EXPECT_TRUE(*back->FindStorage("Embedding 1") == embeddingSaved);
    ASSERT_NE(back->FindStream("Foreign"), nullptr);
    EXPECT_EQ(back->FindStream("Foreign")->GetData(), (Bytes{9, 8, 7}));

    // One item, the very one the feature shows.
    ASSERT_EQ(reopened.GetItemCount(), 1);
    POSITION pos = reopened.GetStartPosition();
    COleClientItem* listed = reopened.GetNextItem(pos);
    const auto features = OleFeatures(*reopened.GetDrawDocument());
    ASSERT_FALSE(features.empty());
    const OleObject2dFeature* shown = nullptr;
    // The fixture may bring OLE features without an item; the one wanted here has a container
    // item.
    for (const OleObject2dFeature* feature : features) {
        if (feature->GetContainerItem())
            shown = feature;
    }
    ASSERT_NE(shown, nullptr);
    // Compares addresses: the feature has to refer to the object in the document's list and not to
    // a second one with equal data.
    EXPECT_EQ(static_cast<COleClientItem*>(shown->GetContainerItem()), listed);
    EXPECT_EQ(listed->GetStoredData(), (Bytes{1, 2, 3, 4}));

    // Saved again under another name, the carried elements go along.
    const QString other = Path("again.kvc");
    ASSERT_TRUE(reopened.OnSaveDocument(Native(other).c_str()));
    CStorage again;
    // Read as a bare storage tree, without a document, to see what is really in the file.
    CCompoundFile::ReadFile(Native(other).c_str(), again);
    ASSERT_NE(again.FindStorage("Embedding 1"), nullptr);
    EXPECT_TRUE(*again.FindStorage("Embedding 1") == embeddingSaved);
    EXPECT_NE(again.FindStream("Foreign"), nullptr);
}

// The stream "KV2Document" as given, in an otherwise sound file.
Bytes FileWithDocumentStream(const Bytes* stream)
{
    CStorage root;
    root.SetClassID(CLSID_KV2Document);
    root.CreateStream("Other")->SetData({1, 2, 3});
    if (stream)
        root.CreateStream(CKV2Doc::DocumentStreamName)->SetData(*stream);
    return CCompoundFile::WriteMemory(root);
}

// An item list of one object, then nothing.
Bytes ListOf(const CObject* object)
{
    return kv2test::StoreBytes([&](CArchive& ar) {
        // The count comes first, then that many objects. Nothing follows, so a reader that gets
        // past the list finds no drawing archive.
        ar << static_cast<DWORD>(1);
        ar.WriteObject(object);
    });
}

// A drawing archive of version 2.1 naming the product it needs.
Bytes NewerArchive()
{
    return kv2test::StoreBytes([](CArchive& ar) {
        // A count of 0: the item list is empty and the archive proper begins right after it.
        ar << static_cast<DWORD>(0);
        const char* signature = KV2FileVersion::kSignature;
        // The condition <= includes the terminating zero. Each character takes a WORD, and going
        // through BYTE first keeps a negative char from being extended to 0xFFxx.
        for (size_t i = 0; i <= std::strlen(signature); ++i)
            ar << static_cast<WORD>(static_cast<BYTE>(signature[i]));
        ar << static_cast<DWORD>(2) << static_cast<DWORD>(1);
        ar << static_cast<DWORD>(2) << static_cast<DWORD>(1) << static_cast<DWORD>(0);
        // The refusal message quotes this product name, as the row for newer.kvc expects.
        ar << CString("KV!! Ver2.1");
    });
}

// Each file is refused at a different stage: by its extension, its container, its document stream
// or the item list in it. Whatever was read up to that point must be gone from the document again.
TEST_F(DrawingDocumentFileTest, RefusedOpensLeaveNoDocumentAndTheFileAsItWas)
{
    const Bytes sound = SaveNew(Path("sound.kvc"));
    // An empty result would make the rows built from these bytes pass or fail for the wrong
    // reason.
    ASSERT_FALSE(sound.empty());
    const Bytes empty;
    CKV2OleClientItem item;
    ForeignObject foreign;
    const Bytes itemList = ListOf(&item);
    const Bytes foreignList = ListOf(&foreign);
    // A list that claims 4294967295 items and contains none has to fail as an error and not be
    // believed.
    Bytes hugeCount;
    kv2test::PutInt32(hugeCount, 0xFFFFFFFFu);
    const Bytes newer = NewerArchive();

    // Two texts to keep apart: the first says that the file is not one of this program's, the
    // second that opening it failed.
    const QString notOurs = Text("ファイルの読み込みに失敗しました。このファイルは KV!! のファイルではありません。");
    const QString failed = Text("ドキュメントを開くことに失敗しました。");
    // The jwk and png rows contain the sound file's bytes, so their names alone lead to the
    // refusal. An item list without an archive counts as a foreign file, while a wrong object or
    // count in the list is a failed opening.
    const struct {
        const char* name;
        Bytes bytes;
        QString message; // empty: none
    } cases[] = {
        {"text.kvc", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, QString()},
        {"plan.jwk", sound, Text("plan.jwk の種類のファイルは、KV!! では開けません。")},
        {"plan.png", sound, Text("plan.png の種類のファイルは、KV!! では開けません。")},
        {"nostream.kvc", FileWithDocumentStream(nullptr), notOurs},
        {"emptystream.kvt", FileWithDocumentStream(&empty), notOurs},
        {"newer.kvc", FileWithDocumentStream(&newer),
            Text("ファイルのバージョンが違います。このファイルを開くためには、KV!! Ver2.1 以上の製品が必要です。")},
        {"half.kvc", Bytes(sound.begin(), sound.begin() + static_cast<long>(sound.size() / 2)), failed},
        {"itemonly.kvb", FileWithDocumentStream(&itemList), notOurs},
        {"foreignitem.kvr", FileWithDocumentStream(&foreignList), failed},
        {"hugecount.kvc", FileWithDocumentStream(&hugeCount), failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        WriteBytes(path, c.bytes);
        // Cleared for each row, so that the comparison below covers exactly one opening.
        dialogs.asked.clear();
        CKV2Doc doc;
        EXPECT_FALSE(doc.OnOpenDocument(Native(path).c_str()));
        // Nothing of the file stays with the document.
        EXPECT_FALSE(doc.HasRootStorage());
        EXPECT_EQ(doc.GetItemCount(), 0);
        // The whole list is compared: a second message fails the test just as a missing one does.
        EXPECT_EQ(dialogs.asked, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
}

TEST_F(DrawingDocumentFileTest, ReadOnlyFilesAndRestoredDocumentsAreMarkedInTheTitle)
{
    const QString readOnlyMarker = Text(" [読み取り専用]");
    // A file without write permission.
    const QString plain = Path("plain.kvc");
    // Saved and closed before its write permission is taken away.
    SaveNew(plain);
    ::chmod(Native(plain).c_str(), 0444);
    {
        CKV2Doc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Native(plain).c_str()));
        // The title is formed from the path, so the path is set before the title is looked at.
        doc.SetPathName(Native(plain).c_str());
        // Access 1 is read-only, 2 is reading and writing.
        EXPECT_EQ(doc.GetStorageAccessType(), 1);
        EXPECT_EQ(DocumentNameText(doc.GetTitle()), QStringLiteral("plain.kvc") + readOnlyMarker);
    }
    ::chmod(Native(plain).c_str(), 0644);

    // A file in a folder without write permission.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString inLocked = Path("locked/inside.kvc");
    // Written while the folder still allows it. The file keeps its own write permission
    // afterwards, so the folder alone accounts for the read-only access.
    SaveNew(inLocked);
    ::chmod(Native(Path("locked")).c_str(), 0555);
    // Noted for TearDown, which gives the folder its permission back even when an ASSERT ends the
    // test early.
    restore << Path("locked");
    {
        CKV2Doc doc;
        ASSERT_TRUE(doc.OnOpenDocument(Native(inLocked).c_str()));
        EXPECT_EQ(doc.GetStorageAccessType(), 1);
    }

    // A file that another document holds open; it is writable again once that one closed.
    {
        CKV2Doc first;
        ASSERT_TRUE(first.OnOpenDocument(Native(plain).c_str()));
        first.SetPathName(Native(plain).c_str());
        // The document that opens the file first gets write access and no marker in its title.
        EXPECT_EQ(first.GetStorageAccessType(), 2);
        EXPECT_EQ(DocumentNameText(first.GetTitle()), QStringLiteral("plain.kvc"));
        CKV2Doc second;
        // A file in use can still be opened, but with read-only access.
        ASSERT_TRUE(second.OnOpenDocument(Native(plain).c_str()));
        second.SetPathName(Native(plain).c_str());
        EXPECT_EQ(second.GetStorageAccessType(), 1);
        EXPECT_EQ(DocumentNameText(second.GetTitle()), QStringLiteral("plain.kvc") + readOnlyMarker);
        // A restored document carries its own marker instead, once.
        EXPECT_TRUE(second.SetRecoveryOrigin(CString("/d/plan.kvc"), CString(Native(plain)), CString("1")));
        EXPECT_EQ(DocumentNameText(second.GetTitle()), QStringLiteral("plain.kvc") + Text(" [復旧図面]"));
        // The title read back already contains the marker; setting it again must not append a
        // second one.
        second.SetTitle(second.GetTitle().GetString());
        EXPECT_EQ(DocumentNameText(second.GetTitle()), QStringLiteral("plain.kvc") + Text(" [復旧図面]"));
    }
    // Both documents were closed at the end of the block, so write access is to be had again.
    CKV2Doc later;
    ASSERT_TRUE(later.OnOpenDocument(Native(plain).c_str()));
    EXPECT_EQ(later.GetStorageAccessType(), 2);
    // A new document has a storage of its own.
    EXPECT_EQ(NewDocument()->GetStorageAccessType(), 2);
}

// Little-endian, low byte first. Values from 0x8000 on come out negative: 0xA410, which is 42000,
// reads as -23536.
int16_t Signed16(const Bytes& bytes, size_t offset)
{
    return static_cast<int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t Le32(const Bytes& bytes, size_t offset)
{
    // The lower three bytes fit into an int. The top byte is made unsigned before its shift, as
    // 0x80 or more shifted by 24 would run into the sign bit.
    return static_cast<uint32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16) |
        static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Empty when the file has no thumbnail stream.
Bytes ThumbnailOf(const QString& path)
{
    CStorage tree;
    CCompoundFile::ReadFile(Native(path).c_str(), tree);
    const CStorageStream* stream = tree.FindStream(CKV2Doc::ThumbnailStreamName);
    return stream ? stream->GetData() : Bytes();
}

TEST_F(DrawingDocumentFileTest, ThumbnailIsAMetafilePictureOfThePaper)
{
    app->GetOptions()->SetPreviewSaveEnabled(1);
    const QString path = Path("thumb.kvc");
    auto doc = NewDocument();
    double width = 0, height = 0;
    doc->GetDrawDocument()->GetPaperSize(width, height);
    ASSERT_DOUBLE_EQ(width, 420.0);
    ASSERT_DOUBLE_EQ(height, 297.0);
    ASSERT_TRUE(doc->OnSaveDocument(Native(path).c_str()));

    const Bytes thumbnail = ThumbnailOf(path);
    // The fields before the metafile take three times 4 and four times 2 bytes, 20 in all.
    ASSERT_GT(thumbnail.size(), 20u);
    const size_t bits = thumbnail.size() - 20;
    // The length counts everything behind itself: the 16 remaining header bytes and the metafile.
    EXPECT_EQ(Le32(thumbnail, 0), bits + 16);
    EXPECT_EQ(Le32(thumbnail, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Le32(thumbnail, 8), 3u);
    EXPECT_EQ(Signed16(thumbnail, 12), 8);
    // Paper sizes are in hundredths of a millimetre: 420 mm is 42000, which exceeds 32767 and
    // wraps to 42000 - 65536 = -23536. The height of 29700 still fits.
    EXPECT_EQ(Signed16(thumbnail, 14), -23536);
    EXPECT_EQ(Signed16(thumbnail, 16), 29700);
    EXPECT_EQ(Signed16(thumbnail, 18), 0);
    const Gdiplus::MetafileRecords records = Gdiplus::ReadMetafileRecords(thumbnail.data() + 20, bits);
    EXPECT_TRUE(records.valid);
    // An exact list, so an additional, missing or reordered record fails the test.
    EXPECT_EQ(records.functions, (std::vector<WORD>{0x0103, 0x020B, 0x020C, 0x0F43, 0x0000}));
    // A bitmap of at most 256 pixels on its longer side, not of the screen's size.
    EXPECT_LT(bits, 256u * 256u * 3u);

    // Without the option a save in place keeps the old picture; a save elsewhere has none.
    app->GetOptions()->SetPreviewSaveEnabled(0);
    doc->GetProperties().SetTitle(CString("changed"));
    ASSERT_TRUE(doc->OnSaveDocument(Native(path).c_str()));
    // The picture is carried over byte for byte, although the document's title was changed in
    // between.
    EXPECT_EQ(ThumbnailOf(path), thumbnail);
    const QString other = Path("other.kvc");
    ASSERT_TRUE(doc->OnSaveDocument(Native(other).c_str()));
    // Read as a bare tree, where a missing stream can be told from an empty one.
    CStorage otherTree;
    CCompoundFile::ReadFile(Native(other).c_str(), otherTree);
    EXPECT_EQ(otherTree.FindStream(CKV2Doc::ThumbnailStreamName), nullptr);
}

TEST_F(DrawingDocumentFileTest, AFailedSaveLeavesFileStorageAndLock)
{
    const QString path = Path("keep.kvc");
    auto doc = NewDocument();
    ASSERT_TRUE(doc->OnSaveDocument(Native(path).c_str()));
    // Saving does not need the path name of the document; it is set here as for a document that
    // has its file.
    doc->SetPathName(Native(path).c_str());
    const Bytes before = ReadBytes(path);
    // A copy by value, since the document's own tree is what the failed save might alter.
    const CStorage treeBefore = *doc->GetRootStorage();
    EXPECT_TRUE(COleDocument::IsFileLocked(Native(path).c_str()));

    doc->GetProperties().SetTitle(CString("new title"));
    // Armed for this one save and switched off with -1 right after it, so the later saves run
    // undisturbed.
    CAtomicFile::SetWriteFaultForTesting(100);
    dialogs.asked.clear();
    EXPECT_FALSE(doc->OnSaveDocument(Native(path).c_str()));
    CAtomicFile::SetWriteFaultForTesting(-1);
    // Two messages in a fixed order: first the one about the document, then the general one about
    // the file.
    EXPECT_EQ(dialogs.asked.size(), 2);
    EXPECT_TRUE(dialogs.asked.value(0).startsWith(Text("ドキュメントの保存に失敗しました。")));
    EXPECT_EQ(dialogs.asked.value(1), Text("ファイルの保存に失敗しました。"));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(*doc->GetRootStorage() == treeBefore);
    // The document stores the resolved path, so the expected one goes through ResolveTarget too.
    EXPECT_EQ(doc->GetStorageFilePath(), CAtomicFile::ResolveTarget(Native(path)));
    EXPECT_TRUE(COleDocument::IsFileLocked(Native(path).c_str()));
    // Hidden files are listed as well, so a leftover temporary file would show even if its name
    // began with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.kvc")});

    // Into a missing folder: nothing made, nothing changed.
    EXPECT_FALSE(doc->OnSaveDocument(Native(Path("missing/x.kvc")).c_str()));
    EXPECT_EQ(doc->GetStorageFilePath(), CAtomicFile::ResolveTarget(Native(path)));

    // A file that another document holds is not replaced.
    const QString held = Path("held.kvc");
    SaveNew(held);
    CKV2Doc holder;
    ASSERT_TRUE(holder.OnOpenDocument(Native(held).c_str()));
    const Bytes heldBytes = ReadBytes(held);
    // The save is refused because the holder has the file, not because of any permission; the
    // holder's bytes stay as they were.
    EXPECT_FALSE(doc->OnSaveDocument(Native(held).c_str()));
    EXPECT_EQ(ReadBytes(held), heldBytes);

    // The one that succeeds takes the new file's lock, and the file is whole.
    ASSERT_TRUE(doc->OnSaveDocument(Native(path).c_str()));
    EXPECT_TRUE(COleDocument::IsFileLocked(Native(path).c_str()));
    CKV2Doc reread;
    ASSERT_TRUE(reread.OnOpenDocument(Native(path).c_str()));
    // The title set before the failed save was not lost: the next successful save writes it.
    EXPECT_EQ(reread.GetProperties().GetTitle().str(), "new title");
}

// A model with the paper and two part drawings, each with a line, written as an old flat file.
void WriteFlatFile(const QString& path, DrawViewInfo& views)
{
    doctest::DocumentProbe source;
    const long layer = source.Layers().AddLayer(-1, "L", LayerFeatureStateEditable);
    const int part1 = source.AddPartDrawingFeature("p1");
    const int part2 = source.AddPartDrawingFeature("p2");
    for (int id : {source.GetPaperFeatureID(), part1, part2}) {
        // The length includes the drawing's id, so the three lines differ and a line in the wrong
        // drawing can be noticed.
        const Line2dFeature line = docfeaturetest::MakeLine(0, 0, 10 + id, 0, layer);
        source.AddFeature(&line, source.GetDrawingFeatureByID(id), 0);
    }
    views.AddViewInfo(ViewTypePaper, source.GetPaperFeatureID());
    views.AddViewInfo(ViewTypePartDrawing, part2);
    // Index 1 is the view of p2. The part drawing p1 gets no view, so the list cannot be mistaken
    // for one derived from all drawings.
    views.SetCurrentView(1);
    ASSERT_EQ(source.SaveDrawData(CStringFromUtf8(path.toStdString()), &views), 1);
}

TEST_F(DrawingDocumentFileTest, OldFlatFileOpensAndIsNeverWritten)
{
    // The extension kv2 leads to the flat reader, whereas the kvc files are compound files.
    const QString path = Path("old.kv2");
    DrawViewInfo saved;
    WriteFlatFile(path, saved);
    const Bytes before = ReadBytes(path);

    CKV2Doc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Native(path).c_str())) << dialogs.asked.join("|").toStdString();
    // The paper, p1 and p2, with one line each.
    EXPECT_EQ(doc.GetDrawDocument()->GetDrawingFeatureCount(), 3);
    EXPECT_EQ(doc.GetDrawDocument()->GetFeatureCount(), 3);
    EXPECT_EQ(ViewBytes(doc.GetDrawViewInfo()), ViewBytes(saved));
    EXPECT_FALSE(doc.IsModified());
    // The document gets an empty storage without a path. The old file is thus not the target of a
    // save, and its contents are in the model alone.
    ASSERT_TRUE(doc.HasRootStorage());
    EXPECT_TRUE(doc.GetStorageFilePath().empty());
    EXPECT_EQ(doc.GetRootStorage()->GetElementCount(), 0u);
    // The flat file is closed again once it has been read.
    EXPECT_FALSE(doc.GetDrawDocument()->IsOpenDrawFlatFile());
    // Saved elsewhere, the old file stays as it was.
    ASSERT_TRUE(doc.OnSaveDocument(Native(Path("new.kvc")).c_str()));
    EXPECT_EQ(ReadBytes(path), before);

    // Cut short, it cannot be read.
    const QString cut = Path("cut.kv2");
    // Two thirds of the bytes: enough to begin reading, not enough to finish.
    WriteBytes(cut, Bytes(before.begin(), before.begin() + static_cast<long>(before.size() * 2 / 3)));
    dialogs.asked.clear();
    CKV2Doc unreadable;
    EXPECT_FALSE(unreadable.OnOpenDocument(Native(cut).c_str()));
    EXPECT_EQ(dialogs.asked, QStringList{Text("ファイルの読み込みに失敗しました。")});
    // The file has to be closed on the failing way out as well.
    EXPECT_FALSE(unreadable.GetDrawDocument()->IsOpenDrawFlatFile());
}

TEST_F(DrawingDocumentFileTest, TemplateGivesAnUntitledDocumentWithItsEmbeddedObjects)
{
    auto source = NewDocument();
    Draw2dDocument* model = source->GetDrawDocument();
    const int second = model->AddPartDrawingFeature("second");
    ASSERT_NE(second, -1);
    // An empty view list is saved with the template, so the four views found later must have been
    // made on loading.
    source->SetDrawViewInfo(DrawViewInfo());
    source->GetProperties().SetAuthor(CString("someone"));
    source->GetRootStorage()->CreateStorage("Embedding 1")->CreateStream("CONTENTS")->SetData({5, 5});
    source->GetRootStorage()->CreateStream("Foreign")->SetData({1});
    // Puts a thumbnail into the template, one more element that the new document must not take
    // over.
    app->GetOptions()->SetPreviewSaveEnabled(1);
    const QString path = Path("base.kvt");
    ASSERT_TRUE(source->OnSaveDocument(Native(path).c_str()));
    const Bytes before = ReadBytes(path);
    // Gives up the source's lock on the file; otherwise the check for a lock further down would
    // find this one.
    source.reset();

    auto doc = std::make_unique<CKV2Doc>();
    // Set before loading, to show that the template leaves the title of the new document alone.
    doc->SetTitle("KV!!1");
    ASSERT_TRUE(doc->LoadTemplate(Native(path).c_str())) << dialogs.asked.join("|").toStdString();
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(doc->GetTitle().str(), "KV!!1");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetProperties().GetAuthor().str(), "someone");
    // The paper, the part drawing a new document comes with, and the second one added above.
    EXPECT_EQ(doc->GetDrawDocument()->GetDrawingFeatureCount(), 3);
    // The view list comes from the drawings in display order, then the layer tab.
    const DrawViewInfo& views = doc->GetDrawViewInfo();
    // Three drawings and the layer tab: index 0 is the paper, 1 and 2 are the part drawings, 3 is
    // the layer list, which has no drawing and therefore the id -1.
    ASSERT_EQ(views.GetViewInfoCount(), 4);
    EXPECT_EQ(views.GetViewType(0), ViewTypePaper);
    EXPECT_EQ(views.GetViewType(2), ViewTypePartDrawing);
    EXPECT_EQ(views.GetViewID(2), second);
    EXPECT_EQ(views.GetViewType(3), ViewTypeLayerList);
    EXPECT_EQ(views.GetViewID(3), -1);
    // Of the template's storage only the embedded object's came along.
    const CStorage* root = doc->GetRootStorage();
    ASSERT_NE(root, nullptr);
    // The document stream, the thumbnail and the stream Foreign stay behind.
    EXPECT_EQ(root->GetElementCount(), 1u);
    ASSERT_NE(root->FindStorage("Embedding 1"), nullptr);
    EXPECT_TRUE(doc->GetStorageFilePath().empty());
    // The template is not held after loading, so others can open it for writing.
    EXPECT_FALSE(COleDocument::IsFileLocked(Native(path).c_str()));
    EXPECT_EQ(ReadBytes(path), before);

    // A template that is no drawing file is reported and gives no document.
    const QString text = Path("text.kvt");
    WriteBytes(text, Bytes{'x'});
    dialogs.asked.clear();
    CKV2Doc failed;
    EXPECT_FALSE(failed.LoadTemplate(Native(text).c_str()));
    // As with a refused opening, nothing of the storage remains in the document.
    EXPECT_FALSE(failed.HasRootStorage());
    EXPECT_EQ(dialogs.asked, QStringList{Text("ドキュメントを開くことに失敗しました。")});
}

} // namespace
