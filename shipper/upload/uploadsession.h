// SUploadSession: the network side of the project uploader. It sends the
// upload request for the chosen buildings on a worker thread and follows
// the server's replies (progress, info, the final success or failure),
// stops that worker on request, fetches the server's building status and
// runs the delete conversation on the caller's thread.
//
// Threads: the owner's (UI) thread calls everything public; one worker
// thread per upload; one stop thread per Stop. One mutex guards the socket
// and orders the worker's steps against a stop; the status, the progress
// and the message sit behind a small lock of their own that is held only to
// copy them, so the owner's refresh never waits for a connection being made
// under the socket's mutex. The worker never waits for the
// owner: it reports a change by calling the notify function under the
// mutex, and that function must only post (the dialog posts a refresh to
// its own thread), never call back into the session. A stop only shuts the
// connection down; the worker that owns the socket closes and deletes it,
// so no socket is deleted while a call on it is running. Replies that
// arrive after a stop change nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "tether/exchange/tether.h"

class SProjectData;

namespace shipper {

enum class UploadStatus : int { NotStarted = 0, InProgress, Completed, Failed, Cancelled, Deleting };

// The caption of the status group box for a status; empty for Deleting,
// which leaves the caption unchanged.
const char16_t* StatusCaption(UploadStatus status);

// The progress bar's position (0 to 100) of a progress value.
int ProgressPosition(double progress);
// The progress of a progress reply's text, kept within 0 to 1.
double ParseProgress(const CStringW& text);
// The request ID of a final upload message: the first 36 characters after
// its first "=" (of the whole message when it has none).
CStringW RequestIDOf(const CStringW& message);

inline constexpr char16_t kConnectFailedText[] = u"サーバーへの接続に失敗しました(1)";
inline constexpr char16_t kSendFailedText[] = u"何らかのネットワークエラーが発生しました(1003)";
inline constexpr char16_t kCancelledText[] = u"ユーザーによって中止されました";
inline constexpr char16_t kDeletedText[] = u"選択された建物がWeb Viewerから削除されました。";

class SUploadSession {
public:
    struct State {
        UploadStatus status = UploadStatus::NotStarted;
        double progress = 0.0;
        CStringW message;
    };

    SUploadSession();
    // Stops a running worker and waits for it and for a stop in progress.
    ~SUploadSession();
    SUploadSession(const SUploadSession&) = delete;
    SUploadSession& operator=(const SUploadSession&) = delete;

    // Where the server is: the machine setting and port 3604 unless set.
    void SetServer(const CStringW& host, UINT port);
    CStringW GetHost() const;
    UINT GetPort() const { return m_nPort; }

    // Called (on the worker's thread, under the mutex) when the state has
    // changed and the owner should show it. Must not block.
    void SetNotify(std::function<void()> notify);

    State GetState() const;
    void SetState(UploadStatus status, double progress, const CStringW& message);
    void SetStatus(UploadStatus status);
    void SetMessage(const CStringW& message);

    // Begins an upload of the buildings (in this order) of the project
    // (0x7FFFFFFF for none): status InProgress, progress 0, empty message,
    // then a new worker after the old one has been stopped and joined.
    void Start(DWORD projectID, std::vector<DWORD> buildingIDs);
    // The Stop button: status Cancelled with its message at once; the
    // connection is aborted and the worker joined on a stop thread.
    void RequestStop();
    // Aborts the connection and joins the worker (on the caller's thread).
    void StopBGThread();
    // Waits for a stop thread started by RequestStop.
    void WaitForStop();
    // True while a worker thread has not ended.
    bool IsRunning() const { return m_bWorkerRunning.load(); }
    // Number of workers started so far (each one joined before the next).
    int WorkerCount() const { return m_nWorkers; }

    // The server's status of the project's buildings, as the delete check
    // and the status download need it: the reply type and its text. Waits
    // for a stop and joins an ended worker first.
    tether::ReplyType GetBuildingsStatus(SProjectData* project, CStringW& text);
    // The delete conversation for the buildings of the project; shows its
    // outcome in message boxes. Returns 0.
    int SendDeleteBuilding(DWORD projectID, const std::vector<DWORD>& buildingIDs);

private:
    void BGThreadJob(DWORD projectID, std::vector<DWORD> buildingIDs, uint64_t run);
    // Under the mutex: a new connected socket in m_pSocket, or none.
    void ConnectLocked();
    void DeleteSocketLocked();
    // Under the mutex: tell the owner, unless a stop is in progress or this
    // run was stopped.
    void NotifyLocked(uint64_t run);
    bool Current(uint64_t run) const { return run == m_nRun.load() && !m_bStop.load(); }
    // Changes the state when the run still counts (checked under the state
    // lock, so that a stop and a late reply cannot both win).
    template <class F>
    bool ApplyIfCurrent(uint64_t run, F change) {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (!Current(run)) return false;
        change(m_state);
        return true;
    }

    std::mutex m_mutex;
    mutable std::mutex m_stateMutex;  // leaf: nothing is taken while it is held
    std::mutex m_joinMutex;  // one joiner of the worker at a time; never taken under m_mutex
    CTether* m_pSocket = nullptr;
    std::unique_ptr<std::thread> m_pWorker;
    std::unique_ptr<std::thread> m_pStopper;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bWorkerRunning{false};
    // The run whose replies count; a stop moves it on, so that a stopped
    // worker's late replies are dropped.
    std::atomic<uint64_t> m_nRun{0};
    int m_nWorkers = 0;
    State m_state;
    std::function<void()> m_notify;
    CStringW m_host;
    bool m_bHostSet = false;
    UINT m_nPort = 3604;
};

}  // namespace shipper
