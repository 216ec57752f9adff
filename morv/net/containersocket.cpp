#include "morv/net/containersocket.h"

#include "morv/eventlog.h"
#include "platform/core/archive.h"

IMPLEMENT_DYNAMIC(CContainerSocket, SSocket)

CContainerSocket::~CContainerSocket() {
    m_pReadFile.reset();
    m_pWriteFile.reset();
}

void CContainerSocket::OnInitialSocket() {
    SSocket::OnInitialSocket();
    m_pReadFile = std::make_unique<SSocketFile>(this, SSocketFile::modeReadSocket, kFileBuffer);
    m_pWriteFile = std::make_unique<SSocketFile>(this, SSocketFile::modeWriteSocket, kFileBuffer);
}

void CContainerSocket::Close() {
    m_pReadFile.reset();
    m_pWriteFile.reset();
    SSocket::Close();
}

BOOL CContainerSocket::IsBufferEmpty() const {
    if (!m_pReadFile) return TRUE;
    return m_pReadFile->IsBufferEmpty() && SSocket::IsBufferEmpty();
}

bool CContainerSocket::SendContainer(STransferContainer& container) {
    if (!IsOpen() || !m_pWriteFile) return false;
    CArchive ar(m_pWriteFile.get(), CArchive::store, 4096);
    try {
        container.Serialize(ar);
        ar.Close();
        m_pWriteFile->Flush();
    } catch (CException& e) {
        ar.Abort();
        SEventLog::ReportException(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, &e,
                                   u"CContainerSocket::SendContainer(STransferContainer& temp)");
        return false;
    }
    return true;
}

bool CContainerSocket::ReceiveContainer(STransferContainer& container) {
    if (!m_pReadFile) return false;
    CArchive ar(m_pReadFile.get(), CArchive::load, 0);
    try {
        container.Serialize(ar);
        ar.Close();
        m_pReadFile->Flush();
    } catch (CException& e) {
        SEventLog::ReportException(nullptr, nullptr, EVENTLOG_ERROR_TYPE, 0, &e,
                                   u"CContainerSocket::ReceiveContainer()\nコンテナの受信中にエラーが発生しました。");
        ar.Abort();
        return false;
    }
    return true;
}

void CContainerSocket::DeleteContainer(STransferContainer& container) {
    for (INT_PTR i = container.GetSize() - 1; i >= 0; --i) {
        delete container[i];
        container[i] = nullptr;
    }
}

void CContainerSocket::OnReceive(int errorCode) {
    (void)errorCode;
    if (IsBufferEmpty()) return;
    STransferContainer container;
    const bool received = ReceiveContainer(container);
    const bool keep = received && OnReceiveContainer(container);
    const int error = WSAGetLastError();
    DeleteContainer(container);
    if (!keep) PostCloseMessage(static_cast<UINT>(error));
}
