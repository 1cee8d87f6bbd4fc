/*
 * Checks that the style features and their tables can be found by class name and created at run
 * time, as loading objects from an archive needs.
 */
#include <gtest/gtest.h>

#include "ColorFeatureTable.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"

TEST(StyleTableClassesTest, CreatedByClassName)
{
    const CRuntimeClass* classes[] = {
        RUNTIME_CLASS(ColorFeature),
        RUNTIME_CLASS(ColorFeatureTable),
        RUNTIME_CLASS(LineTypeFeature),
        RUNTIME_CLASS(LineTypeFeatureTable),
        RUNTIME_CLASS(LineWidthFeature),
        RUNTIME_CLASS(LineWidthFeatureTable),
    };
    for (const CRuntimeClass* rc : classes) {
        SCOPED_TRACE(rc->m_lpszClassName);
        // Compares pointers, so the name must lead back to this very class record.
        ASSERT_EQ(CRuntimeClass::FromName(rc->m_lpszClassName), rc);
        CObject* obj = rc->CreateObject();
        ASSERT_NE(obj, nullptr);
        EXPECT_TRUE(obj->IsKindOf(rc));
        EXPECT_EQ(obj->GetRuntimeClass(), rc);
        delete obj;
    }
}
