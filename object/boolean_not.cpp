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
// section meets face k, meets[k] is set and inside[k] and outside[k] hold
// the face's pieces inside and outside the other solid, with the section's
// pieces joined in, grouped into outlines with their holes (ready to be
// added to the solids).
struct PassSlots {
    std::vector<loopchain::Groups<SLines3d>> inside, outside;
    std::vector<char> meets;
    explicit PassSlots(int faces) : inside(size_t(faces) + 1), outside(size_t(faces) + 1), meets(size_t(faces) + 1, 0)
    {
    }
};

// Splits face k (loop loops[k], pieces carrying normal n) by the cutter
// loops; writes only slot k. The section's pieces inside the face join the
// inside pieces when keepInside is set, and reversed the outside pieces.
void FaceTask(PassSlots& slots, int k, const SLines3d& loop, const GVector3d& n, const SArray<SLines3d>& cutter,
              const SCutterIndex& index, bool sameFacing, bool keepInside)
{
    SLines3d s = BooleanFaceSection(loop.normal, loop[0].start, cutter, index, sameFacing, true);
    if (BooleanSectionMeets(loop, s)) {
        SLines3d in(n), out(n), sIn(n);
        BooleanLinesEx(&in, &out, &sIn, nullptr, loop, s);
        if (keepInside) {
            in += sIn;
            slots.inside[k] = loopchain::GroupLoops(in);
        }
        sIn.Turn();
        out += sIn;
        slots.outside[k] = loopchain::GroupLoops(out);
        slots.meets[k] = 1;
    }
}

// Runs the face task for every face with a non-empty loop. Tasks start in
// face order; whenever as many are pending as there are hardware threads the
// pass waits for all of them, and it waits for the rest at the end. An
// exception of a task reaches the caller, and no task starts after it.
//
// The batches of one pass run inside one job of the pool: each taking part
// thread claims the next task and, before running it, waits until every
// task of the earlier batches has finished, so that no thread is woken and
// put to sleep again per batch. The wait observer hears of the waits after
// the pass, in order, on the caller's thread.
template <class NormalOf>
void RunPass(PassSlots& slots, const SArray<SLines3d>& loops, const SArray<SLines3d>& cutter, bool sameFacing,
             bool keepInside, NormalOf normalOf)
{
    const int n = HardwareThreads();
    std::vector<int> faces;
    for (int k = 0; k < loops.GetSize(); ++k)
        if (loops[k].GetSize() > 0) faces.push_back(k);
    const int count = int(faces.size());
    const SCutterIndex index(cutter);
    // With n < 1 every task is waited for on its own.
    const int batch = std::max(n, 1);

    std::atomic<int> next{0}, done{0};
    std::atomic<bool> stop{false};
    // The work of the tasks, moved off the counts of the threads that ran
    // them and added to the caller's after the pass.
    std::atomic<uint64_t> pieces{0}, sections{0}, followed{0}, coincident{0};
    std::mutex errorLock;
    std::exception_ptr error;
    const std::function<void(int)> worker = [&](int) {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= count) return;
            const int first = i / batch * batch; // the first task of i's batch
            for (int spins = 0; done.load() < first; ++spins)
                if (spins > 64) std::this_thread::yield();
            if (!stop.load()) {
                SBooleanWork& work = BooleanWork();
                const SBooleanWork before = work;
                try {
                    const int k = faces[size_t(i)];
                    FaceTask(slots, k, loops[k], normalOf(k), cutter, index, sameFacing, keepInside);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(errorLock);
                    if (!error) error = std::current_exception();
                    stop = true;
                }
                pieces += work.pieces - before.pieces;
                sections += work.sections - before.sections;
                followed += work.followed - before.followed;
                coincident += work.coincident - before.coincident;
                work = before;
            }
            done.fetch_add(1);
        }
    };
    STaskPool::Run(std::min(batch, count), batch, worker);
    SBooleanWork& work = BooleanWork();
    work.pieces += pieces;
    work.sections += sections;
    work.followed += followed;
    work.coincident += coincident;
    if (error) std::rethrow_exception(error);
    if (auto observer = g_waitObserver.load())
        for (int end = batch; end - batch < count; end += batch)
            observer(std::min(end, count), std::min(end, count) - (end - batch));
}

// Room for the faces and points about to be added to a solid, taken at
// once instead of growing a large solid step by step; the growth steps are
// set back when it ends.
class Room {
public:
    Room(SObject& s, INT_PTR faces, INT_PTR points) : m_s(s)
    {
        s.m_faces.SetSize(s.m_faces.GetSize(), std::max<INT_PTR>(faces, 0));
        s.m_points.SetSize(s.m_points.GetSize(), std::max<INT_PTR>(points, 0));
    }
    ~Room()
    {
        m_s.m_faces.SetSize(m_s.m_faces.GetSize(), 0);
        m_s.m_points.SetSize(m_s.m_points.GetSize(), 0);
    }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

private:
    SObject& m_s;
};

// Faces and points (at most) that the pieces of one face add.
void Count(const loopchain::Groups<SLines3d>& g, INT_PTR& faces, INT_PTR& points)
{
    faces += INT_PTR(g.outlines.size());
    for (const SLines3d& loop : g.loops) points += loop.GetSize();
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
        INT_PTR inFaces = 0, inPoints = 0, outFaces = 0, outPoints = 0;
        for (int i = 0; i < la.GetSize(); ++i) {
            if (la[i].GetSize() == 0) continue;
            if (!slots.meets[i]) {
                ++outFaces;
                outPoints += a->m_faces[i].GetSize();
                continue;
            }
            Count(slots.inside[i], inFaces, inPoints);
            Count(slots.outside[i], outFaces, outPoints);
        }
        const Room inRoom(aIn, inFaces, inPoints), outRoom(aOut, outFaces, outPoints);
        for (int i = 0; i < la.GetSize(); ++i) {
            if (la[i].GetSize() == 0) continue;
            const SFace& f = a->m_faces[i];
            if (!slots.meets[i]) {
                aOut += f;
                continue;
            }
            loopchain::AppendGroups(aIn, slots.inside[i], f);
            loopchain::AppendGroups(aOut, slots.outside[i], f);
        }
    }
    {
        PassSlots slots(int(b->m_faces.GetSize()));
        RunPass(slots, lb, cutA, true, false, [&](int k) { return lb[k].normal; });
        INT_PTR outFaces = 0, outPoints = 0;
        for (int j = 0; j < lb.GetSize(); ++j) {
            if (lb[j].GetSize() == 0) continue;
            if (!slots.meets[j]) {
                ++outFaces;
                outPoints += b->m_faces[j].GetSize();
                continue;
            }
            Count(slots.outside[j], outFaces, outPoints);
        }
        const Room outRoom(bOut, outFaces, outPoints);
        for (int j = 0; j < lb.GetSize(); ++j) {
            if (lb[j].GetSize() == 0) continue;
            const SFace& f = b->m_faces[j];
            if (!slots.meets[j]) {
                bOut += f;
                continue;
            }
            loopchain::AppendGroups(bOut, slots.outside[j], f);
        }
    }

    SObject aInTurned = aIn;
    aInTurned.Turn();
    if (veto && !veto(a, b, &aIn, &aInTurned)) return false;

    if (a->m_term == b->m_term) {
        if (first) {
            {
                const Room room(*first, aOut.m_faces.GetSize() + aIn.m_faces.GetSize(),
                                aOut.m_points.GetSize() + aIn.m_points.GetSize());
                *first += aOut;
                *first += aIn;
            }
            first->Compile();
        }
    } else if (a->m_term < b->m_term) {
        if (first) first->CopyShape(a);
    } else {
        return false;
    }
    if (second) {
        {
            const Room room(*second, bOut.m_faces.GetSize() + aInTurned.m_faces.GetSize(),
                            bOut.m_points.GetSize() + aInTurned.m_points.GetSize());
            *second += bOut;
            *second += aInTurned;
        }
        second->Compile();
    }
    return true;
}
