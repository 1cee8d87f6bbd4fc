/*
 * Checks that GetThisClass returns the same class record as RUNTIME_CLASS, and that the record
 * serves for kind tests and for creating objects. Two small classes, one derived from the other,
 * supply the chain that IsKindOf climbs.
 */
#include "MfcTestUtil.h"

#include <memory>

class TestBase : public CObject {
    DECLARE_DYNCREATE(TestBase)
};
IMPLEMENT_DYNCREATE(TestBase, CObject)

class TestDerived : public TestBase {
    DECLARE_DYNCREATE(TestDerived)
};
IMPLEMENT_DYNCREATE(TestDerived, TestBase)

namespace {

// GetThisClass reaches a class's record where RUNTIME_CLASS cannot: through a template parameter.
template <class T>
bool IsA(const CObject& object)
{
    return object.IsKindOf(T::GetThisClass()) != FALSE;
}

} // namespace

TEST(CObjectTest, GetThisClassIsTheClassRecord)
{
    EXPECT_EQ(TestBase::GetThisClass(), RUNTIME_CLASS(TestBase));
    EXPECT_EQ(TestDerived::GetThisClass(), RUNTIME_CLASS(TestDerived));
    EXPECT_EQ(CObject::GetThisClass(), RUNTIME_CLASS(CObject));

    TestDerived derived;
    TestBase base;
    EXPECT_TRUE(IsA<TestBase>(derived));
    EXPECT_TRUE(IsA<CObject>(derived));
    EXPECT_FALSE(IsA<TestDerived>(base));

    // CreateObject hands over a new object as a CObject pointer; the caller owns it, so unique_ptr
    // deletes it.
    std::unique_ptr<CObject> created(TestDerived::GetThisClass()->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRuntimeClass(), RUNTIME_CLASS(TestDerived));
}
