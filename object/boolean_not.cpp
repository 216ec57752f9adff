#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "object/boolean.h"
#include "object/boolean_internal.h"

namespace {

std::atomic<int> g_threadCount{-1};
std::atomic<void (*)(int, int)> g_waitObserver{nullptr};

int HardwareThreads()
{
    const int n = g_threadCount.load();
    return n >= 0 ? n : int(std::thread::hardware_concurrency());
}

// The per-face results of one pass; slot k belongs to face k.
struct PassSlots {
    std::vector<SLines3d> section, inside, outside, sectionInside;
    explicit PassSlots(int faces)
        : section(size_t(faces) + 1), inside(size_t(faces) + 1), outside(size_t(faces) + 1),
          sectionInside(size_t(faces) + 1)
    {
    }
};

// Splits face k (loop loops[k], pieces carrying normal n) by the cutter
// loops; writes only slot k. The section works on its own copy of the cutter
// loops (the array form of the cut takes them by value).
void FaceTask(PassSlots& slots, int k, const SLines3d& loop, const GVector3d& n, const SArray<SLines3d>& cutter,
              bool sameFacing)
{
    SLines3d s = BooleanFaceSection(loop.normal, loop[0].start, cutter, sameFacing, true);
    if (BooleanSectionMeets(loop, s)) {
        SLines3d in(n), out(n), sIn(n);
        BooleanLinesEx(&in, &out, &sIn, nullptr, loop, s);
        slots.inside[k] = in;
        slots.outside[k] = out;
        slots.sectionInside[k] = sIn;
    }
    slots.section[k] = s;
}

// Runs the face task for every face with a non-empty loop, at most n tasks
// pending at once; returns when all have finished. An exception of a task
// reaches the caller.
template <class NormalOf>
void RunPass(PassSlots& slots, const SArray<SLines3d>& loops, const SArray<SLines3d>& cutter, bool sameFacing,
             NormalOf normalOf)
{
    const int n = HardwareThreads();
    std::vector<std::future<void>> pending;
    int started = 0;
    auto joinAll = [&] {
        if (auto observer = g_waitObserver.load()) observer(started, int(pending.size()));
        for (std::future<void>& f : pending) f.get();
        pending.clear();
    };
    for (int k = 0; k < loops.GetSize(); ++k) {
        if (loops[k].GetSize() == 0) continue;
        pending.push_back(std::async(std::launch::async, FaceTask, std::ref(slots), k, std::cref(loops[k]),
                                     normalOf(k), std::cref(cutter), sameFacing));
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
    {
        PassSlots slots(int(a->m_faces.GetSize()));
        RunPass(slots, la, cutB, false, [&](int k) { return a->m_faces[k].m_normal; });
        for (int i = 0; i < la.GetSize(); ++i) {
            if (la[i].GetSize() == 0) continue;
            const SFace& f = a->m_faces[i];
            if (!BooleanSectionMeets(la[i], slots.section[i])) {
                aOut += f;
                continue;
            }
            slots.inside[i] += slots.sectionInside[i];
            aIn.AppendFace(slots.inside[i], f);
            slots.sectionInside[i].Turn();
            slots.outside[i] += slots.sectionInside[i];
            aOut.AppendFace(slots.outside[i], f);
        }
    }
    {
        PassSlots slots(int(b->m_faces.GetSize()));
        RunPass(slots, lb, cutA, true, [&](int k) { return lb[k].normal; });
        for (int j = 0; j < lb.GetSize(); ++j) {
            if (lb[j].GetSize() == 0) continue;
            const SFace& f = b->m_faces[j];
            if (!BooleanSectionMeets(lb[j], slots.section[j])) {
                bOut += f;
                continue;
            }
            slots.sectionInside[j].Turn();
            slots.outside[j] += slots.sectionInside[j];
            bOut.AppendFace(slots.outside[j], f);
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
