#include "jobbook/planning/moduledata.h"

#include "object/solid.h"

DWORD SModuleData::AddModuleShape(SModuleShape* shape) {
    if (!shape) return kNone;
    shape->SetID(m_nNextShapeID++);
    shape->SetOwner(this);
    m_shapes.Add(shape);
    return shape->GetID();
}

SModuleShape* SModuleData::GetModuleShape(DWORD id) const {
    for (INT_PTR i = m_shapes.GetSize() - 1; i >= 0; --i)
        if (m_shapes[i]->GetID() == id) return const_cast<SModuleData*>(this)->m_shapes.GetData()[i];
    return nullptr;
}

SModuleShape* SModuleData::GetModuleShape(DWORD elementID, int face) const {
    for (INT_PTR i = m_shapes.GetSize() - 1; i >= 0; --i)
        if (m_shapes[i]->GetCastIDs().Find(elementID, face) != 0x7fffffff) return const_cast<SModuleData*>(this)->m_shapes.GetData()[i];
    return nullptr;
}

void SModuleData::RemoveAllShape() {
    for (INT_PTR i = 0; i < m_shapes.GetSize(); ++i) delete m_shapes[i];
    m_shapes.RemoveAll();
}

bool SModuleData::HitObject(const GVector3d& direction, const GPoint3d& origin, DWORD floorID, SObject*& solid,
                            int& face, GPoint3d& point) const {
    return Hit(false, direction, origin, floorID, solid, face, point);
}

bool SModuleData::HitObjectReverse(const GVector3d& direction, const GPoint3d& origin, DWORD floorID,
                                   SObject*& solid, int& face, GPoint3d& point) const {
    return Hit(true, direction, origin, floorID, solid, face, point);
}

bool SModuleData::Hit(bool reverse, const GVector3d& d, const GPoint3d& origin, DWORD floorID, SObject*& solid,
                      int& face, GPoint3d& point) const {
    const SObjects* solids = GetObjects();
    if (!solids) return false;
    bool hit = false;
    GPoint3d at;
    for (INT_PTR i = 0; i < solids->GetSize(); ++i) {
        SObject* s = const_cast<SObject*>(solids->GetData()[i]);
        if (!s || (floorID != kNone && floorID != s->m_floorID)) continue;
        bool ahead = false;
        for (INT_PTR k = 0; k < s->m_points.GetSize() && !ahead; ++k) ahead = d * (s->m_points[k] - origin) > 0.0001;
        if (!ahead) continue;
        for (INT_PTR f = s->m_faces.GetSize() - 1; f >= 0; --f) {
            const SFace& sf = s->m_faces[f];
            const double dn = sf.m_normal * d;
            if ((reverse ? dn >= -0.5 : dn <= 0.5) || sf.m_contact != 0) continue;
            GPoint3d out;
            if (!(hit ? SFace::HitTestRange(&sf, d, origin, at, &out) : SFace::HitTestFront(&sf, d, origin, &out)))
                continue;
            if (!reverse && hit && !(d * (at - out) > 0)) continue;
            hit = true;
            at = out;
            solid = s;
            face = static_cast<int>(f);
            point = out;
        }
    }
    return hit;
}
