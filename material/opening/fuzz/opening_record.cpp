// Reads arbitrary bytes as an opening's record. A damaged record may raise
// the archive's exception; a crash, a leak or a hang is a fault. What loads
// is stored again and read back, then (with sane numbers) hosted by a wall
// with a rectangular or round opening type, placed, and its cutting and
// finish solids built and drawn.
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/opening/opening.h"
#include "material/view/view.h"
#include "material/wall/normalwall.h"
#include "platform/core/afx.h"
#include "platform/gfx/dc.h"

namespace {
bool Sane(double v, double limit = 1e5) { return std::isfinite(v) && std::fabs(v) < limit; }

bool SaneNumbers(const SOpening& o) {
    return Sane(o.GetSectionRatio(), 10.0) && Sane(o.m_BottomHeight.value) && Sane(o.m_dTopGap) &&
           Sane(o.m_dTopOuterGap) && Sane(o.m_dSideGap) && Sane(o.m_dSideOuterGap) && Sane(o.m_dBottomGap) &&
           Sane(o.m_dDrainBoard) && Sane(o.m_dDepth);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    auto* opening = new SOpening;
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        opening->Serialize(ar);
    } catch (const CException&) {
        delete opening;
        return 0;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        opening->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    {
        SOpening back;
        CMemFile in(again.data(), static_cast<UINT>(again.size()));
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);
    }
    if (!SaneNumbers(*opening)) {
        delete opening;
        return 0;
    }
    SList list;
    const DWORD floor = list.m_Floor.Add(u"1F");
    const DWORD wallRow = list.m_Wall.Add(u"W", 0, 180.0);
    const DWORD rect = list.m_Opening.Add(u"A", 0);
    list.m_Opening.GetData(rect)->SetRect(SRect2d(-400, -2000, 500, -800));
    const DWORD round = list.m_Opening.Add(u"B", 1);
    list.m_Opening.GetData(round)->SetRect(SRect2d(-300, -1100, 300, -500));
    SMaterials ms;
    ms.Setup(&list);
    auto* wall = new SNormalWall;
    wall->m_dwFloorID = floor;
    wall->m_dwListID = wallRow;
    ms.Add(wall);
    const GBase base = wall->GetBase();
    wall->GetFrame().Add(GPoint2d(0, 0), 3000, 0, base);
    wall->GetFrame().Add(GPoint2d(3000, 0), 3000, 0, base);
    wall->GetFrame().Add(GPoint2d(3000, 2000), 3000, 0, base);
    wall->GetFrame().InsertCircle(1, GPoint2d(3600, 1000), base);
    opening->m_dwFloorID = floor;
    opening->m_dwListID = (opening->GetFlag() & 1) ? round : rect;
    opening->m_dwParentID = wall->GetMaterialID();
    opening->m_dwFixPointID = opening->GetBasePointID();
    ms.Add(opening);  // the container owns it from here
    wall->PostUpdate();
    opening->PostUpdate();
    opening->MakeObject();
    SObject reveal;
    opening->MakeObject(&reveal, 0, 1);
    opening->GetShapeSpace();
    opening->SetFocus(true);
    CRecordingDC dc;
    SView view(GPoint2d(500, 400));
    opening->Draw(&dc, view, 1);
    return 0;
}
