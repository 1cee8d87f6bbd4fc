/*
 * Provides the platform's global memory calls with heap records whose addresses serve as handles.
 * Live handles sit in one mutex-guarded set, and each call that takes a handle looks it up there
 * before touching the record. A block stays in the set from GlobalAlloc until GlobalFree; its lock
 * count only shapes what GlobalUnlock answers.
 */
#include "GlobalMemory.h"

#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

struct GlobalBlock__ {
    std::vector<BYTE> bytes;
    int locks = 0;
};

namespace {

// The live blocks: a stale or foreign handle is answered as the platform does, never followed.
struct LiveBlocks {
    std::mutex mutex;
    std::unordered_set<HGLOBAL> blocks;
};

LiveBlocks& Live()
{
    static LiveBlocks live;
    return live;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes)
{
    HGLOBAL block = nullptr;
    try {
        block = new GlobalBlock__;
        block->bytes.assign(bytes, 0);
        LiveBlocks& live = Live();
        const std::lock_guard<std::mutex> lock(live.mutex);
        live.blocks.insert(block);
    } catch (const std::bad_alloc&) {
        // Also reached when the insert runs out of memory, so the unlisted block is not leaked.
        delete block;
        return nullptr;
    }
    return block;
}

LPVOID GlobalLock(HGLOBAL block)
{
    LiveBlocks& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    if (block == nullptr || live.blocks.count(block) == 0 || block->bytes.empty())
        return nullptr;
    ++block->locks;
    // The vector is not resized after GlobalAlloc, so this address holds until GlobalFree.
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block)
{
    LiveBlocks& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    if (block == nullptr || live.blocks.count(block) == 0 || block->locks == 0)
        return FALSE;
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL block)
{
    LiveBlocks& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    if (block == nullptr || live.blocks.count(block) == 0)
        return 0;
    return block->bytes.size();
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    {
        LiveBlocks& live = Live();
        const std::lock_guard<std::mutex> lock(live.mutex);
        if (block == nullptr || live.blocks.erase(block) == 0)
            return block;
    }
    // Erased from the set first, so of two competing frees just one gets here.
    delete block;
    return nullptr;
}
