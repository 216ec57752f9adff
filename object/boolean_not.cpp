#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "object/boolean.h"
#include "object/boolean_internal.h"
#include "object/loopchain_internal.h"
#include "morv/taskpool.h"

namespace {

std::atomic<int> g_threadCount{-1};
std::atomic<void (*)(int, int)> g_waitObserver{nullptr};

int HardwareThreads()
{
    const int n = g_threadCount.load();
    return n >= 0 ? n : int(std::thread::hardware_concurrency());
}

// The per-face results of one pass; slot k belongs to face k. When the
// section meets face k, inside[k] and outside[k] hold the face's pieces
// inside and outside the other solid with the section's pieces joined in.
// The pieces are grouped into outlines with their holes in the task too,
// ready to be added to the solids.
struct PassSlots {
    std::vector<SLines3d> section, inside, outside;
    std::vector<loopchain::Groups<SLines3d>> insideGroups, outsideGroups;
    std::vector<char> meets;
    explicit PassSlots(int faces)
        : section(size_t(faces) + 1), inside(size_t(faces) + 1), outside(size_t(faces) + 1),
          insideGroups(size_t(faces) + 1), outsideGroups(size_t(faces) + 1), meets(size_t(faces) + 1, 0)
    {
    }
};

// Splits face k (loop loops[k], pieces carrying normal n) by the cutter
// loops; writes only slot k. The section's pieces inside the face join the
// inside pieces when keepInside is set, and reversed the outside pieces.
void FaceTask(PassSlots& slots, int k, const SLines3d& loop, const GVector3d& n, const SArray<SLines3d>& cutter,
              bool sameFacing, bool keepInside)
{
    SLines3d s = BooleanFaceSection(loop.normal, loop[0].start, cutter, sameFacing, true);
    if (BooleanSectionMeets(loop, s)) {
        SLines3d in(n), out(n), sIn(n);
        BooleanLinesEx(&in, &out, &sIn, nullptr, loop, s);
        if (keepInside) {
            in += sIn;
            slots.insideGroups[k] = loopchain::GroupLoops(in);
            slots.inside[k] = std::move(in);
        }
        sIn.Turn();
        out += sIn;
        slots.outsideGroups[k] = loopchain::GroupLoops(out);
        slots.outside[k] = std::move(out);
        slots.meets[k] = 1;
    }
    slots.section[k] = s;
}

// Runs the face task for every face with a non-empty loop. Tasks start in
// face order; whenever as many are pending as there are hardware threads the
// pass waits for all of them, and it waits for the rest at the end. An
// exception of a task reaches the caller.
template <class NormalOf>
void RunPass(PassSlots& slots, const SArray<SLines3d>& loops, const SArray<SLines3d>& cutter, bool sameFacing,
             bool keepInside, NormalOf normalOf)
{
    const int n = HardwareThreads();
    std::vector<int> pending;
    int started = 0;
    const std::function<void(int)> task = [&](int i) {
        const int k = pending[size_t(i)];
        FaceTask(slots, k, loops[k], normalOf(k), cutter, sameFacing, keepInside);
    };
    auto joinAll = [&] {
        if (auto observer = g_waitObserver.load()) observer(started, int(pending.size()));
        STaskPool::Run(int(pending.size()), n, task);
        pending.clear();
    };
    for (int k = 0; k < loops.GetSize(); ++k) {
        if (loops[k].GetSize() == 0) continue;
        pending.push_back(k);
        ++started;
        if (int(pending.size()) >= n) joinAll();
    }
    if (!pending.empty()) joinAll();
}

} // namespace

void SetBooleanThreadCount(int n) { g_threadCount = n; }

void SetBooleanWaitObserver(void (*observer)(int started, int pending)) { g_waitObserver = observer; }

bool BooleanObjectNot(SObject* first, SObject* second, const SObject* a, const SObject* b, BooleanVeto veto)
{
    if (BooleanObjectsApart(a, b)) return false;
    if (first) {
        first->CopyData(a);
        first->RemoveAll();
    }
    if (second) {
        second->CopyData(b);
        second->RemoveAll();
    }

    const SArray<SLines3d> la = BooleanFaceLoops(a);
    const SArray<SLines3d> lb = BooleanFaceLoops(b);
    SArray<SLines3d> cutA = la, cutB = lb;
    ArrangeLinesObject(cutA);
    ArrangeLinesObject(cutB);

    SObject aIn, aOut, bOut;
    SObject::PointLookup aInPoints(&aIn), aOutPoints(&aOut), bOutPoints(&bOut);
    {
        PassSlots slots(int(a->m_faces.GetSize()));
        RunPass(slots, la, cutB, false, true, [&](int k) { return a->m_faces[k].m_normal; });
        for (int i = 0; i < la.GetSize(); ++i) {
            if (la[i].GetSize() == 0) continue;
            const SFace& f = a->m_faces[i];
            if (!slots.meets[i]) {
                aOut += f;
                continue;
            }
            loopchain::AppendGroups(aIn, slots.insideGroups[i], f);
            loopchain::AppendGroups(aOut, slots.outsideGroups[i], f);
        }
    }
    {
        PassSlots slots(int(b->m_faces.GetSize()));
        RunPass(slots, lb, cutA, true, false, [&](int k) { return lb[k].normal; });
        for (int j = 0; j < lb.GetSize(); ++j) {
            if (lb[j].GetSize() == 0) continue;
            const SFace& f = b->m_faces[j];
            if (!slots.meets[j]) {
                bOut += f;
                continue;
            }
            loopchain::AppendGroups(bOut, slots.outsideGroups[j], f);
        }
    }

    SObject aInTurned = aIn;
    aInTurned.Turn();
    if (veto && !veto(a, b, &aIn, &aInTurned)) return false;

    if (a->m_term == b->m_term) {
        if (first) {
            *first += aOut;
            *first += aIn;
            first->Compile();
        }
    } else if (a->m_term < b->m_term) {
        if (first) first->CopyShape(a);
    } else {
        return false;
    }
    if (second) {
        *second += bOut;
        *second += aInTurned;
        second->Compile();
    }
    return true;
}
