// Reads arbitrary bytes as an earthwork report in the current layout and in
// the older one (with an owner to hand schedule copies to). A damaged report
// may raise the archive's exception; a crash, a leak or a hang is a fault.
// What loads is queried, copied, stored and read back; the current layout
// must store the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/earthworkreport.h"
#include "jobbook/estimation/estimationlists.h"
#include "jobbook/estimation/fuzz/archiveio.h"

namespace {

using estimationfuzz::Read;
using estimationfuzz::Store;

void Query(const SEarthWorkReport& r) {
    for (DWORD floor : {0x7fffffffu, 0u, 1u}) {
        for (int kind : {-1, 0, 2, 0x7fffffff}) {
            (void)r.GetExcavationLabels(floor, kind);
            (void)r.GetExcavationVolume(floor, kind);
            (void)r.GetSheathingSpace(floor, kind);
            (void)r.GetBrokenStoneVolume(floor, kind);
            (void)r.GetLevelingConcreteSpace(floor, kind);
            (void)r.GetUnderSlabLabels(floor, kind);
            (void)r.GetLevelingGroundSpace(floor, kind);
        }
        (void)r.GetRubbleSpace(floor);
        (void)r.GetCramSpace(floor);
        (void)r.GetVapourproofSpace(floor);
        (void)r.GetInsulationSpace(floor);
        (void)r.GetGirderBottomSpace(floor);
        (void)r.GetHeapFillVolume(floor);
    }
    (void)r.GetSpanIDsByReport();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    {
        SEarthWorkReport r;
        if (Read(bytes, [&](CArchive& ar) { r.Serialize(ar, 27); })) {
            Query(r);
            SEarthWorkReport copy(r);
            const std::vector<BYTE> stored = Store([&](CArchive& ar) { copy.Serialize(ar, 27); });
            SEarthWorkReport back;
            if (!Read(stored, [&](CArchive& ar) { back.Serialize(ar, 27); })) std::abort();
            if (Store([&](CArchive& ar) { back.Serialize(ar, 27); }) != stored) std::abort();
        }
    }
    {
        SEstimationLists owner;
        SEarthWorkReport r(&owner);
        if (Read(bytes, [&](CArchive& ar) { r.SerializeOld(ar); })) {
            Query(r);
            SEarthWorkReport assigned;
            assigned = r;
            const std::vector<BYTE> stored = Store([&](CArchive& ar) { assigned.SerializeOld(ar); });
            SEarthWorkReport back;
            if (!Read(stored, [&](CArchive& ar) { back.SerializeOld(ar); })) std::abort();
        }
    }
    return 0;
}
