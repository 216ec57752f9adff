// Reads arbitrary bytes as one of the building's smaller records, chosen by
// the first byte: 0 the error logs, 1 the reference part, 2 a calculation
// request, 3 the input part. A damaged record may raise the archive's
// exception; a crash, a leak or a hang is a fault. What loads is queried,
// stored, read back and must store the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/fuzz/archiveio.h"
#include "jobbook/project/buildingreference.h"
#include "jobbook/project/errorlogs.h"
#include "jobbook/project/inputdata.h"
#include "jobbook/project/request.h"

namespace {

using estimationfuzz::Read;
using estimationfuzz::Store;

// Reads a record, stores it, reads that back and demands the same bytes.
// Without `exact` the stored bytes need only read back: the input part's
// schedules and elements have their own targets for their bytes.
template <class T, class Query, class Release>
void RoundTrip(const std::vector<BYTE>& bytes, Query&& query, Release&& release, bool exact = true) {
    T first;
    if (!Read(bytes, [&](CArchive& ar) { first.Serialize(ar); })) return;
    query(first);
    const std::vector<BYTE> stored = Store([&](CArchive& ar) { first.Serialize(ar); });
    release(first);
    T second;
    if (!Read(stored, [&](CArchive& ar) { second.Serialize(ar); })) std::abort();
    if (exact && Store([&](CArchive& ar) { second.Serialize(ar); }) != stored) std::abort();
    release(second);
}

void NoRelease(const CObject&) {}

// The elements a reference part reads belong to no one here.
void ReleaseElements(SBuildingReference& part) { part.DeleteElements(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<BYTE> bytes(data + 1, data + size);
    switch (data[0] % 4) {
        case 0:
            RoundTrip<SErrorLogs>(
                bytes,
                [](SErrorLogs& logs) {
                    (void)logs.GetIDs(1);
                    (void)logs.Find(DWORD(0));
                    SErrorLogs copy(&logs);
                    copy.Append(logs);
                    if (logs.GetSize()) copy.RemoveAt(DWORD(logs[0]->GetLogID()));
                },
                NoRelease);
            break;
        case 1:
            RoundTrip<SBuildingReference>(
                bytes,
                [](SBuildingReference& part) {
                    SBuildingReference copy(part);
                    copy.Initialize();
                },
                ReleaseElements);
            break;
        case 2:
            RoundTrip<SRequest>(
                bytes,
                [](SRequest& r) {
                    (void)r.GetTotalTime();
                    (void)r.GetNextBuildingID();
                    (void)r.IsRunning();
                    SRequest copy(r);
                    copy.Refresh();
                    for (unsigned long id : r.GetBuildingIDs()) {
                        copy.SetFinish(id, true);
                        (void)copy.CopyProgress(id, r);
                    }
                },
                NoRelease);
            break;
        default:
            RoundTrip<SInputData>(bytes, [](SInputData&) {}, NoRelease, false);
            break;
    }
    return 0;
}
