// The refresh a program gives the model after a command, as it refreshes
// after a drag: the elements the editing state lists as changed (those
// marked and the selected ones) brought up to date by their IDs, the
// bodies of those marked built, the update marks and the floors' taken
// over.
#pragma once

#include <vector>

#include "material/edit/active.h"
#include "material/element/materials.h"
#include "material/lists/list.h"

namespace changedrefresh {

inline void Refresh(const SActive& active, SList& list, SMaterials& ms) {
    const SArray<DWORD> changed = active.GetUpdateIDs();
    ms.PostUpdateByChangeIds(std::vector<DWORD>(changed.begin(), changed.end()));
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        if (m->IsUpdate()) m->MakeObject();
        m->SetUpdate(false);
    }
    list.ReleaseUpdate();
}

}  // namespace changedrefresh
