// CContainerSocket: a framed socket that exchanges transfer containers.
// Each connection has a read and a write socket file; a container goes out
// through an archive on the write file (frames of at most 24576 bytes, the
// last one at the final flush) and comes in through an archive on the read
// file whenever data is waiting. A derived class takes the containers in
// OnReceiveContainer.
#pragma once

#include <memory>

#include "morv/net/container.h"
#include "morv/net/socket.h"
#include "morv/net/socketfile.h"

class CContainerSocket : public SSocket {
    DECLARE_DYNAMIC(CContainerSocket)
public:
    static constexpr UINT kFileBuffer = 32768;

    CContainerSocket() = default;
    ~CContainerSocket() override;

    // False when the socket is closed or has no write file, and after any
    // failure (written to the event log).
    bool SendContainer(STransferContainer& container);
    // Waits for one whole container (within the wait limit).
    bool ReceiveContainer(STransferContainer& container);
    // Deletes every object, last to first; the entries stay.
    static void DeleteContainer(STransferContainer& container);

    // Called for each container received; objects left in it are deleted
    // afterwards. False ends the connection. The base keeps nothing.
    virtual bool OnReceiveContainer(STransferContainer& container) {
        (void)container;
        return true;
    }

    void Close() override;
    BOOL IsBufferEmpty() const override;
    void OnInitialSocket() override;
    void OnClose(int errorCode) override { (void)errorCode; }
    void OnReceive(int errorCode) override;

    SSocketFile* GetReadFile() const { return m_pReadFile.get(); }
    SSocketFile* GetWriteFile() const { return m_pWriteFile.get(); }

private:
    std::unique_ptr<SSocketFile> m_pReadFile;
    std::unique_ptr<SSocketFile> m_pWriteFile;
};
