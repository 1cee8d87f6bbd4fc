/*
 * Checks how documents list and own their client items, and how an item keeps, clones, stores and
 * draws its object. An item holds stored bytes, a cached picture and an optional extent; the tests
 * set these directly and follow them through Delete, CreateCloneFrom, Serialize and Draw. Items
 * made with new and left in a document are freed by it, while items on the stack here belong to no
 * document. The serialization tests write a record with StoreItem and read it, whole or damaged,
 * through a loading archive.
 */
#include "Graphics.h"
#include "MfcTestUtil.h"
#include "OleClientItem.h"
#include "OleDocument.h"

#include <QBuffer>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace {

// Walks the list as callers do: GetNextItem returns the item at pos and moves pos on, and a null
// position ends the walk, at once for an empty document.
std::vector<COleClientItem*> Items(const COleDocument& document)
{
    std::vector<COleClientItem*> items;
    for (POSITION pos = document.GetStartPosition(); pos;)
        items.push_back(document.GetNextItem(pos));
    return items;
}

// Stores the item into a memory file and returns the record's bytes, so that tests can compare or
// damage them.
std::vector<BYTE> StoreItem(COleClientItem& item)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    item.Serialize(ar);
    return ArchiveBytes(ar, file);
}

// Appends the value low byte first, as the record holds its counts: 100 becomes 64 00 00 00 in
// hexadecimal.
void PutDword(std::vector<BYTE>& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

} // namespace

TEST(OleDocumentTest, ListsItemsInOrderAndUnlistsThem)
{
    COleDocument document;
    auto* first = new COleClientItem(&document);
    auto* second = new COleClientItem;
    EXPECT_EQ(second->GetDocument(), nullptr);
    document.AddItem(second);
    // Adding an item that is already listed must not list it twice.
    document.AddItem(second);
    EXPECT_EQ(Items(document), (std::vector<COleClientItem*>{first, second}));
    EXPECT_EQ(second->GetDocument(), &document);

    // Removing only unlists the item. It then has no document to free it, so the test deletes it
    // itself.
    document.RemoveItem(first);
    EXPECT_EQ(first->GetDocument(), nullptr);
    EXPECT_EQ(Items(document), (std::vector<COleClientItem*>{second}));
    delete first;

    // An item that is freed leaves the list.
    delete second;
    EXPECT_TRUE(Items(document).empty());
}

TEST(OleDocumentTest, AnItemMovesBetweenDocuments)
{
    COleDocument a;
    COleDocument b;
    auto* item = new COleClientItem(&a);
    // Adding to b must also take the item out of a. Each document frees what it lists, so an item
    // left in both lists would be freed by one and still be pointed to by the other.
    b.AddItem(item);
    EXPECT_TRUE(Items(a).empty());
    EXPECT_EQ(Items(b), (std::vector<COleClientItem*>{item}));
    EXPECT_EQ(item->GetDocument(), &b);
}

TEST(OleDocumentTest, DestroyingTheDocumentFreesItsItems)
{
    // The leak check of the test run sees whether the items are freed.
    auto document = std::make_unique<COleDocument>();
    new COleClientItem(document.get());
    new COleClientItem(document.get());
    EXPECT_EQ(document->GetItemCount(), 2);
    document.reset();
}

TEST(OleClientItemTest, DeleteDropsTheObjectAndFreesTheItemOnRequest)
{
    COleDocument document;
    auto* item = new COleClientItem(&document);
    item->SetStoredData({1, 2, 3});
    item->SetCachedPicture({4, 5});
    item->SetCachedExtent(SIZE{100, 200});
    // With FALSE the bytes, picture and extent go, but the item itself lives on and stays in its
    // document.
    item->Delete(FALSE);
    EXPECT_TRUE(item->GetStoredData().empty());
    EXPECT_TRUE(item->GetCachedPicture().empty());
    SIZE extent;
    EXPECT_FALSE(item->GetCachedExtent(&extent));
    EXPECT_EQ(item->GetDocument(), &document);
    // With TRUE the item is freed too, so the pointer is dead from here on and only the document
    // may be asked.
    item->Delete(TRUE);
    EXPECT_TRUE(Items(document).empty());
}

TEST(OleClientItemTest, CloneTakesTheSourcesObjectIntoItsOwnDocument)
{
    COleDocument from, to;
    auto* source = new COleClientItem(&from);
    source->SetStoredData({1, 2, 3});
    source->SetCachedPicture({'<', 's', 'v', 'g', '/', '>'});
    source->SetCachedExtent(SIZE{300, 400});
    auto* clone = new COleClientItem(&to);
    // Cloning copies the content only; the clone stays in the document it was created for.
    ASSERT_TRUE(clone->CreateCloneFrom(source));
    EXPECT_EQ(clone->GetDocument(), &to);
    EXPECT_EQ(clone->GetStoredData(), source->GetStoredData());
    EXPECT_EQ(clone->GetCachedPicture(), source->GetCachedPicture());
    SIZE extent;
    ASSERT_TRUE(clone->GetCachedExtent(&extent));
    EXPECT_EQ(extent.cx, 300);
    EXPECT_EQ(extent.cy, 400);
    // The clone holds bytes of its own: dropping the source leaves it whole.
    source->Delete(TRUE);
    EXPECT_EQ(clone->GetStoredData(), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ(Items(to), std::vector<COleClientItem*>{clone});

    // Refused: no source, itself, a source without an object, an item that holds one.
    COleClientItem empty;
    COleClientItem fresh;
    EXPECT_FALSE(fresh.CreateCloneFrom(nullptr));
    EXPECT_FALSE(fresh.CreateCloneFrom(&fresh));
    EXPECT_FALSE(fresh.CreateCloneFrom(&empty));
    // The three refusals must leave the target as it was, still empty.
    EXPECT_EQ(fresh.GetItemState(), static_cast<UINT>(COleClientItem::emptyState));
    COleClientItem other;
    // The source gets bytes of its own, so the refusal below can only come from the clone already
    // holding an object.
    other.SetStoredData({7});
    EXPECT_FALSE(clone->CreateCloneFrom(&other));
    EXPECT_EQ(clone->GetStoredData(), (std::vector<BYTE>{1, 2, 3}));
}

// A pasted picture is a static object: a picture without stored bytes, loaded and clonable.
TEST(OleClientItemTest, APictureAloneIsAStaticObjectThatClones)
{
    COleDocument document;
    auto* picture = new COleClientItem(&document);
    picture->SetCachedPicture({'<', 's', 'v', 'g', '/', '>'});
    picture->SetCachedExtent(SIZE{500, 250});
    // A picture is enough to count as loaded; stored bytes are not required.
    EXPECT_EQ(picture->GetItemState(), static_cast<UINT>(COleClientItem::loadedState));
    auto* clone = new COleClientItem(&document);
    ASSERT_TRUE(clone->CreateCloneFrom(picture));
    EXPECT_TRUE(clone->GetStoredData().empty());
    EXPECT_EQ(clone->GetCachedPicture(), picture->GetCachedPicture());
    SIZE extent;
    ASSERT_TRUE(clone->GetCachedExtent(&extent));
    EXPECT_EQ(extent.cx, 500);
    // A clone holds an object now: it takes no second one.
    EXPECT_FALSE(clone->CreateCloneFrom(picture));
}

TEST(OleClientItemTest, RecordKeepsBytesPictureAndExtentExactly)
{
    // The bytes step by 31, which is odd, so all 256 values occur before the sequence repeats,
    // zero included. A reader that stopped at a zero or changed some value would show up.
    std::vector<BYTE> stored(5000);
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<BYTE>(i * 31);
    const std::vector<BYTE> svg = {'<', 's', 'v', 'g', '/', '>'};
    struct Case {
        const char* what;
        std::vector<BYTE> stored;
        std::vector<BYTE> picture;
        bool extent;
    } cases[] = {
        {"empty item", {}, {}, false},
        {"object with picture and extent", stored, svg, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COleClientItem item;
        item.SetStoredData(c.stored);
        item.SetCachedPicture(c.picture);
        if (c.extent)
            item.SetCachedExtent(SIZE{2100, 2970});
        const std::vector<BYTE> bytes = StoreItem(item);

        COleClientItem read;
        // The target starts with content so that loading has to replace it; the empty record must
        // clear this byte.
        read.SetStoredData({9});
        // The file is declared before the archive, so it outlives the archive that reads from it.
        LoadFile in(bytes);
        CArchive ar(&in.file(), CArchive::load);
        read.Serialize(ar);
        EXPECT_EQ(read.GetStoredData(), c.stored);
        EXPECT_EQ(read.GetCachedPicture(), c.picture);
        SIZE extent;
        ASSERT_EQ(read.GetCachedExtent(&extent), c.extent ? TRUE : FALSE);
        if (c.extent) {
            EXPECT_EQ(extent.cx, 2100);
            EXPECT_EQ(extent.cy, 2970);
        }
        // Storing what was read must give the same record byte for byte.
        EXPECT_EQ(StoreItem(read), bytes);
    }
}

TEST(OleClientItemTest, MalformedRecordsRaiseArchiveExceptions)
{
    // The sample has four stored bytes, no picture and no extent. Its record starts with a marker,
    // has the version at byte 4 and the stored byte count at byte 8, and ends in the extent count.
    // The damaged copies below depend on these places.
    COleClientItem sample;
    sample.SetStoredData({1, 2, 3, 4});
    const std::vector<BYTE> good = StoreItem(sample);

    std::vector<BYTE> foreign = good;
    // Flipping every bit guarantees a different byte, whatever the marker is.
    foreign[0] ^= 0xFF;
    std::vector<BYTE> newer = good;
    newer[4] = 2;
    // Keeps marker and version, then claims 100 bytes where only three follow.
    std::vector<BYTE> overlong(good.begin(), good.begin() + 8);
    PutDword(overlong, 100);
    overlong.insert(overlong.end(), {1, 2, 3});
    std::vector<BYTE> oversized(good.begin(), good.begin() + 8);
    // Nothing follows this count, yet the expected cause is not endOfFile: the limit has to be
    // checked before the bytes are read.
    PutDword(oversized, 0xFFFFFFF0u);
    // Replaces the final extent count, the last four bytes, with 2; an item has one extent or
    // none.
    std::vector<BYTE> badExtent(good.begin(), good.end() - 4);
    PutDword(badExtent, 2);

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"no marker", foreign, CArchiveException::genericException},
        {"newer version", newer, CArchiveException::badSchema},
        {"count beyond the data", overlong, CArchiveException::endOfFile},
        {"count beyond the limit", oversized, CArchiveException::genericException},
        {"extent count 2", badExtent, CArchiveException::genericException},
        {"truncated", std::vector<BYTE>(good.begin(), good.begin() + 10), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COleClientItem item;
        LoadFile in(c.bytes);
        CArchive ar(&in.file(), CArchive::load);
        EXPECT_ARCHIVE_THROW(item.Serialize(ar), c.cause);
    }
}

TEST(OleClientItemTest, DrawsItsCachedPictureIntoTheBounds)
{
    // Both pictures are twice as wide as high and blue in the left half. The right half is
    // unpainted in the SVG and green in the PNG.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2' viewBox='0 0 4 2'>"
                            "<rect x='0' y='0' width='2' height='2' fill='#0000ff'/></svg>";
    QImage pixels(2, 1, QImage::Format_RGB32);
    pixels.setPixel(0, 0, qRgb(0, 0, 255));
    pixels.setPixel(1, 0, qRgb(0, 255, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");

    struct Case {
        std::vector<BYTE> picture;
        BOOL drawn;
    };
    const Case cases[] = {
        {std::vector<BYTE>(png.begin(), png.end()), TRUE},
        {std::vector<BYTE>(svg.begin(), svg.end()), TRUE},
        {{1, 2, 3, 4}, FALSE},
        {{}, FALSE},
    };
    for (const Case& c : cases) {
        COleClientItem item;
        item.SetCachedPicture(c.picture);
        QImage target(40, 20, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            Gdiplus::Graphics graphics(&target);
            EXPECT_EQ(item.Draw(&graphics, Gdiplus::RectF(0.0f, 0.0f, 40.0f, 20.0f)), c.drawn);
            // Bounds without width draw nothing and report FALSE, even for a good picture.
            EXPECT_EQ(item.Draw(&graphics, Gdiplus::RectF(0.0f, 0.0f, 0.0f, 20.0f)), FALSE);
        }
        if (c.drawn) {
            // The picture fills 40 by 20, so blue ends at x = 20. The points at 5 and 35 lie far
            // from that border, where scaling could mix colours. The right side is only tested as
            // not blue, since it differs between the two pictures.
            EXPECT_EQ(target.pixel(5, 10), qRgb(0, 0, 255));
            EXPECT_NE(target.pixel(35, 10), qRgb(0, 0, 255));
        } else {
            // A picture that can't be drawn must leave the target white.
            EXPECT_EQ(target.pixel(5, 10), qRgb(255, 255, 255));
        }
    }
}
