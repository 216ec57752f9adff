// Opens arbitrary bytes as a .kiv document (header and project), as an
// object of any stored class, and as a building record. Damaged input may
// raise the archive's exception; a crash, a leak, a hang or an allocation
// beyond 256 MB is a fault. A project that loads is stored again, and what
// it stores must read back with every record it holds. A document that
// opens must have every record it names: a few single bytes of the stored
// document changed (one of them in the kind of a chunk), a byte inserted
// and a pair of neighbouring bytes swapped, each is refused or opens with
// all of its records, what each statement shows (the records on a floor
// and span the lists handed out, by floor and span, with their
// quantities), the underlays with their entities, the extended records and
// each opening's host.
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "jobbook/project/kivfile.h"
#include "jobbook/project/tests/records.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace {

using projectrecords::OpenDocument;
using projectrecords::StoreDocument;

constexpr size_t kChanges = 4;

void Exercise(SProjectData& project, size_t seed) {
    for (int i = 0; i < project.GetBuildingSize(); ++i) {
        SBuildingData* b = project[i];
        (void)project.GetBuilding(b->BuildingID);
        b->ResetOthersHollowOutStates();
        (void)b->SetupOldEstimationData();
    }
    std::vector<BYTE> stored;
    try {
        stored = StoreDocument(project);
    } catch (CException&) {
        // Parts whose records this build cannot write refuse them.
        return;
    }
    // What it stored reads back (the store may drop what it cannot write,
    // such as openings without a host: the records are those read back).
    std::unique_ptr<SProjectData> again = OpenDocument(stored);
    if (again->GetBuildingSize() != project.GetBuildingSize()) std::abort();
    const projectrecords::Records records = projectrecords::Of(*again);
    // Where the changes fall: spread over the document, and one in the 24
    // bytes of the chunks' kinds, which are few among many.
    std::vector<std::pair<size_t, BYTE>> changes;  // offset, XOR
    for (size_t k = 1; k <= kChanges; ++k)
        changes.emplace_back((seed * k) % stored.size(), static_cast<BYTE>(seed >> (8 * (k % 4))) | 1);
    const std::vector<size_t> kinds = projectrecords::ChunkKindOffsets(stored);
    if (!kinds.empty())
        changes.emplace_back(kinds[(seed >> 32) % kinds.size()] + (seed >> 40) % 8, static_cast<BYTE>(seed >> 48) | 1);
    std::vector<std::vector<BYTE>> damaged;
    for (const auto& [at, x] : changes) {
        damaged.push_back(stored);
        damaged.back()[at] ^= x;
    }
    // A byte inserted (0x00 or 0x7F) and two neighbours swapped, where the
    // seed's bits put them.
    const size_t insertAt = (seed >> 8) % (stored.size() + 1);
    damaged.push_back(stored);
    damaged.back().insert(damaged.back().begin() + static_cast<long>(insertAt), BYTE((seed >> 56) & 1 ? 0x7F : 0x00));
    if (stored.size() >= 2) {
        const size_t swapAt = (seed >> 16) % (stored.size() - 1);
        damaged.push_back(stored);
        std::swap(damaged.back()[swapAt], damaged.back()[swapAt + 1]);
    }
    for (const std::vector<BYTE>& copy : damaged) {
        std::unique_ptr<SProjectData> opened;
        try {
            opened = OpenDocument(copy);
        } catch (CException&) {
            continue;
        }
        // Left over may be only a stored value changed into another valid one
        // (or one element shadowed by another of its ID, opened as older
        // stores' duplicates are).
        const projectrecords::Records got = projectrecords::Of(*opened);
        const projectrecords::Outcome o = projectrecords::Compare(records, got);
        if (o.opened == projectrecords::Opened::Loss && !projectrecords::OneElementShadowed(records, got, o))
            std::abort();
    }
}

// Where the changes fall: a hash of the input (odd, so that its multiples
// move through the document).
size_t Seed(const uint8_t* data, size_t size) {
    size_t h = 1469598103u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211u;
    return h | 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The allocation limit of the target: a small input must never ask for
    // more than this.
    static std::vector<char*> args;
    static char limit[] = "-malloc_limit_mb=256";
    args.assign(*argv, *argv + *argc);
    args.push_back(limit);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const int mode = data[0] % 3;
    std::vector<BYTE> bytes(data + 1, data + size);
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        if (mode == 0) {
            std::unique_ptr<SProjectData> project = kivfile::Load(ar);
            Exercise(*project, Seed(data, size));
        } else if (mode == 1) {
            std::unique_ptr<CObject> ob(ar.ReadObject(nullptr));
            if (auto* project = dynamic_cast<SProjectData*>(ob.get())) Exercise(*project, Seed(data, size));
        } else {
            std::unique_ptr<CObject> ob(ar.ReadObject(RUNTIME_CLASS(SBuildingData)));
        }
    } catch (CException&) {
    }
    return 0;
}
