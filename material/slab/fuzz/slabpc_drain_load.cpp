// Reads arbitrary bytes as a precast panel's record (first byte even) or a
// drain's record (first byte odd). A damaged record may raise the archive's
// exception; a crash, a leak or a hang is a fault. What loads is stored
// again and read back, and for paths of sane size and coordinates has its
// body built: the panel on its own, the drain in an ordinary slab with a
// neighbour, followed by the search for the slabs it crosses.
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/element/materials.h"
#include "material/lists/list.h"
#include "material/slab/drain.h"
#include "material/slab/normalslab.h"
#include "material/slab/slabpc.h"
#include "platform/core/afx.h"

namespace {
bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e6; }

bool SaneFrame(const LFrame2d& f) {
    if (f.GetSize() > 32) return false;
    for (int i = 0; i < f.GetSize(); ++i) {
        if (!Sane(f.GetPoint(i).x) || !Sane(f.GetPoint(i).y)) return false;
        if (f.IsCircle(i)) {
            const LCircle2d& c = f.Circle(i);
            if (!Sane(c.radius) || c.radius < 1.0 || !(c.ratio > 0.05 && c.ratio < 20.0)) return false;
            if (!Sane(c.pass.x) || !Sane(c.pass.y) || !Sane(c.center.x) || !Sane(c.center.y)) return false;
            if (!Sane(c.axis.x) || !Sane(c.axis.y)) return false;
        }
    }
    return true;
}

template <class T>
bool Load(T& element, const std::vector<BYTE>& bytes) {
    try {
        CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        element.Serialize(ar);
    } catch (const CException&) {
        return false;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        element.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    T back;
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    CArchive ar(&in, CArchive::load);
    back.Serialize(ar);
    return true;
}

SNormalSlab* AddSlab(SMaterials& ms, DWORD floor, DWORD row, double x0) {
    auto* s = new SNormalSlab;
    s->m_dwFloorID = floor;
    s->m_dwListID = row;
    ms.Add(s);
    GFrame2d f;
    f.Add(GPoint2d(x0, 0));
    f.Add(GPoint2d(x0 + 4000, 0));
    f.Add(GPoint2d(x0 + 4000, 3000));
    f.Add(GPoint2d(x0, 3000));
    f.SetLoop(true);
    s->AddNewSub(f, GPoint3d(x0, 1500, 0), GPoint3d(x0 + 4000, 1500, -100), false);
    s->MakeObject();
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<BYTE> bytes(data + 1, data + size);
    SList list;
    const DWORD floor = list.m_Floor.Add(u"1F", 0, 0x7fffffffu);
    const DWORD row = list.m_Slab.Add(u"S", 0);
    list.m_Slab.GetData(row)->m_dStart = 200.0;
    list.m_Slab.GetData(row)->m_dEnd = 150.0;
    SMaterials ms;
    ms.Setup(&list);
    if (data[0] % 2 == 0) {
        auto* pc = new SSlabPC;
        if (!Load(*pc, bytes) || !SaneFrame(pc->m_Frame) || !Sane(pc->m_dThickness) ||
            !Sane(pc->m_SlopePoint1.x) || !Sane(pc->m_SlopePoint1.y) || !Sane(pc->m_SlopePoint1.z) ||
            !Sane(pc->m_SlopePoint2.x) || !Sane(pc->m_SlopePoint2.y) || !Sane(pc->m_SlopePoint2.z)) {
            delete pc;
            return 0;
        }
        pc->m_dwFloorID = floor;
        pc->m_dwParentID = 0x7fffffffu;
        ms.Add(pc);
        pc->MakeObject();
        return 0;
    }
    auto* drain = new SDrain;
    if (!Load(*drain, bytes) || !SaneFrame(drain->m_Frame) || !Sane(drain->m_dWidth) || !Sane(drain->m_dDepth) ||
        !Sane(drain->m_dOffset)) {
        delete drain;
        return 0;
    }
    SNormalSlab* slab = AddSlab(ms, floor, row, 0);
    AddSlab(ms, floor, row, 4000);
    drain->m_dwFloorID = floor;
    drain->m_dwParentID = 0x7fffffffu;
    ms.Add(drain);
    drain->SetParent(nullptr, slab);
    drain->MakeObject();
    SArray<std::pair<GPoints2d, DWORD>> out;
    drain->GetSlabIDsIntersectingDrain(out);
    drain->GetLenght();
    return 0;
}
