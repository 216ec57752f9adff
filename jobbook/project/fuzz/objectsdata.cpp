// Reads arbitrary bytes as a generated-objects part (any stored version:
// update tables, entity lists and solid groups in the current or the older
// layouts). A damaged record may raise the archive's exception; a crash, a
// leak or a hang is a fault. What loads is queried, copied and stored; the
// stored record must read back with as many solids, records and items.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "jobbook/estimation/fuzz/archiveio.h"
#include "jobbook/project/objectsdata.h"

namespace {

using estimationfuzz::Read;
using estimationfuzz::Store;

void Query(const SObjectsData& part) {
    for (int l = 0; l < SObjectsData::kEntityLists; ++l) {
        SArray<DWORD> ids;
        if (const SEntityPoints* p = part.GetEntityPoints(l)) {
            p->GetSpanIDs(ids);
            for (int i = 0; i < p->GetSize(); ++i) (void)(*p)[i]->GetRect();
            if (p->GetSize()) {
                SPArray<SEntityPoint> out;
                p->GetPoint(out, (*p)[0]->GetObjectID(), ids);
            }
        } else if (const SEntitySegments* s = part.GetEntitySegments(l)) {
            s->GetSpanIDs(ids);
            for (int i = 0; i < s->GetSize(); ++i) {
                (void)(*s)[i]->GetRect();
                (void)(*s)[i]->GetLength();
            }
        }
    }
    for (int t = 0; t < SObjectsData::kGroups; ++t) {
        const SPreviousUpdate& table = *part.GetUpdate(t);
        for (int i = 0; i < table.GetSize(); ++i) (void)table[DWORD(table[i].MaterialID)];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    SObjectsData part;
    if (!Read(bytes, [&](CArchive& ar) { part.Serialize(ar); })) return 0;
    Query(part);
    SObjectsData copy(nullptr, &part);
    const std::vector<BYTE> stored = Store([&](CArchive& ar) { copy.Serialize(ar); });
    SObjectsData back;
    if (!Read(stored, [&](CArchive& ar) { back.Serialize(ar); })) abort();
    // The solids may come back in another order among equal keys and with
    // their faces set up again, so the part is compared by its counts.
    for (int g = 0; g < SObjectsData::kStoredGroups; ++g)
        if (back.GetObjects(g)->GetSize() != part.GetObjects(g)->GetSize()) abort();
    for (int t = 0; t < SObjectsData::kStoredTables; ++t)
        if (back.GetUpdate(t)->GetSize() != part.GetUpdate(t)->GetSize()) abort();
    for (int l = 0; l < SObjectsData::kEntityLists; ++l) {
        const int a = SObjectsData::IsPointList(l) ? back.GetEntityPoints(l)->GetSize() : back.GetEntitySegments(l)->GetSize();
        const int b = SObjectsData::IsPointList(l) ? part.GetEntityPoints(l)->GetSize() : part.GetEntitySegments(l)->GetSize();
        if (a != b) abort();
    }
    return 0;
}
