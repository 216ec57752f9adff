#include "object/solids.h"

#include "platform/core/archive.h"

namespace {
const int kNotFound = 0x7fffffff;
} // namespace

SObject* SObjects::operator[](DWORD id)
{
    const int index = Find(id);
    return index == kNotFound ? nullptr : GetData()[index];
}

int SObjects::Find(DWORD id) const
{
    for (int i = 0; i < int(GetSize()); ++i) {
        const SObject* solid = GetData()[i];
        if (solid && solid->m_elementID == id)
            return i;
    }
    return kNotFound;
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
    for (int i = 0; i < int(GetSize()); ++i) {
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
        GetData()[i] = nullptr;
}

void SObjects::Setup()
{
    for (int i = 0; i < int(GetSize()); ++i)
        if (SObject* solid = GetData()[i])
            solid->Setup();
}

void SObjects::Sort() { SSPArray<SObject>::Sort(); }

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
            if (SObject* solid = GetData()[i])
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
            if (SObject* solid = GetData()[i]) {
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
