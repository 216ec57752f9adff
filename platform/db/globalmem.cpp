#include "platform/db/globalmem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
    void* data;
    size_t size;
};

struct Table {
    std::mutex lock;
    std::unordered_map<uintptr_t, Block> blocks;
    uintptr_t next = 0x10;
};

Table& Blocks() {
    static Table* t = new Table;  // never destroyed: blocks may be freed during exit
    return *t;
}

uintptr_t Key(HGLOBAL h) { return reinterpret_cast<uintptr_t>(h); }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (p == nullptr) return nullptr;
    if (flags & GMEM_ZEROINIT) std::memset(p, 0, bytes);
    Table& t = Blocks();
    std::lock_guard<std::mutex> g(t.lock);
    uintptr_t id = t.next;
    t.next += 0x10;
    t.blocks.emplace(id, Block{p, bytes});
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
    it->second = Block{p, bytes};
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

HGLOBAL GlobalFree(HGLOBAL block) {
    if (block == nullptr) return nullptr;
    Table& t = Blocks();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.blocks.find(Key(block));
    if (it == t.blocks.end()) return block;
    std::free(it->second.data);
    t.blocks.erase(it);
    return nullptr;
}
