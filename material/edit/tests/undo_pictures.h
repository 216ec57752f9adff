// The pictures the undo tests compare: the model as it stands with every
// body measured, and the building saved and opened again (the parked
// elements put back as the project store reads them), brought up to date
// with every body built.
#pragma once

#include "material/edit/fuzz/edit_session.h"
#include "material/element/tests/model_snapshot.h"

namespace undopictures {

inline modelsnapshot::Snapshot Measured(const SList& list, const SMaterials& ms) {
    modelsnapshot::Options o;
    o.bodies = true;
    return modelsnapshot::Take(list, ms, o);
}

// Empty when the stored building does not open.
inline modelsnapshot::Snapshot Reopened(SList& list, SMaterials& ms) {
    SList again;
    SMaterials back;
    if (!editsession::Reread(list, ms, again, back)) return {};
    modelsnapshot::Refresh(back, true);
    return Measured(again, back);
}

}  // namespace undopictures
