// SNetCommandSocket: a framed socket that exchanges command records in their
// binary form. Each record that arrives is sent (synchronously) to the
// message window as the receive message, wParam the socket and lParam the
// record, which lives only while the message is handled; the end of the
// connection is announced with the close message (when not 0).
#pragma once

#include <memory>

#include "morv/net/netcommand.h"
#include "morv/net/socket.h"
#include "morv/net/socketfile.h"

class SNetCommandSocket : public SSocket {
    DECLARE_DYNAMIC(SNetCommandSocket)
public:
    static constexpr UINT kFileBuffer = 32768;

    SNetCommandSocket() = default;
    SNetCommandSocket(UINT receiveMessage, UINT closeMessage, HWND messageWindow = nullptr)
        : m_nReceiveMessage(receiveMessage), m_nCloseMessage(closeMessage), m_hMessageWnd(messageWindow) {}
    ~SNetCommandSocket() override;

    void SetupMessageID(UINT receiveMessage, UINT closeMessage) {
        m_nReceiveMessage = receiveMessage;
        m_nCloseMessage = closeMessage;
    }
    // The window that gets the receive and close messages (none: not sent).
    void SetMessageWindow(HWND window) { m_hMessageWnd = window; }

    void Close() override;
    BOOL IsBufferEmpty() const override;
    void OnInitialSocket() override;
    void OnClose(int errorCode) override;
    void OnReceive(int errorCode) override;

    // One record from the connection (waits within the wait limit).
    bool ReceiveNetCommand(SNetCommand* record);
    // Writes the record and sends its frames; false when not connected.
    bool SendNetCommand(SNetCommand* record);
    // Connects, sends the record and, with a reply record, waits for one.
    static bool SendNetCommand(const char16_t* host, UINT port, SNetCommand* record, SNetCommand* reply);

private:
    UINT m_nReceiveMessage = 0;
    UINT m_nCloseMessage = 0;
    HWND m_hMessageWnd = nullptr;
    std::unique_ptr<SSocketFile> m_pReadFile;
    std::unique_ptr<SSocketFile> m_pWriteFile;
};
