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

namespace {

std::atomic<int> g_threadCount{-1};
std::atomic<void (*)(int, int)> g_waitObserver{nullptr};

int HardwareThreads()
{
    const int n = g_threadCount.load();
    return n >= 0 ? n : int(std::thread::hardware_concurrency());
}

// Worker threads kept for the face tasks, so that a subtraction does not
// start a system thread per face. A batch of tasks is run by the caller's
// thread and as many workers as its width allows; the caller returns when
// every task of the batch has finished.
class FaceTaskPool
{
public:
    static FaceTaskPool& Instance()
    {
        static FaceTaskPool pool;
        return pool;
    }

    ~FaceTaskPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_workers)
            t.join();
    }

    // Runs task(0) .. task(count - 1), at most `width` at once. The first
    // exception of a task is raised here once all have finished.
    void Run(int count, int width, const std::function<void(int)>& task)
    {
        if (count <= 0)
            return;
        if (width <= 1 || count == 1) {
            for (int i = 0; i < count; ++i)
                task(i);
            return;
        }
        Batch batch{&task, count, std::min(width, count)};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            while (int(m_workers.size()) < batch.width - 1)
                m_workers.emplace_back([this] { WorkerLoop(); });
            batch.active = 1; // the caller
            m_batches.push_back(&batch);
        }
        m_wake.notify_all();
        Work(batch);
        std::unique_lock<std::mutex> lock(m_mutex);
        --batch.active;
        m_done.wait(lock, [&] { return batch.finished == batch.count && batch.active == 0; });
        m_batches.erase(std::remove(m_batches.begin(), m_batches.end(), &batch), m_batches.end());
        lock.unlock();
        if (batch.error)
            std::rethrow_exception(batch.error);
    }

private:
    struct Batch {
        const std::function<void(int)>* task;
        int count;
        int width;
        std::atomic<int> next{0};
        int active = 0;   // threads working on it (under the mutex)
        int finished = 0; // tasks done (under the mutex)
        std::exception_ptr error;
    };

    FaceTaskPool() = default;

    // Takes tasks of the batch until none is left.
    void Work(Batch& batch)
    {
        for (;;) {
            const int i = batch.next.fetch_add(1);
            if (i >= batch.count)
                return;
            std::exception_ptr error;
            try {
                (*batch.task)(i);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            if (error && !batch.error)
                batch.error = error;
            if (++batch.finished == batch.count)
                m_done.notify_all();
        }
    }

    // A batch with tasks left and room for one more thread, or null.
    Batch* Open()
    {
        for (Batch* b : m_batches)
            if (b->next.load() < b->count && b->active < b->width)
                return b;
        return nullptr;
    }

    void WorkerLoop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            Batch* batch = nullptr;
            m_wake.wait(lock, [&] { return m_stop || (batch = Open()) != nullptr; });
            if (m_stop)
                return;
            ++batch->active;
            lock.unlock();
            Work(*batch);
            lock.lock();
            if (--batch->active == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::vector<std::thread> m_workers;
    std::vector<Batch*> m_batches;
    bool m_stop = false;
};

// The per-face results of one pass; slot k belongs to face k. When the
// section meets face k, inside[k] and outside[k] hold the face's pieces
// inside and outside the other solid with the section's pieces joined in.
struct PassSlots {
    std::vector<SLines3d> section, inside, outside;
    std::vector<char> meets;
    explicit PassSlots(int faces)
        : section(size_t(faces) + 1), inside(size_t(faces) + 1), outside(size_t(faces) + 1), meets(size_t(faces) + 1, 0)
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
            slots.inside[k] = in;
        }
        sIn.Turn();
        out += sIn;
        slots.outside[k] = out;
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
        FaceTaskPool::Instance().Run(int(pending.size()), n, task);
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
            aIn.AppendFace(slots.inside[i], f);
            aOut.AppendFace(slots.outside[i], f);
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
