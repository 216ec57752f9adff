// The bundled sample project: one building "本館" of project "サンプル工事"
// put up through the model's editing state (core lines, four columns, two
// girders, a slab, a wall with a window opening on a storey "1F", an outside
// staircase, footings with their earthwork on the foundation floor below),
// its solids made by the elements themselves, and
// its actual estimation (formwork, concrete, earthwork, count and length)
// filled from those solids. Everything runs on a fixed clock and fixed IDs,
// so the stored files come out byte for byte the same every time.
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
// False when a file could not be written.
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
