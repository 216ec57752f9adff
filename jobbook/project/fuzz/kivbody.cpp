// Opens arbitrary bytes as a .kiv document (header and project), as an
// object of any stored class, and as a building record. Damaged input may
// raise the archive's exception; a crash, a leak, a hang or an allocation
// beyond 256 MB is a fault. A project that loads is stored again, and what
// it stores must read back.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "jobbook/project/kivfile.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace {

std::vector<BYTE> StoreProject(SProjectData& project) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        kivfile::Store(ar, project);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

void Exercise(SProjectData& project) {
    for (int i = 0; i < project.GetBuildingSize(); ++i) {
        SBuildingData* b = project[i];
        (void)project.GetBuilding(b->BuildingID);
        b->ResetOthersHollowOutStates();
        (void)b->SetupOldEstimationData();
    }
    std::vector<BYTE> stored;
    try {
        stored = StoreProject(project);
    } catch (CException&) {
        // Parts whose records this build cannot write refuse them.
        return;
    }
    CMemFile file(stored.data(), static_cast<UINT>(stored.size()));
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<SProjectData> again = kivfile::Load(ar);
    if (again->GetBuildingSize() != project.GetBuildingSize()) std::abort();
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
            Exercise(*project);
        } else if (mode == 1) {
            std::unique_ptr<CObject> ob(ar.ReadObject(nullptr));
            if (auto* project = dynamic_cast<SProjectData*>(ob.get())) Exercise(*project);
        } else {
            std::unique_ptr<CObject> ob(ar.ReadObject(RUNTIME_CLASS(SBuildingData)));
        }
    } catch (CException&) {
    }
    return 0;
}
