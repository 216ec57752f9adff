// Reads arbitrary bytes as the bearing wall's own record after a common
// element record of a fresh wall. The first byte chooses the floor (bits 0
// and 1), the handrail form (bit 2), the top lock at the first end (bit 3),
// earthwork (bit 4) and the bare wall (bit 5). A damaged record may raise
// the archive's exception; a crash, a leak or a hang is a fault. What loads
// is queried, edited, cut, built into its solids, stored and read back.
#include <cstdint>
#include <vector>

#include "material/kit/tests/element_fixture.h"
#include "material/wall/fuzz/archiveio.h"
#include "material/wall/bearingwall.h"

namespace {

constexpr int kMaxVertices = 48;
using wallfuzz::Load;
using wallfuzz::Store;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t options = data[0];
    elementfixture::ElementBuilding b;
    const DWORD floors[4] = {b.f1, b.fSL, b.fFnd, b.fFnd};
    auto* w = b.Add<SBearingWall>(floors[options & 3], b.wall);
    std::vector<BYTE> bytes = Store([&](CArchive& ar) { w->SMaterial::Serialize(ar); });
    bytes.insert(bytes.end(), data + 1, data + size);
    if (!Load(bytes, [&](CArchive& ar) { w->Serialize(ar); })) return 0;
    w->m_dwFloorID = floors[options & 3];
    w->m_dwParentID = elementfixture::kNone;
    w->m_dwListID = b.wall;
    if (w->GetBottomFrame().GetSize() > kMaxVertices || w->GetTopFrame().GetSize() > kMaxVertices) return 0;
    if (w->GetBasePosition() < 0 || w->GetBasePosition() > 2) w->m_nBasePosition = 1;
    w->SetHandrail((options & 4) != 0);
    if (options & 8) w->SetTopLockedLeft(true);
    w->SetEarthWork((options & 16) != 0);

    const SArray<DWORD> ids = w->GetIDs(3, 5);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const DWORD id = ids[i];
        (void)w->GetPoint(id);
        (void)w->GetLine(id);
        (void)w->GetMenuIDs(id);
        (void)w->GetText(id);
        (void)w->IsPointVisible(id);
        (void)w->GetParentPointID(id);
        GPoints2d snap;
        (void)w->GetFixPoints(snap, id);
    }
    (void)w->GetWallFrame();
    (void)w->GetTopHeight();
    (void)w->IsEnabledUpdateParent(w->GetBase());
    const bool extras = (options & 32) == 0;
    for (int kind = 0; kind < 4; ++kind) {
        SObject solid;
        w->MakeObject(&solid, kind, 0, extras);
    }

    const std::vector<BYTE> again = Store([&](CArchive& ar) { w->Serialize(ar); });
    auto* back = b.Add<SBearingWall>(w->m_dwFloorID, b.wall);
    Load(again, [&](CArchive& ar) { back->Serialize(ar); });

    // a few edits on the first edge
    if (w->GetEdgeCount() > 0 && w->GetTopFrame().GetSize() == w->GetBottomFrame().GetSize()) {
        const GFrame3d edge = w->GetLine(0x1000000);
        if (edge.GetSize() == 2) {
            const GPoint3d mid = (edge.GetPoint(0) + edge.GetPoint(1)) / 2.0;
            SMaterial::SIntersectInfo info;
            info.point = mid;
            w->CalcDistanceAlongWall(info);
            w->m_Intersections.push_back(info);
            w->UpdateIntersectPoints(edge.GetPoint(1));
            if (w->CanTrimMaterial()) w->TrimMaterial(mid);
            w->AddPoint(0x1000000, mid);
            w->SetCurve(0x1000000, mid);
            w->SetText(0x2000000, u"1500");
            w->RemovePoint(2, mid);
            w->SetLoop(!w->IsLoop());
            SObject solid;
            w->MakeObject(&solid, 0, 0, extras);
        }
    }
    return 0;
}
