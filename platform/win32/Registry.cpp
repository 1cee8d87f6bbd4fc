/*
 * Stores a registry-like tree of typed values in one INI file through QSettings. An open
 * RegistryKey holds just a group path and an open flag; each query or write builds its own freshly
 * synced QSettings on the current profile's file. Key paths come in through GroupOfPath and value
 * names through ValueKey, and both become slash-separated QSettings keys. A value's kind is read
 * back from its stored form, so the setters and KindOf must agree on the text prefixes. Call
 * SetProfile before opening keys, since an open key would carry its group path over to the new
 * file.
 */
#include "Registry.h"

#include "Cp932.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace {

// INI text carries no type, so this prefix is what tells a DWORD from a string.
const QString kDWordPrefix = QStringLiteral("dword:");
// Marks a string that would otherwise read as another kind.
const QString kStringPrefix = QStringLiteral("sz:");

struct Profile {
    QString root = QStringLiteral("Software\\VARNEL\\KV!! Kelvaro\\2.0");
    QString file = QStringLiteral("VARNEL/KV!! Kelvaro 2.0.ini");
};

Profile& CurrentProfile()
{
    static Profile profile;
    return profile;
}

std::unique_ptr<QSettings> OpenSettings()
{
    const QString file = RegistryKey::ProfileFilePath();
    if (file.isEmpty())
        return nullptr;
    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // Another instance may have written since this process last read the file.
    settings->sync();
    return settings;
}

// The group of a key path below the profile root; false when the path lies outside it or has
// a name the file cannot hold.
bool GroupOfPath(const CString& path, QString& group)
{
    QString text = ToQString(path);
    while (text.endsWith(QLatin1Char('\\')))
        text.chop(1);
    const QString& root = CurrentProfile().root;
    // Key names compare without regard to case in the registry, so "SOFTWARE" finds "Software".
    if (text.compare(root, Qt::CaseInsensitive) == 0) {
        group.clear();
        return true;
    }
    // The added backslash keeps out a sibling whose name merely begins with the root's last name.
    if (!text.startsWith(root + QLatin1Char('\\'), Qt::CaseInsensitive))
        return false;
    const QString rest = text.mid(root.size() + 1);
    const QStringList names = rest.split(QLatin1Char('\\'));
    // An empty name comes from a doubled backslash, and a slash would split one name into two
    // groups. Below the root, "DocumentRecovery\3\" has already lost its last backslash here and
    // leaves as "DocumentRecovery/3".
    for (const QString& name : names) {
        if (name.isEmpty() || name.contains(QLatin1Char('/')))
            return false;
    }
    group = names.join(QLatin1Char('/'));
    return true;
}

// Both separators are refused, so a name can't reach into another key's group.
bool ValidName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Writes value only on success, which lets QueryDWORD leave its output unchanged on failure.
// "dword:0000000a" gives 10.
bool ParseDWord(const QString& text, DWORD& value)
{
    if (!text.startsWith(kDWordPrefix))
        return false;
    const QString digits = text.mid(kDWordPrefix.size());
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    // Checked digit by digit because toUInt alone would accept surrounding blanks.
    for (const QChar c : digits) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    bool ok = false;
    const uint parsed = digits.toUInt(&ok, 16);
    if (!ok)
        return false;
    value = parsed;
    return true;
}

RegistryValueKind KindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return RegistryValueKind::Binary;
    case QMetaType::QString:
        // The prefix alone decides here; whether the digits parse is left to ParseDWord. Text
        // stored as "sz:dword:1" starts with the other prefix and so stays a String.
        return value.toString().startsWith(kDWordPrefix) ? RegistryValueKind::DWord : RegistryValueKind::String;
    case QMetaType::QStringList:
        // A hand-edited text with commas.
        return RegistryValueKind::String;
    default:
        return RegistryValueKind::None;
    }
}

} // namespace

void RegistryKey::SetProfile(const CString& registryKey, const CString& profileName)
{
    const QString key = ToQString(registryKey);
    const QString profile = ToQString(profileName);
    Profile& current = CurrentProfile();
    // Key "K" with profile "P\1" gives the root "Software\K\P\1" and the file "K/P 1.ini".
    current.root = QStringLiteral("Software\\") + (key.isEmpty() ? QString() : key + QLatin1Char('\\')) + profile;
    QString file = profile;
    // A separator left in the profile name would turn part of it into a folder.
    file.replace(QLatin1Char('\\'), QLatin1Char(' '));
    file.replace(QLatin1Char('/'), QLatin1Char(' '));
    current.file = (key.isEmpty() ? QString() : key + QLatin1Char('/')) + file + QStringLiteral(".ini");
}

QString RegistryKey::ProfileFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(CurrentProfile().file);
}

BOOL RegistryKey::OpenGroup(const QString& group, bool create)
{
    // Closed first, so a failed open never leaves the old key in use.
    Close();
    auto settings = OpenSettings();
    if (!settings)
        return FALSE;
    // The root counts as existing without a look. Creating writes nothing: a new group appears in
    // the file with its first value, and until then Open answers FALSE for it.
    if (!create && !group.isEmpty()) {
        settings->beginGroup(group);
        if (settings->allKeys().isEmpty())
            return FALSE;
    }
    m_group = group;
    m_open = true;
    return TRUE;
}

BOOL RegistryKey::Open(const CString& path)
{
    QString group;
    if (!GroupOfPath(path, group)) {
        Close();
        return FALSE;
    }
    return OpenGroup(group, false);
}

BOOL RegistryKey::Create(const CString& path)
{
    QString group;
    if (!GroupOfPath(path, group)) {
        Close();
        return FALSE;
    }
    return OpenGroup(group, true);
}

BOOL RegistryKey::OpenSubKey(const RegistryKey& parent, const CString& name)
{
    const QString sub = ToQString(name);
    // The parent is tested before anything is closed, and the joined path is a new string, so a
    // key may serve as its own parent.
    if (!parent.m_open || !ValidName(sub)) {
        Close();
        return FALSE;
    }
    return OpenGroup(parent.m_group.isEmpty() ? sub : parent.m_group + QLatin1Char('/') + sub, false);
}

BOOL RegistryKey::CreateSubKey(const RegistryKey& parent, const CString& name)
{
    const QString sub = ToQString(name);
    if (!parent.m_open || !ValidName(sub)) {
        Close();
        return FALSE;
    }
    return OpenGroup(parent.m_group.isEmpty() ? sub : parent.m_group + QLatin1Char('/') + sub, true);
}

void RegistryKey::Close()
{
    m_group.clear();
    m_open = false;
}

std::vector<CString> RegistryKey::EnumSubKeys() const
{
    std::vector<CString> names;
    if (!m_open)
        return names;
    auto settings = OpenSettings();
    if (!settings)
        return names;
    // childGroups lists the direct children of the current group; for the root that is the top
    // level of the file.
    if (!m_group.isEmpty())
        settings->beginGroup(m_group);
    for (const QString& name : settings->childGroups())
        names.push_back(FromQString(name));
    return names;
}

QString RegistryKey::ValueKey(const CString& name) const
{
    const QString value = ToQString(name);
    // An empty result means an unusable name. The open flag is not looked at here, so callers test
    // both.
    if (!ValidName(value))
        return {};
    return m_group.isEmpty() ? value : m_group + QLatin1Char('/') + value;
}

RegistryValueKind RegistryKey::QueryKind(const CString& name) const
{
    const QString key = ValueKey(name);
    if (!m_open || key.isEmpty())
        return RegistryValueKind::None;
    auto settings = OpenSettings();
    if (!settings || !settings->contains(key))
        return RegistryValueKind::None;
    return KindOf(settings->value(key));
}

BOOL RegistryKey::QueryDWORD(const CString& name, DWORD& value) const
{
    const QString key = ValueKey(name);
    if (!m_open || key.isEmpty())
        return FALSE;
    auto settings = OpenSettings();
    if (!settings || !settings->contains(key))
        return FALSE;
    const QVariant stored = settings->value(key);
    if (KindOf(stored) != RegistryValueKind::DWord)
        return FALSE;
    return ParseDWord(stored.toString(), value) ? TRUE : FALSE;
}

BOOL RegistryKey::QueryBinary(const CString& name, std::vector<BYTE>& data) const
{
    const QString key = ValueKey(name);
    if (!m_open || key.isEmpty())
        return FALSE;
    auto settings = OpenSettings();
    if (!settings || !settings->contains(key))
        return FALSE;
    const QVariant stored = settings->value(key);
    if (KindOf(stored) != RegistryValueKind::Binary)
        return FALSE;
    const QByteArray bytes = stored.toByteArray();
    data.assign(reinterpret_cast<const BYTE*>(bytes.constData()), reinterpret_cast<const BYTE*>(bytes.constData()) + bytes.size());
    return TRUE;
}

BOOL RegistryKey::QueryString(const CString& name, QString& text) const
{
    const QString key = ValueKey(name);
    if (!m_open || key.isEmpty())
        return FALSE;
    auto settings = OpenSettings();
    if (!settings || !settings->contains(key))
        return FALSE;
    const QVariant stored = settings->value(key);
    if (KindOf(stored) != RegistryValueKind::String)
        return FALSE;
    // QSettings splits unquoted text at commas into a list, so the parts are joined again.
    QString value = stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(QStringLiteral(", ")) : stored.toString();
    // Takes off just one marker: "sz:sz:x" yields "sz:x", the text SetString was given.
    if (value.startsWith(kStringPrefix))
        value = value.mid(kStringPrefix.size());
    text = value;
    return TRUE;
}

BOOL RegistryKey::QueryString(const CString& name, CString& text) const
{
    QString value;
    if (!QueryString(name, value))
        return FALSE;
    text = FromQString(value);
    return TRUE;
}

BOOL RegistryKey::Write(const CString& name, const QVariant& value)
{
    const QString key = ValueKey(name);
    if (!m_open || key.isEmpty())
        return FALSE;
    auto settings = OpenSettings();
    if (!settings)
        return FALSE;
    settings->setValue(key, value);
    // Write errors show in status only once sync has tried the file.
    settings->sync();
    return settings->status() == QSettings::NoError ? TRUE : FALSE;
}

BOOL RegistryKey::SetDWORD(const CString& name, DWORD value)
{
    // Padded with zeros to eight hex digits: 10 becomes "dword:0000000a".
    return Write(name, kDWordPrefix + QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')));
}

BOOL RegistryKey::SetBinary(const CString& name, const void* data, size_t size)
{
    // A null pointer is accepted only for an empty value.
    if (data == nullptr && size != 0)
        return FALSE;
    return Write(name, QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)));
}

BOOL RegistryKey::SetString(const CString& name, const CString& text)
{
    return SetString(name, ToQString(text));
}

BOOL RegistryKey::SetString(const CString& name, const QString& text)
{
    QString value = text;
    // Text that begins with either prefix gets a marker: "dword:5" is stored as "sz:dword:5" and
    // so reads back as a String.
    if (value.startsWith(kDWordPrefix) || value.startsWith(kStringPrefix))
        value.prepend(kStringPrefix);
    return Write(name, value);
}

BOOL RegistryKey::DeleteValue(const CString& name)
{
    const QString key = ValueKey(name);
    if (!m_open || key.isEmpty())
        return FALSE;
    auto settings = OpenSettings();
    if (!settings || !settings->contains(key))
        return FALSE;
    // QSettings removes a group of the same name with the value; a sub-key of that name stays.
    QList<std::pair<QString, QVariant>> keep;
    // Keys are relative inside the group: when value "3" is deleted beside a sub-key value
    // "3/Name", this finds "Name", keeps it under its full path and puts it back after the remove.
    settings->beginGroup(key);
    for (const QString& sub : settings->allKeys())
        keep.append({key + QLatin1Char('/') + sub, settings->value(sub)});
    settings->endGroup();
    settings->remove(key);
    for (const auto& [subKey, subValue] : keep)
        settings->setValue(subKey, subValue);
    settings->sync();
    return settings->status() == QSettings::NoError ? TRUE : FALSE;
}

BOOL RegistryKey::DeleteSubKey(const CString& name)
{
    const QString sub = ValueKey(name);
    if (!m_open || sub.isEmpty())
        return FALSE;
    auto settings = OpenSettings();
    if (!settings)
        return FALSE;
    // A sub-key exists only through the values below it, so an empty group means there is nothing
    // to delete.
    settings->beginGroup(sub);
    const bool exists = !settings->allKeys().isEmpty();
    // Values of this key's own that share the name stay.
    QVariant own;
    settings->endGroup();
    if (!exists)
        return FALSE;
    const bool hasValue = settings->contains(sub);
    // Saved before the remove, which takes the value of this name along with the group.
    if (hasValue)
        own = settings->value(sub);
    settings->remove(sub);
    if (hasValue)
        settings->setValue(sub, own);
    settings->sync();
    return settings->status() == QSettings::NoError ? TRUE : FALSE;
}

BOOL RegistryKey::DeleteKey(const CString& path)
{
    QString group;
    // An empty group is the root, which can't be deleted this way.
    if (!GroupOfPath(path, group) || group.isEmpty())
        return FALSE;
    const int slash = group.lastIndexOf(QLatin1Char('/'));
    // Marked open without a look in the file, as DeleteSubKey finds out whether the key exists. In
    // "DocumentRecovery/3" the slash is at 16, so the parent is "DocumentRecovery" and the name
    // "3".
    RegistryKey parent;
    parent.m_group = slash < 0 ? QString() : group.left(slash);
    parent.m_open = true;
    return parent.DeleteSubKey(FromQString(slash < 0 ? group : group.mid(slash + 1)));
}
