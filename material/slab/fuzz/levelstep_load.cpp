// Reads arbitrary bytes as a level step's record. A damaged record may raise
// the archive's exception; a crash, a leak or a hang is a fault. What loads
// is stored again, read back, and (for lines of sane size and coordinates)
// has its four solids built on a foundation floor with earthwork, then its
// handles walked and edited.
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/slab/levelstep.h"
#include "material/slab/fuzz/slab_fuzz.h"
#include "platform/core/afx.h"

namespace {
bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }
bool Sane(const LPoint3d& p) { return Sane(p.x) && Sane(p.y) && Sane(p.z); }

bool SaneGeometry(const SStep& s) {
    const LFrame3d& f = s.GetLocalFrame();
    if (f.GetSize() > 32) return false;
    for (int i = 0; i < f.GetSize(); ++i) {
        if (!Sane(f.GetPoint(i))) return false;
        if (f.IsCircle(i)) {
            const LCircle3d& c = f.Circle(i);
            if (!Sane(c.radius) || c.radius < 1.0 || !(c.ratio > 0.05 && c.ratio < 20.0)) return false;
            if (!Sane(c.pass) || !Sane(c.center) || !Sane(c.axis.x) || !Sane(c.axis.y)) return false;
        }
    }
    for (double v : {s.GetWidth(), s.GetHeight(), s.GetThicknessTop(), s.GetThicknessBottom()})
        if (!Sane(v)) return false;
    return Sane(s.GetSlope().GetRadian());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SStep* step = slabfuzz::Load<SStep>(data, size);
    if (!step) return 0;
    if (!SaneGeometry(*step)) {
        delete step;
        return 0;
    }
    SList list;
    const DWORD floor = list.m_Floor.Add(u"FL", 2, 0x7fffffffu);
    list.m_UnderConcrete.SetDefaultWorkArea();
    SMaterials ms;
    ms.Setup(&list);
    step->m_dwFloorID = floor;
    step->m_dwParentID = 0x7fffffffu;
    step->m_dwFlag |= SStep::kEarthWork | SStep::kExtraExcavation | SStep::kSlopeExcavation;
    ms.Add(step);  // the container owns it from here
    step->MakeObject();
    const SArray<DWORD> ids = step->GetIDs(0, SMaterial::kAllKinds);
    for (int k = 0; k < static_cast<int>(ids.GetSize()); ++k) {
        GPoints2d pts;
        step->GetFixPoints(pts, ids[k]);
        step->GetPoint(ids[k]);
        step->GetMenuIDs(ids[k]);
        step->GetRadius(ids[k]);
    }
    step->SetCurve(SMaterial::MakeLineID(0), GPoint3d(1.0, 2.0, 0.0));
    step->SetLoop(!step->GetLocalFrame().IsLoop());
    step->MakeObject();
    return 0;
}
