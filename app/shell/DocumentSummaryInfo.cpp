/*
 * Moves a document's properties between the record and two property-set streams of a storage. Read
 * clears the record, parses each stream, takes the texts it knows by id and sets the other
 * properties of the standard sections aside in raw form. Write builds new sections from the texts,
 * appends what was set aside and numbers the user-defined properties afresh. What is written is in
 * code page 932, so properties kept from a section in another code page are converted during the
 * read.
 */
#include "DocumentSummaryInfo.h"

#include "StorageTree.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Property ids of the standard sets.
enum : DWORD {
    // An id has meaning only within its own set: 2 is the title in the first, the category in the
    // second and the first user-defined property in the third.
    PID_TITLE = 2,
    PID_SUBJECT = 3,
    PID_AUTHOR = 4,
    PID_KEYWORDS = 5,
    PID_COMMENTS = 6,
    PID_CATEGORY = 2,
    PID_MANAGER = 14,
    PID_COMPANY = 15,
    PID_FIRST_USER = 2,
    PID_RESERVED = 0x80000000u, // ids from here on are the format's own (locale, behaviour)
};

bool ReadSet(const CStorage* storage, const char* name, CPropertySet& set)
{
    const CStorageStream* stream = storage->FindStream(name);
    return stream != nullptr && set.Parse(stream->GetData().data(), stream->GetSize());
}

// A set's own section: the one of its format identifier, else its first.
const CPropertySection* MainSection(const CPropertySet& set, const GUID& fmtid)
{
    // The fallback can return a section of a different format, so a caller that depends on the
    // format has to check fmtid itself.
    if (const CPropertySection* section = set.FindSection(fmtid))
        return section;
    return set.sections.empty() ? nullptr : &set.sections.front();
}

CString TextOf(const CPropertySection& section, DWORD id)
{
    const PropVariant value = section.GetValue(id);
    // A missing property or one of another type reads as an empty text.
    return value.vt == VT_LPSTR ? value.text : CString();
}

// The properties the record does not hold, as read; texts of another code page become code
// page 932, the page the set is written in.
std::vector<StoredProperty> Kept(const CPropertySection& section, std::initializer_list<DWORD> own)
{
    std::vector<StoredProperty> kept;
    const WORD codePage = section.GetCodePage();
    for (const StoredProperty& property : section.properties) {
        // The code page entry is left out because NewSection writes its own, and the record's own
        // ids because Write sets them from the texts; either would otherwise appear twice in the
        // section.
        if (property.id == CPropertySection::PID_CODEPAGE || std::find(own.begin(), own.end(), property.id) != own.end())
            continue;
        StoredProperty copy = property;
        const WORD type = property.GetType();
        if ((type == VT_LPSTR || type == VT_BSTR) && codePage != 0 && codePage != CPropertySection::CP_932)
            copy.value = CPropertySection::Encode(section.GetValue(property.id));
        kept.push_back(std::move(copy));
    }
    return kept;
}

// Starts a section with its code page entry, which tells a reader how to decode the texts that
// follow. It must agree with the page Kept converts to.
CPropertySection NewSection(const GUID& fmtid)
{
    CPropertySection section;
    section.fmtid = fmtid;
    PropVariant codePage;
    codePage.vt = VT_I2;
    codePage.integer = CPropertySection::CP_932;
    section.SetValue(CPropertySection::PID_CODEPAGE, codePage);
    return section;
}

void Put(CStorage* storage, const char* name, const CPropertySet& set)
{
    if (CStorageStream* stream = storage->CreateStream(name))
        stream->SetData(set.Serialize());
}

} // namespace

void DocumentSummaryInfo::Clear()
{
    // The owner is not touched. Every list filled by Read has to be emptied here, or a second Read
    // would add to the first one's properties.
    for (CString* text : {&m_title, &m_subject, &m_author, &m_keywords, &m_comments, &m_manager, &m_company, &m_category})
        text->Empty();
    m_userProperties.clear();
    m_keptSummary.clear();
    m_keptDocumentSummary.clear();
}

int DocumentSummaryInfo::AddUserProperty(const UserDefinedProperty& property)
{
    m_userProperties.push_back(property);
    // The first property added gets index 0.
    return static_cast<int>(m_userProperties.size()) - 1;
}

int DocumentSummaryInfo::Read(const CStorage* storage)
{
    if (storage == nullptr)
        return 0;
    // Comes after the null test, so a call without a storage leaves the record as it was.
    Clear();
    CPropertySet summary;
    if (ReadSet(storage, SummaryStreamName, summary)) {
        if (const CPropertySection* section = MainSection(summary, FMTID_SummaryInformation)) {
            m_title = TextOf(*section, PID_TITLE);
            m_subject = TextOf(*section, PID_SUBJECT);
            m_author = TextOf(*section, PID_AUTHOR);
            m_keywords = TextOf(*section, PID_KEYWORDS);
            m_comments = TextOf(*section, PID_COMMENTS);
            m_keptSummary = Kept(*section, {PID_TITLE, PID_SUBJECT, PID_AUTHOR, PID_KEYWORDS, PID_COMMENTS});
        }
    }
    CPropertySet documentSummary;
    // A missing or unreadable second stream still counts as success; the texts of the first stream
    // stay and the rest remains empty.
    if (!ReadSet(storage, DocumentSummaryStreamName, documentSummary))
        return 1;
    if (const CPropertySection* section = MainSection(documentSummary, FMTID_DocSummaryInformation)) {
        // MainSection may have fallen back to the user-defined section when that stands first. Its
        // id 2 is then a user's property and must not be taken for the category.
        if (section->fmtid != FMTID_UserDefinedProperties) {
            m_category = TextOf(*section, PID_CATEGORY);
            m_manager = TextOf(*section, PID_MANAGER);
            m_company = TextOf(*section, PID_COMPANY);
            m_keptDocumentSummary = Kept(*section, {PID_CATEGORY, PID_MANAGER, PID_COMPANY});
        }
    }
    if (const CPropertySection* user = documentSummary.FindSection(FMTID_UserDefinedProperties)) {
        for (const StoredProperty& stored : user->properties) {
            // Ids 0 and 1 hold the dictionary and the code page, and those from 0x80000000 on
            // belong to the format, so neither range is a user's property.
            if (stored.id < PID_FIRST_USER || stored.id >= PID_RESERVED)
                continue;
            UserDefinedProperty property;
            property.name = user->GetName(stored.id);
            property.value = user->GetValue(stored.id);
            // A value of an unsupported type becomes empty, but the property keeps its name and
            // its place in the list.
            switch (property.value.vt) {
            case VT_LPSTR:
            case VT_I4:
            case VT_I8:
            case VT_R8:
            case VT_DATE:
                break;
            default:
                property.value = PropVariant();
                break;
            }
            m_userProperties.push_back(property);
        }
    }
    return 1;
}

int DocumentSummaryInfo::Write(CStorage* storage) const
{
    if (storage == nullptr)
        return 0;
    CPropertySet summary;
    summary.clsid = FMTID_SummaryInformation;
    CPropertySection section = NewSection(FMTID_SummaryInformation);
    section.SetValue(PID_TITLE, PropVariant::Text(m_title));
    section.SetValue(PID_SUBJECT, PropVariant::Text(m_subject));
    section.SetValue(PID_AUTHOR, PropVariant::Text(m_author));
    section.SetValue(PID_KEYWORDS, PropVariant::Text(m_keywords));
    section.SetValue(PID_COMMENTS, PropVariant::Text(m_comments));
    // Kept has already left out the five ids set above, so appending cannot bring in a second
    // entry for one of them.
    section.properties.insert(section.properties.end(), m_keptSummary.begin(), m_keptSummary.end());
    summary.sections.push_back(std::move(section));
    Put(storage, SummaryStreamName, summary);

    CPropertySet documentSummary;
    CPropertySection main = NewSection(FMTID_DocSummaryInformation);
    main.SetValue(PID_CATEGORY, PropVariant::Text(m_category));
    main.SetValue(PID_MANAGER, PropVariant::Text(m_manager));
    main.SetValue(PID_COMPANY, PropVariant::Text(m_company));
    main.properties.insert(main.properties.end(), m_keptDocumentSummary.begin(), m_keptDocumentSummary.end());
    documentSummary.sections.push_back(std::move(main));
    CPropertySection user = NewSection(FMTID_UserDefinedProperties);
    // The ids from the read file are not reused: three properties get 2, 3 and 4 in list order.
    // The dictionary entry and the value must carry the same id, since that alone joins a name to
    // its value.
    DWORD id = PID_FIRST_USER;
    for (const UserDefinedProperty& property : m_userProperties) {
        user.dictionary.emplace_back(id, property.name);
        user.properties.push_back({id, CPropertySection::Encode(property.value)});
        ++id;
    }
    documentSummary.sections.push_back(std::move(user));
    Put(storage, DocumentSummaryStreamName, documentSummary);
    return 1;
}

bool DocumentSummaryInfo::operator==(const DocumentSummaryInfo& other) const
{
    const auto same = [](const CString& a, const CString& b) { return a.str() == b.str(); };
    // Properties kept from a read and the owner do not take part, so two records may compare equal
    // and still write different streams.
    return same(m_title, other.m_title) && same(m_subject, other.m_subject) && same(m_author, other.m_author) && same(m_keywords, other.m_keywords) && same(m_comments, other.m_comments) && same(m_manager, other.m_manager) && same(m_company, other.m_company) && same(m_category, other.m_category) && m_userProperties == other.m_userProperties;
}
