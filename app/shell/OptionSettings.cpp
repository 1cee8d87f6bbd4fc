/*
 * Holds the user's options in memory and moves them to and from one registry key. A new object
 * starts with the built-in defaults; a load then overwrites the members whose values the key
 * holds, and a save writes the whole set. The overloads without a path only find the key through
 * the application and hand over to those that take one. Both directions spell out the value names,
 * so a name changed in one must change in the other. Range rules also sit in two places: a rule
 * given to Load mends a stored number, while a setter may refuse one.
 */
#include "OptionSettings.h"

#include "CKV2App.h"
#include "Registry.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Brings any nonzero number to 1, so a stored 5 and a -1 given to a setter both become 1. Flags
// therefore compare equal in operator== whatever number switched them on.
BYTE Flag(DWORD value)
{
    return value != 0 ? 1 : 0;
}

// The step through int carries the sign into the upper half: -1 is written as 0xFFFFFFFF, and
// lowShort in the load gets -1 back from the low 16 bits.
DWORD FromShort(short value)
{
    // 16-bit values are written sign-extended.
    return static_cast<DWORD>(static_cast<int>(value));
}

// Reads one DWORD value into the member through the loader's rule; a missing value keeps it.
template <typename T, typename Rule>
void Load(const RegistryKey& key, const char* name, T& member, Rule rule)
{
    // This 0 never reaches the member, because the member is assigned only after a successful
    // query.
    DWORD value = 0;
    // The rule sees the full 32 bits before the cast narrows the result to the member's type. With
    // Flag and a BYTE member, a stored 256 gives 1; a cast alone would cut it to 0.
    if (key.QueryDWORD(name, value))
        member = static_cast<T>(rule(value));
}

// The rule for values taken over without a range check, such as the colours.
DWORD AsRead(DWORD value)
{
    return value;
}

} // namespace

OptionSettings::OptionSettings()
{
    // The members have no initializers in the class, so without this call they would hold
    // indeterminate values.
    SetDefaults();
}

// Has to assign every member, since the constructor relies on it. A new option needs a line here
// as well as one in the load and one in the save.
void OptionSettings::SetDefaults()
{
    // A COLORREF is laid out as 0x00BBGGRR, with red in the lowest byte: this one is red 255,
    // green 128, blue 0, an orange and not a blue.
    m_cursorColor = 0x0080FF;
    m_paperColor = 0xFFFFFF;
    m_paperBackColor1 = 0xFFFFFF;
    // Blue 255, green 191, red 0 in the same layout: a sky blue.
    m_paperBackColor2 = 0xFFBF00;
    m_partBackColor = 0x000000;
    m_selectionColor = 0xFFC057;
    m_tableViewThumbnailBackColor = 0xFFFFFF;
    m_lineSmoothMode = 1;
    m_snapEnabled = 1;
    m_snapType = 0xFFFF;
    m_snapDivisionCount = 4;
    m_snapBoxVisible = 1;
    m_snapBoxSize = 7;
    m_snapMarkerVisible = 1;
    m_snapMarkerSize = 5;
    m_snapMarkerColor = 0xFF00FF;
    m_snapToolTipVisible = 1;
    m_snapAngularEnabled = 1;
    m_snapAngle = 45.0;
    m_snapAngularMode = 0;
    m_gridSnapMode = 1;
    m_snapDisplayStateMode = 1;
    m_selectionSideMode = 1;
    m_selectionPartMode = 1;
    m_selectionShapeMode = 1;
    m_selectionDisplayStateMode = 1;
    m_previewSaveEnabled = 1;
    m_autoRecoverEnabled = 1;
    m_autoRecoverTime = 10;
    // Starts switched off, unlike the preview and recovery switches above.
    m_backupSaveEnabled = 0;
}

// Copies through the defaulted assignment, so a new member is carried over without a change here.
// The object itself is returned, which lets calls be chained.
OptionSettings& OptionSettings::CopyFrom(const OptionSettings& other)
{
    if (this != &other)
        *this = other;
    return *this;
}

int OptionSettings::LoadFromRegistry()
{
    CKV2App* app = AfxGetApp();
    // Without an application object there is no path to ask for; the result is then 0 and the
    // members stay as they were.
    return app ? LoadFromRegistry(app->GetRegistryPath("Options")) : 0;
}

int OptionSettings::SaveToRegistry() const
{
    CKV2App* app = AfxGetApp();
    return app ? SaveToRegistry(app->GetRegistryPath("Options")) : 0;
}

int OptionSettings::LoadFromRegistry(const CString& keyPath)
{
    RegistryKey key;
    // Leaves before the first Load, so a key that cannot be opened keeps the whole set unchanged.
    // The empty path is tested first and Open is not called with it.
    if (keyPath.IsEmpty() || !key.Open(keyPath))
        return 0;
    // Takes the low 16 bits as a signed number: 0xFFFFFFFF gives -1, and 0x00010003 gives 3.
    const auto lowShort = [](DWORD v) { return static_cast<short>(v & 0xFFFF); };
    Load(key, "CursorColor", m_cursorColor, AsRead);
    Load(key, "PaperColor", m_paperColor, AsRead);
    Load(key, "PaperBackColor1", m_paperBackColor1, AsRead);
    Load(key, "PaperBackColor2", m_paperBackColor2, AsRead);
    Load(key, "PartBackColor", m_partBackColor, AsRead);
    Load(key, "SelectionColor", m_selectionColor, AsRead);
    Load(key, "TableViewThumbnailBackColor", m_tableViewThumbnailBackColor, AsRead);
    // A number other than 0 and 1 becomes 1, the default.
    Load(key, "LineSmoothMode", m_lineSmoothMode, [](DWORD v) { return v == 0 || v == 1 ? v : 1; });
    Load(key, "SnapEnabled", m_snapEnabled, Flag);
    Load(key, "SnapType", m_snapType, AsRead);
    // Raised to the smallest count the setter accepts: a stored 0 or 1 gives 2, and so does
    // 0xFFFFFFFF, which reads as -1.
    Load(key, "SnapDivisionCount", m_snapDivisionCount, [&](DWORD v) { return lowShort(v) < 2 ? short(2) : lowShort(v); });
    Load(key, "SnapBoxVisible", m_snapBoxVisible, Flag);
    // A negative size goes back to the default 7, while 0 is kept. The marker size below follows
    // the same rule with its default 5.
    Load(key, "SnapBoxSize", m_snapBoxSize, [&](DWORD v) { return lowShort(v) < 0 ? short(7) : lowShort(v); });
    Load(key, "SnapMarkerVisible", m_snapMarkerVisible, Flag);
    Load(key, "SnapMarkerSize", m_snapMarkerSize, [&](DWORD v) { return lowShort(v) < 0 ? short(5) : lowShort(v); });
    Load(key, "SnapMarkerColor", m_snapMarkerColor, AsRead);
    Load(key, "SnapToolTipVisible", m_snapToolTipVisible, Flag);
    Load(key, "SnapAngularEnabled", m_snapAngularEnabled, Flag);
    std::vector<BYTE> angle;
    // The angle is kept as the raw bytes of a double, because a DWORD value could not hold one.
    // The length must match before memcpy reads that many bytes from the vector.
    if (key.QueryBinary("SnapAngle", angle) && angle.size() == sizeof(double)) {
        double value = 0.0;
        std::memcpy(&value, angle.data(), sizeof value);
        // The step divides the angle snap: a damaged value keeps the earlier one.
        if (std::isfinite(value) && value > 0.0)
            m_snapAngle = value;
    }
    Load(key, "SnapAngularMode", m_snapAngularMode, Flag);
    Load(key, "GridSnapMode", m_gridSnapMode, Flag);
    Load(key, "SnapDisplayStateMode", m_snapDisplayStateMode, Flag);
    // A number outside the set falls back to the default 1 and does not keep the member's earlier
    // value; only a missing value does that.
    Load(key, "SelectionSideMode", m_selectionSideMode, [](DWORD v) { return v == 1 || v == 2 ? v : 1; });
    Load(key, "SelectionPartMode", m_selectionPartMode, [](DWORD v) { return v == 1 || v == 2 ? v : 1; });
    // The accepted numbers are not a continuous range: a stored 4 becomes 1, while 8 and 16 are
    // kept.
    Load(key, "SelectionShapeMode", m_selectionShapeMode, [](DWORD v) { return v == 1 || v == 2 || v == 8 || v == 16 ? v : 1; });
    Load(key, "SelectionDisplayStateMode", m_selectionDisplayStateMode, Flag);
    Load(key, "PreviewSaveEnabled", m_previewSaveEnabled, Flag);
    Load(key, "AutoRecoverEnabled", m_autoRecoverEnabled, Flag);
    Load(key, "AutoRecoverTime", m_autoRecoverTime, AsRead);
    Load(key, "BackupSaveEnabled", m_backupSaveEnabled, Flag);
    // Tells that the key was opened, not that a value was found in it.
    return 1;
}

int OptionSettings::SaveToRegistry(const CString& keyPath) const
{
    RegistryKey key;
    // Create is used here where the load uses Open, so a first save can make the key.
    if (keyPath.IsEmpty() || !key.Create(keyPath))
        return 0;
    key.SetDWORD("CursorColor", m_cursorColor);
    key.SetDWORD("PaperColor", m_paperColor);
    key.SetDWORD("PaperBackColor1", m_paperBackColor1);
    key.SetDWORD("PaperBackColor2", m_paperBackColor2);
    key.SetDWORD("PartBackColor", m_partBackColor);
    key.SetDWORD("SelectionColor", m_selectionColor);
    key.SetDWORD("TableViewThumbnailBackColor", m_tableViewThumbnailBackColor);
    key.SetDWORD("LineSmoothMode", static_cast<DWORD>(m_lineSmoothMode));
    key.SetDWORD("SnapEnabled", m_snapEnabled);
    key.SetDWORD("SnapType", static_cast<DWORD>(m_snapType));
    // The short members go through FromShort for their sign. The BYTE flags are unsigned and widen
    // to DWORD as they are.
    key.SetDWORD("SnapDivisionCount", FromShort(m_snapDivisionCount));
    key.SetDWORD("SnapBoxVisible", m_snapBoxVisible);
    key.SetDWORD("SnapBoxSize", FromShort(m_snapBoxSize));
    key.SetDWORD("SnapMarkerVisible", m_snapMarkerVisible);
    key.SetDWORD("SnapMarkerSize", FromShort(m_snapMarkerSize));
    key.SetDWORD("SnapMarkerColor", m_snapMarkerColor);
    key.SetDWORD("SnapToolTipVisible", m_snapToolTipVisible);
    key.SetDWORD("SnapAngularEnabled", m_snapAngularEnabled);
    BYTE angle[sizeof(double)];
    // Copied byte for byte, so a later load gets back exactly the same double, with no rounding
    // through text.
    std::memcpy(angle, &m_snapAngle, sizeof angle);
    key.SetBinary("SnapAngle", angle, sizeof angle);
    key.SetDWORD("SnapAngularMode", m_snapAngularMode);
    key.SetDWORD("GridSnapMode", m_gridSnapMode);
    key.SetDWORD("SnapDisplayStateMode", m_snapDisplayStateMode);
    key.SetDWORD("SelectionSideMode", static_cast<DWORD>(m_selectionSideMode));
    key.SetDWORD("SelectionPartMode", static_cast<DWORD>(m_selectionPartMode));
    key.SetDWORD("SelectionShapeMode", static_cast<DWORD>(m_selectionShapeMode));
    key.SetDWORD("SelectionDisplayStateMode", m_selectionDisplayStateMode);
    key.SetDWORD("PreviewSaveEnabled", static_cast<DWORD>(m_previewSaveEnabled));
    key.SetDWORD("AutoRecoverEnabled", static_cast<DWORD>(m_autoRecoverEnabled));
    key.SetDWORD("AutoRecoverTime", static_cast<DWORD>(m_autoRecoverTime));
    key.SetDWORD("BackupSaveEnabled", static_cast<DWORD>(m_backupSaveEnabled));
    return 1;
}

// Like the other setters, this changes the object only; the registry keeps its earlier value until
// SaveToRegistry runs.
int OptionSettings::SetCursorColor(int value)
{
    m_cursorColor = static_cast<COLORREF>(value);
    return 1;
}

int OptionSettings::SetPaperColor(int value)
{
    m_paperColor = static_cast<COLORREF>(value);
    return 1;
}

int OptionSettings::SetPaperBackColor1(int value)
{
    m_paperBackColor1 = static_cast<COLORREF>(value);
    return 1;
}

int OptionSettings::SetPaperBackColor2(int value)
{
    m_paperBackColor2 = static_cast<COLORREF>(value);
    return 1;
}

int OptionSettings::SetPartBackColor(int value)
{
    m_partBackColor = static_cast<COLORREF>(value);
    return 1;
}

int OptionSettings::SetSelectionColor(int value)
{
    m_selectionColor = static_cast<COLORREF>(value);
    return 1;
}

int OptionSettings::SetTableViewThumbnailBackColor(int value)
{
    m_tableViewThumbnailBackColor = static_cast<COLORREF>(value);
    return 1;
}

int OptionSettings::SetLineSmoothMode(int value)
{
    m_lineSmoothMode = value;
    return 1;
}

int OptionSettings::SetSnapEnabled(int value)
{
    m_snapEnabled = Flag(value);
    return 1;
}

int OptionSettings::SetSnapType(int value)
{
    m_snapType = value;
    return 1;
}

int OptionSettings::SetSnapDivisionCount(int value)
{
    // Refuses what the load would raise to 2, so the caller learns from the 0 that the earlier
    // count still holds.
    if (value < 2)
        return 0;
    m_snapDivisionCount = static_cast<short>(value);
    return 1;
}

int OptionSettings::SetSnapBoxVisible(int value)
{
    m_snapBoxVisible = Flag(value);
    return 1;
}

int OptionSettings::SetSnapBoxSize(int value)
{
    m_snapBoxSize = static_cast<short>(value);
    return 1;
}

int OptionSettings::SetSnapMarkerVisible(int value)
{
    m_snapMarkerVisible = Flag(value);
    return 1;
}

int OptionSettings::SetSnapMarkerSize(int value)
{
    m_snapMarkerSize = static_cast<short>(value);
    return 1;
}

int OptionSettings::SetSnapMarkerColor(int value)
{
    m_snapMarkerColor = static_cast<COLORREF>(value);
    return 1;
}

int OptionSettings::SetSnapToolTipVisible(int value)
{
    m_snapToolTipVisible = Flag(value);
    return 1;
}

int OptionSettings::SetSnapAngularEnabled(int value)
{
    m_snapAngularEnabled = Flag(value);
    return 1;
}

int OptionSettings::SetSnapAngle(double value)
{
    m_snapAngle = value;
    return 1;
}

int OptionSettings::SetSnapAngularMode(int value)
{
    m_snapAngularMode = static_cast<BYTE>(value);
    return 1;
}

int OptionSettings::SetGridSnapMode(int value)
{
    m_gridSnapMode = static_cast<BYTE>(value);
    return 1;
}

int OptionSettings::SetSnapDisplayStateMode(int value)
{
    m_snapDisplayStateMode = Flag(value);
    return 1;
}

int OptionSettings::SetSelectionSideMode(int value)
{
    // The same two numbers the load accepts. A refused one leaves the current mode, whereas the
    // load would fall back to 1.
    if (value != 1 && value != 2)
        return 0;
    m_selectionSideMode = value;
    return 1;
}

int OptionSettings::SetSelectionPartMode(int value)
{
    if (value != 1 && value != 2)
        return 0;
    m_selectionPartMode = value;
    return 1;
}

int OptionSettings::SetSelectionShapeMode(int value)
{
    // Must list the same numbers as the rule in the load: one accepted only here would come back
    // as 1 after a save and a load.
    if (value != 1 && value != 2 && value != 8 && value != 16)
        return 0;
    m_selectionShapeMode = value;
    return 1;
}

int OptionSettings::SetSelectionDisplayStateMode(int value)
{
    m_selectionDisplayStateMode = Flag(value);
    return 1;
}

int OptionSettings::SetPreviewSaveEnabled(int value)
{
    // The member is an int but holds only 0 or 1, since the defaults, the load and this setter
    // give nothing else. The recovery and backup switches work the same way.
    m_previewSaveEnabled = Flag(value);
    return 1;
}

int OptionSettings::SetAutoRecoverEnabled(int value)
{
    m_autoRecoverEnabled = Flag(value);
    return 1;
}

int OptionSettings::SetAutoRecoverTime(int value)
{
    // The time is separate from the on/off flag: a refused 0 keeps the earlier time and does not
    // switch recovery off.
    if (value == 0)
        return 0;
    m_autoRecoverTime = value;
    return 1;
}

int OptionSettings::SetBackupSaveEnabled(int value)
{
    m_backupSaveEnabled = Flag(value);
    return 1;
}
