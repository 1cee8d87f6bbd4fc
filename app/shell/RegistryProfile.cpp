/*
 * Reads and writes single profile values, opening the keys anew for each call. Every value access
 * goes through GetSectionKey, which opens the application's key by way of GetAppKey and AppKeyPath
 * and then the section below it. No key stays open between calls, and the profile and registry key
 * names are asked of the application each time. Because the keys are opened by creating them, even
 * a read leaves an empty section behind where there was none.
 */
#include "RegistryProfile.h"

#include "CKV2App.h"
#include "Registry.h"

#include <cstring>
#include <vector>

RegistryProfile::RegistryProfile(RegistryRoot root)
    : m_root(root)
{
}

// An empty path means that there is no application object or no profile name. The registry key
// part is optional: "A" and "B" give Software\A\B, without "A" it is Software\B.
CString RegistryProfile::AppKeyPath() const
{
    CKV2App* app = AfxGetApp();
    if (app == nullptr || m_root != RegistryRoot::CurrentUser || app->GetProfileName().IsEmpty())
        return CString();
    CString path("Software\\");
    if (!app->GetRegistryKey().IsEmpty())
        path += app->GetRegistryKey() + "\\";
    return path + app->GetProfileName();
}

BOOL RegistryProfile::GetAppKey(RegistryKey& key) const
{
    const CString path = AppKeyPath();
    if (path.IsEmpty()) {
        key.Close();
        return FALSE;
    }
    return key.Create(path);
}

BOOL RegistryProfile::GetSectionKey(LPCTSTR section, RegistryKey& key) const
{
    RegistryKey app;
    // On failure the caller's key is closed, so that a reused one does not stay on an earlier
    // section.
    if (section == nullptr || *section == '\0' || !GetAppKey(app)) {
        key.Close();
        return FALSE;
    }
    return key.CreateSubKey(app, section);
}

int RegistryProfile::ReadInteger(LPCTSTR section, LPCTSTR name, int defaultValue) const
{
    RegistryKey key;
    DWORD value = 0;
    if (name == nullptr || !GetSectionKey(section, key) || !key.QueryDWORD(name, value))
        return defaultValue;
    return static_cast<int>(value);
}

BOOL RegistryProfile::WriteInteger(LPCTSTR section, LPCTSTR name, int value) const
{
    RegistryKey key;
    if (name == nullptr || !GetSectionKey(section, key))
        return FALSE;
    // The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF, and ReadInteger turns it back
    // into -1.
    return key.SetDWORD(name, static_cast<DWORD>(value));
}

BOOL RegistryProfile::ReadDouble(LPCTSTR section, LPCTSTR name, double* value) const
{
    RegistryKey key;
    std::vector<BYTE> data;
    if (name == nullptr || value == nullptr || !GetSectionKey(section, key) || !key.QueryBinary(name, data))
        return FALSE;
    // A longer value does not fit the double's buffer.
    if (data.size() > sizeof(double))
        return FALSE;
    if (!data.empty())
        std::memcpy(value, data.data(), data.size());
    return TRUE;
}

BOOL RegistryProfile::WriteDouble(LPCTSTR section, LPCTSTR name, const double* value) const
{
    RegistryKey key;
    if (name == nullptr || value == nullptr || !GetSectionKey(section, key))
        return FALSE;
    return key.SetBinary(name, value, sizeof(double));
}

CString RegistryProfile::ReadString(LPCTSTR section, LPCTSTR name, LPCTSTR defaultValue) const
{
    RegistryKey key;
    CString text;
    if (name == nullptr || !GetSectionKey(section, key) || !key.QueryString(name, text))
        return CString(defaultValue ? defaultValue : "");
    return text;
}

BOOL RegistryProfile::WriteString(LPCTSTR section, LPCTSTR name, LPCTSTR text) const
{
    // Deleting a section starts from the application's key; GetSectionKey would first create a
    // section that is missing.
    if (name == nullptr) {
        RegistryKey app;
        if (section == nullptr || *section == '\0' || !GetAppKey(app))
            return FALSE;
        return app.DeleteSubKey(section);
    }
    RegistryKey key;
    if (!GetSectionKey(section, key))
        return FALSE;
    if (text == nullptr)
        return key.DeleteValue(name);
    return key.SetString(name, text);
}
