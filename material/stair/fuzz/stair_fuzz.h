// What the staircase record fuzz targets share: read arbitrary bytes as one
// staircase's record (a damaged record may raise the archive's exception; a
// crash, a leak or a hang is a fault), store what loads and read it back,
// and, when its values are sane, build its solids on a foundation floor with
// earthwork and walk its handles.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/stair/staircase.h"
#include "platform/core/afx.h"

namespace stairfuzz {

inline bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }

inline bool SaneDimensions(const SStaircase& s) {
    for (double v : {s.GetStairWidth(), s.GetHollow(), s.GetNoseLength(), s.GetFlatThickness(), s.GetSlopeThickness()})
        if (!Sane(v)) return false;
    return true;
}

// sane: whether the element's own geometry is fit to build.
template <class T, class SaneGeometry>
int Run(const uint8_t* data, size_t size, SaneGeometry sane) {
    std::vector<BYTE> bytes(data, data + size);
    auto* st = new T;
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
        T back;
        CMemFile in(again.data(), static_cast<UINT>(again.size()));
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);
    }
    if (!SaneDimensions(*st) || !sane(*st)) {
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
    const SArray<DWORD> ids = st->GetIDs(0, SMaterial::kAllKinds);
    for (int i = 0; i < ids.GetSize(); ++i) {
        const GPoint3d p = st->GetPoint(ids[i]);
        st->MoveTo(ids[i], GPoint3d(p.x + 10.0, p.y - 10.0, p.z + 10.0), false);
    }
    st->PostUpdate();
    return 0;
}

}  // namespace stairfuzz
