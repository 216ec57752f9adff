// Reads arbitrary bytes as a girder's stored record on a floor of the shared
// test building. A damaged record may raise the archive's exception; a
// crash, a leak or a hang is a fault. What loads answers its handles,
// builds its solids when its axis is small and of sane coordinates, and
// stores and reads back.
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/girder/girder.h"
#include "material/kit/tests/element_fixture.h"
#include "platform/core/afx.h"

namespace {

bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e7; }

bool SaneGirder(const SGirder& g) {
    const GFrame3d f = g.GetFrame();
    if (f.GetSize() > 8) return false;
    for (int i = 0; i < f.GetSize(); ++i) {
        const GPoint3d p = f.GetPoint(i);
        if (!Sane(p.x) || !Sane(p.y) || !Sane(p.z)) return false;
        if (i < f.GetLineSize() && f.IsCircle(i)) {
            const GPoint3d q = f.GetPassPoint(i);
            if (!Sane(q.x) || !Sane(q.y) || !Sane(q.z)) return false;
        }
    }
    const SRect2d& e = g.GetExtraRect();
    return Sane(e.left) && Sane(e.top) && Sane(e.right) && Sane(e.bottom) && Sane(g.GetHounchRatio(0)) &&
           Sane(g.GetHounchRatio(1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    elementfixture::ElementBuilding b;
    SGirder* g = b.Add<SGirder>(b.fSL, b.girderEnds);
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        g->Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    g->m_dwFloorID = b.fSL;
    g->m_dwListID = b.girderEnds;
    g->m_dwParentID = 0x7fffffffu;
    const SArray<DWORD> ids = g->GetIDs(3, 5);
    for (int i = 0; i < static_cast<int>(ids.GetSize()); ++i) {
        (void)g->GetPoint(ids[i]);
        (void)g->GetMenuIDs(ids[i]);
    }
    if (SaneGirder(*g)) {
        g->SetEarthWork(true);
        g->MakeObject();
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        g->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    SGirder back;
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);  // a store always reads back
    return 0;
}
