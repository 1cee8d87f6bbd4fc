// Values of one section of the application's profile.
#pragma once

#include "Mfc.h"

class RegistryKey;

/// The root of the registry that a profile lives under; the current user's for every use.
enum class RegistryRoot {
    CurrentUser,
};

/// Reads and writes single values of a section below the application's key
/// (Software\<registry key>\<profile name>\<section>), opening and closing the section's key
/// for each. Integers are DWORDs, doubles 8-byte binary values, strings text. Failures are
/// silent: reads give the caller's default, writes return FALSE.
class RegistryProfile {
public:
    explicit RegistryProfile(RegistryRoot root = RegistryRoot::CurrentUser);

    int ReadInteger(LPCTSTR section, LPCTSTR name, int defaultValue) const;
    BOOL WriteInteger(LPCTSTR section, LPCTSTR name, int value) const;
    /// Copies the binary value (at most 8 bytes) into the double; FALSE and the double
    /// unchanged when the section or value is missing or longer than a double.
    BOOL ReadDouble(LPCTSTR section, LPCTSTR name, double* value) const;
    BOOL WriteDouble(LPCTSTR section, LPCTSTR name, const double* value) const;
    CString ReadString(LPCTSTR section, LPCTSTR name, LPCTSTR defaultValue) const;
    /// With a name and a text writes the text; with a name and no text deletes the value;
    /// with no name deletes the section's key with everything below it.
    BOOL WriteString(LPCTSTR section, LPCTSTR name, LPCTSTR text) const;

    /// Opens the application's key, creating it when missing.
    BOOL GetAppKey(RegistryKey& key) const;
    /// Opens the section's key below the application's key, creating it when missing.
    BOOL GetSectionKey(LPCTSTR section, RegistryKey& key) const;

private:
    CString AppKeyPath() const;

    RegistryRoot m_root;
};
