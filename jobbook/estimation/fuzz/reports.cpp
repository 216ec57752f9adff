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
#include "jobbook/estimation/moldreport.h"

namespace {

template <class R>
std::vector<BYTE> Store(R& r, bool old) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        old ? r.SerializeOld(ar) : r.Serialize(ar, 27);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

template <class R>
bool Read(R& r, std::vector<BYTE> bytes, bool old) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        old ? r.SerializeOld(ar) : r.Serialize(ar, 27);
    } catch (const CException&) {
        return false;
    }
    return true;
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

template <class R>
void Exercise(const std::vector<BYTE>& bytes, bool old) {
    SEstimationLists owner;
    R r(&owner);
    if (!Read(r, bytes, old)) return;
    Query(r);
    R copy(r);
    std::vector<BYTE> stored;
    try {
        stored = Store(copy, old);
    } catch (const CException&) {
        return;  // a note picture of a kind that cannot be written again
    }
    R back(&owner);
    if (!Read(back, stored, old)) std::abort();  // what was stored always reads back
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
