// Reads arbitrary bytes as a finish element's record. A damaged record may
// raise the archive's exception; a crash, a leak or a hang is a fault. What
// loads is stored again and read back, then (with an outline and levels of
// sane size and numbers) put on a floor with a three-layer finish type,
// brought up to date, its layers built and drawn.
#include <cmath>
#include <cstdint>
#include <vector>

#include "material/element/materials.h"
#include "material/finish/decoration.h"
#include "material/lists/decoration.h"
#include "material/lists/list.h"
#include "material/view/view.h"
#include "platform/core/afx.h"
#include "platform/gfx/dc.h"

namespace {
bool Sane(double v) { return std::isfinite(v) && std::fabs(v) < 1e5; }

bool SaneGeometry(const SDecoration& d) {
    const LFrame2d& f = d.GetLocalFrame();
    if (f.GetSize() > 16 || d.GetLevelCount() > 8) return false;
    for (int i = 0; i < f.GetSize(); ++i) {
        if (!Sane(f.GetPoint(i).x) || !Sane(f.GetPoint(i).y)) return false;
        if (f.IsCircle(i)) {
            const LCircle2d& c = f.Circle(i);
            if (!Sane(c.radius) || c.radius < 1.0 || !(c.ratio > 0.05 && c.ratio < 20.0)) return false;
            if (!Sane(c.pass.x) || !Sane(c.pass.y) || !Sane(c.center.x) || !Sane(c.center.y)) return false;
            if (!Sane(c.axis.x) || !Sane(c.axis.y)) return false;
        }
    }
    for (int k = 0; k < d.GetLevelCount(); ++k)
        for (const LPoint3d* p : {&d.m_Levels[k], &d.m_Slopes[k]})
            if (!Sane(p->x) || !Sane(p->y) || !Sane(p->z)) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    auto* finish = new SDecoration;
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        finish->Serialize(ar);
    } catch (const CException&) {
        delete finish;
        return 0;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        finish->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    {
        SDecoration back;
        CMemFile in(again.data(), static_cast<UINT>(again.size()));
        CArchive ar(&in, CArchive::load);
        back.Serialize(ar);
    }
    if (!SaneGeometry(*finish)) {
        delete finish;
        return 0;
    }
    SList list;
    const DWORD floor = list.m_Floor.Add(u"1F");
    DWORD type = 0x7fffffffu;
    list.m_Decoration.InsertList(type, u"F", 0x7fffffffu);
    kivDecorationList* row = list.m_Decoration.GetList(type);
    row->InsertLayer(1, false);
    row->InsertLayer(2, false);
    SMaterials ms;
    ms.Setup(&list);
    finish->m_dwFloorID = floor;
    finish->m_dwListID = type;
    finish->m_dwParentID = 0x7fffffffu;
    ms.Add(finish);  // the container owns it from here
    for (int k = 0; k < finish->GetLevelCount(); ++k)
        if (finish->m_SlopeTypes[k] != SDecoration::kStraightSlope) finish->m_SlopeTypes[k] = SDecoration::kArcSlope;
    finish->MakeObject();
    finish->PostUpdate();
    finish->MakeObject();
    finish->SetFocus(true);
    CRecordingDC dc;
    SView view(GPoint2d(500, 400));
    finish->Draw(&dc, view, 1);
    view.SetViewType(1);
    finish->Draw(&dc, view, 1);
    return 0;
}
