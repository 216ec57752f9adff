// Reads arbitrary bytes as a formwork report and as a concrete report, each
// in the current and in the older layout, with the estimation's schedule
// copies as owner. A damaged report may raise the archive's exception; a
// crash, a leak or a hang is a fault. What loads is queried, copied, stored
// and read back.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/concretereport.h"
#include "jobbook/estimation/estimationlists.h"
#include "jobbook/estimation/fuzz/archiveio.h"
#include "jobbook/estimation/moldreport.h"

namespace {

using estimationfuzz::Read;
using estimationfuzz::Store;


template <class R>
auto Serialize(R& r, bool old) {
    return [&r, old](CArchive& ar) { old ? r.SerializeOld(ar) : r.Serialize(ar, 27); };
}

constexpr DWORD kAny = 0x7fffffff;

void Query(const SMoldReport& r) {
    SArray<DWORD> spans;
    spans.Add(0);
    (void)r.GetLabels(spans, kAny, int(kAny));
    (void)r.GetObjectIDs(kAny, kAny, 5);
    (void)r.GetDrainLength();
    (void)r.GetSpace(true, kAny, kAny, int(kAny));
    std::vector<double> out(r.m_ExtractData.GetSize() + 1, 0.0);
    for (INT_PTR i = 0; i < r.m_MoldData.GetSize(); ++i)
        r.GetSpaces(out.data(), static_cast<int>(out.size()), r.m_MoldData[i], (i & 1) != 0);
}

void Query(const SConcreteReport& r) {
    SArray<DWORD> spans;
    spans.Add(0);
    (void)r.GetLabels(spans, kAny, int(kAny), 1);
    (void)r.GetObjectIDs(kAny, kAny, 5, kAny);
    (void)r.GetOpeningIDs(kAny, kAny, 2);
    (void)r.GetVolume(kAny, kAny, int(kAny), 1);
}

// The reports are made once: a new formwork report sets up its default
// extraction table, which would take most of the time of every input.
template <class R>
void Exercise(const std::vector<BYTE>& bytes, bool old) {
    static SEstimationLists owner;
    static R r(&owner), copy, back(&owner);
    if (!Read(bytes, Serialize(r, old))) return;
    Query(r);
    copy = r;
    std::vector<BYTE> stored;
    try {
        stored = Store(Serialize(copy, old));
    } catch (const CException&) {
        return;  // a note picture of a kind that cannot be written again
    }
    if (!Read(stored, Serialize(back, old))) std::abort();  // what was stored always reads back
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    for (bool old : {false, true}) {
        Exercise<SMoldReport>(bytes, old);
        Exercise<SConcreteReport>(bytes, old);
    }
    return 0;
}
