/*
 * Keeps a table from class name to run-time class record and answers creation, ancestry and
 * archive questions from it. Records enter the table through AfxClassInit objects during static
 * initialisation, so a lookup by name depends on that having run. Store writes schema, name length
 * and name; Load reads them in the same order and ends in the same lookup.
 */
#include "Object.h"

#include "Archive.h"
#include "Exceptions.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// Built on first use, because AfxClassInit objects in other source files may run before this
// file's own statics.
std::unordered_map<std::string, CRuntimeClass*>& ClassRegistry()
{
    static std::unordered_map<std::string, CRuntimeClass*> registry;
    return registry;
}

// MFC refuses class names of 64 bytes or more in an archive.
constexpr WORD kMaxClassNameLength = 64;

} // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static AfxClassInit kv2_init_CObject(&CObject::classCObject);

AfxClassInit::AfxClassInit(CRuntimeClass* pNewClass)
{
    // A second class of the same name replaces the first.
    ClassRegistry()[pNewClass->m_lpszClassName] = pNewClass;
}

CObject* CRuntimeClass::CreateObject() const
{
    if (m_pfnCreateObject == nullptr)
        return nullptr;
    return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    auto& registry = ClassRegistry();
    auto it = registry.find(lpszClassName);
    return it == registry.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName)
{
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    const WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    // The cast keeps the low 16 bits, so a schema of 0x80000003 is written as 3.
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    // 63 bytes pass, 64 do not. The name's bytes then stay unread in the archive.
    if (nLen >= kMaxClassNameLength)
        return nullptr;
    char name[kMaxClassNameLength + 1] = {};
    if (ar.Read(name, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    name[nLen] = '\0';
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    return FromName(name);
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

void CObject::Serialize(CArchive&)
{
}
