// File-name and file-system helpers.
#pragma once

#include "Mfc.h"

// The file-type code of a path, taken from its extension.
enum FileType : int {
    FileTypeUnknown = -1,
    FileTypeKvc = 0, // drawing
    FileTypeKv2 = 1, // old flat drawing file
    FileTypeKvt = 2, // drawing template
    FileTypeKvb = 3, // backup copy
    FileTypeKvr = 4, // recovery copy
    FileTypeDxf = 10,
    FileTypeDwg = 11,
    FileTypeJwc = 12,
    FileTypeJwk = 13,
    FileTypeJww = 14,
    FileTypeSfc = 15,
    FileTypeP21 = 16,
    FileTypeBmp = 20,
    FileTypeJpg = 21,
    FileTypePng = 22,
    FileTypeTif = 23,
};

// Static helpers for paths and the file system; no object of it is made. Paths are CP932
// text; both '/' and '\' separate folders, and a leading "X:" is a drive.
class FileTool {
public:
    // Parts of a path for SplitFileName; 16 alone gives the extension without its dot.
    enum {
        splitDrive = 1,
        splitDirectory = 2,
        splitFileName = 4,
        splitExtension = 8,
        splitExtensionNoDot = 16,
    };

    FileTool(const FileTool&) { }
    FileTool& operator=(const FileTool&) { return *this; }

    static FileType GetFileType(const char* path);
    // Joins, in path order, the drive, the directory (with its trailing separator), the
    // file name and the extension (with its dot) as the mask selects them.
    static CString SplitFileName(const char* path, DWORD mask);

    // Non-zero when a file or folder of exactly this name exists.
    static BOOL IsFileExist(const CString& path);
    // 1 for a path that does not exist yet or an existing file the user may write; never
    // opens the file, so a FIFO or a device does not block.
    static BOOL IsWritableFile(const CString& path);
    // 1 when the path (with or without one trailing separator) names a folder.
    static BOOL IsFolderExists(const char* path);
    // The bytes free to the caller, the total bytes and the free bytes of the file system
    // that holds the path (or, for a path that does not exist yet, its folder); any output
    // may be null. Non-zero on success.
    static BOOL GetDiskFreeSpaceA(const CString& path, ULONGLONG* freeToCaller, ULONGLONG* total, ULONGLONG* totalFree);

private:
    FileTool() { }
    virtual ~FileTool() { }
};
