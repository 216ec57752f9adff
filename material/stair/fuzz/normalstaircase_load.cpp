// Reads arbitrary bytes as a straight staircase's record. A damaged record
// may raise the archive's exception; a crash, a leak or a hang is a fault.
// What loads is stored again, read back, and (for sane coordinates) has its
// solids built on a foundation floor with earthwork.
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/stair/normalstaircase.h"
#include "platform/core/afx.h"

namespace {
bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }

bool SaneGeometry(const SNormalStaircase& s) {
    for (const LPoint3d* p : {&s.m_Start, &s.m_End})
        if (!Sane(p->x) || !Sane(p->y) || !Sane(p->z)) return false;
    for (const LPoint2d* p : {&s.m_StartLeft, &s.m_StartRight, &s.m_EndLeft, &s.m_EndRight})
        if (!Sane(p->x) || !Sane(p->y)) return false;
    for (double v : {s.GetStairWidth(), s.GetHollow(), s.GetNoseLength(), s.GetFlatThickness(), s.GetSlopeThickness()})
        if (!Sane(v)) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    auto* st = new SNormalStaircase;
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        st->Serialize(ar);
    } catch (const CException&) {
        delete st;
        return 0;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        st->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    {
        SNormalStaircase back;
        CMemFile in(again.data(), static_cast<UINT>(again.size()));
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);
    }
    if (!SaneGeometry(*st)) {
        delete st;
        return 0;
    }
    SList list;
    const DWORD top = list.m_Floor.Add(u"1F");
    const DWORD floor = list.m_Floor.Add(u"FL", 2, top);
    const DWORD row = list.m_Staircase.Add(u"K", static_cast<int>(size % 5));
    list.m_UnderConcrete.SetDefaultWorkArea();
    SMaterials ms;
    ms.Setup(&list);
    st->m_dwFloorID = floor;
    st->m_dwListID = row;
    st->m_dwParentID = 0x7fffffffu;
    st->m_dwFlag |= SStaircase::kEarthWork;
    ms.Add(st);  // the container owns it from here
    st->MakeObject();
    return 0;
}
