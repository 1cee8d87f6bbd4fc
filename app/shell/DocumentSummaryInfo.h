// The document properties kept in a drawing file's property sets.
#pragma once

#include "MfcString.h"
#include "PropertySet.h"

#include <vector>

class CKV2Doc;
class CStorage;

/// One user-defined property: its name and value (a text, a 32- or 64-bit integer, a real, a
/// date or empty).
struct UserDefinedProperty {
    CString name;
    int identifier = -1;
    PropVariant value;

    bool operator==(const UserDefinedProperty& other) const { return name.str() == other.name.str() && value == other.value; }
};

/// The properties of one document: the five summary texts, the three document-summary texts
/// and the user-defined list, read from and written to the storage's property-set streams.
/// Properties of the two standard sets that the record does not hold are kept from the read
/// and written back with it.
class DocumentSummaryInfo {
public:
    static constexpr const char* SummaryStreamName = "\005SummaryInformation";
    static constexpr const char* DocumentSummaryStreamName = "\005DocumentSummaryInformation";

    explicit DocumentSummaryInfo(CKV2Doc* owner = nullptr)
        : m_owner(owner) { }

    /// Empties the record, then reads the three sets; a set that is missing or cannot be read
    /// is skipped. 1, or 0 without a storage.
    int Read(const CStorage* storage);
    /// Writes the three sets into the storage, in place of the streams it holds. 1, or 0
    /// without a storage.
    int Write(CStorage* storage) const;
    /// Empties every text, the user-defined list and the properties kept from a read.
    void Clear();
    /// Appends a copy; its index.
    int AddUserProperty(const UserDefinedProperty& property);
    void ClearUserProperties() { m_userProperties.clear(); }

    CKV2Doc* GetOwner() const { return m_owner; }
    CString GetTitle() const { return m_title; }
    CString GetSubject() const { return m_subject; }
    CString GetAuthor() const { return m_author; }
    CString GetKeywords() const { return m_keywords; }
    CString GetComments() const { return m_comments; }
    CString GetManager() const { return m_manager; }
    CString GetCompany() const { return m_company; }
    CString GetCategory() const { return m_category; }
    void SetTitle(const CString& text) { m_title = text; }
    void SetSubject(const CString& text) { m_subject = text; }
    void SetAuthor(const CString& text) { m_author = text; }
    void SetKeywords(const CString& text) { m_keywords = text; }
    void SetComments(const CString& text) { m_comments = text; }
    void SetManager(const CString& text) { m_manager = text; }
    void SetCompany(const CString& text) { m_company = text; }
    void SetCategory(const CString& text) { m_category = text; }

    const std::vector<UserDefinedProperty>& GetUserProperties() const { return m_userProperties; }
    void SetUserProperties(const std::vector<UserDefinedProperty>& properties) { m_userProperties = properties; }

    /// Equal texts and user-defined lists.
    bool operator==(const DocumentSummaryInfo& other) const;

private:
    CKV2Doc* m_owner;
    CString m_title;
    CString m_subject;
    CString m_author;
    CString m_keywords;
    CString m_comments;
    CString m_manager;
    CString m_company;
    CString m_category;
    std::vector<UserDefinedProperty> m_userProperties;
    std::vector<StoredProperty> m_keptSummary;
    std::vector<StoredProperty> m_keptDocumentSummary;
};
