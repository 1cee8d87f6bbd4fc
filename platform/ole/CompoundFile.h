// Reading and writing compound files whole, between a file (or bytes) and a storage tree.
#pragma once

#include "StorageTree.h"

#include <vector>

/// The compound-file container. A file is read whole into a storage tree and written whole
/// from one; the sectors are libgsf's. Reading refuses a damaged file with CFileException
/// (cause invalidFile) and leaves the tree it was given untouched.
class CCompoundFile {
public:
    /// A file is read only up to this size.
    static constexpr ULONGLONG MaxFileSize = 1ull << 30;
    /// Storages below the root nest at most this deep.
    static constexpr int MaxDepth = 64;

    /// Initialises libgsf, once per process; the operations below call it too.
    static void Initialize();

    /// The storage test: TRUE when the file begins with the compound-file signature.
    static BOOL IsStorageFile(const char* lpszPath);
    static bool HasSignature(const BYTE* data, size_t size);

    /// Reads a whole file into root. Raises CFileException: the cause of a failed open, or
    /// invalidFile for a damaged file, one larger than MaxFileSize or no regular file.
    static void ReadFile(const char* lpszPath, CStorage& root);
    /// Reads a file's bytes; lpszName names it in the exception.
    static void ReadMemory(const BYTE* data, size_t size, CStorage& root, const char* lpszName = nullptr);

    /// The bytes of the file that holds root. Raises CFileException (invalidFile) for a tree
    /// that the reader would refuse (nested deeper than MaxDepth, or about 10,000 elements in
    /// one storage).
    static std::vector<BYTE> WriteMemory(const CStorage& root);
    /// Writes root as the file's new content through the atomic replace (CAtomicFile): the
    /// old file stays whole when anything fails. Raises CFileException.
    static void WriteFile(const char* lpszPath, const CStorage& root);
};
