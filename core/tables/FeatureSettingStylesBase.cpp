/*
 * Keeps named settings as heap-allocated name and setting pairs behind a pointer array, and owns
 * both halves of each pair. Changes and lookups by name go through FindStyle, a linear search that
 * ignores letter case. AppendStyle only adds at the end and checks nothing, so its callers must
 * have settled name, class and duplicates before. A setting belongs to a unique_ptr until
 * AppendStyle has returned and to the collection from then on.
 */
#include "FeatureSettingStylesBase.h"

IMPLEMENT_DYNCREATE(FeatureSettingStylesBase, CObject)

FeatureSettingStylesBase::FeatureSettingStylesBase() = default;

FeatureSettingStylesBase::~FeatureSettingStylesBase()
{
    RemoveAll();
}

FeatureSettingStylesBase& FeatureSettingStylesBase::operator=(const FeatureSettingStylesBase& source)
{
    if (this == &source)
        return *this;
    // This also empties the current name, so it has to run before the name is taken from the
    // source.
    RemoveAll();
    m_currentName = source.m_currentName;
    // The source's names are unique and its settings of one class already: copied as they are,
    // without a search per style. Settings of a class this collection does not hold stay out.
    const CRuntimeClass* settingClass = GetSettingClass();
    // The array stays empty here; the source's count is only passed as the growth step for the
    // additions below.
    m_styles.SetSize(0, source.m_styles.GetSize());
    for (INT_PTR i = 0; i < source.m_styles.GetSize(); ++i) {
        const auto* entry = static_cast<const StyleEntry*>(source.m_styles[i]);
        // The classes must be identical, so a setting of a derived class is left out too. With a
        // null setting class all styles are taken.
        if (settingClass != nullptr && entry->setting->GetRuntimeClass() != settingClass)
            continue;
        std::unique_ptr<FeatureSettingBase> copy(entry->setting->CopyObject());
        if (copy == nullptr)
            continue;
        AppendStyle(entry->name, copy.get());
        copy.release();
    }
    return *this;
}

void FeatureSettingStylesBase::Copy(const FeatureSettingStylesBase* source)
{
    if (source != nullptr)
        *this = *source;
}

// Leaves the archive untouched; the record goes through the overload that takes a version.
void FeatureSettingStylesBase::Serialize(CArchive&)
{
}

void FeatureSettingStylesBase::Serialize(CArchive&, DWORD)
{
}

const CRuntimeClass* FeatureSettingStylesBase::GetSettingClass() const
{
    return nullptr;
}

// All refusals come before the first change, so a result of 0 leaves the collection as it was.
int FeatureSettingStylesBase::SetSettingStyle(const CString& name, const FeatureSettingBase* setting, int replace)
{
    // A name of length 256 is accepted, one of 257 is refused.
    if (name.IsEmpty() || name.GetLength() > MAX_STYLE_NAME_LENGTH || setting == nullptr)
        return 0;
    // The record is read back into settings of the collection's class: take no other class.
    const CRuntimeClass* settingClass = GetSettingClass();
    if (settingClass == nullptr && m_styles.GetSize() > 0)
        settingClass = static_cast<const StyleEntry*>(m_styles[0])->setting->GetRuntimeClass();
    if (settingClass != nullptr && setting->GetRuntimeClass() != settingClass)
        return 0;
    const int found = FindStyle(name);
    if (found >= 0 && replace == 0)
        return 0;

    // The copy is made before the old style is deleted, because the caller may pass the very
    // setting stored under this name, as returned by GetSettingStyle.
    std::unique_ptr<FeatureSettingBase> copy(setting->CopyObject());
    if (copy == nullptr)
        return 0;
    if (found >= 0) {
        auto* entry = static_cast<StyleEntry*>(m_styles[found]);
        // Replacing "b" in A, B, C gives A, C, b, so the indexes of later styles move down by one.
        m_styles.RemoveAt(found);
        delete entry->setting;
        delete entry;
    }
    AppendStyle(name, copy.get());
    copy.release();
    return 1;
}

const FeatureSettingBase* FeatureSettingStylesBase::GetSettingStyle(const CString& name) const
{
    const int found = FindStyle(name);
    return found < 0 ? nullptr : static_cast<const StyleEntry*>(m_styles[found])->setting;
}

const FeatureSettingBase* FeatureSettingStylesBase::GetSettingStyleByIndex(int index) const
{
    if (index < 0 || index >= m_styles.GetSize())
        AfxThrowInvalidArgException();
    return static_cast<const StyleEntry*>(m_styles[index])->setting;
}

int FeatureSettingStylesBase::GetSettingStyleCount() const
{
    return static_cast<int>(m_styles.GetSize());
}

// The names come in index order: names[i] belongs to GetSettingStyleByIndex(i).
void FeatureSettingStylesBase::GetSettingStyleNameArray(CStringArray& names) const
{
    names.RemoveAll();
    for (INT_PTR i = 0; i < m_styles.GetSize(); ++i)
        names.Add(static_cast<const StyleEntry*>(m_styles[i])->name);
}

int FeatureSettingStylesBase::IsSettingStyleSameName(const CString& name) const
{
    return FindStyle(name) >= 0 ? 1 : 0;
}

// Pointers to this setting obtained earlier become invalid, and later styles move down one index.
int FeatureSettingStylesBase::RemoveSettingStyle(const CString& name)
{
    const int found = FindStyle(name);
    if (found < 0)
        return 0;
    auto* entry = static_cast<StyleEntry*>(m_styles[found]);
    m_styles.RemoveAt(found);
    delete entry->setting;
    delete entry;
    return 1;
}

int FeatureSettingStylesBase::SetCurrentSettingStyleName(const CString& name)
{
    if (!name.IsEmpty() && !IsSettingStyleSameName(name))
        return 0;
    m_currentName = name;
    return 1;
}

void FeatureSettingStylesBase::RemoveAll()
{
    m_currentName.Empty();
    for (INT_PTR i = 0; i < m_styles.GetSize(); ++i) {
        auto* entry = static_cast<StyleEntry*>(m_styles[i]);
        // StyleEntry has no destructor that frees its setting, so the setting must be deleted
        // first, while the entry can still be read.
        delete entry->setting;
        delete entry;
    }
    m_styles.RemoveAll();
    m_styles.FreeExtra();
}

int FeatureSettingStylesBase::FindStyle(const CString& name) const
{
    for (INT_PTR i = 0; i < m_styles.GetSize(); ++i) {
        if (static_cast<const StyleEntry*>(m_styles[i])->name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// Takes over the setting only on success. If Add throws, the entry is freed but the setting is
// not, so the caller's unique_ptr still deletes it exactly once.
void FeatureSettingStylesBase::AppendStyle(const CString& name, FeatureSettingBase* setting)
{
    auto entry = std::make_unique<StyleEntry>(StyleEntry{name, setting});
    m_styles.Add(entry.get());
    entry.release();
}
