/*
 * Carries a cause code and an optional text; the default form has cause 0 and an empty text.
 */
#include "KV2ArchiveException.h"

IMPLEMENT_DYNAMIC(CKV2ArchiveException, CException)

CKV2ArchiveException::CKV2ArchiveException()
    : m_cause(flatFileFailed)
{
}

CKV2ArchiveException::CKV2ArchiveException(int cause, const char* text)
    : m_cause(cause)
{
    if (text != nullptr)
        m_strText = text;
}

CKV2ArchiveException::~CKV2ArchiveException() = default;
