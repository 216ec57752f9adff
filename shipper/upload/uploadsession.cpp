#include "shipper/upload/uploadsession.h"

#include <cmath>
#include <system_error>

#include "morv/numbers.h"
#include "platform/core/exceptions.h"
#include "platform/os/uihook.h"
#include "tether/exchange/protocol.h"

namespace shipper {

const char16_t* StatusCaption(UploadStatus status) {
    switch (status) {
        case UploadStatus::NotStarted: return u"未開始";
        case UploadStatus::InProgress: return u"進行中";
        case UploadStatus::Completed: return u"完了";
        case UploadStatus::Failed: return u"失敗しました";
        case UploadStatus::Cancelled: return u"中止されました";
        case UploadStatus::Deleting: return u"";
    }
    return u"";
}

int ProgressPosition(double progress) {
    if (!(progress >= 0.0 && progress <= 1.0)) return 0;
    return static_cast<int>(std::lround(progress * 100.0));
}

double ParseProgress(const CStringW& text) {
    CStringW t = text;
    t.Trim();
    const double p = AtoF(t.GetString());
    if (std::isnan(p)) return 0.0;
    if (p > 1.0) return 1.0;
    if (p < 0.0) return 0.0;
    return p;
}

CStringW RequestIDOf(const CStringW& message) {
    const int eq = message.Find(u'=');
    const CStringW after = eq >= 0 ? message.Mid(eq + 1) : message;
    return after.Left(36);
}

SUploadSession::SUploadSession() = default;

SUploadSession::~SUploadSession() {
    WaitForStop();
    StopBGThread();
}

void SUploadSession::SetServer(const CStringW& host, UINT port) {
    m_host = host;
    m_bHostSet = true;
    m_nPort = port;
}

CStringW SUploadSession::GetHost() const { return m_bHostSet ? m_host : CStringW(CTether::GetServerAddress()); }

void SUploadSession::SetNotify(std::function<void()> notify) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notify = std::move(notify);
}

SUploadSession::State SUploadSession::GetState() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_state;
}

void SUploadSession::SetState(UploadStatus status, double progress, const CStringW& message) {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state.status = status;
    m_state.progress = progress;
    m_state.message = message;
}

void SUploadSession::SetStatus(UploadStatus status) {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state.status = status;
}

void SUploadSession::SetMessage(const CStringW& message) {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state.message = message;
}

void SUploadSession::Start(DWORD projectID, std::vector<DWORD> buildingIDs) {
    SetState(UploadStatus::InProgress, 0.0, CStringW());
    // The previous worker (ended, or stopped here) is joined first.
    WaitForStop();
    StopBGThread();
    const uint64_t run = ++m_nRun;
    ++m_nWorkers;
    m_bWorkerRunning = true;
    m_pWorker = std::make_unique<std::thread>(&SUploadSession::BGThreadJob, this, projectID, std::move(buildingIDs), run);
}

void SUploadSession::RequestStop() {
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_state.status = UploadStatus::Cancelled;
        m_state.progress = 0.0;
        m_state.message = kCancelledText;
        ++m_nRun;  // the running worker's replies no longer count
    }
    WaitForStop();
    m_pStopper = std::make_unique<std::thread>([this] { StopBGThread(); });
}

void SUploadSession::WaitForStop() {
    if (m_pStopper && m_pStopper->joinable() && m_pStopper->get_id() != std::this_thread::get_id()) m_pStopper->join();
    m_pStopper.reset();
}

void SUploadSession::StopBGThread() {
    m_bStop = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the connection is shut down: the pending receive of the worker
        // fails, and the worker, which owns the socket, closes and deletes it.
        if (m_pSocket) m_pSocket->Abort();
    }
    {
        std::lock_guard<std::mutex> join(m_joinMutex);
        if (m_pWorker) {
            if (m_pWorker->joinable() && m_pWorker->get_id() != std::this_thread::get_id()) m_pWorker->join();
            m_pWorker.reset();
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        DeleteSocketLocked();
    }
    m_bStop = false;
}

void SUploadSession::DeleteSocketLocked() {
    if (!m_pSocket) return;
    m_pSocket->Close();
    delete m_pSocket;
    m_pSocket = nullptr;
}

void SUploadSession::ConnectLocked() {
    DeleteSocketLocked();
    m_pSocket = CTether::CreateOne(CTether::Module5);
    if (!m_pSocket) return;
    const CStringW host = GetHost();
    if (!m_pSocket->Create(0, 1, nullptr) || !m_pSocket->Connect(host.GetString(), m_nPort)) DeleteSocketLocked();
}

void SUploadSession::NotifyLocked(uint64_t run) {
    if (Current(run) && m_notify) m_notify();
}

void SUploadSession::BGThreadJob(DWORD projectID, std::vector<DWORD> buildingIDs, uint64_t run) {
    const tether::Bytes request =
        tether::MakeUploadRequest(projectID, buildingIDs.data(), static_cast<int>(buildingIDs.size()));
    int sent = -1;
    bool connected = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A stop that came first finds no socket to abort: connect nothing.
        if (Current(run)) ConnectLocked();
        connected = m_pSocket != nullptr;
        if (connected) {
            sent = m_pSocket->Send(request.data(), static_cast<int>(request.size()));
        } else if (ApplyIfCurrent(run, [](State& s) {
                       s.status = UploadStatus::Failed;
                       s.message = kConnectFailedText;
                   })) {
            NotifyLocked(run);
        }
    }
    if (connected && sent != static_cast<int>(request.size())) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (ApplyIfCurrent(run, [](State& s) {
                s.status = UploadStatus::Failed;
                s.message = kSendFailedText;
            }))
            NotifyLocked(run);
        connected = false;
    }
    // Only this thread deletes the socket of its run, so it may be used
    // without the mutex while a reply is awaited; a stop aborts it.
    CTether* socket = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        socket = connected ? m_pSocket : nullptr;
    }
    bool more = socket != nullptr;
    while (more) {
        CTether::Reply reply;
        try {
            reply = socket->WaitForReturning();
        } catch (CException&) {
            break;
        }
        more = !tether::IsFinalReply(reply.first);
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool shown = ApplyIfCurrent(run, [&reply](State& s) {
            if (reply.first != tether::ReplyProgress) s.message = reply.second;
            switch (reply.first) {
                case tether::ReplyProgress: s.progress = ParseProgress(reply.second); break;
                case tether::ReplySuccess: s.status = UploadStatus::Completed; break;
                case tether::ReplyRequestFailed:
                case tether::ReplyLocalError: s.status = UploadStatus::Failed; break;
                default: break;
            }
        });
        if (!shown) break;  // stopped: what comes now is not shown
        NotifyLocked(run);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        DeleteSocketLocked();
    }
    m_bWorkerRunning = false;
}

tether::ReplyType SUploadSession::GetBuildingsStatus(SProjectData* project, CStringW& text) {
    WaitForStop();
    StopBGThread();
    const CStringW host = GetHost();
    // No worker runs now; the query's connection lives only for the call.
    CTether* socket = nullptr;
    const CTether::Reply r = CTether::GetBuildingsStatus(project, socket, host.GetString(), m_nPort);
    text = r.second;
    return static_cast<tether::ReplyType>(r.first);
}

int SUploadSession::SendDeleteBuilding(DWORD projectID, const std::vector<DWORD>& buildingIDs) {
    WaitForStop();
    StopBGThread();
    SetState(UploadStatus::Deleting, GetState().progress, CStringW());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_notify) m_notify();
    }
    const tether::Bytes request =
        tether::MakeDeleteRequest(projectID, buildingIDs.data(), static_cast<int>(buildingIDs.size()));
    CTether* socket = nullptr;
    int sent = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ConnectLocked();
        socket = m_pSocket;
        if (socket) {
            sent = socket->Send(request.data(), static_cast<int>(request.size()));
        } else {
            SetState(UploadStatus::Failed, GetState().progress, kConnectFailedText);
            if (m_notify) m_notify();
        }
    }
    if (socket && sent == static_cast<int>(request.size())) {
        for (;;) {
            CTether::Reply reply;
            try {
                reply = socket->WaitForReturning();
            } catch (CException&) {
                break;
            }
            if (reply.first == tether::ReplySuccess) {
                platform::ui::MessageBox(kDeletedText, CStringW(), MB_OK | MB_ICONINFORMATION);
                break;
            }
            if (reply.first == tether::ReplyRequestFailed || reply.first == tether::ReplyLocalError) {
                platform::ui::MessageBox(reply.second, CStringW(), MB_OK | MB_ICONERROR);
                break;
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        DeleteSocketLocked();
        SetState(UploadStatus::NotStarted, GetState().progress, CStringW());
        if (m_notify) m_notify();
    }
    return 0;
}

}  // namespace shipper
