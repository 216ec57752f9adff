// SSocketFile: a file whose bytes go to or come from a framed socket, so an
// archive can store objects straight onto a connection. A write file (mode
// 1) collects bytes in its buffer (at most 24576 bytes at first) and sends
// them as frames of at most one buffer; a read file (mode 0) asks the
// socket for decoded bytes, never reading past the end of the frame it is
// in, so a reader that stops at the end of a transfer leaves the next one
// on the connection. Failures of the socket raise CFileException after an
// event-log entry; a peer that has gone shows up as endOfFile in Read.
#pragma once

#include "morv/net/socket.h"
#include "platform/core/file.h"

class SSocketFile : public CFile {
public:
    enum : UINT { modeReadSocket = 0, modeWriteSocket = 1 };
    static constexpr UINT kMaxBuffer = 24576;

    SSocketFile(SSocket* socket, UINT mode, UINT bufferSize);
    ~SSocketFile() override = default;

    BOOL IsBufferEmpty() const { return m_nPosition == m_nFill; }
    UINT GetMode() const { return m_nMode; }
    SSocket* GetSocket() const { return m_pSocket; }
    UINT GetBufferSize() const { return static_cast<UINT>(m_buffer.GetSize()); }
    UINT GetFill() const { return m_nFill; }

    // Only moves within the buffered bytes from the current position;
    // anything else raises badSeek.
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* data, UINT count) override;
    void Abort() override;
    // A write file sends its buffered bytes as one frame.
    void Flush() override;
    // Forgets the socket and the buffered bytes (nothing is sent).
    void Close() override;
    // A connection has no length: an archive on it reads as the bytes come.
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override { return m_nPosition; }

private:
    UINT m_nMode;
    SSocket* m_pSocket;
    CByteArray m_buffer;
    UINT m_nPosition = 0;
    UINT m_nFill = 0;
};
