#include "platform/db/globalmem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct Block {
    void* data;
    size_t size;
    size_t capacity;
};

// Large blocks come and go in pairs (a value read, a value written): a few
// freed ones are kept for the next of about their size, so that their pages
// stay mapped instead of being faulted in anew each time.
constexpr size_t kSpareFrom = 256 * 1024;
constexpr size_t kSpareBlocks = 4;
constexpr size_t kSpareBytes = 64 * 1024 * 1024;

struct Table {
    std::mutex lock;
    std::unordered_map<uintptr_t, Block> blocks;
    std::vector<Block> spare;  // most recently freed last
    size_t spareBytes = 0;
    std::vector<std::vector<uint8_t>> buffers;  // the same for value buffers
    size_t bufferBytes = 0;
    uintptr_t next = 0x10;
};

// A kept block for `bytes` (not more than twice as large); null when none.
void* TakeSpare(Table& t, size_t bytes, size_t& capacity) {
    if (bytes < kSpareFrom) return nullptr;
    for (size_t k = t.spare.size(); k-- > 0;) {
        const Block b = t.spare[k];
        if (b.capacity < bytes || b.capacity / 2 > bytes) continue;
        t.spare.erase(t.spare.begin() + static_cast<std::ptrdiff_t>(k));
        t.spareBytes -= b.capacity;
        capacity = b.capacity;
        return b.data;
    }
    return nullptr;
}

void Release(Table& t, const Block& b) {
    if (b.capacity < kSpareFrom || b.capacity > kSpareBytes) {
        std::free(b.data);
        return;
    }
    while (!t.spare.empty() && (t.spare.size() >= kSpareBlocks || t.spareBytes + b.capacity > kSpareBytes)) {
        std::free(t.spare.front().data);
        t.spareBytes -= t.spare.front().capacity;
        t.spare.erase(t.spare.begin());
    }
    t.spare.push_back(b);
    t.spareBytes += b.capacity;
}

Table& Blocks() {
    static Table* t = new Table;  // never destroyed: blocks may be freed during exit
    return *t;
}

uintptr_t Key(HGLOBAL h) { return reinterpret_cast<uintptr_t>(h); }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    Table& t = Blocks();
    std::lock_guard<std::mutex> g(t.lock);
    size_t capacity = bytes == 0 ? 1 : bytes;
    void* p = TakeSpare(t, bytes, capacity);
    if (p == nullptr) p = std::malloc(capacity);
    if (p == nullptr) return nullptr;
    if (flags & GMEM_ZEROINIT) std::memset(p, 0, bytes);
    uintptr_t id = t.next;
    t.next += 0x10;
    t.blocks.emplace(id, Block{p, bytes, capacity});
    return reinterpret_cast<HGLOBAL>(id);
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags) {
    Table& t = Blocks();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.blocks.find(Key(block));
    if (it == t.blocks.end()) return nullptr;
    void* p = std::realloc(it->second.data, bytes == 0 ? 1 : bytes);
    if (p == nullptr) return nullptr;
    if ((flags & GMEM_ZEROINIT) && bytes > it->second.size)
        std::memset(static_cast<char*>(p) + it->second.size, 0, bytes - it->second.size);
    it->second = Block{p, bytes, bytes == 0 ? 1 : bytes};
    return block;
}

void* GlobalLock(HGLOBAL block) {
    Table& t = Blocks();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.blocks.find(Key(block));
    return it == t.blocks.end() ? nullptr : it->second.data;
}

BOOL GlobalUnlock(HGLOBAL block) { return FALSE; }

size_t GlobalSize(HGLOBAL block) {
    Table& t = Blocks();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.blocks.find(Key(block));
    return it == t.blocks.end() ? 0 : it->second.size;
}

namespace platform::db {

std::vector<uint8_t> TakeBuffer(size_t bytes) {
    std::vector<uint8_t> out;
    if (bytes < kSpareFrom) return out;
    Table& t = Blocks();
    std::lock_guard<std::mutex> g(t.lock);
    for (size_t k = t.buffers.size(); k-- > 0;) {
        const size_t capacity = t.buffers[k].capacity();
        if (capacity < bytes || capacity / 2 > bytes) continue;
        out = std::move(t.buffers[k]);
        t.buffers.erase(t.buffers.begin() + static_cast<std::ptrdiff_t>(k));
        t.bufferBytes -= capacity;
        break;
    }
    return out;
}

void GiveBuffer(std::vector<uint8_t>&& buffer) {
    const size_t capacity = buffer.capacity();
    if (capacity < kSpareFrom || capacity > kSpareBytes) return;
    std::vector<uint8_t> kept = std::move(buffer);
    std::vector<std::vector<uint8_t>> dropped;  // freed outside the lock
    Table& t = Blocks();
    std::lock_guard<std::mutex> g(t.lock);
    while (!t.buffers.empty() && (t.buffers.size() >= kSpareBlocks || t.bufferBytes + capacity > kSpareBytes)) {
        t.bufferBytes -= t.buffers.front().capacity();
        dropped.push_back(std::move(t.buffers.front()));
        t.buffers.erase(t.buffers.begin());
    }
    t.buffers.push_back(std::move(kept));
    t.bufferBytes += capacity;
}

}  // namespace platform::db

HGLOBAL GlobalFree(HGLOBAL block) {
    if (block == nullptr) return nullptr;
    Table& t = Blocks();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.blocks.find(Key(block));
    if (it == t.blocks.end()) return block;
    Release(t, it->second);
    t.blocks.erase(it);
    return nullptr;
}
