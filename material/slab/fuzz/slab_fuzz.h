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
#include "object/boolean.h"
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

// The pieces a run's extras' solids may split (the modeller's count,
// BooleanWork) before the slab, once its grips were moved, is built again
// without its extra thicknesses. Each build of a slab with extras
// intersects two bodies of its faces, and the largest are fair but heavy:
// the finest twisted slab with both extras splits about 76,000 pieces a
// build, a sector slab's cone and dome 40,000 to 56,000 together; in the
// fuzz build such an input took 3 to 4 s, and beyond the 30 s limit with
// every core fuzzing. A run over the budget has built its extras' solid at
// the record's grid already, and its edited body is still built at that
// grid; smaller slabs (a twisted slab up to 7 by 7 cells with both extras,
// 16,600 pieces a build) have their extras' solid built again as well.
inline constexpr uint64_t kEditedExtrasPieces = 20000;

// Builds the slab again after its edits: without its extra thicknesses when
// the run has split more than kEditedExtrasPieces since startPieces.
inline void BuildEdited(SSlab* slab, uint64_t startPieces) {
    if (BooleanWork().pieces - startPieces > kEditedExtrasPieces) {
        slab->SetExtraTop(0.0);
        slab->SetExtraBottom(0.0);
    }
    slab->MakeObject();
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
// dome, its slope value read and written back, its handles walked and moved,
// and built again (see BuildEdited).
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
    const uint64_t startPieces = BooleanWork().pieces;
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
    BuildEdited(slab, startPieces);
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
// again at the same grid, its extras' solid with it while the run's work is
// under a budget (see BuildEdited). built, when given, sees the slab after
// each build.
inline void RunType4(const uint8_t* data, size_t size, const std::function<void(const SType4Slab&)>& built = {}) {
    SType4Slab* slab = Load<SType4Slab>(data, size);
    if (!slab) return;
    if (!SaneGeometry(*slab)) {
        delete slab;
        return;
    }
    SMaterials ms;
    Place(slab, Type4Building(), ms);
    const uint64_t startPieces = BooleanWork().pieces;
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
    BuildEdited(slab, startPieces);
    if (built) built(*slab);
}

}  // namespace slabfuzz
