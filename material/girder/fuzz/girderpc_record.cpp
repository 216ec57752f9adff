// Reads arbitrary bytes as a precast girder's stored record on a floor of a
// building with one precast type. A damaged record may raise the archive's
// exception; a crash, a leak or a hang is a fault. What loads answers its
// handles, builds its body when its axis is small and of sane coordinates,
// and stores and reads back.
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/girder/girderpc.h"
#include "material/kit/tests/element_fixture.h"
#include "platform/core/afx.h"

namespace {

bool Sane(const GPoint3d& p) {
    for (double v : {p.x, p.y, p.z})
        if (!std::isfinite(v) || std::fabs(v) > 1e7) return false;
    return true;
}

bool SaneAxis(const GFrame3d& f) {
    if (f.GetSize() > 8) return false;
    for (int i = 0; i < f.GetSize(); ++i) {
        if (!Sane(f.GetPoint(i))) return false;
        if (i < f.GetLineSize() && f.IsCircle(i) && !Sane(f.GetPassPoint(i))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    elementfixture::ElementBuilding b;
    const DWORD pc = b.list.m_GirderPC.Add(u"PG1");
    for (DWORD f : b.list.m_GirderPC.GetFloorIDs()) b.list.m_GirderPC.GetData(f, pc)->Setup(0, 300.0, 600.0);
    SGirderPC* g = b.Add<SGirderPC>(b.f1, pc);
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        g->Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    g->m_dwFloorID = b.f1;
    g->m_dwListID = pc;
    g->m_dwParentID = 0x7fffffffu;
    const SArray<DWORD> ids = g->GetIDs(3, 5);
    for (int i = 0; i < static_cast<int>(ids.GetSize()); ++i) {
        (void)g->GetPoint(ids[i]);
        (void)g->GetMenuIDs(ids[i]);
    }
    if (SaneAxis(g->GetShape())) g->MakeObject();
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        g->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    SGirderPC back;
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);  // a store always reads back
    return 0;
}
