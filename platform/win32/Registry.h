// The per-user registry: keys and typed values under HKEY_CURRENT_USER\Software, kept in one INI
// file of the user's configuration folder.
#pragma once

#include "MfcString.h"
#include "types.h"

#include <QString>

#include <vector>

/// The kind of a registry value.
enum class RegistryValueKind {
    None,
    DWord,
    Binary,
    String,
};

/// One open key of the per-user profile. Key paths are the registry's, backslash-separated and
/// relative to HKEY_CURRENT_USER ("Software\VARNEL\KV!! Kelvaro\2.0\DocumentRecovery\3"); a
/// trailing backslash is ignored. Every key lies below the profile root (SetProfile); its
/// sub-key path becomes a group path of the file ("DocumentRecovery/3"). Each value keeps its
/// kind: DWORDs are stored as "dword:0000000a", binary data as Qt's @ByteArray, strings as text.
/// Every write reaches the file at once, so other running instances see it.
class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(RegistryKey&&) noexcept = default;
    RegistryKey& operator=(RegistryKey&&) noexcept = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    /// The profile root: "Software\<registry key>\<profile name>" (the key and its backslash
    /// left out when empty). Its file is "<registry key>/<profile name>.ini" below the user's
    /// configuration folder, backslashes of the profile name becoming blanks. The default is
    /// "VARNEL" with "KV!! Kelvaro\2.0".
    static void SetProfile(const CString& registryKey, const CString& profileName);
    /// The file of the profile; empty when the system has no configuration folder.
    static QString ProfileFilePath();

    /// Opens an existing key (one that holds a value or a sub-key, or the root); FALSE when
    /// it is missing or lies outside the profile.
    BOOL Open(const CString& path);
    /// Opens the key, creating it when missing; FALSE when it lies outside the profile or the
    /// profile has no file.
    BOOL Create(const CString& path);
    /// Opens or creates the sub-key of this open key.
    BOOL OpenSubKey(const RegistryKey& parent, const CString& name);
    BOOL CreateSubKey(const RegistryKey& parent, const CString& name);
    void Close();
    bool IsOpen() const { return m_open; }

    /// The names of the direct sub-keys, in name order.
    std::vector<CString> EnumSubKeys() const;
    /// The kind of the value, None when missing.
    RegistryValueKind QueryKind(const CString& name) const;

    /// FALSE and the output unchanged when the value is missing or of another kind; a DWORD
    /// whose text does not parse counts as missing.
    BOOL QueryDWORD(const CString& name, DWORD& value) const;
    BOOL QueryBinary(const CString& name, std::vector<BYTE>& data) const;
    BOOL QueryString(const CString& name, CString& text) const;
    /// The same text in full Unicode (file paths).
    BOOL QueryString(const CString& name, QString& text) const;

    BOOL SetDWORD(const CString& name, DWORD value);
    BOOL SetBinary(const CString& name, const void* data, size_t size);
    BOOL SetString(const CString& name, const CString& text);
    BOOL SetString(const CString& name, const QString& text);
    BOOL SetString(const CString& name, const char* text) { return SetString(name, CString(text ? text : "")); }
    /// FALSE when the value does not exist.
    BOOL DeleteValue(const CString& name);
    /// Deletes the sub-key with everything below it; FALSE when it does not exist.
    BOOL DeleteSubKey(const CString& name);
    /// Deletes the key at the path with everything below it; FALSE when it does not exist.
    static BOOL DeleteKey(const CString& path);

private:
    BOOL OpenGroup(const QString& group, bool create);
    QString ValueKey(const CString& name) const;
    BOOL Write(const CString& name, const class QVariant& value);

    QString m_group;
    bool m_open = false;
};
