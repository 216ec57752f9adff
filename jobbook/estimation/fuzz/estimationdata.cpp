// Reads arbitrary bytes as an estimation record of any version, for a
// building that takes the solids, update tables and error logs of versions
// 14 to 19. A damaged record may raise the archive's exception; a crash, a
// leak or a hang is a fault. What loads is copied, cleared, stored and read
// back to as many bytes again (the estimate settings keep their maps in
// hash order, which a copy or a reading may turn round within a bucket).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/estimation/fuzz/archiveio.h"
#include "object/solid.h"
#include "object/solids.h"

namespace {

// Update tables of one DWORD and error logs of one int.
class Building : public SEstimationOwner {
public:
    ~Building() {
        for (SObjects& g : groups)
            for (INT_PTR i = 0; i < g.GetSize(); ++i) delete g.GetData()[i];
    }
    SObjects* GetActualObjects(int group) override { return withObjects ? &groups[group] : nullptr; }
    bool SerializeOldUpdate(CArchive& ar, int) override {
        DWORD v = 0;
        ar >> v;
        return true;
    }
    bool SerializeErrorLogs(CArchive& ar) override {
        int32_t v = 0;
        ar >> v;
        return true;
    }
    bool withObjects = true;
    SObjects groups[3];
};

std::vector<BYTE> Store(SEstimationData& e) {
    return estimationfuzz::Store([&](CArchive& ar) { e.Serialize(ar); });
}

bool Read(SEstimationData& e, const std::vector<BYTE>& bytes) {
    return estimationfuzz::Read(bytes, [&](CArchive& ar) { e.Serialize(ar); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    Building building;
    building.withObjects = size % 2 == 0;
    SEstimationData e(&building);
    if (!Read(e, bytes)) return 0;
    SEstimationData copy(&building, &e);
    const std::vector<BYTE> stored = Store(copy);
    SEstimationData back;
    if (!Read(back, stored)) std::abort();
    if (Store(back).size() != stored.size()) std::abort();
    back.CopyData(&e);
    back.Initialize();
    return 0;
}
