#include "object/solids.h"

#include <cstdint>

#include "platform/core/archive.h"

namespace {
const int kNotFound = 0x7fffffff;

// Whether every value lies within 2^31 - 1 of every other.
class Spread {
public:
    void Take(int64_t v)
    {
        m_min = std::min(m_min, v);
        m_max = std::max(m_max, v);
    }
    bool Narrow() const { return m_max < m_min || m_max - m_min <= INT32_MAX; }

private:
    int64_t m_min = INT64_MAX;
    int64_t m_max = INT64_MIN;
};
} // namespace

bool SSortedOrder<SObject>::IsStrictWeak(const SObject* const* a, int na, const SObject* const* b, int nb)
{
    // Terms and base parts codes are narrow by their types.
    Spread ranks, ids;
    for (const auto& [list, n] : {std::pair{a, na}, std::pair{b, nb}}) {
        for (int i = 0; i < n; ++i) {
            if (!list[i])
                return false;
            ranks.Take(list[i]->m_floorRank);
            ids.Take(list[i]->m_elementID);
        }
    }
    return ranks.Narrow() && ids.Narrow();
}

bool SObjects::s_bScanLookups = false;

SObject* SObjects::operator[](DWORD id)
{
    const int index = Find(id);
    return index == kNotFound ? nullptr : SSPArray<SObject>::GetData()[index];
}

int SObjects::Add(SObject* solid)
{
    const int index = SSPArray<SObject>::Add(solid);
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_built || m_indexed + 1 != GetSize()) {
        m_built = false;
        return index;
    }
    Entry& e = m_index[solid->m_elementID];
    e.solid = ++e.count == 1 ? solid : nullptr;
    m_indexed = GetSize();
    return index;
}

void SObjects::AddAll(SObject* const* solids, int count)
{
    SSPArray<SObject>::AddAll(solids, count);
    Forget();
}

void SObjects::Append(const SObjects& other)
{
    SSPArray<SObject>::Append(other);
    Forget();
}

void SObjects::Removing(INT_PTR index, INT_PTR count)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_built || m_indexed != GetSize() || index < 0 || count < 0 || index + count > GetSize()) {
        m_built = false;
        return;
    }
    for (INT_PTR i = index; i < index + count; ++i) {
        const SObject* solid = SSPArray<SObject>::GetData()[i];
        if (!solid)
            continue;
        const auto it = m_index.find(solid->m_elementID);
        if (it == m_index.end()) {
            m_built = false; // the key changed while the solid was listed
            return;
        }
        if (--it->second.count == 0)
            m_index.erase(it);
        else
            it->second.solid = nullptr;
    }
    m_indexed = GetSize() - count;
}

void SObjects::RemoveAt(INT_PTR index, INT_PTR count)
{
    Removing(index, count);
    SSPArray<SObject>::RemoveAt(index, count);
}

void SObjects::RemoveAll()
{
    SSPArray<SObject>::RemoveAll();
    std::lock_guard<std::mutex> hold(m_lock);
    m_index.clear();
    m_indexed = 0;
    m_built = true;
}

void SObjects::Rebuild() const
{
    m_index.clear();
    m_index.reserve(size_t(GetSize()));
    for (int i = 0; i < int(GetSize()); ++i) {
        if (const SObject* solid = GetData()[i]) {
            Entry& e = m_index[solid->m_elementID];
            e.solid = ++e.count == 1 ? solid : nullptr;
        }
    }
    m_indexed = GetSize();
    m_built = true;
}

int SObjects::Scan(DWORD id) const
{
    for (int i = 0; i < int(GetSize()); ++i) {
        const SObject* solid = GetData()[i];
        if (solid && solid->m_elementID == id)
            return i;
    }
    return kNotFound;
}

int SObjects::Locate(const SObject* solid) const
{
    const SObject* const* data = GetData();
    const int n = int(GetSize());
    // In a list in order the solid stands among those of its key ...
    const SObject* const* at = std::lower_bound(data, data + n, solid, [](const SObject* a, const SObject* b) {
        return a && b ? *a < *b : a != nullptr && b == nullptr;
    });
    for (; at != data + n && *at && !(*solid < **at); ++at)
        if (*at == solid)
            return int(at - data);
    // ... and anywhere in one whose keys changed since.
    const SObject* const* found = std::find(data, data + n, solid);
    return found == data + n ? kNotFound : int(found - data);
}

int SObjects::Find(DWORD id) const
{
    if (s_bScanLookups)
        return Scan(id);
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_built || m_indexed != GetSize())
        Rebuild();
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return kNotFound;
    Entry& e = it->second;
    if (e.count == 1 && e.solid) {
        const int index = Locate(e.solid);
        if (index != kNotFound && GetData()[index]->m_elementID == id)
            return index;
        Rebuild(); // a slot or a key changed behind the list's back
        return Scan(id);
    }
    const int index = Scan(id);
    if (index == kNotFound) {
        Rebuild();
        return kNotFound;
    }
    if (e.count == 1)
        e.solid = GetData()[index];
    return index;
}

bool SObjects::Find(int& index, DWORD id) const
{
    const int found = Find(id);
    if (found == kNotFound)
        return false;
    index = found;
    return true;
}

bool SObjects::GetObjectW(SObject*& solid, DWORD id) const
{
    const int index = Find(id);
    if (index == kNotFound)
        return false;
    solid = const_cast<SObject*>(GetData()[index]);
    return true;
}

bool SObjects::GetObjectW(SObject*& solid, DWORD id, DWORD spanID) const
{
    // The first solid of the element, then its others.
    const int first = Find(id);
    if (first == kNotFound)
        return false;
    for (int i = first; i < int(GetSize()); ++i) {
        SObject* s = const_cast<SObject*>(GetData()[i]);
        if (s && s->m_elementID == id && s->m_spanID == spanID) {
            solid = s;
            return true;
        }
    }
    return false;
}

int SObjects::FindPointer(const SObject* solid) const
{
    for (int i = 0; i < int(GetSize()); ++i)
        if (GetData()[i] == solid)
            return i;
    return kNotFound;
}

double SObjects::GetSpace() const
{
    double area = 0;
    for (int i = 0; i < int(GetSize()); ++i)
        if (const SObject* solid = GetData()[i])
            area += solid->GetSpace();
    return area;
}

double SObjects::GetVolume() const
{
    double volume = 0;
    for (int i = 0; i < int(GetSize()); ++i)
        if (const SObject* solid = GetData()[i])
            volume += solid->GetVolume();
    return volume;
}

void SObjects::SetSize(int count)
{
    const int old = int(GetSize());
    SSPArray<SObject>::SetSize(count);
    for (int i = old; i < count; ++i)
        SSPArray<SObject>::GetData()[i] = nullptr;
    Forget();
}

void SObjects::Setup()
{
    for (int i = 0; i < int(GetSize()); ++i)
        if (SObject* solid = SSPArray<SObject>::GetData()[i])
            solid->Setup();
}

void SObjects::Sort()
{
    SSPArray<SObject>::Sort();
    Forget();
}

namespace {

// The solids a list stores: its non-null slots, in list order.
int StoredCount(const SObjects& list)
{
    int n = 0;
    for (int i = 0; i < int(list.GetSize()); ++i)
        if (list[i])
            ++n;
    return n;
}

void SortLoaded(SObjects& list)
{
    platform::QSort(list.GetData(), list.GetData() + list.GetSize(), SObject::Compare);
}

} // namespace

void SObjects::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(StoredCount(*this)));
        for (int i = 0; i < int(GetSize()); ++i)
            if (SObject* solid = SSPArray<SObject>::GetData()[i])
                solid->Serialize(ar, version);
        return;
    }
    const DWORD_PTR count = ar.ReadCount();
    // A stored solid takes at least 80 bytes.
    ar.CheckCount(count, 80);
    RemoveAll();
    SetSize(int(count));
    for (int i = 0; i < int(count); ++i) {
        SObject* solid = new SObject;
        GetData()[i] = solid;
        solid->Serialize(ar, version);
    }
    SortLoaded(*this);
}

void SObjects::SerializeOld(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int32_t(StoredCount(*this));
        for (int i = 0; i < int(GetSize()); ++i) {
            if (SObject* solid = SSPArray<SObject>::GetData()[i]) {
                ar.WriteClass(solid->GetRuntimeClass());
                ar.MapObject(solid);
                solid->SerializeOld(ar);
            }
        }
        return;
    }
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowInvalidArgException();
    // A class reference (2 bytes) and the shortest older body (72 bytes).
    ar.CheckCount(uint64_t(count), 74);
    RemoveAll();
    SetSize(count);
    for (int i = 0; i < count; ++i) {
        CObject* created = ar.ReadClassAndCreate(RUNTIME_CLASS(SObject));
        if (!created)
            ar.ThrowArchive(CArchiveException::badIndex);
        SObject* solid = static_cast<SObject*>(created);
        GetData()[i] = solid;
        ar.MapObject(solid);
        solid->SerializeOld(ar);
    }
    SortLoaded(*this);
}
