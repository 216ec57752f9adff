// Reads arbitrary bytes as wall records: the first byte chooses the normal
// wall's record (0), the wall outline's current layout (1) or its older
// layout without (2) or with (3) the marker. A damaged record may raise the
// archive's exception; a crash, a leak or a hang is a fault. What loads is
// queried, stored and read back.
#include <cstdint>
#include <vector>

#include "material/kit/tests/element_fixture.h"
#include "material/wall/normalwall.h"
#include "platform/core/afx.h"
#include "platform/fuzz/archivebytes.h"

namespace {

void Query(const LWallFrame& f, const GBase& base) {
    (void)f.GetLine(base);
    (void)f.ToGlobal(base);
    (void)f.GetTopLine(base);
    (void)f.GetBottomLine(base);
    (void)f.IsEnabled(base);
    for (int i = 0; i < f.GetSize() && i < 64; ++i) {
        (void)f.GetTopLine(i, base);
        (void)f.GetTopPass(i, base);
        (void)f.GetRadius(i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int kind = data[0] & 3;
    ++data;
    --size;
    elementfixture::ElementBuilding b;
    if (kind == 0) {
        auto* w = b.Add<SNormalWall>(b.fSL, b.wall);
        if (!ArchiveLoad(data, size, [&](CArchive& ar) { w->Serialize(ar); })) return 0;
        w->m_dwFloorID = b.fSL;
        w->m_dwParentID = elementfixture::kNone;
        Query(w->GetFrame(), w->GetBase());
        (void)w->GetTopHeight();
        (void)w->GetBottomHeight();
        for (int k = 0; k < 4; ++k) (void)w->IsMakeObject(k);
        (void)w->IsUpdate();
        const std::vector<BYTE> again = ArchiveStore([&](CArchive& ar) { w->Serialize(ar); });
        SNormalWall back;
        ArchiveLoad(again.data(), again.size(), [&](CArchive& ar) { back.Serialize(ar); });
        return 0;
    }
    LWallFrame f;
    const int marker = kind == 3 ? 10 : 0;
    if (!ArchiveLoad(data, size, [&](CArchive& ar) {
            if (kind == 1)
                f.Serialize(ar, 0);
            else
                f.SerializeOld(ar, marker);
        }))
        return 0;
    GBase base;
    base[0] = GPoint3d(0, 0, 0);
    base[1] = GPoint3d(0, 0, 3000);
    Query(f, base);
    const std::vector<BYTE> again = ArchiveStore([&](CArchive& ar) { f.Serialize(ar, 0); });
    LWallFrame back;
    ArchiveLoad(again.data(), again.size(), [&](CArchive& ar) { back.Serialize(ar, 0); });
    return 0;
}
