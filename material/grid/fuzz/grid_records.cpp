// Reads arbitrary bytes as one stored grid element (straight or curved core
// lines, auxiliary lines, groups, span elements, picked by the class tag).
// A damaged record may raise the archive's exception; a crash, a leak or a
// hang is a fault. What loads answers its handle queries, builds its solids,
// is drawn, stored and read back.
#include <cstdint>
#include <memory>
#include <vector>

#include "material/grid/coreline.h"
#include "material/grid/curvecoreline.h"
#include "material/grid/group.h"
#include "material/grid/spanelement.h"
#include "material/grid/subline.h"
#include "material/view/view.h"
#include "platform/core/afx.h"
#include "platform/gfx/dc.h"

namespace {

void Exercise(SMaterial& m) {
    const SArray<DWORD> ids = m.GetIDs(3, 5);
    for (INT_PTR i = 0; i < ids.GetSize() && i < 512; ++i) {
        (void)m.GetPoint(ids[i]);
        (void)m.GetLine(ids[i]);
        (void)m.GetText(ids[i]);
        GPoints2d fixed;
        m.GetFixPoints(fixed, ids[i]);
    }
    if (auto* core = dynamic_cast<SCoreLine*>(&m)) {
        (void)core->GetEncloseRect();
        SArray<GFrame2d> frames;
        core->GetCenterline(frames);
    }
    if (auto* span = dynamic_cast<SSpan*>(&m)) {
        span->PostUpdate();
        span->MakeOthersObject();
    }
    SView view(GPoint2d(400, 300), GPoint3d(), 0.01);
    CRecordingDC dc(800, 600);
    m.SetFocus(true);
    m.Draw(&dc, view, 0);
    (void)m.IsHit(view, CPoint(400, 300));
    (void)m.IsHit(view, CRect(0, 0, 800, 600));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::gfx::SetFixedTextMetrics(true);
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    std::unique_ptr<CObject> read;
    try {
        CArchive ar(&file, CArchive::load);
        read.reset(ar.ReadObject(RUNTIME_CLASS(SMaterial)));
    } catch (const CException&) {
        return 0;
    }
    auto* m = dynamic_cast<SMaterial*>(read.get());
    if (!m) return 0;
    Exercise(*m);
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        ar.WriteObject(m);
        ar.Close();
    }
    std::vector<BYTE> again(out.GetData(), out.GetData() + out.GetLength());
    CMemFile in(again.data(), static_cast<UINT>(again.size()));
    CArchive ar(&in, CArchive::load);
    std::unique_ptr<CObject> back(ar.ReadObject(RUNTIME_CLASS(SMaterial)));  // a store always reads back
    return 0;
}
