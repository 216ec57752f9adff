#include "drawkit/dxf/dxfobject.h"

#include <algorithm>
#include <vector>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxffile.h"
#include "platform/core/archive.h"

IMPLEMENT_SERIAL(SDxfObject, CObject, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(SDxfObjects, SDxfObject, VERSIONABLE_SCHEMA | 10)

// ---- SDxfObject -------------------------------------------------------------------

SDxfObject::SDxfObject(const SDxfObject& o)
    : CObject(), m_nPaperSpace(o.m_nPaperSpace), m_pParent(o.m_pParent), m_handles(o.m_handles) {}

SDxfObject& SDxfObject::operator=(const SDxfObject& o) {
    if (this != &o) {
        m_pParent = o.m_pParent;
        m_handles = o.m_handles;
    }
    return *this;
}

const SDxfData* SDxfObject::GetDxfData() const { return m_pParent ? m_pParent->GetDxfData() : nullptr; }

SDxfData* SDxfObject::GetDxfData() { return m_pParent ? m_pParent->GetDxfData() : nullptr; }

DWORD SDxfObject::GetHandle(int index) const {
    if (index < 0 || index >= m_handles.GetSize()) return kDxfNoHandle;
    return m_handles[index];
}

bool SDxfObject::SetHandle(DWORD handle) {
    if (m_handles.GetSize() == 0) return false;
    m_handles[0] = handle;
    return true;
}

void SDxfObject::SkipToNextObject(SDxfFile& file) {
    while (file.ReadCode() != 0) file.ReadString();
}

bool SDxfObject::AddBeside(SDxfObject* piece) {
    auto* owner = dynamic_cast<SDxfObjects*>(m_pParent);
    if (!owner) {
        delete piece;
        return false;
    }
    piece->m_nPaperSpace = m_nPaperSpace;
    owner->Add(piece);
    return true;
}

// ---- SDxfObjects ------------------------------------------------------------------

SDxfObjects::SDxfObjects(SDxfObject* owner) { m_pParent = owner; }

SDxfObjects::~SDxfObjects() { RemoveAll(); }

int SDxfObjects::Add(SDxfObject* object) {
    const int index = GetSize();
    InsertAt(index, object);
    return index;
}

void SDxfObjects::GiveHandles(SDxfObject* object) {
    SDxfData* data = GetDxfData();
    const unsigned n = object->GetHandleSize();
    object->m_handles.SetSize(static_cast<INT_PTR>(n));
    for (unsigned i = 0; i < n; ++i) object->m_handles[i] = data ? data->GetNewHandle() : kDxfNoHandle;
}

void SDxfObjects::InsertAt(int index, SDxfObject* object) {
    if (index < 0) AfxThrowInvalidArgException();
    object->m_pParent = this;
    GiveHandles(object);
    // Large containers (a drawing's entities) grow geometrically, so that
    // reading a million entities does not copy the list a thousand times.
    if (const INT_PTR n = m_children.GetSize(); n >= 1024) m_children.SetSize(n, n / 2);
    if (index < GetSize())
        m_children.InsertAt(index, object);
    else
        m_children.SetAtGrow(index, object);
}

void SDxfObjects::RemoveAt(int index) {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    SDxfObject* object = m_children[index];
    m_children.RemoveAt(index);
    delete object;
}

SDxfObject* SDxfObjects::Detach(int index) {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    SDxfObject* object = m_children[index];
    m_children.RemoveAt(index);
    return object;
}

void SDxfObjects::RemoveAll() {
    // Children go one at a time, so a child's destructor never sees a
    // half-emptied list of its owner.
    while (GetSize() > 0) {
        SDxfObject* object = m_children[GetSize() - 1];
        m_children.RemoveAt(GetSize() - 1);
        delete object;
    }
}

void SDxfObjects::SetupHandle() {
    for (int i = 0; i < GetSize(); ++i) {
        SDxfObject* child = m_children[i];
        if (!child) continue;
        GiveHandles(child);
        if (auto* container = dynamic_cast<SDxfObjects*>(child)) container->SetupHandle();
    }
}

bool SDxfObjects::WriteDxf(SDxfFile& file) {
    for (int i = 0; i < GetSize(); ++i) {
        if (!file.SendProgMsg(DXF_PROGRESS_WRITE, static_cast<int>(SDxfFile::file_pos),
                              static_cast<int>(SDxfFile::file_size)))
            return false;
        ++SDxfFile::file_pos;
        if (SDxfObject* child = m_children[i]) child->WriteDxf(file);
    }
    return true;
}

SDxfObject& SDxfObjects::operator=(const SDxfObject& o) {
    if (this == &o) return *this;
    RemoveAll();
    if (const auto* source = dynamic_cast<const SDxfObjects*>(&o)) {
        for (int i = 0; i < source->GetSize(); ++i) {
            const SDxfObject* child = (*source)[i];
            SDxfObject* copy = nullptr;
            if (child) {
                copy = static_cast<SDxfObject*>(child->GetRuntimeClass()->CreateObject());
                if (!copy) continue;
                *copy = *child;
                copy->m_pParent = this;
            }
            m_children.SetAtGrow(i, copy);
        }
        m_nType = source->m_nType;
    }
    SDxfObject::operator=(o);
    return *this;
}

SRect2d SDxfObjects::GetRect() const {
    struct Cluster {
        SRect2d rect;
        int count;
    };
    std::vector<Cluster> clusters;
    constexpr double tol = 0.0001;
    // Adds a rectangle, merging the clusters it touches; returns the index
    // of the cluster the rectangle ends in.
    auto add = [&clusters](auto&& self, const SRect2d& r) -> size_t {
        for (size_t i = 0; i < clusters.size(); ++i) {
            const SRect2d& c = clusters[i].rect;
            if (r.right + tol >= c.left && c.right >= r.left - tol && r.bottom + tol >= c.top &&
                c.bottom >= r.top - tol) {
                const Cluster merged = clusters[i];
                clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(i));
                const SRect2d u(std::min(merged.rect.left, r.left), std::min(merged.rect.top, r.top),
                                std::max(merged.rect.right, r.right), std::max(merged.rect.bottom, r.bottom));
                const size_t at = self(self, u);
                clusters[at].count += merged.count;
                return at;
            }
        }
        clusters.push_back({r, 1});
        return clusters.size() - 1;
    };
    for (int i = 0; i < GetSize(); ++i) {
        const SDxfObject* child = m_children[i];
        if (!child || child->IsPaperSpace()) continue;
        SRect2d r = child->GetRect();
        if (r.left == 0.0 && r.top == 0.0 && r.right == 0.0 && r.bottom == 0.0) continue;
        add(add, r);
    }
    const Cluster* best = nullptr;
    for (const Cluster& c : clusters)
        if (!best || c.count > best->count) best = &c;
    return best ? best->rect : SRect2d();
}
