#include "jobbook/project/entityitems.h"

#include <algorithm>
#include <memory>

#include "object/lines.h"
#include "platform/core/archive.h"

IMPLEMENT_DYNAMIC(SEntityObject, CObject)

namespace {
// The floor ID is stored from this version on.
constexpr int kFloorVersion = 16;
}  // namespace

void SEntityObject::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar << m_dwLeadID << m_dwObjectID;
        if (version >= kFloorVersion) ar << m_dwFloorID;
        ar << m_dwSpanID;
    } else {
        ar >> m_dwLeadID >> m_dwObjectID;
        if (version >= kFloorVersion)
            ar >> m_dwFloorID;
        else
            m_dwFloorID = kNone;
        ar >> m_dwSpanID;
    }
}

// ---- points ----

SRect3d SEntityPoint::GetRect() const { return SRect3d(x - 500.0, y - 500.0, z - 500.0, x + 500.0, y + 500.0, z + 500.0); }

void SEntityPoint::Serialize(CArchive& ar, int version) {
    SEntityObject::Serialize(ar, version);
    GPoint3d::Serialize(ar, version);
}

// ---- segments ----

SEntitySegment::SEntitySegment(const SLines3d& lines, DWORD leadID, DWORD objectID, DWORD floorID, DWORD spanID)
    : SEntityObject(leadID, objectID, floorID, spanID) {
    m_Lines.SetSize(lines.GetSize());
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) m_Lines[i] = lines[i];
}

double SEntitySegment::GetLength() const {
    double length = 0.0;
    for (INT_PTR i = 0; i < m_Lines.GetSize(); ++i) length += m_Lines[i].start.GetLength(m_Lines[i].end);
    return length;
}

SRect3d SEntitySegment::GetRect() const {
    if (m_Lines.GetSize() == 0) return SRect3d();
    const SLine3d& first = m_Lines[0];
    SRect3d r(std::min(first.start.x, first.end.x), std::min(first.start.y, first.end.y),
              std::min(first.start.z, first.end.z), std::max(first.start.x, first.end.x),
              std::max(first.start.y, first.end.y), std::max(first.start.z, first.end.z));
    for (INT_PTR i = 1; i < m_Lines.GetSize(); ++i) {
        for (const GPoint3d* p : {&m_Lines[i].start, &m_Lines[i].end}) {
            r.x1 = std::min(r.x1, p->x);
            r.y1 = std::min(r.y1, p->y);
            r.z1 = std::min(r.z1, p->z);
            r.x2 = std::max(r.x2, p->x);
            r.y2 = std::max(r.y2, p->y);
            r.z2 = std::max(r.z2, p->z);
        }
    }
    return r;
}

void SEntitySegment::Serialize(CArchive& ar, int version) {
    SEntityObject::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(m_Lines.GetSize()));
        for (INT_PTR i = 0; i < m_Lines.GetSize(); ++i) m_Lines[i].Serialize(ar, version);
    } else {
        const DWORD_PTR count = ar.ReadCount();
        ar.CheckCount(count, 48);
        m_Lines.RemoveAll();
        m_Lines.SetSize(INT_PTR(count));
        for (INT_PTR i = 0; i < m_Lines.GetSize(); ++i) m_Lines[i].Serialize(ar, version);
    }
}

// ---- lists ----

template <class T>
template <class Match>
int SEntityItemList<T>::Collect(SPArray<T>& out, Match match) const {
    // Sized once for the whole list, cut once at the end.
    out.SetSize(GetSize());
    int n = 0;
    for (int i = 0; i < GetSize(); ++i) {
        T* item = const_cast<T*>((*this)[i]);
        if (match(*item)) out[n++] = item;
    }
    out.SetSize(n);
    return n;
}

template <class T>
int SEntityItemList<T>::GetObjectIDs(SArray<DWORD>& ids, DWORD spanID) const {
    ids.SetSize(GetSize());
    int n = 0;
    for (int i = 0; i < GetSize(); ++i)
        if ((*this)[i]->GetSpanID() == spanID) ids[n++] = (*this)[i]->GetObjectID();
    ids.SetSize(n);
    return n;
}

template <class T>
int SEntityItemList<T>::GetSpanIDs(SArray<DWORD>& ids) const {
    ids.RemoveAll();
    for (int i = 0; i < GetSize(); ++i) {
        const DWORD span = (*this)[i]->GetSpanID();
        int at;
        if (!ids.Find(at, span)) ids.Add(span);
    }
    return int(ids.GetSize());
}

template <class T>
int SEntityItemList<T>::GetItems(SPArray<T>& out, DWORD objectID) const {
    return Collect(out, [&](const T& item) { return item.GetObjectID() == objectID; });
}

template <class T>
int SEntityItemList<T>::GetItems(SPArray<T>& out, DWORD objectID, const SArray<DWORD>& spanIDs) const {
    return Collect(out, [&](const T& item) {
        int at;
        return item.GetObjectID() == objectID && spanIDs.Find(at, item.GetSpanID());
    });
}

template <class T>
bool SEntityItemList<T>::GetItem(T*& out, DWORD objectID, DWORD spanID) const {
    for (int i = 0; i < GetSize(); ++i) {
        const T* item = (*this)[i];
        if (item->GetObjectID() == objectID && item->GetSpanID() == spanID) {
            out = const_cast<T*>(item);
            return true;
        }
    }
    return false;
}

template <class T>
void SEntityItemList<T>::Serialize(CArchive& ar, int version) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(GetSize()));
        for (int i = 0; i < GetSize(); ++i) const_cast<T*>((*this)[i])->Serialize(ar, version);
        return;
    }
    Initialize();
    const DWORD_PTR count = ar.ReadCount();
    ar.CheckCount(count, T::kMinBytes);
    for (DWORD_PTR i = 0; i < count; ++i) {
        auto item = std::make_unique<T>();
        item->Serialize(ar, version);
        Add(item.release());
    }
}

template class SEntityItemList<SEntityPoint>;
template class SEntityItemList<SEntitySegment>;
