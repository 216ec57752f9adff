// Reads arbitrary bytes as a normal wall's record and works the wall that
// loads: its solids (body, extra solid, excavation, leveling concrete and
// broken stone), handles and their positions, the explode into pieces and
// the places along the wall. A damaged record may raise the archive's
// exception; a crash, a leak or a hang is a fault. Outlines of more than 64
// points or beyond 1e7 mm are left alone, as no wall of a building has them.
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/kit/tests/element_fixture.h"
#include "material/wall/normalwall.h"
#include "platform/core/afx.h"

namespace {

bool Sane(const SNormalWall& w) {
    const LWallFrame& f = w.GetFrame();
    if (f.GetSize() > 64) return false;
    const GBase base = w.GetBase();
    const auto ok = [](const GPoint3d& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) < 1e7 &&
               std::fabs(p.y) < 1e7 && std::fabs(p.z) < 1e7;
    };
    for (int i = 0; i < f.GetSize(); ++i) {
        if (!ok(f.GetTopPoint(i, base)) || !ok(f.GetBottomPoint(i, base))) return false;
        if ((f[i].IsCircle() || f[i].IsTopCircle()) && !ok(f.GetTopPass(i, base))) return false;
        if ((f[i].IsCircle() || f[i].IsBottomCircle()) && !ok(f.GetBottomPass(i, base))) return false;
        if (f[i].IsCircle() && !(f.GetRadius(i) < 1e7)) return false;
    }
    return std::isfinite(w.GetExtraLeft()) && std::isfinite(w.GetExtraRight()) && std::fabs(w.GetExtraLeft()) < 1e5 &&
           std::fabs(w.GetExtraRight()) < 1e5;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool earth = (data[0] & 1) != 0;
    ++data;
    --size;
    elementfixture::ElementBuilding b;
    auto* w = b.Add<SNormalWall>(b.fFnd, b.wall);
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        w->Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    w->m_dwFloorID = b.fFnd;
    w->m_dwListID = b.wall;
    w->m_dwParentID = elementfixture::kNone;
    if (!Sane(*w)) return 0;
    if (earth) w->SetEarthWork(true);
    w->MakeObject();
    const SArray<DWORD> ids = w->GetIDs(3, SMaterial::kAllKinds);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        (void)w->GetPoint(ids[i]);
        (void)w->GetLine(ids[i]);
        (void)w->GetMenuIDs(ids[i]);
        GPoints2d pts;
        w->GetFixPoints(pts, ids[i]);
    }
    SMaterial::SIntersectInfo info;
    info.point = GPoint3d(100, 100, 0);
    w->CalcDistanceAlongWall(info);
    SPArray<SMaterial> pieces = w->ExplodeMaterial(w);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i) delete pieces[i];
    return 0;
}
