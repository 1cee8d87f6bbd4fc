// The product version record: the product that wrote a drawing file.
#pragma once

#include "Mfc.h"

// The product's edition code, stored as given; 0 in a new record.
using ProductType = LONG;

// Names the product that wrote a drawing file. A new record is "KV!!" 1.0.0, type 0.
class KV2ProductVersion : public CObject {
public:
    KV2ProductVersion();
    ~KV2ProductVersion() override;
    KV2ProductVersion(const KV2ProductVersion& other);
    KV2ProductVersion& operator=(const KV2ProductVersion& other);

    DWORD GetMajorVersion() const { return m_majorVersion; }
    void SetMajorVersion(DWORD major) { m_majorVersion = major; }
    DWORD GetMinorVersion() const { return m_minorVersion; }
    void SetMinorVersion(DWORD minor) { m_minorVersion = minor; }
    DWORD GetBuildNumber() const { return m_buildNumber; }
    void SetBuildNumber(DWORD build) { m_buildNumber = build; }
    ProductType GetProductType() const { return m_productType; }
    void SetProductType(ProductType type) { m_productType = type; }

    // major << 32 | minor << 16 | build.
    static ULONGLONG MakeProductVersion(WORD major, WORD minor, WORD build);

    // 1 when this record is newer than the given version, 0 when equal, -1 when older;
    // only the low 16 bits of each number count.
    int CompareVersion(DWORD major, DWORD minor, DWORD build) const;
    int CompareVersion(const KV2ProductVersion& other) const;

    void Serialize(CArchive& ar) override;

private:
    CString m_productName;
    DWORD m_majorVersion;
    DWORD m_minorVersion;
    DWORD m_buildNumber;
    ProductType m_productType;
};
