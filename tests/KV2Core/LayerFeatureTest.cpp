/*
 * Checks a layer entry's defaults, its state flags and its archive record. The flag tests change
 * the word through setters, then compare both the raw bits and the state derived from them. The
 * record tests store a layer through CArchive into memory, then either compare the bytes and load
 * them back, or damage the child count that ends the record and expect an archive exception.
 */
#include "LayerFeature.h"

#include "MfcTestUtil.h"

#include <memory>

TEST(LayerFeatureTest, DefaultEntryIsAnEditablePrintableLayer)
{
    LayerFeature layer;
    EXPECT_EQ(layer.GetLayerID(), -1);
    EXPECT_EQ(layer.GetParentID(), -1);
    EXPECT_FALSE(layer.IsGroup());
    EXPECT_EQ(layer.GetLayerStateFlags(), 15);
    EXPECT_EQ(layer.GetColorNo(), 1);
    EXPECT_EQ(layer.GetLineTypeNo(), 1);
    EXPECT_EQ(layer.GetLineWidthNo(), 1);
    EXPECT_EQ(layer.GetDisplayOrder(), -1);
    EXPECT_EQ(layer.GetLayerState(), LayerFeatureStateEditable);
    EXPECT_TRUE(layer.IsPrintable());
    EXPECT_FALSE(layer.IsHide());
    // CreateObject hands over a new object; CObject's virtual destructor lets the unique_ptr
    // delete it through the base pointer.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(LayerFeature)->CreateObject());
    EXPECT_TRUE(created && created->IsKindOf(RUNTIME_CLASS(LayerFeature)));
}

TEST(LayerFeatureTest, StatesSetAndComputeFlags)
{
    // Bits 0 to 2 carry the state. State 0 sets all three, state 1 clears bit 2 (0x0F becomes
    // 0x0B), and state 2 clears bits 1 and 2 (0x0F becomes 0x09). Bit 3 is left as it was. A state
    // outside 0 to 3 returns 0 and leaves the word alone.
    struct Case {
        int flagsBefore;
        int state;
        int result;
        int flagsAfter;
        LayerFeatureState stateAfter;
    };
    const Case cases[] = {
        {0x00, 0, 1, 0x07, LayerFeatureStateEditable},
        {0x0F, 1, 1, 0x0B, LayerFeatureStateDisplayOnly},
        {0x0F, 2, 1, 0x09, LayerFeatureStateNotDisplay},
        {0x09, 3, 1, 0x08, LayerFeatureStateNotUsed},
        // State 3 only clears bit 0: with bit 2 still set the layer stays editable.
        {0x0F, 3, 1, 0x0E, LayerFeatureStateEditable},
        {0x1F, 4, 0, 0x1F, LayerFeatureStateEditable},
        {0x0F, -1, 0, 0x0F, LayerFeatureStateEditable},
    };
    for (const Case& c : cases) {
        LayerFeature layer;
        layer.SetLayerStateFlags(c.flagsBefore);
        EXPECT_EQ(layer.SetLayerState(static_cast<LayerFeatureState>(c.state)), c.result) << c.state;
        EXPECT_EQ(layer.GetLayerStateFlags(), c.flagsAfter) << c.state;
        EXPECT_EQ(layer.GetLayerState(), c.stateAfter) << c.state;
    }
}

TEST(LayerFeatureTest, HiddenEntryIsNeitherDisplayedNorEditable)
{
    LayerFeature layer;
    // Hiding adds 0x10 to the default 0x0F. GetLayerState ignores that bit, while IsDisplay and
    // IsEditable give way to it.
    layer.SetHide(TRUE);
    EXPECT_EQ(layer.GetLayerStateFlags(), 0x1F);
    EXPECT_FALSE(layer.IsDisplay());
    EXPECT_FALSE(layer.IsEditable());
    EXPECT_EQ(layer.GetLayerState(), LayerFeatureStateEditable);
    layer.SetHide(FALSE);
    EXPECT_TRUE(layer.IsDisplay());
    EXPECT_TRUE(layer.IsEditable());
    // Printing is bit 3, so clearing it turns 0x0F into 0x07 and leaves the state bits alone.
    layer.SetPrintable(FALSE);
    EXPECT_EQ(layer.GetLayerStateFlags(), 0x07);
    // A non-zero argument is reduced to 1, so the getter does not return the 7.
    layer.SetGroup(7);
    EXPECT_EQ(layer.IsGroup(), 1);
}

TEST(LayerFeatureTest, RecordLayoutIsLittleEndianInFieldOrder)
{
    LayerFeature layer;
    layer.SetLayerID(0x01020304);
    layer.SetLayerName("AB");
    layer.SetLayerStateFlags(0x1B);
    // Stored in 16 bits as 0xFFFF, this has to be sign-extended on loading to come back as -1 and
    // not 65535.
    layer.SetColorNo(-1);
    layer.SetLineTypeNo(16);
    layer.SetLineWidthNo(3);

    CMemFile file;
    CArchive ar(&file, CArchive::store);
    layer.Serialize(ar);
    const std::vector<BYTE> bytes = ArchiveBytes(ar, file);
    const std::vector<BYTE> expected = {
        0x04, 0x03, 0x02, 0x01, // id
        0x02, 'A', 'B',         // name
        0x1B, 0, 0, 0,          // state flags
        0xFF, 0xFF,             // colour number
        0, 0, 0, 0,             // uninterpreted int32
        16, 0,                  // line type
        3, 0,                   // line width
        0, 0, 0, 0, 0, 0, 0, 0, // uninterpreted double
        0xFF, 0xFF, 0xFF, 0xFF, // display order
        0,                      // group flag
        0xFF, 0xFF, 0xFF, 0xFF, // parent id
        0, 0, 0, 0,             // child count
    };
    EXPECT_EQ(bytes, expected);

    LoadFile in(bytes);
    CArchive load(&in.file(), CArchive::load);
    LayerFeature read;
    read.Serialize(load);
    EXPECT_EQ(read.GetLayerID(), 0x01020304);
    EXPECT_EQ(read.GetLayerName(), "AB");
    EXPECT_EQ(read.GetLayerStateFlags(), 0x1B);
    EXPECT_EQ(read.GetColorNo(), -1);
    EXPECT_EQ(read.GetLineTypeNo(), 16);
    EXPECT_EQ(read.GetLineWidthNo(), 3);
}

TEST(LayerFeatureTest, NegativeOrTruncatedChildCountIsRefused)
{
    LayerFeature layer;
    layer.SetGroup(TRUE);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    layer.Serialize(ar);
    std::vector<BYTE> bytes = ArchiveBytes(ar, file);

    std::vector<BYTE> negative = bytes;
    // The count is little-endian, so the last byte holds its sign bit.
    negative[negative.size() - 1] = 0x80; // child count 0x80000000
    {
        LoadFile in(negative);
        CArchive load(&in.file(), CArchive::load);
        LayerFeature read;
        EXPECT_ARCHIVE_THROW(read.Serialize(load), CArchiveException::genericException);
    }
    std::vector<BYTE> huge = bytes;
    // This is bits 16 to 23 of the count, giving 8323072. The number is positive, so loading fails
    // only when the data run out.
    huge[huge.size() - 2] = 0x7F; // 0x007F0000 children that are not there
    {
        LoadFile in(huge);
        CArchive load(&in.file(), CArchive::load);
        LayerFeature read;
        EXPECT_ARCHIVE_THROW(read.Serialize(load), CArchiveException::endOfFile);
    }
}
