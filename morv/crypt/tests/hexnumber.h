// Numbers of the tests written as big-endian hexadecimal text.
#pragma once

#include <string>

#include "morv/crypt/hugeuint.h"

template <int N>
SHugeUint<N> FromHex(const std::string& text) {
    SHugeUint<N> r;
    int bit = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it, bit += 4) {
        const int v = std::stoi(std::string(1, *it), nullptr, 16);
        if (bit < N * 32) r.m_n[bit / 32] |= UINT(v) << (bit % 32);
    }
    return r;
}

template <int N>
std::string ToHex(const SHugeUint<N>& n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int i = N * 8 - 1; i >= 0; --i) s += digits[(n.m_n[i / 8] >> (4 * (i % 8))) & 15];
    const size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? "0" : s.substr(first);
}

template <int N>
void PrintTo(const SHugeUint<N>& n, std::ostream* os) {
    *os << ToHex(n);
}
