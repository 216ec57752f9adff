// Reads arbitrary bytes as the record of the twisted slab over four
// corners. A damaged record may raise the archive's exception; a crash, a
// leak or a hang is a fault. What loads is stored again and read back, and
// (for sane corners) gets its body built with the divides as read (at most
// 6 by 6), its grips walked and moved, and its body built again. The finest
// division the editor allows, 16 by 16 cells with both extras, takes
// seconds in a plain build but over a minute under the fuzzer's
// instrumentation, where it would be taken for a hang; the slab tests build
// it (Type4SlabDamaged).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/slab/type4slab.h"
#include "platform/core/afx.h"

namespace {
bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }

bool SaneGeometry(const SType4Slab& s) {
    for (const LPoint3d& c : s.m_Corners)
        if (!Sane(c.x) || !Sane(c.y) || !Sane(c.z)) return false;
    return Sane(s.GetExtraTop()) && Sane(s.GetExtraBottom());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    auto* slab = new SType4Slab;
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
        SType4Slab back;
        CMemFile in(again.data(), static_cast<UINT>(again.size()));
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);
    }
    if (!SaneGeometry(*slab)) {
        delete slab;
        return 0;
    }
    slab->SetDivideX(std::min(slab->GetDivideX(), 6));
    slab->SetDivideY(std::min(slab->GetDivideY(), 6));
    // One building for every run: making the schedules is the slow part.
    static SList list;
    static const DWORD floor = list.m_Floor.Add(u"1F");
    static const DWORD type = [] {
        const DWORD id = list.m_Slab.Add(u"S", 0);
        list.m_Slab.GetData(id)->m_dStart = 200.0;
        list.m_Slab.GetData(id)->m_dEnd = 100.0;
        return id;
    }();
    SMaterials ms;
    ms.Setup(&list);
    slab->m_dwFloorID = floor;
    slab->m_dwListID = type;
    slab->m_dwParentID = 0x7fffffffu;
    ms.Add(slab);  // the container owns it from here
    slab->MakeObject();
    const SArray<DWORD> ids = slab->GetIDs(3, SMaterial::kAllKinds);
    for (int k = 0; k < static_cast<int>(ids.GetSize()); ++k) {
        GPoints2d pts;
        slab->GetFixPoints(pts, ids[k]);
        slab->Select(ids[k], slab->GetPoint(ids[k]), false);
        slab->MoveTo(ids[k], slab->GetPoint(ids[k]) + GPoint3d(250.0, -125.0, 30.0), false);
    }
    slab->SetTopHeight(slab->GetTopHeight() + 100.0);
    slab->MakeObject();
    return 0;
}
