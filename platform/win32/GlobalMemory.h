// Movable global memory blocks, as printer records are handed between the printer device and
// the print dialogs.
#pragma once

#include "types.h"

#include <cstddef>

/// A block of the process's global memory; never dereferenced by callers.
typedef struct GlobalBlock__* HGLOBAL;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

/// A new block of the size (zero-filled whatever the flags); null when memory runs out.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
/// The block's bytes, counting one more lock; null for a handle that names no live block and
/// for a block of 0 bytes.
LPVOID GlobalLock(HGLOBAL block);
/// Counts one lock less: TRUE while the block stays locked, FALSE once it is not (or for a
/// handle that names no live block).
BOOL GlobalUnlock(HGLOBAL block);
/// The block's size in bytes; 0 for a handle that names no live block.
size_t GlobalSize(HGLOBAL block);
/// Frees the block, locked or not: null on success, the handle back when it names no live
/// block.
HGLOBAL GlobalFree(HGLOBAL block);
