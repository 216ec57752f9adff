// CTether: the exchange socket of the web viewer exchange protocol (see
// protocol.h), as a client and as a server.
//
// Client: CreateOne, SSocket::Create (port 0), Connect, Send of one request
// frame, WaitForReturning once or in a loop, Close, delete. Every problem the
// client finds itself comes back as the reply (18, text), never as an
// exception. A reply that does not arrive within the socket's wait limit
// (SetTimeout; 600 seconds for a new object) is a network error; SSocket::
// Abort from another thread ends a pending wait the same way.
//
// Server: HostServer (or Create and Listen) starts one listening thread that
// accepts connections and serves one request on each, in turn. The whole
// request must arrive within the request time limit (SetRequestTimeout, 30
// seconds at first), so a peer that stalls costs the others at most that.
// Only the admitted pairs (module type, request type) get an answer; the
// connection is closed after the one request. Destroying the object, Close
// or a second Listen wakes the listening thread and joins it.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "morv/net/containersocket.h"
#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "tether/exchange/protocol.h"
#include "tether/transfer/simplebuilding.h"

class SProjectData;

class CTether : public CContainerSocket {
public:
    // The client's module; the uploader and the status query use Module5,
    // a connection accepted by the server has Module0.
    enum ModuleType : int {
        Module0 = 0,
        Module1,
        Module2,
        Module3,
        Module4,
        Module5,
        Module6,
        Module7,
        Module8,
        ModuleCount
    };
    // (reply type, text).
    using Reply = std::pair<int, CString>;
    using BuildingArray = CArray<SimpleBuilding, const SimpleBuilding&>;

    static constexpr int kWaitLimitSeconds = 600;
    static constexpr int kDefaultRequestTimeout = 30;

    // A new client object owned by the caller; null for a type out of range
    // or when the socket start-up fails (the next call tries it again).
    static CTether* CreateOne(ModuleType type);
    ~CTether() override;

    ModuleType GetModuleType() const { return m_nModuleType; }

    // SSocket::Connect: resolve, connect within the wait limit.
    virtual BOOL Connect(const char16_t* host, UINT port);
    // Starts listening and the listening thread (ending one started
    // before); 1, or 0 with the socket error (the socket is then closed).
    virtual BOOL Listen(int backlog);
    // Sends the whole buffer within the wait limit: the length, or -1 (or
    // the bytes sent before a failure).
    virtual int Send(const void* buffer, int length);
    // Reads one reply frame: (14 to 17, text) or (18, error text).
    virtual Reply WaitForReturning();

    // Create on the port, bound to `address`, else to the one the machine
    // settings name (GetListenAddress), and Listen with backlog 5. Port 0
    // takes a free port (GetSockName).
    bool HostServer(int port, const char16_t* address = nullptr);
    // The address the server listens on when none is given: the machine
    // setting "ExchangeListenAddress" ("0.0.0.0" for every interface), else
    // the loopback address.
    static CString GetListenAddress();
    static constexpr const char16_t* kDefaultListenAddress = u"127.0.0.1";
    // Ends the listening thread, if any, and waits for it.
    void StopListening();
    bool IsServing() const { return m_pListener != nullptr; }
    // Seconds a connection may take to deliver its request (1 to 65535);
    // -1 and no change otherwise.
    int SetRequestTimeout(int seconds);

    void Close() override;
    // Replies are read by WaitForReturning alone: bytes that the socket
    // layer moved aside on a read notice wait there for it, instead of
    // being taken for containers.
    void OnReceive(int errorCode) override { (void)errorCode; }

    // The server host: the machine setting "ServerAddress", else the
    // built-in host.
    static CString GetServerAddress();
    static constexpr const char16_t* kDefaultServerHost = u"webviewer.morv.invalid";

    // The server's status of the project's buildings: (16, status text),
    // the server's failure, (17, "...(0)") without a connection, (18, text)
    // for the client's own errors, (18, "") for a null project. `socket`
    // holds the connection while the query runs (so that another thread
    // may abort it) and is null on return.
    static Reply GetBuildingsStatus(SProjectData* project, CTether*& socket);
    static Reply GetBuildingsStatus(SProjectData* project, CTether*& socket, const char16_t* host, UINT port);
    // Appends the rows of a status text; a text that ends early gives the
    // complete rows before the break.
    static void ParseBuildingsStatus(CString text, BuildingArray& rows);

    // The socket start-up: true when sockets can be used. Replaceable for
    // tests; returns the previous one.
    using StartupFunction = bool (*)();
    static StartupFunction SetStartup(StartupFunction startup);

protected:
    explicit CTether(ModuleType type);

    // The listening thread's body on the listening socket's handle.
    void ListeningThread(SOCKET listening);
    // A new object for an accepted connection (module type 0).
    virtual CTether* NewConnection();
    // Gives the object its temporary buffer file; false when it has one.
    bool SetupBufferFile();

    // Server side: the request after its total length (`remaining` bytes).
    virtual void Receive(int remaining);
    virtual void ReceiveUploadProject(int length);
    virtual void ReceiveUploadCompany(int length);
    // The project upload's work after its checks: opens the database,
    // loads the project and its buildings and prepares its file.
    virtual void PrepareUploadProject(DWORD projectID);
    // Client side: the reply after its first 8 bytes (`remaining` bytes,
    // -1 when the total length was impossible).
    virtual Reply ReceiveProgress(int remaining);
    virtual Reply ReceiveRequestFailed(int remaining);
    virtual Reply ReceiveSuccess(int remaining);
    virtual Reply ReceiveInfo(int remaining);
    virtual void SendRequestFailed(CString text);
    virtual void SendSuccess(CString text);

    // Up to `count` bytes of the connection before the current deadline,
    // the peer's close, an error or a stop of the listener: the number read.
    int ReadBytes(void* buffer, int count);
    // Reads the text of a reply of that type.
    Reply ReadReplyText(int type, int remaining);
    void StartDeadline();

private:
    void ServeConnection(SOCKET accepted);
    int TakeReceivedBytes(BYTE* out, int count);
    int WaitLimitSeconds() const;

    ModuleType m_nModuleType;
    std::unique_ptr<std::thread> m_pListener;
    std::atomic<bool> m_bStop{false};
    // Wakes the listening thread and the connection it serves.
    int m_nWakeFd = -1;
    // The listener's wake handle, seen by a connection it serves.
    int m_nInterruptFd = -1;
    std::atomic<int> m_nRequestTimeout{kDefaultRequestTimeout};
    std::chrono::steady_clock::time_point m_deadline{};
};
