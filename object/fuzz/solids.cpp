// Loads arbitrary bytes as a list of solids, in the current layout or (first
// byte odd) the older one, then measures, splits faces into their rings,
// sets up and ray-tests what was read. Nothing may crash, read out of range
// or leak, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "object/boolean.h"
#include "object/solids.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace {

// Set-up and ray tests grow quadratically with the faces; large loaded
// solids are only measured, to keep each input fast.
constexpr int kSetupFaces = 64;
constexpr int kBooleanFaces = 16;

void Exercise(SObject& s)
{
    (void)s.GetVolume();
    (void)s.GetSpace();
    (void)s.GetCastSpace();
    int face = 0;
    GPoint3d hit;
    SObject::HitTest(&s, GVector3d(0.3, -0.2, -1), GPoint3d(0.5, 0.5, 10), &face, &hit);
    SArray<SArray<int>> loops;
    for (int i = 0; i < int(s.m_faces.GetSize()); ++i) {
        SFace::HitTest(&s.m_faces[i], GVector3d(0, 0, 1), GPoint3d(0.25, 0.25, -5), &hit);
        (void)s.m_faces[i].GetLoops(loops);
    }
    if (s.m_faces.GetSize() <= kSetupFaces && s.m_points.GetSize() <= 4 * kSetupFaces) {
        SObject copy(s);
        copy.Setup();
        copy.AdvancedSetup();
        (void)copy.Validate();
        (void)copy.GetVolume();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool old = (data[0] & 1) != 0;
    std::vector<BYTE> bytes(data + 1, data + size);
    bytes.push_back(0); // a valid block even for an empty stream
    CMemFile file(bytes.data(), UINT(bytes.size() - 1));
    SObjects list;
    try {
        CArchive ar(&file, CArchive::load);
        if (old)
            list.SerializeOld(ar);
        else
            list.Serialize(ar, 0);
    } catch (CException&) {
    }
    for (int i = 0; i < int(list.GetSize()); ++i)
        if (list[i])
            Exercise(*list[i]);
    // Subtractions of neighbouring small solids, on two threads.
    SetBooleanThreadCount(2);
    for (int i = 0; i + 1 < int(list.GetSize()); ++i)
        if (list[i] && list[i + 1] && list[i]->m_faces.GetSize() <= kBooleanFaces &&
            list[i + 1]->m_faces.GetSize() <= kBooleanFaces) {
            SObject first, second;
            BooleanObjectNot(&first, &second, list[i], list[i + 1], nullptr);
        }
    list.Sort();
    for (int i = 0; i < int(list.GetSize()); ++i)
        delete list[i];
    return 0;
}
