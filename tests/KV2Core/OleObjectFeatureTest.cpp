/*
 * Tests the OLE client item, the feature that shows it, and the archive record that joins the two.
 * An item keeps its stored data, a cached picture and an extent; a feature only points to an item,
 * and several features may share one. Store and Load write and read a feature through an MFC
 * archive in memory, and the item travels with it as a serialized object. Because features do not
 * free the items they read, the tests do so themselves. The last test damages stored bytes and
 * expects archive exceptions.
 */
#include "CKV2OleClientItem.h"
#include "FeatureArchiveTestUtil.h"
#include "OleDocument.h"
#include "OleObject2dFeature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using featuretest::Bytes;
using featuretest::LoadBytes;
using featuretest::StoreBytes;

// The program's own item class stands in a test by this one.
class TestCntrItem : public CKV2OleClientItem {
    DECLARE_SERIAL(TestCntrItem)
public:
    // The default argument makes this a default constructor as well, which the serial macros need
    // to create the object while reading.
    explicit TestCntrItem(COleDocument* document = nullptr)
        : CKV2OleClientItem(document) { }
};
IMPLEMENT_SERIAL(TestCntrItem, CKV2OleClientItem, VERSIONABLE_SCHEMA | 1)

// A registered class that is no client item.
class TestNotAnItem : public CObject {
    DECLARE_SERIAL(TestNotAnItem)
public:
    void Serialize(CArchive&) override { }
};
IMPLEMENT_SERIAL(TestNotAnItem, CObject, 1)

namespace {

constexpr DWORD kVersion = 0x20000;

// The type goes first because CreateObject reads it to choose the class. Serialize is not const,
// hence the cast, although the archive is only being written here.
void Store(CArchive& ar, const Feature2dBase& f)
{
    ar << static_cast<int32_t>(f.GetFeatureType());
    const_cast<Feature2dBase&>(f).Serialize(ar, kVersion);
}

// Checks the class with EXPECT, as a function that returns a value cannot use ASSERT. The caller
// owns the feature, but the item it points to has to be freed separately.
std::unique_ptr<OleObject2dFeature> Load(CArchive& ar)
{
    std::unique_ptr<Feature2dBase> f(Feature2dBase::CreateObject(ar, kVersion));
    EXPECT_NE(dynamic_cast<OleObject2dFeature*>(f.get()), nullptr);
    return std::unique_ptr<OleObject2dFeature>(static_cast<OleObject2dFeature*>(f.release()));
}

} // namespace

TEST(CKV2OleClientItemTest, ExtentComesFromTheCachedExtent)
{
    CKV2OleClientItem item;
    EXPECT_EQ(item.GetRecordID(), -1);
    EXPECT_EQ(item.GetItemWidth(), 0.0);
    EXPECT_EQ(item.GetItemHeight(), 0.0);
    EXPECT_EQ(item.GetDocument(), nullptr);

    // The -1 values show that a failed GetServerExtent sets both results to 0. UpdateItemExtent
    // fails too when there is no cached extent, and leaves the item's size as it was.
    double width = -1, height = -1;
    EXPECT_EQ(item.GetServerExtent(width, height), 0);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(height, 0.0);
    EXPECT_EQ(item.UpdateItemExtent(), 0);
    EXPECT_EQ(item.GetItemWidth(), 0.0);

    // The cached extent is in 0.01 mm.
    item.SetCachedExtent(SIZE{2100, 2970});
    EXPECT_EQ(item.GetServerExtent(width, height), 1);
    EXPECT_DOUBLE_EQ(width, 21.0);
    EXPECT_DOUBLE_EQ(height, 29.7);
    EXPECT_EQ(item.UpdateItemExtent(), 1);
    EXPECT_DOUBLE_EQ(item.GetItemWidth(), 21.0);
    EXPECT_DOUBLE_EQ(item.GetItemHeight(), 29.7);
    // The stored extent stays when the cache goes.
    item.ClearCachedExtent();
    EXPECT_EQ(item.UpdateItemExtent(), 0);
    EXPECT_DOUBLE_EQ(item.GetItemWidth(), 21.0);

    item.SetRecordID(12);
    EXPECT_EQ(item.GetRecordID(), 12);
}

TEST(CKV2OleClientItemTest, ContainerDocumentListsTheItem)
{
    COleDocument document;
    // Allocated with new because DeleteContainerItem frees it below. It is made without a
    // document, so it is SetContainerDocument that puts it on the list.
    auto* item = new TestCntrItem;
    EXPECT_EQ(item->SetContainerDocument(&document), 1);
    EXPECT_EQ(item->GetDocument(), &document);
    POSITION pos = document.GetStartPosition();
    ASSERT_NE(pos, nullptr);
    // GetNextItem also moves the position on; that it ends up null proves that the item is listed
    // once.
    EXPECT_EQ(document.GetNextItem(pos), item);
    EXPECT_EQ(pos, nullptr);

    // Deleting the feature's item unlists and frees it.
    OleObject2dFeature f;
    f.SetContainerItem(item);
    EXPECT_EQ(f.DeleteContainerItem(), 1);
    EXPECT_EQ(f.GetContainerItem(), nullptr);
    EXPECT_EQ(document.GetStartPosition(), nullptr);
    EXPECT_EQ(f.DeleteContainerItem(), 0);

    // The class record is there from the library's load, with its versionable schema.
    EXPECT_EQ(CRuntimeClass::FromName("CKV2OleClientItem"), RUNTIME_CLASS(CKV2OleClientItem));
    EXPECT_EQ(RUNTIME_CLASS(CKV2OleClientItem)->m_wSchema, VERSIONABLE_SCHEMA | 170);
    // Items made by class have no document.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CKV2OleClientItem)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CKV2OleClientItem*>(made.get())->GetDocument(), nullptr);
}

// The mode is reduced to 0 or 1, so 5 is accepted and read back as 1. A colour number above 256 is
// refused and the old one kept, while negative numbers such as -5 pass.
TEST(OleObjectFeatureTest, BackgroundSetters)
{
    OleObject2dFeature f;
    EXPECT_EQ(f.GetBackgroundMode(), 0);
    EXPECT_EQ(f.GetBackColorNo(), 1);
    EXPECT_EQ(f.GetBackColor(), 0u);
    EXPECT_EQ(f.GetContainerItem(), nullptr);
    EXPECT_EQ(f.SetBackgroundMode(5), 1);
    EXPECT_EQ(f.GetBackgroundMode(), 1);
    EXPECT_EQ(f.SetBackgroundMode(0), 1);
    EXPECT_EQ(f.GetBackgroundMode(), 0);
    EXPECT_EQ(f.SetBackColorNo(257), 0);
    EXPECT_EQ(f.GetBackColorNo(), 1);
    for (short n : {-1, 0, 256, -5}) {
        EXPECT_EQ(f.SetBackColorNo(n), 1) << n;
        EXPECT_EQ(f.GetBackColorNo(), n);
    }
    EXPECT_EQ(f.SetBackColor(RGB(1, 2, 3)), 1);
    EXPECT_EQ(f.GetBackColor(), RGB(1, 2, 3));

    // Copies share the item.
    CKV2OleClientItem item;
    f.SetContainerItem(&item);
    std::unique_ptr<Feature2dBase> copy(f.CopyObject(Feature2dBase::CopyAllParts));
    EXPECT_EQ(static_cast<OleObject2dFeature*>(copy.get())->GetContainerItem(), &item);
}

TEST(OleObjectFeatureTest, RecordRoundTripWithItsItem)
{
    std::vector<BYTE> stored(3000);
    // The shifted term makes each block of 256 bytes differ from the one before: byte 0 is 0, but
    // byte 256 is 0 ^ 1 = 1. A lost or repeated block would therefore be noticed.
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<BYTE>(i ^ (i >> 8));
    const std::vector<BYTE> picture = {0x89, 'P', 'N', 'G', 1, 2, 3};

    TestCntrItem item;
    item.SetStoredData(stored);
    item.SetCachedPicture(picture);
    item.SetCachedExtent(SIZE{2100, 2970});
    // Takes the cached extent over as the item's size, 21 x 29.7; without it the size comparison
    // after reading would only compare zeros.
    item.UpdateItemExtent();
    OleObject2dFeature f;
    f.SetPoint(gp_Pnt2d(5, 6));
    f.SetAlignment(LocateTopLeft);
    f.SetWidth(21);
    f.SetHeight(29.7);
    f.SetAngle(15);
    f.SetBackgroundMode(1);
    f.SetBackColorNo(-1);
    f.SetBackColor(RGB(9, 8, 7));
    f.SetContainerItem(&item);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { Store(ar, f); });

    std::unique_ptr<OleObject2dFeature> read;
    LoadBytes(bytes, [&](CArchive& ar) { read = Load(ar); });
    ASSERT_NE(read, nullptr);
    // Takes ownership of the item that reading created. The cast below shows that it came back as
    // the derived class and not just as its base.
    std::unique_ptr<CKV2OleClientItem> readItem(read->GetContainerItem());
    ASSERT_NE(readItem, nullptr);
    EXPECT_NE(dynamic_cast<TestCntrItem*>(readItem.get()), nullptr);
    EXPECT_EQ(read->GetPoint().X(), 5.0);
    EXPECT_EQ(read->GetAlignment(), LocateTopLeft);
    EXPECT_EQ(read->GetWidth(), 21.0);
    EXPECT_EQ(read->GetHeight(), 29.7);
    EXPECT_EQ(read->GetAngle(), 15.0);
    EXPECT_EQ(read->GetBackgroundMode(), 1);
    EXPECT_EQ(read->GetBackColorNo(), -1);
    EXPECT_EQ(read->GetBackColor(), RGB(9, 8, 7));
    EXPECT_EQ(readItem->GetItemWidth(), item.GetItemWidth());
    EXPECT_EQ(readItem->GetItemHeight(), item.GetItemHeight());
    EXPECT_EQ(readItem->GetStoredData(), stored);
    EXPECT_EQ(readItem->GetCachedPicture(), picture);
    EXPECT_EQ(readItem->GetRecordID(), -1); // never saved
    // Storing what was read must give the same bytes, which also covers parts of the record that
    // no getter above looks at.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { Store(ar, *read); }), bytes);
}

// All three features go through one archive, since an MFC archive recognizes a repeated object
// only within itself: the second feature then refers back to the item already written. A feature
// without an item reads back with a null pointer.
TEST(OleObjectFeatureTest, FeaturesSharingAnItemReadBackSharingOne)
{
    CKV2OleClientItem item;
    item.SetStoredData({1, 2, 3});
    OleObject2dFeature a, b, none;
    a.SetContainerItem(&item);
    b.SetContainerItem(&item);
    const Bytes bytes = StoreBytes([&](CArchive& ar) {
        Store(ar, a);
        Store(ar, b);
        Store(ar, none);
    });
    std::unique_ptr<OleObject2dFeature> ra, rb, rnone;
    LoadBytes(bytes, [&](CArchive& ar) {
        ra = Load(ar);
        rb = Load(ar);
        rnone = Load(ar);
    });
    ASSERT_NE(ra->GetContainerItem(), nullptr);
    EXPECT_EQ(ra->GetContainerItem(), rb->GetContainerItem());
    EXPECT_EQ(rnone->GetContainerItem(), nullptr);
    // Both features point to this one item, so it is deleted once, through either of them.
    delete ra->GetContainerItem();
}

TEST(OleObjectFeatureTest, ItemsOfOtherClassesOrFormsRaise)
{
    OleObject2dFeature f;
    TestNotAnItem stranger;
    // The feature's record with an object of another class in the item's place.
    const Bytes foreignClass = StoreBytes([&](CArchive& ar) {
        Store(ar, f);
        ar.Flush();
    });
    // A feature without an item ends with a two-byte null tag. Cutting that off and adding the
    // stranger's record from a separate archive puts a readable object of the wrong class where
    // the item belongs.
    Bytes wrong(foreignClass.begin(), foreignClass.end() - 2); // without the null object tag
    const Bytes tail = StoreBytes([&](CArchive& ar) { ar.WriteObject(&stranger); });
    wrong.insert(wrong.end(), tail.begin(), tail.end());

    // An item record without our marker, as another platform would write it.
    CKV2OleClientItem item;
    f.SetContainerItem(&item);
    const Bytes marked = StoreBytes([&](CArchive& ar) { Store(ar, f); });
    // Changes a copy, because the intact bytes are needed again for the truncated case.
    Bytes unmarked = marked;
    const Bytes marker = {'K', 'V', '2', 'O'};
    // The last one: the class name holds the same letters.
    auto at = std::find_end(unmarked.begin(), unmarked.end(), marker.begin(), marker.end());
    ASSERT_NE(at, unmarked.end());
    *at = 'X';

    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"class not derived from the client item", wrong, CArchiveException::badClass},
        {"record without the marker", unmarked, CArchiveException::genericException},
        {"truncated item", Bytes(marked.begin(), marked.end() - 9), CArchiveException::endOfFile},
    };
    // Each kind of damage must raise its own cause, not merely any exception. SCOPED_TRACE adds
    // the case's text to a failure message, as all cases fail on the same line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_ARCHIVE_THROW(LoadBytes(c.bytes, [&](CArchive& ar) { Load(ar); }), c.cause);
    }
}
