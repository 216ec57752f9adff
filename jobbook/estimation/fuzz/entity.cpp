// Reads arbitrary bytes as a count and length report of versions 26 and 27.
// A damaged report may raise the archive's exception; a crash, a leak or a
// hang is a fault. What loads is queried, copied, stored and read back, and
// must store the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/entityreport.h"
#include "jobbook/estimation/fuzz/archiveio.h"

namespace {

std::vector<BYTE> Store(SEntityReport& r, int version) {
    return estimationfuzz::Store([&](CArchive& ar) { r.Serialize(ar, version); });
}

bool Read(SEntityReport& r, const std::vector<BYTE>& bytes, int version) {
    return estimationfuzz::Read(bytes, [&](CArchive& ar) { r.Serialize(ar, version); });
}

void Query(const SEntityReport& r) {
    SArray<DWORD> spans, ids;
    SPArray<SEntityListPieceData> pieces;
    SPArray<SEntityRangeLengthData> ranges;
    for (DWORD span : {0x7fffffffu, 1u}) {
        (void)r.GetColumnPiece(span, 0x7fffffff, DWORD(0x7fffffff));
        (void)r.GetColumnPieceIDs(ids, spans, span, DWORD(0x7fffffff));
        (void)r.GetOpeningPieceList(pieces, span, 0x7fffffff, DWORD(1));
        (void)r.GetHandrailLength(span, 0x7fffffff, 0);
        (void)r.GetDrainLengthList(ranges, spans, span, 0x7fffffff);
        (void)r.GetStepLength(ranges, span, 1);
        spans.Add(span);
    }
    (void)r.GetGirderPCLength(0x7fffffff, 0x7fffffff, DWORD(0x7fffffff));
    (void)r.GetSpanIDsByReport();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    for (int version : {26, 27}) {
        SEntityReport r;
        if (!Read(r, bytes, version)) continue;
        Query(r);
        SEntityReport copy(r);
        const std::vector<BYTE> stored = Store(copy, version);
        SEntityReport back;
        if (!Read(back, stored, version)) std::abort();
        if (Store(back, version) != stored) std::abort();
    }
    return 0;
}
