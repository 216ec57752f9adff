// Reads arbitrary bytes as the record of the slab over a sector of a
// circle. A damaged record may raise the archive's exception; a crash, a
// leak or a hang is a fault. What loads is stored again and read back, and
// (for sane coordinates) gets its body built as a cone and as a dome, its
// slope value read and written back and its handles walked and moved.
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/slab/type1slab.h"
#include "platform/core/afx.h"

namespace {
bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }
bool Sane(const LPoint2d& p) { return Sane(p.x) && Sane(p.y); }

bool SaneGeometry(const SType1Slab& s) {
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
    return Sane(s.m_TopHeight.value) && Sane(s.m_Apex.x) && Sane(s.m_Apex.y) && Sane(s.m_Apex.z) &&
           Sane(s.GetExtraTop()) && Sane(s.GetExtraBottom());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    auto* slab = new SType1Slab;
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        slab->Serialize(ar);
    } catch (const CException&) {
        delete slab;
        return 0;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        slab->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    {
        SType1Slab back;
        CMemFile in(again.data(), static_cast<UINT>(again.size()));
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);
    }
    if (!SaneGeometry(*slab)) {
        delete slab;
        return 0;
    }
    // One building for every run: making the schedules is the slow part.
    static SList list;
    static const DWORD floor = list.m_Floor.Add(u"1F");
    static const DWORD type = [] {
        const DWORD id = list.m_Slab.Add(u"S", 0);
        list.m_Slab.GetData(id)->m_dStart = 200.0;
        list.m_Slab.GetData(id)->m_dEnd = 150.0;
        return id;
    }();
    SMaterials ms;
    ms.Setup(&list);
    slab->m_dwFloorID = floor;
    slab->m_dwListID = type;
    slab->m_dwParentID = 0x7fffffffu;
    ms.Add(slab);  // the container owns it from here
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
    return 0;
}
