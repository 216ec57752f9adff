// What the slab record fuzz targets share, and the tests that replay their
// findings: read arbitrary bytes as one slab's record (a damaged record may
// raise the archive's exception; a crash, a leak or a hang is a fault),
// store what loads and read it back, and, when its values are sane, build
// its body on a floor of a shared building and walk its grips.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/slab/type1slab.h"
#include "material/slab/type4slab.h"
#include "platform/core/afx.h"
#include "platform/fuzz/archivebytes.h"

namespace slabfuzz {

inline bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }
inline bool Sane(const LPoint2d& p) { return Sane(p.x) && Sane(p.y); }
inline bool Sane(const LPoint3d& p) { return Sane(p.x) && Sane(p.y) && Sane(p.z); }

// One building for every run (making the schedules is the slow part): a
// floor and a slab type of the given thicknesses.
struct Building {
    SList list;
    DWORD floor, type;
    Building(double start, double end) {
        floor = list.m_Floor.Add(u"1F");
        type = list.m_Slab.Add(u"S", 0);
        list.m_Slab.GetData(type)->m_dStart = start;
        list.m_Slab.GetData(type)->m_dEnd = end;
    }
};

// Loads the bytes into a new T, stores it and reads that back; the element
// when it loaded, else null.
template <class T>
T* Load(const uint8_t* data, size_t size) {
    auto* slab = new T;
    if (!ArchiveLoad(data, size, [&](CArchive& ar) { slab->Serialize(ar); })) {
        delete slab;
        return nullptr;
    }
    std::vector<BYTE> again = ArchiveStore([&](CArchive& ar) { slab->Serialize(ar); });
    {
        T back;  // what was stored must read back: an exception here is a fault
        CMemFile in(again.data(), static_cast<UINT>(again.size()));
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);
    }
    return slab;
}

// Puts the slab into a container of the building, which owns it from then.
inline void Place(SSlab* slab, Building& b, SMaterials& ms) {
    ms.Setup(&b.list);
    slab->m_dwFloorID = b.floor;
    slab->m_dwListID = b.type;
    slab->m_dwParentID = 0x7fffffffu;
    ms.Add(slab);
}

inline bool SaneGeometry(const SType1Slab& s) {
    const LFrame2d& f = s.GetLocalFrame();
    if (f.GetSize() > 8) return false;
    for (int i = 0; i < f.GetSize(); ++i) {
        if (!Sane(f.GetPoint(i))) return false;
        if (f.IsCircle(i)) {
            const LCircle2d& c = f.Circle(i);
            if (!Sane(c.radius) || c.radius < 1.0 || !(c.ratio > 0.05 && c.ratio < 20.0)) return false;
            if (!Sane(c.pass) || !Sane(c.center) || !Sane(c.axis.x) || !Sane(c.axis.y)) return false;
        }
    }
    return Sane(s.m_TopHeight.value) && Sane(s.m_Apex) && Sane(s.GetExtraTop()) && Sane(s.GetExtraBottom());
}

// The slab over a sector of a circle: its body built as a cone and as a
// dome, its slope value read and written back, its handles walked and moved.
inline void RunType1(const uint8_t* data, size_t size) {
    SType1Slab* slab = Load<SType1Slab>(data, size);
    if (!slab) return;
    if (!SaneGeometry(*slab)) {
        delete slab;
        return;
    }
    static Building building(200.0, 150.0);
    SMaterials ms;
    Place(slab, building, ms);
    for (int slopeType : {0, 1}) {
        slab->m_nSlopeType = slopeType;
        slab->MakeObject();
        slab->SetSlopeValue(slab->GetSlopeValue());
    }
    const SArray<DWORD> ids = slab->GetIDs(0, SMaterial::kAllKinds);
    for (int k = 0; k < static_cast<int>(ids.GetSize()); ++k) {
        slab->GetPoint(ids[k]);
        slab->GetParentPointID(ids[k]);
        slab->Select(ids[k], slab->GetPoint(ids[k]), false);
        slab->MoveTo(ids[k], slab->GetPoint(ids[k]) + GPoint3d(10.0, -20.0, 5.0), false);
    }
    slab->MakeObject();
}

inline bool SaneGeometry(const SType4Slab& s) {
    for (const LPoint3d& c : s.m_Corners)
        if (!Sane(c)) return false;
    return Sane(s.GetExtraTop()) && Sane(s.GetExtraBottom());
}

// The building the twisted slabs stand in; a fuzz target makes it before the
// first input, whose run would otherwise hold it as a leak to look into.
inline Building& Type4Building() {
    static Building building(200.0, 100.0);
    return building;
}

// The twisted slab over four corners: its solids built at the grid it was
// read with (a divide beyond the editor's range is built as the finest, 16 by
// 16 cells), the extras' solid with them; its grips walked and moved (a move
// marks the slab for a rebuild and builds nothing); then raised and built
// again at the same grid. built, when given, sees the slab after each build.
inline void RunType4(const uint8_t* data, size_t size, const std::function<void(const SType4Slab&)>& built = {}) {
    SType4Slab* slab = Load<SType4Slab>(data, size);
    if (!slab) return;
    if (!SaneGeometry(*slab)) {
        delete slab;
        return;
    }
    SMaterials ms;
    Place(slab, Type4Building(), ms);
    slab->MakeObject();
    if (built) built(*slab);
    const SArray<DWORD> ids = slab->GetIDs(3, SMaterial::kAllKinds);
    for (int k = 0; k < static_cast<int>(ids.GetSize()); ++k) {
        GPoints2d pts;
        slab->GetFixPoints(pts, ids[k]);
        slab->Select(ids[k], slab->GetPoint(ids[k]), false);
        slab->MoveTo(ids[k], slab->GetPoint(ids[k]) + GPoint3d(250.0, -125.0, 30.0), false);
    }
    slab->SetTopHeight(slab->GetTopHeight() + 100.0);
    slab->MakeObject();
    if (built) built(*slab);
}

}  // namespace slabfuzz
