#include "morv/taskpool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A batch of tasks is run by the caller's thread and as many workers as its
// width allows; the caller returns when every task of the batch has
// finished.
class TaskPool
{
public:
    static TaskPool& Instance()
    {
        static TaskPool pool;
        return pool;
    }

    ~TaskPool()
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
        Batch batch(&task, count, std::min(width, count));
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
        Batch(const std::function<void(int)>* t, int n, int w) : task(t), count(n), width(w) {}
        const std::function<void(int)>* task;
        int count;
        int width;
        std::atomic<int> next{0};
        int active = 0;   // threads working on it (under the mutex)
        int finished = 0; // tasks done (under the mutex)
        std::exception_ptr error;
    };

    TaskPool() = default;

public:
    int Workers()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_workers.size());
    }

private:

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

} // namespace

void STaskPool::Run(int count, int width, const std::function<void(int)>& task)
{
    TaskPool::Instance().Run(count, width, task);
}

int STaskPool::WorkerCount() { return TaskPool::Instance().Workers(); }
