/*
 * Checks a list of views, each a type and an id, together with the index of the current one. Store
 * and Load pass the list through Serialize in memory, so tests can compare exact bytes and feed in
 * damaged ones. The saved form is a 32-bit count, a type and id for each entry, then the current
 * index. Entry access is checked against the count, whereas the current index is stored as given
 * and checked only when its type is asked for.
 */
#include "DrawViewInfo.h"

#include "DocumentArchiveBytes.h"

#include <gtest/gtest.h>

using namespace kv2test;

namespace {

std::vector<BYTE> Store(DrawViewInfo& list)
{
    return StoreBytes([&](CArchive& ar) { list.Serialize(ar, 0x20000); });
}

// Reports an archive exception as a value instead of letting it escape: kind 0 means nothing was
// raised, 1 that it was, with the reason in cause.
Raised Load(const std::vector<BYTE>& bytes, DrawViewInfo& list)
{
    return Catch<CArchiveException>([&] { LoadBytes(bytes, [&](CArchive& ar) { list.Serialize(ar, 0x20000); }); });
}

// MFC throws this exception by pointer, so the handler has to release it with Delete. Exceptions
// of other types pass through and fail the test.
bool RaisesInvalidArg(const std::function<void()>& f)
{
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

} // namespace

TEST(DrawViewInfo, EmptyListSavedForm)
{
    DrawViewInfo list;
    EXPECT_EQ(list.GetViewInfoCount(), 0);
    EXPECT_EQ(list.GetCurrentView(), -1);
    const std::vector<BYTE> expected = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Store(list), expected);

    DrawViewInfo loaded;
    // Gives the list an entry and a current index first, so that loading the empty form must clear
    // both.
    loaded.AddViewInfo(ViewTypePaper, 1);
    loaded.SetCurrentView(0);
    ASSERT_EQ(Load(expected, loaded).kind, 0);
    EXPECT_EQ(loaded.GetViewInfoCount(), 0);
    EXPECT_EQ(loaded.GetCurrentView(), -1);
}

TEST(DrawViewInfo, SavedFormRoundTripsAndReplacesTheEntries)
{
    DrawViewInfo list;
    EXPECT_EQ(list.AddViewInfo(ViewTypePaper, 0), 0);
    EXPECT_EQ(list.AddViewInfo(ViewTypePartDrawing, 7), 1);
    EXPECT_EQ(list.AddViewInfo(ViewTypeLayerList, -1), 2);
    list.SetCurrentView(1);
    std::vector<BYTE> expected;
    // Count 3, then the pairs 0 and 0, 1 and 7, 2 and -1, and last the current index 1. The id -1
    // is stored as 0xFFFFFFFF.
    for (uint32_t v : {3u, 0u, 0u, 1u, 7u, 2u, 0xFFFFFFFFu, 1u})
        PutInt32(expected, v);
    EXPECT_EQ(Store(list), expected);

    // Starts with five entries against three in the bytes, so any that were kept would show in the
    // count.
    DrawViewInfo loaded;
    for (int i = 0; i < 5; ++i)
        loaded.AddViewInfo(ViewTypePartDrawing, 100 + i);
    ASSERT_EQ(Load(expected, loaded).kind, 0);
    ASSERT_EQ(loaded.GetViewInfoCount(), 3);
    EXPECT_EQ(loaded.GetViewType(1), ViewTypePartDrawing);
    EXPECT_EQ(loaded.GetViewID(1), 7);
    EXPECT_EQ(loaded.GetViewID(2), -1);
    EXPECT_EQ(loaded.GetCurrentView(), 1);
    EXPECT_EQ(loaded.GetCurrentViewType(), ViewTypePartDrawing);
    EXPECT_EQ(Store(loaded), expected);
}

TEST(DrawViewInfo, BadCountsAreArchiveErrors)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
    };
    std::vector<BYTE> huge;
    PutInt32(huge, 0x10000000); // 2 GiB of entries promised, 12 bytes present
    PutInt32(huge, 0);
    PutInt32(huge, 1);
    std::vector<BYTE> negative;
    PutInt32(negative, 0xFFFFFFFF);
    PutInt32(negative, 0);
    std::vector<BYTE> noCurrent;
    // One complete entry of type 0 and id 5, after which the bytes end where the current index
    // should follow.
    PutInt32(noCurrent, 1);
    PutInt32(noCurrent, 0);
    PutInt32(noCurrent, 5);
    const Case cases[] = {
        {"count past the end", huge, CArchiveException::endOfFile},
        {"negative count", negative, CArchiveException::genericException},
        {"current index missing", noCurrent, CArchiveException::endOfFile},
        {"empty", {}, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawViewInfo list;
        const Raised r = Load(c.bytes, list);
        EXPECT_EQ(r.kind, 1);
        EXPECT_EQ(r.cause, c.cause);
    }
}

TEST(DrawViewInfo, IndexChecks)
{
    DrawViewInfo list;
    list.AddViewInfo(ViewTypePaper, 0);
    list.AddViewInfo(ViewTypePartDrawing, 4);
    list.AddViewInfo(ViewTypePartDrawing, 9);

    EXPECT_EQ(list.GetCurrentViewType(), ViewTypeNone); // -1 even with entries
    list.SetCurrentView(7);                             // stored unchecked
    EXPECT_EQ(list.GetCurrentView(), 7);
    EXPECT_TRUE(RaisesInvalidArg([&] { list.GetCurrentViewType(); }));
    // Only -1 stands for no current view; other negative values raise just as an index past the
    // end does.
    list.SetCurrentView(-2);
    EXPECT_TRUE(RaisesInvalidArg([&] { list.GetCurrentViewType(); }));
    // With three entries, valid indexes are 0 to 2, so these are the nearest ones outside on
    // either side.
    for (int bad : {-1, 3}) {
        EXPECT_TRUE(RaisesInvalidArg([&] { list.GetViewType(bad); })) << bad;
        EXPECT_TRUE(RaisesInvalidArg([&] { list.GetViewID(bad); })) << bad;
        EXPECT_TRUE(RaisesInvalidArg([&] { list.RemoveViewInfo(bad); })) << bad;
    }
    EXPECT_EQ(list.GetViewInfoCount(), 3);

    list.RemoveViewInfo(1);
    ASSERT_EQ(list.GetViewInfoCount(), 2);
    // Id 9 was at index 2 and moved down when the entry with id 4 was removed.
    EXPECT_EQ(list.GetViewID(1), 9);

    DrawViewInfo copy;
    // Takes the entries and the current index, here still -2. The list is changed afterwards to
    // show that the copy shares nothing with it.
    copy = list;
    list.SetCurrentView(1);
    list.DeleteAllViewInfo();
    EXPECT_EQ(list.GetViewInfoCount(), 0);
    EXPECT_EQ(list.GetCurrentView(), 1); // left as it is
    EXPECT_EQ(copy.GetViewInfoCount(), 2);
    EXPECT_EQ(copy.GetCurrentView(), -2);
    EXPECT_EQ(copy.GetViewType(1), ViewTypePartDrawing);
}
