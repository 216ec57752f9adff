#include "morv/net/socketfile.h"

#include <algorithm>
#include <cstring>

#include "morv/eventlog.h"

SSocketFile::SSocketFile(SSocket* socket, UINT mode, UINT bufferSize) : m_nMode(mode), m_pSocket(socket) {
    m_buffer.SetSize(std::min(bufferSize, kMaxBuffer));
}

ULONGLONG SSocketFile::Seek(LONGLONG offset, UINT from) {
    if (from == CFile::current) {
        const LONGLONG target = static_cast<LONGLONG>(m_nPosition) + offset;
        if (target >= 0 && target < static_cast<LONGLONG>(m_nFill)) {
            m_nPosition = static_cast<UINT>(target);
            return m_nPosition;
        }
        AfxThrowFileException(CFileException::badSeek);
    }
    if (from == CFile::begin || from == CFile::end) AfxThrowFileException(CFileException::badSeek);
    return m_nPosition;
}

ULONGLONG SSocketFile::GetLength() const { AfxThrowNotSupportedException(); }

UINT SSocketFile::Read(void* buffer, UINT count) {
    if (count == 0) return 0;
    if (!m_pSocket) AfxThrowFileException(CFileException::endOfFile);
    BYTE* out = static_cast<BYTE*>(buffer);
    const int r = m_pSocket->ReceiveWithinFrame(out, static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF)));
    if (r == 0) AfxThrowFileException(CFileException::endOfFile);
    if (r < 0) {
        SEventLog::ReportError(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, static_cast<DWORD>(WSAGetLastError()),
                               u"SSocketFile::Read()\r\nSSocket::Receive()の関数に失敗しました。");
        AfxThrowFileException(CFileException::genericException);
    }
    return static_cast<UINT>(r);
}

void SSocketFile::Write(const void* data, UINT count) {
    const BYTE* p = static_cast<const BYTE*>(data);
    const UINT room = static_cast<UINT>(m_buffer.GetSize());
    if (m_nFill + count < room) {
        std::memcpy(m_buffer.GetData() + m_nFill, p, count);
        m_nFill += count;
        return;
    }
    // Fill the buffer up and send it.
    const UINT first = room > m_nFill ? room - m_nFill : 0;
    if (first) std::memcpy(m_buffer.GetData() + m_nFill, p, first);
    m_nFill += first;
    p += first;
    count -= first;
    Flush();
    // Whole buffers straight from the caller's bytes, one frame each.
    while (room > 0 && count >= room) {
        const int sent = m_pSocket ? m_pSocket->Send(p, static_cast<int>(room), 0) : -1;
        if (sent < 0) {
            SEventLog::ReportError(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, static_cast<DWORD>(WSAGetLastError()),
                                   u"SSocketFile::Write()\r\nSSocket::Send()の関数に失敗しました。");
            AfxThrowFileException(CFileException::genericException);
        }
        if (sent == 0) AfxThrowFileException(CFileException::genericException);  // the peer has gone
        p += sent;
        count -= static_cast<UINT>(sent);
    }
    if (count) {
        if (m_nFill + count > static_cast<UINT>(m_buffer.GetSize())) m_buffer.SetSize(m_nFill + count);
        std::memcpy(m_buffer.GetData() + m_nFill, p, count);
        m_nFill += count;
    }
}

void SSocketFile::Flush() {
    if (m_nMode != modeWriteSocket) return;
    while (m_nPosition < m_nFill) {
        const int sent = m_pSocket ? m_pSocket->Send(m_buffer.GetData() + m_nPosition,
                                                     static_cast<int>(m_nFill - m_nPosition), 0)
                                   : -1;
        if (sent <= 0) {
            // Sizes and the peer only: the unsent bytes themselves stay out of the log.
            const int error = WSAGetLastError();
            CStringW address;
            UINT port = 0;
            if (m_pSocket) m_pSocket->GetPeerName(address, port);
            CStringW text;
            text.Format(u"SSocketFile::Flush()\r\nアドレス: %s\r\nポート: %d\r\nメモリデータ:\r\n(%d bytes)", address.GetString(),
                        static_cast<int>(port), static_cast<int>(m_nFill - m_nPosition));
            SEventLog::ReportError(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, static_cast<DWORD>(error), text);
            AfxThrowFileException(CFileException::genericException);
        }
        m_nPosition += static_cast<UINT>(sent);
    }
    m_nPosition = m_nFill = 0;
}

void SSocketFile::Abort() {
    if (m_pSocket) m_pSocket->Abort();
}

void SSocketFile::Close() {
    m_nPosition = m_nFill = 0;
    m_pSocket = nullptr;
}
