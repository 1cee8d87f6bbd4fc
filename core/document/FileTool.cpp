#include "FileTool.h"

#include "Cp932.h"

#include <cstring>
#include <string>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

struct PathParts {
    std::string drive;
    std::string directory;
    std::string name;
    std::string extension;
};

// Splits a CP932 path into drive, directory, name and extension. A trail byte of a
// double-byte character may be 0x5C ('\'), so the scan steps over whole characters.
PathParts SplitPath(const char* path)
{
    PathParts parts;
    if (path == nullptr)
        return parts;
    const size_t length = std::strlen(path);
    size_t start = 0;
    if (length >= 2 && path[1] == ':' && !IsCp932LeadByte(static_cast<BYTE>(path[0]))) {
        parts.drive.assign(path, 2);
        start = 2;
    }
    size_t nameStart = start;
    size_t lastDot = std::string::npos;
    for (size_t i = start; i < length;) {
        const char c = path[i];
        if (IsCp932LeadByte(static_cast<BYTE>(c)) && i + 1 < length) {
            i += 2;
            continue;
        }
        if (IsSeparator(c)) {
            nameStart = i + 1;
            lastDot = std::string::npos;
        } else if (c == '.') {
            lastDot = i;
        }
        ++i;
    }
    parts.directory.assign(path + start, nameStart - start);
    const size_t nameEnd = lastDot == std::string::npos ? length : lastDot;
    parts.name.assign(path + nameStart, nameEnd - nameStart);
    parts.extension.assign(path + nameEnd, length - nameEnd);
    return parts;
}

// True when the last byte of a CP932 text is a separator and not the trail byte of a
// double-byte character.
bool EndsWithSeparator(const char* text, size_t length)
{
    size_t i = 0;
    size_t lastStart = 0;
    while (i < length) {
        lastStart = i;
        i += (IsCp932LeadByte(static_cast<BYTE>(text[i])) && i + 1 < length) ? 2 : 1;
    }
    return length > 0 && lastStart == length - 1 && IsSeparator(text[length - 1]);
}

// File-system names are UTF-8; paths in the model are CP932.
std::string NativePath(const CString& path)
{
    return CStringToUtf8(path);
}

struct FileTypeEntry {
    const char* extension;
    FileType type;
};

const FileTypeEntry kFileTypes[] = {
    {"kvc", FileTypeKvc},
    {"kv2", FileTypeKv2},
    {"kvt", FileTypeKvt},
    {"kvb", FileTypeKvb},
    {"kvr", FileTypeKvr},
    {"dxf", FileTypeDxf},
    {"dwg", FileTypeDwg},
    {"jwc", FileTypeJwc},
    {"jwk", FileTypeJwk},
    {"jww", FileTypeJww},
    {"sfc", FileTypeSfc},
    {"p21", FileTypeP21},
    {"bmp", FileTypeBmp},
    {"jpg", FileTypeJpg},
    {"jpeg", FileTypeJpg},
    {"png", FileTypePng},
    {"tif", FileTypeTif},
    {"tiff", FileTypeTif},
};

} // namespace

// The extension is ASCII, and a '.' or '/' is never a byte of a double-byte CP932 character
// nor of a multi-byte UTF-8 one: looked for byte by byte, it is found in a model path (CP932)
// and in a file-system name (UTF-8) alike. A '\' after the last dot, even a trail byte, leaves
// no extension that the table holds.
FileType FileTool::GetFileType(const char* path)
{
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (dot == nullptr || std::strpbrk(dot, "/\\") != nullptr)
        return FileTypeUnknown;
    const CString extension(dot + 1);
    if (extension.IsEmpty())
        return FileTypeUnknown;
    for (const FileTypeEntry& entry : kFileTypes) {
        if (extension.CompareNoCase(entry.extension) == 0)
            return entry.type;
    }
    return FileTypeUnknown;
}

CString FileTool::SplitFileName(const char* path, DWORD mask)
{
    const PathParts parts = SplitPath(path);
    std::string result;
    if (mask & splitDrive)
        result += parts.drive;
    if (mask & splitDirectory)
        result += parts.directory;
    if (mask & splitFileName)
        result += parts.name;
    if (mask & (splitExtension | splitExtensionNoDot))
        result += parts.extension;
    CString text(result.c_str());
    if (mask == splitExtensionNoDot)
        text.Remove('.');
    return text;
}

BOOL FileTool::IsFileExist(const CString& path)
{
    if (path.IsEmpty())
        return FALSE;
    struct stat info;
    return ::stat(NativePath(path).c_str(), &info) == 0 ? TRUE : FALSE;
}

BOOL FileTool::IsWritableFile(const CString& path)
{
    const std::string native = NativePath(path);
    struct stat info;
    if (path.IsEmpty() || ::stat(native.c_str(), &info) != 0)
        return TRUE; // a file that does not exist yet can be written
    if (S_ISDIR(info.st_mode))
        return FALSE;
    return ::access(native.c_str(), W_OK) == 0 ? TRUE : FALSE;
}

BOOL FileTool::IsFolderExists(const char* path)
{
    if (path == nullptr || *path == '\0')
        return FALSE;
    std::string text(path);
    if (text.size() > 1 && EndsWithSeparator(text.c_str(), text.size()))
        text.pop_back();
    struct stat info;
    if (::stat(NativePath(CString(text.c_str())).c_str(), &info) != 0)
        return FALSE;
    return S_ISDIR(info.st_mode) ? TRUE : FALSE;
}

BOOL FileTool::GetDiskFreeSpaceA(const CString& path, ULONGLONG* freeToCaller, ULONGLONG* total, ULONGLONG* totalFree)
{
    struct statvfs info;
    if (::statvfs(NativePath(path).c_str(), &info) != 0) {
        // A file that is still to be written: ask about the folder it goes into.
        CString folder = SplitFileName(path, splitDrive | splitDirectory);
        if (folder.IsEmpty())
            folder = ".";
        if (::statvfs(NativePath(folder).c_str(), &info) != 0)
            return FALSE;
    }
    const ULONGLONG unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    if (freeToCaller != nullptr)
        *freeToCaller = static_cast<ULONGLONG>(info.f_bavail) * unit;
    if (total != nullptr)
        *total = static_cast<ULONGLONG>(info.f_blocks) * unit;
    if (totalFree != nullptr)
        *totalFree = static_cast<ULONGLONG>(info.f_bfree) * unit;
    return TRUE;
}
