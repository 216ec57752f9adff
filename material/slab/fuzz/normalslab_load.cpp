// Reads arbitrary bytes as an ordinary slab's record. A damaged record may
// raise the archive's exception; a crash, a leak or a hang is a fault. What
// loads is stored again, read back, and (for outlines of sane size and
// coordinates) has its solids built on a floor with earthwork.
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/slab/normalslab.h"
#include "material/slab/fuzz/slab_fuzz.h"
#include "platform/core/afx.h"

namespace {
bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }

bool SaneGeometry(const SNormalSlab& s) {
    const LFrame2d& f = s.GetLocalFrame();
    if (f.GetSize() > 32) return false;
    for (int i = 0; i < f.GetSize(); ++i) {
        if (!Sane(f.GetPoint(i).x) || !Sane(f.GetPoint(i).y)) return false;
        if (f.IsCircle(i)) {
            const LCircle2d& c = f.Circle(i);
            if (!Sane(c.radius) || c.radius < 1.0 || !(c.ratio > 0.05 && c.ratio < 20.0)) return false;
            if (!Sane(c.pass.x) || !Sane(c.pass.y) || !Sane(c.center.x) || !Sane(c.center.y)) return false;
            if (!Sane(c.axis.x) || !Sane(c.axis.y)) return false;
        }
    }
    for (const LPoint3d* p : {&s.GetSlopePoint1(), &s.GetSlopePoint2()})
        if (!Sane(p->x) || !Sane(p->y) || !Sane(p->z)) return false;
    return Sane(s.GetExtraTop()) && Sane(s.GetExtraBottom());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SNormalSlab* slab = slabfuzz::Load<SNormalSlab>(data, size);
    if (!slab) return 0;
    if (!SaneGeometry(*slab)) {
        delete slab;
        return 0;
    }
    SList list;
    const DWORD floor = list.m_Floor.Add(u"SL", 1, 0x7fffffffu);
    const DWORD row = list.m_Slab.Add(u"S", 0);
    list.m_Slab.GetData(row)->m_dStart = 200.0;
    list.m_Slab.GetData(row)->m_dEnd = 150.0;
    list.m_UnderConcrete.SetDefaultWorkArea();
    SMaterials ms;
    ms.Setup(&list);
    slab->m_dwFloorID = floor;
    slab->m_dwListID = row;
    slab->m_dwParentID = 0x7fffffffu;
    slab->m_dwFlag |= SNormalSlab::kEarthWork;
    ms.Add(slab);  // the container owns it from here
    slab->MakeObject();
    return 0;
}
