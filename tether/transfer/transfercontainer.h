// TransferContainer2: an ordered list of byte items, written as one flat
// buffer: the item count, then each item's size and bytes (little-endian
// 32-bit sizes). Items own their bytes; copies duplicate them.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class TransferContainer2 {
public:
    class Item {
    public:
        Item() = default;
        // A copy of the bytes (none for a null pointer or a size below 1).
        Item(const void* bytes, int size) { Copy(bytes, size); }
        Item(const Item& other) { Copy(other.m_pData.get(), other.m_nSize); }
        Item& operator=(const Item& other);
        Item(Item&& other) noexcept;
        Item& operator=(Item&& other) noexcept;
        ~Item() = default;

        // Frees the bytes held, then holds a copy of the given ones.
        void Copy(const void* bytes, int size);
        // The bytes of the item's written form: its size + 4.
        int GetSize() const { return m_nSize + 4; }
        int GetDataSize() const { return m_nSize; }
        // The first 4, 1 or 8 bytes as a little-endian number; bytes the
        // item does not hold count as zero.
        int GetInt() const;
        BYTE GetByte() const;
        double GetDouble() const;
        // The bytes as UTF-16LE text up to the first NUL or the item's end.
        CString GetString() const;
        // The bytes held (null when empty).
        const BYTE* GetDtata() const { return m_pData.get(); }
        // Size and bytes; returns GetSize().
        int Write(BYTE* out) const;

    private:
        int m_nSize = 0;
        std::unique_ptr<BYTE[]> m_pData;
    };

    TransferContainer2() = default;
    TransferContainer2(const TransferContainer2&) = default;
    TransferContainer2& operator=(const TransferContainer2&) = default;
    TransferContainer2(TransferContainer2&& other) noexcept : m_Items(std::move(other.m_Items)) { other.m_Items.clear(); }
    TransferContainer2& operator=(TransferContainer2&& other) noexcept;
    ~TransferContainer2() = default;

    int GetCount() const { return static_cast<int>(m_Items.size()); }
    Item& operator[](int index) { return m_Items.at(static_cast<size_t>(index)); }
    const Item& operator[](int index) const { return m_Items.at(static_cast<size_t>(index)); }
    // Appends an item holding a copy of the bytes; its index.
    int Add(const void* bytes, int size);
    void RemoveAll() { m_Items.clear(); }

    // The bytes of the written form: 4 + the items' GetSize.
    int GetWrittenSize() const;
    // Writes the written form into `out` (GetWrittenSize() bytes); returns
    // its length.
    int Write(BYTE* out) const;
    // Always 0; GetWrittenSize or Write gives the size of the written form.
    int GetTotalBytes() const { return 0; }

private:
    std::vector<Item> m_Items;
};
