/*
 * Checks the MFC-style arrays, lists and maps: their order after inserts and removals, walking
 * them by POSITION, and the CInvalidArgException for a bad index or position. One test sends a
 * string array through an archive and back.
 */
#include "MfcTestUtil.h"

TEST(CollectionsTest, ArraysCheckTheirIndices)
{
    CDWordArray a;
    a.Add(1);
    a.Add(3);
    a.InsertAt(1, 2);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[1], 2u);
    a.RemoveAt(0);
    EXPECT_EQ(a.GetAt(0), 2u);
    // Two elements are left, so 2 is the first index past the end. The RemoveAt below fails for
    // the same reason: it asks for indices 1 and 2.
    EXPECT_MFC_THROW(a.GetAt(2), CInvalidArgException);
    EXPECT_MFC_THROW(a.SetAt(-1, 0), CInvalidArgException);
    EXPECT_MFC_THROW(a.RemoveAt(1, 2), CInvalidArgException);
    // The value has its type spelled out because a bare 0 could also be a null pointer for the
    // overload that inserts a whole array.
    EXPECT_MFC_THROW(a.InsertAt(-1, DWORD{0}), CInvalidArgException);

    CStringArray s;
    s.Add("x");
    s.Add(CString("y"));
    EXPECT_EQ(s[1], CString("y"));
}

TEST(CollectionsTest, ListWalksBothWays)
{
    CPtrList list;
    int a = 1, b = 2, c = 3;
    list.AddTail(&b);
    list.AddHead(&a);
    POSITION posC = list.AddTail(&c);
    EXPECT_EQ(list.GetCount(), 3);
    std::vector<int> forward;
    // GetNext returns the current element and moves pos on; pos becomes null after the last one.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        forward.push_back(*static_cast<int*>(list.GetNext(pos)));
    EXPECT_EQ(forward, (std::vector<int>{1, 2, 3}));
    list.RemoveAt(list.Find(&b));
    // posC stays valid while another node is removed, so b returns to its place between a and c.
    list.InsertBefore(posC, &b);
    std::vector<int> backward;
    for (POSITION pos = list.GetTailPosition(); pos;)
        backward.push_back(*static_cast<int*>(list.GetPrev(pos)));
    EXPECT_EQ(backward, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_MFC_THROW(list.GetAt(nullptr), CInvalidArgException);
}

TEST(CollectionsTest, MapsLookUpAndWalk)
{
    CMapStringToPtr map;
    int x = 0;
    map.SetAt("a", &x);
    map["b"] = nullptr;
    void* v = nullptr;
    EXPECT_TRUE(map.Lookup("a", v));
    EXPECT_EQ(v, &x);
    // Keys are compared with regard to case.
    EXPECT_FALSE(map.Lookup("A", v));
    EXPECT_TRUE(map.RemoveKey("a"));
    EXPECT_FALSE(map.RemoveKey("a"));
    int n = 0;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        map.GetNextAssoc(pos, key, v);
        EXPECT_EQ(key, CString("b"));
        ++n;
    }
    EXPECT_EQ(n, 1);
}

TEST(CollectionsTest, StringArrayRoundTrip)
{
    CStringArray s;
    s.Add("one");
    s.Add(CStringFromUtf8("二"));
    CMemFile file;
    {
        // The block ends the archive, and with it the buffering, before the file is rewound.
        CArchive ar(&file, CArchive::store);
        s.Serialize(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CStringArray back;
    back.Serialize(ar);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[1], CStringFromUtf8("二"));
}
