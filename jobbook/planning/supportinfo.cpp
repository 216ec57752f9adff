#include "jobbook/planning/supportinfo.h"

#include <tuple>

#include "jobbook/planning/module.h"

IMPLEMENT_SERIAL(SSupportInfo, CObject, VERSIONABLE_SCHEMA | 10)

namespace {
constexpr int kNone = 0x7fffffff;
std::tuple<int, int, int> OrderKey(const SSupportInfo::Content& c) {
    const bool paired = c.extension != kNone;
    const int support = c.support == kNone ? -1 : c.support;
    const int extension = !paired ? -1 : c.extension >= 12 ? c.extension - 12 : 3 + c.extension;
    return {paired ? 1 : 0, support, extension};
}
}  // namespace

bool SSupportInfo::Content::operator>(const Content& o) const { return OrderKey(*this) > OrderKey(o); }

void SSupportInfo::Initialize() {
    m_nUsable = 1 << 1 | 1 << 2 | 1 << 4 | 1 << 5 | 1 << 7 | 1 << 11 | 1 << 14;
    m_entries.RemoveAll();
    SetupInfo();
}

void SSupportInfo::UseSupportSize(int size, bool use) {
    if (size < 0 || size >= 15) return;
    if (use)
        m_nUsable |= 1 << size;
    else
        m_nUsable &= ~(1 << size);
    SetupInfo();
}

void SSupportInfo::ResetInfo() {
    m_entries.RemoveAll();
    SetupInfo();
}

int SSupportInfo::Insert(const Content& c) {
    int index = GetSize();
    for (int i = 0; i < GetSize(); ++i)
        if (m_entries[i] > c) {
            index = i;
            break;
        }
    m_entries.InsertAt(index, c);
    return index;
}

int SSupportInfo::Find(int support, int extension) const {
    for (int i = GetSize() - 1; i >= 0; --i)
        if (m_entries[i].support == support && m_entries[i].extension == extension) return i;
    return kNone;
}

int SSupportInfo::FirstReaching(double height) const {
    for (int i = 0; i < GetSize(); ++i)
        if (m_entries[i].length + 0.0001 >= height) return i;
    return kNone;
}

bool SSupportInfo::GetSupportRange(int& minLength, int& maxLength, int support, int extension) {
    if (!SModule::GetSupportSizeRange(support, minLength, maxLength)) return false;
    if (extension == kNone) return true;
    int lo = 0, hi = 0;
    if (!SModule::GetSupportSizeRange(extension, lo, hi)) return false;
    minLength += lo;
    maxLength += hi;
    return true;
}

bool SSupportInfo::GetLengthRange(int index, int& minLength, int& maxLength) const {
    if (index <= 0 || index >= GetSize()) return false;
    return GetSupportRange(minLength, maxLength, m_entries[index].support, m_entries[index].extension);
}

bool SSupportInfo::IsValidInfo(int index) const {
    if (index < 0 || index >= GetSize()) return false;
    const Content& c = m_entries[index];
    if (index == 0) return c.support == kNone && c.extension == kNone;
    if (!IsSupportSizeUsed(c.support) || (c.extension != kNone && !IsSupportSizeUsed(c.extension))) return false;
    int lo = 0, hi = 0;
    if (!GetLengthRange(index, lo, hi)) return false;
    return m_entries[index - 1].length >= lo && c.length <= hi;
}

bool SSupportInfo::GetInfo(double height, int& support, int& extension) const {
    const int i = FirstReaching(height);
    if (i == kNone) return false;
    support = m_entries[i].support;
    extension = m_entries[i].extension;
    return true;
}

bool SSupportInfo::SetUsableLength(int index, int length) {
    if (index < 0 || index >= GetSize()) return false;
    if (index > 0 && length <= m_entries[index - 1].length) return false;
    if (index + 1 < GetSize() && length >= m_entries[index + 1].length) return false;
    if (index > 0) {
        int lo = 0, hi = 0;
        if (!GetLengthRange(index, lo, hi) || length < lo || length > hi) return false;
    }
    m_entries[index].length = length;
    return true;
}

bool SSupportInfo::SetSupport(int index, int support, int extension) {
    if (index <= 0 || index >= GetSize() || support > 12 || !IsSupportSizeUsed(support)) return false;
    if (extension != kNone && !IsSupportSizeUsed(extension)) return false;
    int lo = 0, hi = 0;
    if (!GetSupportRange(lo, hi, support, extension)) return false;
    if (m_entries[index - 1].length < lo || m_entries[index].length > hi) return false;
    Content c = m_entries[index];
    c.support = support;
    c.extension = extension;
    m_entries.RemoveAt(index);
    Insert(c);  // the table stays in its order
    return true;
}

bool SSupportInfo::AddInfo(int index, int length, bool) {
    const int n = GetSize();
    if (n == 0) {
        m_entries.Add(Content{length, kNone, kNone});
        return true;
    }
    if (index <= 0 || index > n || length <= m_entries[index - 1].length) return false;
    if (index + 1 < n && length >= m_entries[index + 1].length) return false;
    const Content& before = m_entries[index - 1];
    for (int s = 11; s >= 0; --s) {
        int lo = 0, hi = 0;
        if (!IsSupportSizeUsed(s) || !SModule::GetSupportSizeRange(s, lo, hi) || length < lo || length > hi) continue;
        if (index > 1 && !(s > before.support)) continue;
        if (index == n || m_entries[index].extension != kNone || m_entries[index].support > s) {
            Insert(Content{length, s, kNone});
            return true;
        }
    }
    for (int t = 14; t >= 7; --t) {
        if (!IsSupportSizeUsed(t)) continue;
        for (int s = 11; s >= 7; --s) {
            int lo = 0, hi = 0;
            if (!IsSupportSizeUsed(s) || !GetSupportRange(lo, hi, s, t) || length < lo || length > hi) continue;
            if (index > 1 && !(s > before.support || t != before.extension)) continue;
            if (index == n || s < m_entries[index].support || t != m_entries[index].extension) {
                Insert(Content{length, s, t});
                return true;
            }
        }
    }
    return false;
}

bool SSupportInfo::RemoveInfo(int index) {
    if (index == 0) return false;
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    m_entries.RemoveAt(index);
    return true;
}

void SSupportInfo::SetupInfo() {
    if (GetSize() == 0) m_entries.Add(Content{0, kNone, kNone});
    for (int i = GetSize() - 1; i >= 1; --i) {
        const Content& c = m_entries[i];
        if (!IsSupportSizeUsed(c.support) || (c.extension != kNone && !IsSupportSizeUsed(c.extension)))
            m_entries.RemoveAt(i);
    }
    for (int s = 0; s <= 11; ++s) {
        int lo = 0, hi = 0;
        if (!IsSupportSizeUsed(s) || Find(s, kNone) != kNone || !SModule::GetSupportSizeRange(s, lo, hi)) continue;
        const int i = Insert(Content{hi - 50, s, kNone});
        if (i > 0 && !SetUsableLength(i - 1, (4 * lo + hi) / 5)) SetUsableLength(i - 1, lo + 20);
    }
    for (int s = 11; s >= 7; --s) {
        if (!IsSupportSizeUsed(s)) continue;
        for (int t = 14; t >= 7; --t) {
            if (!IsSupportSizeUsed(t) || (t < 12 && t > s) || Find(s, t) != kNone) continue;
            int lo = 0, hi = 0;
            if (!GetSupportRange(lo, hi, s, t)) continue;
            const int length = hi - 400;
            const int reach = FirstReaching(length);
            int reachLo = 0, reachHi = 0;
            if (reach != kNone && GetLengthRange(reach, reachLo, reachHi) && lo >= reachLo) continue;
            const int i = Insert(Content{length, s, t});
            if (i + 1 < GetSize() && length >= m_entries[i + 1].length) {
                m_entries.RemoveAt(i);
                continue;
            }
            if (i > 0 && !SetUsableLength(i - 1, (3 * lo + 2 * hi) / 5)) SetUsableLength(i - 1, lo + 400);
        }
    }
}

void SSupportInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << 10 << m_nUsable << GetSize();
        for (int i = 0; i < GetSize(); ++i) ar << m_entries[i].length << m_entries[i].support << m_entries[i].extension;
        return;
    }
    int version = 0, usable = 0, n = 0;
    ar >> version >> usable >> n;
    if (n < 0) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
    ar.CheckCount(static_cast<ULONGLONG>(n), 12);
    SArray<Content> entries;
    entries.SetSize(n);
    for (int i = 0; i < n; ++i) ar >> entries[i].length >> entries[i].support >> entries[i].extension;
    m_nUsable = usable;
    m_entries = entries;
}
