/*
 * Tests each new value before storing it, so a setter that returns 0 leaves its member as it was.
 */
#include "SXFSetting.h"

#include "FileTool.h"

namespace {

constexpr int kMaxHeaderTextLength = 256;
constexpr int kMaxTifFileNameLength = 246;

// A length of exactly 256 passes and 257 fails; an empty text passes too, so it can clear a field.
bool IsHeaderTextAcceptable(const CString& text)
{
    return text.GetLength() <= kMaxHeaderTextLength && text.Find(',') < 0;
}

} // namespace

int SXFSetting::SetAuthor(const CString& author)
{
    if (!IsHeaderTextAcceptable(author))
        return 0;
    m_author = author;
    return 1;
}

int SXFSetting::SetOrganization(const CString& organization)
{
    if (!IsHeaderTextAcceptable(organization))
        return 0;
    m_organization = organization;
    return 1;
}

int SXFSetting::SetTifFilePathName(const CString& path)
{
    const CString name = FileTool::SplitFileName(path, FileTool::splitFileName | FileTool::splitExtensionNoDot);
    if (name.GetLength() > kMaxTifFileNameLength)
        return 0;
    m_tifFilePathName = path;
    return 1;
}
