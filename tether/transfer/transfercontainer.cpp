#include "tether/transfer/transfercontainer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

void PutInt(BYTE* out, DWORD value) {
    out[0] = static_cast<BYTE>(value);
    out[1] = static_cast<BYTE>(value >> 8);
    out[2] = static_cast<BYTE>(value >> 16);
    out[3] = static_cast<BYTE>(value >> 24);
}

}  // namespace

TransferContainer2::Item& TransferContainer2::Item::operator=(const Item& other) {
    if (this != &other) Copy(other.m_pData.get(), other.m_nSize);
    return *this;
}

TransferContainer2::Item::Item(Item&& other) noexcept : m_nSize(other.m_nSize), m_pData(std::move(other.m_pData)) {
    other.m_nSize = 0;
}

TransferContainer2::Item& TransferContainer2::Item::operator=(Item&& other) noexcept {
    if (this != &other) {
        m_pData = std::move(other.m_pData);
        m_nSize = other.m_nSize;
        other.m_nSize = 0;
    }
    return *this;
}

void TransferContainer2::Item::Copy(const void* bytes, int size) {
    if (!bytes || size <= 0) {
        m_pData.reset();
        m_nSize = 0;
        return;
    }
    // The source may be this item's own bytes.
    std::unique_ptr<BYTE[]> copy(new BYTE[static_cast<size_t>(size)]);
    std::memcpy(copy.get(), bytes, static_cast<size_t>(size));
    m_pData = std::move(copy);
    m_nSize = size;
}

namespace {
// The first `count` bytes, zero where the item ends first.
template <size_t N>
void FirstBytes(const BYTE* data, int size, BYTE (&out)[N]) {
    std::memset(out, 0, N);
    if (data && size > 0) std::memcpy(out, data, std::min<size_t>(N, static_cast<size_t>(size)));
}
}  // namespace

int TransferContainer2::Item::GetInt() const {
    BYTE b[4];
    FirstBytes(m_pData.get(), m_nSize, b);
    return static_cast<int>(static_cast<DWORD>(b[0]) | static_cast<DWORD>(b[1]) << 8 | static_cast<DWORD>(b[2]) << 16 |
                            static_cast<DWORD>(b[3]) << 24);
}

BYTE TransferContainer2::Item::GetByte() const { return m_nSize > 0 ? m_pData[0] : 0; }

double TransferContainer2::Item::GetDouble() const {
    BYTE b[8];
    FirstBytes(m_pData.get(), m_nSize, b);
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

CString TransferContainer2::Item::GetString() const {
    std::u16string text;
    for (int i = 0; i + 1 < m_nSize; i += 2) {
        const char16_t c = static_cast<char16_t>(m_pData[i] | m_pData[i + 1] << 8);
        if (c == 0) break;
        text.push_back(c);
    }
    return CString(std::u16string_view(text));
}

int TransferContainer2::Item::Write(BYTE* out) const {
    PutInt(out, static_cast<DWORD>(m_nSize));
    if (m_nSize > 0) std::memcpy(out + 4, m_pData.get(), static_cast<size_t>(m_nSize));
    return GetSize();
}

TransferContainer2& TransferContainer2::operator=(TransferContainer2&& other) noexcept {
    if (this != &other) {
        m_Items = std::move(other.m_Items);
        other.m_Items.clear();
    }
    return *this;
}

int TransferContainer2::Add(const void* bytes, int size) {
    m_Items.emplace_back(bytes, size);
    return GetCount() - 1;
}

int TransferContainer2::GetWrittenSize() const {
    int total = 4;
    for (const Item& item : m_Items) total += item.GetSize();
    return total;
}

int TransferContainer2::Write(BYTE* out) const {
    PutInt(out, static_cast<DWORD>(m_Items.size()));
    int at = 4;
    for (const Item& item : m_Items) at += item.Write(out + at);
    return at;
}
