// The named physical constants that typed expressions may use ("_c", "_h_BAR", ...).
#pragma once

class CString;

/// The constant names in their fixed order, between an empty first entry and the end marker
/// "***", with their values. The table is immutable and shared by every instance.
class PhysicalConstantTable {
public:
    /// Number of constants (the entries between the empty first one and the end marker).
    static constexpr int CONSTANT_COUNT = 44;

    /// The name at index 0 (empty) to CONSTANT_COUNT + 1 (the end marker); empty for any
    /// other index.
    const char* GetName(int index) const;
    /// The value of the constant at index 1 to CONSTANT_COUNT; 0 for any other index.
    double GetValue(int index) const;
    /// The value of the constant of that name, compared without regard to case; 0 when none
    /// matches.
    double GetPhysicalConstant(const CString& name) const;
};
