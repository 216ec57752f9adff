// The bundled sample project: one building "本館" of project "サンプル工事"
// put up through the model's editing state (four core lines, four columns,
// two girders, a slab, a wall with a window opening on a storey "1F", an
// outside staircase, footings with their earthwork and the columns' stubs
// on the foundation floor below; span regions "A工区" for the frame and
// "B工区" for the staircase; finishes "タイル張り" over the west bay and
// "打放し" over the staircase), its solids made by the elements themselves,
// and its actual estimation (formwork by formwork kind, concrete,
// earthwork with back-fill, count and length) filled from those solids as
// the modelling program's calculation does. That calculation is not part of
// this suite; the sample's own takeoff stands in for it: the window is cut
// out of its wall, overlaps go to the member that comes first (columns,
// girders, slabs, walls; footings last, which only touch the stubs) and the
// faces where members meet are subtracted, each footing's pit is
// back-filled less what stays buried in it; each solid then lies in the
// span region that holds its middle, each formwork face takes the finish
// layer that holds its middle. Everything runs on a fixed clock and fixed
// IDs, so the stored files come out byte for byte the same every time.
#pragma once

#include <memory>
#include <string>

#include "jobbook/project/projectdata.h"

class SBuildingData;

namespace kivsample {

inline constexpr DWORD kBuildingID = 1001;

// The project, built anew.
std::unique_ptr<SProjectData> MakeProject();

// Stores sample.kiv and sample.kivc (a cabinet holding sample.kiv) in folder.
// False when a file could not be written, or when the store had to leave
// anything of the model out of it (no sample.kiv is left then).
bool WriteSample(const std::string& folder);

// What the building's solids measure directly: concrete volume (m³) of the
// concrete bodies and area (m²) of their faces that take formwork.
struct Measures {
    double concrete = 0.0;
    double formwork = 0.0;
    int bodies = 0;
};
Measures Measure(const SBuildingData& building);

}  // namespace kivsample
