#pragma once

// The deepest nesting of groups in groups, and of placed components through their
// definitions, that a drawing may hold. Records nested deeper are refused when read, and the
// operations that would nest deeper refuse, so every drawing that is saved can be read back
// and resolution never recurses without end.
constexpr int MAX_FEATURE_NESTING_DEPTH = 64;

// Counts the group records being read on this thread; one past the limit raises the archive
// exception (generic) before the deeper record is read.
class FeatureNestingReadGuard {
public:
    FeatureNestingReadGuard();
    ~FeatureNestingReadGuard();
    FeatureNestingReadGuard(const FeatureNestingReadGuard&) = delete;
    FeatureNestingReadGuard& operator=(const FeatureNestingReadGuard&) = delete;
};
