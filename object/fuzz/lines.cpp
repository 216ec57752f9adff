// Reads arbitrary bytes as stored line loops (plan and space, current and
// older layouts), then measures, merges, tests and groups what was read.
// Nothing may crash, hang or allocate beyond what the bytes hold.
#include <cstddef>
#include <cstdint>

#include "object/boolean.h"
#include "object/lines.h"
#include "object/section.h"
#include "object/loopchain.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

namespace {

// The chain operations are quadratic or worse in the segment count.
constexpr int kMaxExercised = 48;

void Exercise(SLines3d& l)
{
    (void)SLines3d::GetSpace(&l);
    (void)SLines3d::GetLength(&l);
    (void)l.MaxPoint();
    (void)l.MinPoint();
    if (l.GetSize() > kMaxExercised)
        return;
    (void)l.Inside(GPoint3d(1, 1, 0));
    (void)l.Online(GPoint3d(1, 1, 0));
    SArray<int> next;
    (void)l.GetLinkIndexs(next);
    SArray<SArray<int>> groups;
    (void)LinkLinesGroup(groups, l);
    SLines2d plan(l);
    (void)plan.Inside(GPoint2d(1, 1));
    (void)LinkLinesGroup(groups, plan);
    SLines3d merged(l.normal);
    merged += l;
    SLines3d copy(l), result;
    result.Overlap1(copy, merged, false);
    // Booleans of the loop with its merged self, and the arrangement of
    // coplanar copies of it.
    SLines3d in(l.normal), out(l.normal), bIn(l.normal), bOut(l.normal);
    BooleanLinesEx(&in, &out, &bIn, &bOut, l, merged);
    SArray<SLines3d> loops;
    SLines3d turned(l);
    turned.Turn();
    loops.Add(l);
    loops.Add(merged);
    loops.Add(turned);
    loops.Add(l);
    (void)ArrangeLinesObject(loops);
    ReduceInvalidatedLoopline(l);
    (void)IsLooplineValidated(l);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
    CArchive ar(&file, CArchive::load);
    try {
        if (pick % 2 == 0) {
            SLines2d l;
            if (pick & 2)
                l.SerializeOld(ar);
            else
                l.Serialize(ar, 0);
            SLines3d space(l);
            Exercise(space);
        } else {
            SLines3d l;
            if (pick & 2)
                l.SerializeOld(ar);
            else
                l.Serialize(ar, 0);
            Exercise(l);
        }
    } catch (CException&) {
    }
    return 0;
}
