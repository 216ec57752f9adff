// The block store of a document that its reader fills: nodes, the blocks of
// pairs and children made for them and copies of characters come from blocks
// that grow as the document does, and go back all at once. It also keeps the
// text the document was read from, which the nodes' strings refer to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/hugepages.h"

class SXmlNodeStore
{
public:
    SXmlNodeStore() = default;
    SXmlNodeStore(const SXmlNodeStore&) = delete;
    SXmlNodeStore& operator=(const SXmlNodeStore&) = delete;
    ~SXmlNodeStore() { Release(); }

    void* Allocate(size_t bytes, size_t align = kAlign)
    {
        size_t skip = static_cast<size_t>(-reinterpret_cast<uintptr_t>(m_next)) & (align - 1);
        if (bytes + skip > static_cast<size_t>(m_end - m_next)) {
            NewBlock(bytes);
            skip = 0;
        }
        void* p = m_next + skip;
        m_next += skip + bytes;
        return p;
    }

    const char16_t* Copy(const char16_t* chars, size_t n)
    {
        auto* to = static_cast<char16_t*>(Allocate(n * sizeof(char16_t), alignof(char16_t)));
        if (n)
            std::memcpy(to, chars, n * sizeof(char16_t));
        return to;
    }

    // A copy of a text of n characters and its terminator, for AdoptText.
    static char16_t* CopyText(const char16_t* text, size_t n)
    {
        auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
        if (!copy)
            AfxThrowMemoryException();
        platform::AdviseHugePages(copy, (n + 1) * sizeof(char16_t));
        std::memcpy(copy, text, n * sizeof(char16_t));
        copy[n] = 0;
        return copy;
    }
    // Keeps a text made by CopyText until Release.
    void AdoptText(char16_t* text)
    {
        std::free(m_text);
        m_text = text;
    }
    const char16_t* Text() const { return m_text; }

    // Whether a node of the store may hold something of the heap since it
    // was read: until then the nodes need no destruction one by one.
    bool Touched() const { return m_touched; }
    void Touch() { m_touched = true; }

    // Only once no node of the store is left.
    void Release()
    {
        for (void* block : m_blocks)
            std::free(block);
        m_blocks.clear();
        m_next = m_end = nullptr;
        m_blockSize = kFirstBlock;
        std::free(m_text);
        m_text = nullptr;
        m_touched = false;
    }

    static constexpr size_t kAlign = alignof(void*);

private:
    static constexpr size_t kFirstBlock = size_t(16) << 10;
    static constexpr size_t kLargestBlock = size_t(8) << 20;

    void NewBlock(size_t bytes)
    {
        const size_t size = std::max(bytes, m_blockSize);
        m_blockSize = std::min(m_blockSize * 2, kLargestBlock);
        m_blocks.reserve(m_blocks.size() + 1);
        void* block = std::malloc(size);
        if (!block)
            AfxThrowMemoryException();
        platform::AdviseHugePages(block, size);
        m_blocks.push_back(block);
        m_next = static_cast<char*>(block);
        m_end = m_next + size;
    }

    std::vector<void*> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
    size_t m_blockSize = kFirstBlock;
    char16_t* m_text = nullptr;
    bool m_touched = false;
};

