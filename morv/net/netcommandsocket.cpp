#include "morv/net/netcommandsocket.h"

#include "morv/eventlog.h"
#include "platform/core/archive.h"

IMPLEMENT_DYNAMIC(SNetCommandSocket, SSocket)

SNetCommandSocket::~SNetCommandSocket() {
    m_pReadFile.reset();
    m_pWriteFile.reset();
}

void SNetCommandSocket::Close() {
    SSocket::Close();
    m_pReadFile.reset();
    m_pWriteFile.reset();
}

BOOL SNetCommandSocket::IsBufferEmpty() const {
    if (!m_pReadFile) return TRUE;
    return m_pReadFile->IsBufferEmpty() && SSocket::IsBufferEmpty();
}

void SNetCommandSocket::OnInitialSocket() {
    SSocket::OnInitialSocket();
    m_pReadFile = std::make_unique<SSocketFile>(this, SSocketFile::modeReadSocket, kFileBuffer);
    m_pWriteFile = std::make_unique<SSocketFile>(this, SSocketFile::modeWriteSocket, kFileBuffer);
}

void SNetCommandSocket::OnClose(int errorCode) {
    Close();
    if (m_nCloseMessage && m_hMessageWnd)
        SendMessageW(m_hMessageWnd, m_nCloseMessage, reinterpret_cast<WPARAM>(this), errorCode);
}

void SNetCommandSocket::OnReceive(int errorCode) {
    (void)errorCode;
    if (!m_pReadFile) return;
    do {
        SNetCommand record;
        if (!ReceiveNetCommand(&record)) return;
        if (m_hMessageWnd)
            SendMessageW(m_hMessageWnd, m_nReceiveMessage, reinterpret_cast<WPARAM>(this),
                         reinterpret_cast<LPARAM>(&record));
    } while (m_pReadFile && !m_pReadFile->IsBufferEmpty());
}

bool SNetCommandSocket::ReceiveNetCommand(SNetCommand* record) {
    if (!m_pReadFile || !record) return false;
    CArchive ar(m_pReadFile.get(), CArchive::load, 4096);
    try {
        record->Serialize(ar);
        ar.Close();
        m_pReadFile->Flush();
    } catch (CException& e) {
        SEventLog::ReportException(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, &e, u"SNetCommandSocket::OnReceive()");
        ar.Abort();
        PostCloseMessage(WSAENETDOWN);
        return false;
    }
    return true;
}

bool SNetCommandSocket::SendNetCommand(SNetCommand* record) {
    if (!IsOpen() || !m_pWriteFile || !record) return false;
    CArchive ar(m_pWriteFile.get(), CArchive::store, 4096);
    try {
        record->Serialize(ar);
        ar.Close();
        m_pWriteFile->Flush();
    } catch (CException& e) {
        ar.Abort();
        SEventLog::ReportException(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, &e,
                                   u"SNetCommandSocket::SendNetCommand(SNetCommand* pCommand)");
        PostCloseMessage(0);
        return false;
    }
    return true;
}

bool SNetCommandSocket::SendNetCommand(const char16_t* host, UINT port, SNetCommand* record, SNetCommand* reply) {
    auto socket = std::make_unique<SNetCommandSocket>();
    if (!socket->Connect(host, port)) return false;
    bool result = socket->SendNetCommand(record);
    if (result && reply) result = socket->ReceiveNetCommand(reply);
    socket->Close();
    return result;
}
