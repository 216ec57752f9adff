// Solids built from loops of segments: one face per outline, holes bridged
// into it.

#include "object/lines.h"
#include "object/loopchain_internal.h"
#include "object/solid.h"

bool SObject::AppendFace(const SLines3d& lines, const SFace& model)
{
    if (lines.GetSize() == 0)
        return true;
    return loopchain::AppendGroups(*this, loopchain::GroupLoops(lines), model);
}

bool loopchain::AppendGroups(SObject& solid, const Groups<SLines3d>& g, const SFace& model)
{
    for (const auto& outline : g.outlines) {
        const SLines3d& outer = g.loops[size_t(outline.loop)];
        SFace face(&solid);
        face.CopyData(&model);
        face.m_normal = model.m_normal;
        for (int k = 0; k < outline.ownCount; ++k)
            face.Add(solid.InitPoint(outer[k].start));
        // Each hole hangs on a bridge from the outline's first vertex.
        for (int h : outline.holes) {
            const SLines3d& hole = g.loops[size_t(h)];
            face.Add(solid.InitPoint(outer[0].start));
            for (int k = 0; k < int(hole.GetSize()); ++k)
                face.Add(solid.InitPoint(hole[k].start));
            face.Add(solid.InitPoint(hole[0].start));
        }
        solid.m_faces.Add(face);
    }
    return !g.repaired;
}
