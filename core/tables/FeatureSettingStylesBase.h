#pragma once

#include "FeatureSettingBase.h"
#include "Mfc.h"

#include <memory>

// A collection of named setting styles of one feature kind, in the order they were added, and
// the name of the current style. Names are unique without regard to letter case and at most
// 256 bytes long; every style holds an owned copy of a setting of the collection's setting class.
// Each derived class fixes that class and writes and reads the collection's record.
class FeatureSettingStylesBase : public CObject {
    DECLARE_DYNCREATE(FeatureSettingStylesBase)

public:
    static constexpr int MAX_STYLE_NAME_LENGTH = 256; // bytes of CP932

    FeatureSettingStylesBase();
    FeatureSettingStylesBase(const FeatureSettingStylesBase&) = delete;
    ~FeatureSettingStylesBase() override;

    // Replaces the content by copies of the source's styles, in its order.
    FeatureSettingStylesBase& operator=(const FeatureSettingStylesBase& source);
    virtual void Copy(const FeatureSettingStylesBase* source);

    void Serialize(CArchive& ar) override;
    // The collection's record; the base writes nothing.
    virtual void Serialize(CArchive& ar, DWORD version);

    // Stores a copy of the setting under the name. Refused (0) for an empty or too long name,
    // a null setting, a setting of another class, or a taken name unless replace is non-zero;
    // a replaced style moves to the end under the new spelling.
    int SetSettingStyle(const CString& name, const FeatureSettingBase* setting, int replace);
    // The stored setting of that name, or null; owned by the collection.
    const FeatureSettingBase* GetSettingStyle(const CString& name) const;
    // Raises the invalid-argument exception for an index outside [0, count).
    const FeatureSettingBase* GetSettingStyleByIndex(int index) const;
    int GetSettingStyleCount() const;
    void GetSettingStyleNameArray(CStringArray& names) const;
    int IsSettingStyleSameName(const CString& name) const;
    // Leaves the current name as it is, also when it names the removed style.
    int RemoveSettingStyle(const CString& name);

    CString GetCurrentSettingStyleName() const { return m_currentName; }
    // The empty name (no current style) or the name of a stored style, kept as given.
    int SetCurrentSettingStyleName(const CString& name);

    void RemoveAll();

protected:
    // The class of the settings this collection holds; null in the base, which then takes
    // the class of its first style.
    virtual const CRuntimeClass* GetSettingClass() const;

    // The record of a collection of settings of class S: count, current name, then name and
    // setting record per style. Reading makes new settings of class S.
    template <class S>
    void SerializeStyles(CArchive& ar, DWORD version);

private:
    struct StyleEntry {
        CString name;
        FeatureSettingBase* setting;
    };

    int FindStyle(const CString& name) const;
    void AppendStyle(const CString& name, FeatureSettingBase* setting);

    CString m_currentName;
    CPtrArray m_styles; // of StyleEntry*, owned
};

template <class S>
void FeatureSettingStylesBase::SerializeStyles(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        const int count = static_cast<int>(m_styles.GetSize());
        ar << count << m_currentName;
        for (int i = 0; i < count; ++i) {
            auto* entry = static_cast<StyleEntry*>(m_styles[i]);
            ar << entry->name;
            static_cast<S*>(entry->setting)->Serialize(ar, version);
        }
        return;
    }
    RemoveAll();
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    ar >> m_currentName;
    // No reservation by the count: a count beyond the data ends at the end of the file.
    for (int i = 0; i < count; ++i) {
        CString name;
        ar >> name;
        auto setting = std::make_unique<S>();
        setting->Serialize(ar, version);
        AppendStyle(name, setting.get());
        setting.release();
    }
}
