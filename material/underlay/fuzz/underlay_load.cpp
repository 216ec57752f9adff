// Reads arbitrary bytes as underlay content. The first byte chooses how:
// even, the rest is a whole underlay record (element part, raw and
// compressed length, zlib stream); odd, the rest is a content body, which is
// also compressed and read back through a record so the decompression path
// sees well-formed streams. A damaged record may raise the archive's
// exception; a crash, a leak, a hang or an allocation beyond what the input
// can describe is a fault. What loads is converted, drawn, stored and read
// back.
#include <cstdint>
#include <vector>

#include "material/underlay/underlay.h"
#include "material/view/view.h"
#include "platform/gfx/dc.h"
#include "platform/core/afx.h"
#include "platform/fuzz/archivebytes.h"

namespace {

std::vector<BYTE> Record(SUnderlay& u) {
    return ArchiveStore([&](CArchive& ar) { u.Serialize(ar); });
}

bool Load(std::vector<BYTE> bytes, bool body, SUnderlay& u) {
    return ArchiveLoad(bytes.data(), bytes.size(), [&](CArchive& ar) {
        if (body)
            u.SerializeBody(ar);
        else
            u.Serialize(ar);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SUnderlay::s_nThreads = 2;
    const bool body = data[0] & 1;
    SUnderlay u;
    if (!Load(std::vector<BYTE>(data + 1, data + size), body, u)) return 0;
    u.SetBaseSize(u.GetBaseWidth(), u.GetBaseHeight());
    (void)u.GetSnapPoints();
    (void)u.GetPoint(9);
    // Drawn into a context that records and paints nothing.
    static const bool gui = (platform::gfx::EnsureGuiApplication(), true);
    (void)gui;
    SView view(GPoint2d(200, 150), GPoint3d(), 0.5);
    CRecordingDC dc(400, 300);
    u.Draw(&dc, view, 1);
    u.SetAngle(SRadian(30.0));
    u.Draw(&dc, view, 2);
    SUnderlay back;
    Load(Record(u), false, back);  // a store always reads back
    return 0;
}
