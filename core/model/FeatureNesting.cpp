/*
 * Bounds recursion with a per-thread depth counter, held up for as long as a guard lives.
 */
#include "FeatureNesting.h"

#include "Mfc.h"

namespace {
thread_local int g_readDepth = 0;
} // namespace

FeatureNestingReadGuard::FeatureNestingReadGuard()
{
    // Tested before counting, because a constructor that throws never gets its destructor run.
    if (g_readDepth >= MAX_FEATURE_NESTING_DEPTH)
        AfxThrowArchiveException(CArchiveException::genericException);
    ++g_readDepth;
}

FeatureNestingReadGuard::~FeatureNestingReadGuard()
{
    --g_readDepth;
}
