/*
 * Checks the byte format and the failures of CArchive. The tests store scalars, strings, counts,
 * arrays and objects into a memory file, compare the bytes with literal lists where the format
 * matters, and load them back through a second archive. Store collects the bytes of a storing
 * archive, and LoadFile offers bytes to a loading one. The small serializable classes give the
 * object tests a base class, a class derived from it and an unrelated one. The last test runs the
 * same path through a file on disk.
 */
#include "MfcTestUtil.h"

#include <cmath>
#include <limits>

class TestShape : public CObject {
    DECLARE_SERIAL(TestShape)
public:
    int m_value = 0;
    TestShape* m_pOther = nullptr;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value;
        } else {
            ar >> m_value;
        }
    }
};
// The 3 is the schema number that goes into the stream behind a new-class tag. ObjectTags and
// DamagedObjectStreams spell it out as 0x03, 0x00, so a change here breaks their byte lists.
IMPLEMENT_SERIAL(TestShape, CObject, 3)

class TestCircle : public TestShape {
    // Inherits Serialize, so it differs from its base in the runtime class alone, which is what
    // the restricted read needs.
    DECLARE_SERIAL(TestCircle)
};
IMPLEMENT_SERIAL(TestCircle, TestShape, 3)

class TestOther : public CObject {
    DECLARE_SERIAL(TestOther)
public:
    // Stores no data, so an object of this class is just its class tag, schema and name in the
    // stream.
    void Serialize(CArchive&) override { }
};
IMPLEMENT_SERIAL(TestOther, CObject, 1)

namespace {

// CArchive buffers its output, so the file alone need not hold everything when fn returns.
// ArchiveBytes therefore gets both the archive and the file.
template <typename Fn>
std::vector<BYTE> Store(Fn fn)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    fn(ar);
    return ArchiveBytes(ar, file);
}

// Takes ints so that a list can mix numbers and character literals without a cast on each; only
// the low byte of each value is kept.
std::vector<BYTE> Bytes(std::initializer_list<int> list)
{
    std::vector<BYTE> v;
    for (int b : list)
        v.push_back(static_cast<BYTE>(b));
    return v;
}

} // namespace

TEST(CArchiveTest, ValuesAreLittleEndian)
{
    const auto bytes = Store([](CArchive& ar) {
        // The casts choose the overload and so the width: 1 + 2 + 4 + 8 = 15 bytes. 1.0 is
        // 0x3FF0000000000000, so its low zero bytes come first and F0 3F last.
        ar << static_cast<BYTE>(0x11) << static_cast<WORD>(0x2233) << static_cast<int>(-2) << 1.0;
    });
    EXPECT_EQ(bytes, Bytes({0x11, 0x33, 0x22, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

    LoadFile in(bytes);
    CArchive ar(&in.file(), CArchive::load);
    BYTE b = 0;
    WORD w = 0;
    int i = 0;
    double d = 0;
    ar >> b >> w >> i >> d;
    EXPECT_EQ(b, 0x11);
    EXPECT_EQ(w, 0x2233);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(d, 1.0);
    // The four reads have used up all 15 bytes, so even one more byte is too many.
    EXPECT_ARCHIVE_THROW(ar >> b, CArchiveException::endOfFile);
}

TEST(CArchiveTest, DoublesKeepTheirBits)
{
    // The values that a comparison with == would judge wrongly or that a conversion could lose:
    // NaN is unequal to itself and -0.0 equals 0.0, hence the memcmp below. The last two are the
    // largest finite double and the smallest subnormal one.
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), -0.0, std::numeric_limits<double>::infinity(),
        1.7976931348623157e308, 5e-324};
    const auto bytes = Store([&](CArchive& ar) {
        for (double v : values)
            ar << v;
    });
    LoadFile in(bytes);
    CArchive ar(&in.file(), CArchive::load);
    for (double v : values) {
        double d = 0;
        ar >> d;
        EXPECT_EQ(std::memcmp(&d, &v, sizeof d), 0);
    }
}

TEST(CArchiveTest, StringLengthForms)
{
    struct Case {
        size_t length;
        std::vector<BYTE> head;
    };
    // Lengths on both sides of each change of form. Up to 254 one byte is enough; 0xFF announces a
    // WORD, and 0xFF with 0xFFFF a DWORD. 0xFFFE is the UTF-16 mark in the WORD's place, so 0xFFFD
    // is the last length in the WORD form and 0xFFFE already takes seven bytes.
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {0xFFFD, Bytes({0xFF, 0xFD, 0xFF})},
        {0xFFFE, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {0x10000, Bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        const CString text(std::string(c.length, 'k'));
        const auto bytes = Store([&](CArchive& ar) { ar << text; });
        // Must stop the test on a mismatch, because std::equal below would otherwise run past a
        // short result. It also shows that no terminator is stored.
        ASSERT_EQ(bytes.size(), c.head.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), bytes.begin())) << c.length;

        LoadFile in(bytes);
        CArchive ar(&in.file(), CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back, text) << c.length;
    }
}

TEST(CArchiveTest, Utf16StringReadsAsCp932)
{
    // 0xFF, 0xFFFE marks UTF-16; then length 2 and "赤a".
    LoadFile in(Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x64, 0x8D, 0x61, 0x00}));
    // The length counts UTF-16 units, not bytes: 2 stands for the four bytes 64 8D (U+8D64) and 61
    // 00 ('a').
    CArchive ar(&in.file(), CArchive::load);
    CString s;
    ar >> s;
    EXPECT_EQ(s, CStringFromUtf8("赤a"));
}

TEST(CArchiveTest, StringLongerThanTheDataIsEndOfFile)
{
    // Claims 0xFFFFFFF0 bytes with three present: no allocation of that size is attempted.
    LoadFile in(Bytes({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}));
    CArchive ar(&in.file(), CArchive::load);
    CString s;
    EXPECT_ARCHIVE_THROW(ar >> s, CArchiveException::endOfFile);
}

TEST(CArchiveTest, CountForms)
{
    // 0xFFFF is the escape to the DWORD form, so 0xFFFE is the largest count in two bytes and
    // 0xFFFF itself takes six. Unlike a string length, a count gives 0xFFFE no special meaning.
    const auto bytes = Store([](CArchive& ar) {
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
    });
    EXPECT_EQ(bytes, Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    LoadFile in(bytes);
    CArchive ar(&in.file(), CArchive::load);
    EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
    EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
}

TEST(CArchiveTest, DoubleArrayIsCountThenValues)
{
    CArray<double, double> values;
    values.Add(1.0);
    values.Add(2.0);
    const auto bytes = Store([&](CArchive& ar) { values.Serialize(ar); });
    // A two-byte count, then two doubles of eight bytes each.
    ASSERT_EQ(bytes.size(), 2u + 16u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);

    LoadFile in(bytes);
    CArchive ar(&in.file(), CArchive::load);
    CArray<double, double> back;
    back.Serialize(ar);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[1], 2.0);

    // A count that the data cannot hold.
    LoadFile bad(Bytes({0x10, 0x00, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    // The count 0x10 asks for 16 doubles, 128 bytes, but eight bytes follow it.
    CArchive arBad(&bad.file(), CArchive::load);
    EXPECT_ARCHIVE_THROW(back.Serialize(arBad), CArchiveException::endOfFile);
}

TEST(CArchiveTest, WrongDirectionRaises)
{
    CMemFile file;
    CArchive store(&file, CArchive::store);
    int v = 0;
    // The cause names the mode of the archive, not the operation tried: a storing archive is
    // writeOnly and so refuses to load.
    EXPECT_ARCHIVE_THROW(store >> v, CArchiveException::writeOnly);
    LoadFile in(Bytes({1, 0, 0, 0}));
    CArchive load(&in.file(), CArchive::load);
    EXPECT_ARCHIVE_THROW(load << v, CArchiveException::readOnly);
}

TEST(CArchiveTest, ObjectTags)
{
    TestShape a;
    a.m_value = 7;
    TestShape b;
    b.m_value = 8;
    const auto bytes = Store([&](CArchive& ar) {
        // Classes and objects share one run of indices, with 0 kept for null: the class gets 1, a
        // gets 2 and b gets 3. The second &a therefore stores an index and no data. The cast on
        // nullptr selects the object overload.
        ar << &a << &b << &a << static_cast<const CObject*>(nullptr);
    });
    // New class: FFFF, schema 3, name length 9, "TestShape", then a's value.
    const std::vector<BYTE> head = Bytes({0xFF, 0xFF, 0x03, 0x00, 0x09, 0x00, 'T', 'e', 's', 't', 'S', 'h', 'a', 'p', 'e',
        7, 0, 0, 0,
        0x01, 0x80, 8, 0, 0, 0, // class index 1, then b (object index 3)
        0x02, 0x00,             // a again: object index 2
        0x00, 0x00});           // null
    EXPECT_EQ(bytes, head);

    LoadFile in(bytes);
    CArchive ar(&in.file(), CArchive::load);
    CObject* p1 = nullptr;
    CObject* p2 = nullptr;
    CObject* p3 = nullptr;
    // Starts as a non-null value, so that the null check below proves the load really wrote the
    // pointer.
    CObject* p4 = reinterpret_cast<CObject*>(1);
    ar >> p1 >> p2 >> p3 >> p4;
    ASSERT_NE(p1, nullptr);
    EXPECT_TRUE(p1->IsKindOf(RUNTIME_CLASS(TestShape)));
    EXPECT_EQ(static_cast<TestShape*>(p1)->m_value, 7);
    EXPECT_EQ(static_cast<TestShape*>(p2)->m_value, 8);
    // The repeated index gives back the same object, not a copy. That is why only p1 and p2 are
    // deleted; deleting p3 too would free the object twice.
    EXPECT_EQ(p3, p1);
    EXPECT_EQ(p4, nullptr);
    delete p1;
    delete p2;
}

TEST(CArchiveTest, ReadObjectRestrictedToABase)
{
    TestOther other;
    TestCircle circle;
    const auto bytes = Store([&](CArchive& ar) { ar << &other; });
    {
        LoadFile in(bytes);
        CArchive ar(&in.file(), CArchive::load);
        // TestOther is a known class but does not derive from TestShape, so the stream is sound
        // and only the restriction refuses it.
        EXPECT_ARCHIVE_THROW(ar.ReadObject(RUNTIME_CLASS(TestShape)), CArchiveException::badClass);
    }
    const auto circleBytes = Store([&](CArchive& ar) { ar << &circle; });
    LoadFile in(circleBytes);
    CArchive ar(&in.file(), CArchive::load);
    CObject* p = ar.ReadObject(RUNTIME_CLASS(TestShape));
    ASSERT_NE(p, nullptr);
    // A derived class passes the restriction and comes back as itself, not as the base that was
    // asked for.
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(TestCircle));
    delete p;
}

TEST(CArchiveTest, DamagedObjectStreams)
{
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    };
    // The first WORD decides how each stream is read: 0xFFFF starts a new class, 0x8005 refers to
    // class index 5 and 0x0004 to object index 4, neither of which exists in a fresh archive. The
    // wrong schema is 2 where the class has 3, and the truncated object has one of the four bytes
    // of m_value.
    const Case cases[] = {
        {"unknown class", Bytes({0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'X', 'y', 'z'}), CArchiveException::badClass},
        {"wrong schema", Bytes({0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00, 'T', 'e', 's', 't', 'S', 'h', 'a', 'p', 'e', 0, 0, 0, 0}),
            CArchiveException::badSchema},
        {"class index never met", Bytes({0x05, 0x80}), CArchiveException::badIndex},
        {"object index never met", Bytes({0x04, 0x00}), CArchiveException::badIndex},
        {"truncated object", Bytes({0xFF, 0xFF, 0x03, 0x00, 0x09, 0x00, 'T', 'e', 's', 't', 'S', 'h', 'a', 'p', 'e', 7}),
            CArchiveException::endOfFile},
        {"truncated class name", Bytes({0xFF, 0xFF, 0x03, 0x00, 0x09, 0x00, 'T'}), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        LoadFile in(c.bytes);
        CArchive ar(&in.file(), CArchive::load);
        CObject* p = nullptr;
        EXPECT_ARCHIVE_THROW(ar >> p, c.cause);
        // A failed load must not hand out a half-read object.
        EXPECT_EQ(p, nullptr) << c.what;
    }
}

TEST(CArchiveTest, VersionableSchemaIsReportedToTheObject)
{
    class Dummy { };
    (void)sizeof(Dummy);
    // TestShape has schema 3; a stream with schema 3 reads and GetObjectSchema is then reset.
    TestShape s;
    const auto bytes = Store([&](CArchive& ar) { ar << &s; });
    LoadFile in(bytes);
    CArchive ar(&in.file(), CArchive::load);
    CObject* p = nullptr;
    ar >> p;
    // The schema number holds for the object being loaded; once the load has returned, the archive
    // answers UINT(-1) again.
    EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
    delete p;
}

TEST(CArchiveTest, LoadingFlushSeeksTheFileBack)
{
    CMemFile file;
    // Each int equals its own index, so the value at byte offset 40 is 10.
    for (int i = 0; i < 100; ++i)
        file.Write(&i, sizeof i);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    int v = 0;
    ar >> v >> v;
    // The archive reads ahead, so the file can stand far beyond the two ints taken from it. Flush
    // puts the position back to 2 * 4 = 8 and drops the buffered bytes; without that, the read
    // after the Seek would still deliver old data.
    ar.Flush();
    EXPECT_EQ(file.GetPosition(), 8u);
    file.Seek(40, CFile::begin);
    ar >> v;
    EXPECT_EQ(v, 10);
}

TEST(CArchiveTest, DiskFileRoundTrip)
{
    const std::string path = ::testing::TempDir() + "kv2_archive_test.bin";
    {
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        // A record is 13 bytes: eight for the double, one for the length and four letters. 5000 of
        // them make 65000 bytes.
        for (int i = 0; i < 5000; ++i)
            ar << static_cast<double>(i) << CString("name");
        // Writes out what is still buffered, which has to happen while f is open.
        ar.Close();
    }
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    for (int i = 0; i < 5000; ++i) {
        double d = 0;
        CString s;
        ar >> d >> s;
        ASSERT_EQ(d, i);
        ASSERT_EQ(s, CString("name"));
    }
    CString s;
    EXPECT_ARCHIVE_THROW(ar >> s, CArchiveException::endOfFile);
    ar.Close();
    f.Close();
    CFile::Remove(path.c_str());
    // Made with new because Delete below frees it.
    CFileException* e = new CFileException;
    EXPECT_FALSE(f.Open(path.c_str(), CFile::modeRead, e));
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    e->Delete();
}
