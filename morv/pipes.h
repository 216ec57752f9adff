// CNamedPipe: a connection between two processes of this computer that
// tells its owner about connection, incoming data and disconnection through
// virtual functions run on the thread that opened the first pipe.
//
// Here a pipe is a local socket in the user's runtime folder (only this user
// can reach it, and both ends check the peer's user). Each open pipe runs one
// worker thread that waits for a client or for data and posts notifications
// to one hidden window of the process; that window calls the virtuals.
// Strings travel as UTF-16 with a terminating zero.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/cstring.h"
#include "platform/core/types.h"

namespace morv::pipes {

// What a pipe received and its reader has not taken yet. Bytes come in at the
// back and are taken from the front; the room of taken bytes is given back
// in one move once it is half the buffer or more, so that taking many small
// pieces costs time in proportion to their bytes.
class Inbox {
public:
    void Append(const BYTE* data, size_t size) { m_bytes.insert(m_bytes.end(), data, data + size); }
    const BYTE* Data() const { return m_bytes.data() + m_head; }
    size_t Size() const { return m_bytes.size() - m_head; }
    bool Empty() const { return m_head == m_bytes.size(); }
    BYTE operator[](size_t i) const { return m_bytes[m_head + i]; }
    // Drops the first size bytes (at most all there are).
    void Consume(size_t size);
    void Clear() {
        m_bytes.clear();
        m_head = 0;
    }

private:
    std::vector<BYTE> m_bytes;
    size_t m_head = 0;  // bytes before it are taken
};

// The byte offset of the first zero unit (two zero bytes at an even offset)
// within the first `limit` bytes; npos without one.
size_t FindTerminator(const Inbox& inbox, size_t limit);
// Takes one string off the front of what a pipe received: up to its zero
// unit, else the whole units there are, with `more` set when the rest may
// still come (byte mode). In message mode the string ends with the first
// message at the latest; that message's size goes down by what was taken.
std::u16string TakeString(Inbox& inbox, std::deque<size_t>& messageSizes, bool messages, bool& more);

}  // namespace morv::pipes

#define PIPE_ACCESS_INBOUND 0x00000001u
#define PIPE_ACCESS_OUTBOUND 0x00000002u
#define PIPE_ACCESS_DUPLEX 0x00000003u

class CNamedPipe {
public:
    enum { notifyConnect = 0, notifyRead = 1, notifyWrite = 2, notifyClose = 3 };
    static constexpr UINT WM_PIPE_NOTIFY = 0x8000;   // WM_APP
    static constexpr UINT WM_PIPE_DESTROY = 0x8001;  // WM_APP + 1

    CNamedPipe();
    virtual ~CNamedPipe();
    CNamedPipe(const CNamedPipe&) = delete;
    CNamedPipe& operator=(const CNamedPipe&) = delete;

    // Server: mode bits 0-1 direction (1 in, 2 out, 3 both; 0 fails), bit 2
    // message type. maxInstances and bufferSize are accepted as given; one
    // client is served at a time.
    BOOL CreatePipe(const char16_t* pipePath, DWORD mode, DWORD maxInstances = 1, DWORD bufferSize = 4096);
    // Client: mode bits 0-1: 1 read, 2 write, 3 both.
    BOOL ConnectPipe(const char16_t* pipePath, DWORD mode);
    void Close();
    BOOL IsOpen() const { return m_hPipe != INVALID_HANDLE_VALUE; }
    HANDLE GetHandle() const { return m_hPipe; }

    BOOL WriteString(const char16_t* text);
    // One string with its terminator leaves the pipe; no data: TRUE, text
    // unchanged. *more is set when the string continues beyond what arrived.
    BOOL ReadString(CStringW& text, BOOL* more = nullptr);
    // The count written, 0xFFFFFFFF on failure.
    DWORD WriteData(const void* data, DWORD count);
    // The count read (waiting for data when none is there), 0xFFFFFFFF on
    // failure. In message mode one message at most; a longer one leaves the
    // rest with ERROR_MORE_DATA as the last error.
    DWORD ReadData(void* buffer, DWORD count);
    BOOL TransactString(const char16_t* request, CStringW& reply);
    // A local peer runs as this user already: TRUE while a client is connected.
    BOOL ImpersonateNamedPipeClient();

    static CNamedPipe* FromHandle(HANDLE pipe);
    // The hidden notification window; null while no pipe is open.
    static HWND GetNotifyWindow();

    virtual void OnConnect(int error) {}
    virtual void OnRead(int error) {}
    virtual void OnWrite(int error) {}
    virtual void OnClose(int error) {}
    virtual void OnDestroy(unsigned error) {}

protected:
    bool WaitPipeNotify(WPARAM code);
    void PostPipeNotify(WORD code, WORD error);
    bool SetupPipeWnd();
    void CleanupPipeWnd();
    bool CreatePipeThread();

private:
    BOOL Start();
    void Worker();
    void StopWorker();
    bool SendAll(const void* data, size_t size, DWORD* error);
    void DropConnection();

    HANDLE m_hPipe;
    std::thread m_thread;
    DWORD m_dwThreadID;

    bool m_server = false;
    bool m_messages = false;
    bool m_canRead = true;
    bool m_canWrite = true;
    int m_listenFd = -1;
    int m_lockFd = -1;
    int m_wake[2] = {-1, -1};
    std::string m_socketPath;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};

    // Shared with the worker: the connected socket and what it received.
    std::mutex m_io;
    std::condition_variable m_arrived;
    int m_fd = -1;
    bool m_peerClosed = false;
    morv::pipes::Inbox m_inbox;
    std::deque<size_t> m_messageSizes;  // message mode: sizes of the messages in m_inbox
};


