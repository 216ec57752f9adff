#include "platform/core/stdiofile.h"

#include <string>

#include "platform/core/cp932.h"

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
constexpr size_t kWriteBuffer = 64 * 1024;
}

CStdioFile::~CStdioFile() {
    if (IsOpen() && !m_write.empty()) {
        try {
            FlushBuffer();
        } catch (CException&) {
        }
    }
}

void CStdioFile::FlushBuffer() const {
    if (m_write.empty()) return;
    std::string bytes;
    bytes.swap(m_write);
    const_cast<CStdioFile*>(this)->CFile::Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void CStdioFile::Flush() {
    FlushBuffer();
    CFile::Flush();
}

ULONGLONG CStdioFile::GetLength() const {
    FlushBuffer();
    return CFile::GetLength();
}

void CStdioFile::ResetText() {
    m_bEof = false;
    m_nPending = -1;
}

bool CStdioFile::Open(const char16_t* lpszFileName, UINT nOpenFlags, CFileException* pError) {
    ResetText();
    m_bText = (nOpenFlags & typeBinary) == 0;
    return CFile::Open(lpszFileName, nOpenFlags & ~static_cast<UINT>(typeText | typeBinary), pError);
}

void CStdioFile::Close() {
    if (IsOpen()) {
        try {
            FlushBuffer();
        } catch (CException&) {
            m_write.clear();
            ResetText();
            CFile::Abort();
            throw;
        }
    }
    ResetText();
    CFile::Close();
}

void CStdioFile::Abort() {
    m_write.clear();
    ResetText();
    CFile::Abort();
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    FlushBuffer();
    ResetText();
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const {
    const ULONGLONG pos = CFile::GetPosition() + m_write.size();
    return (m_nPending >= 0 && pos > 0) ? pos - 1 : pos;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    FlushBuffer();
    if (!m_bText) return CFile::Read(lpBuf, nCount);
    if (m_bEof || nCount == 0) return 0;
    auto* out = static_cast<unsigned char*>(lpBuf);
    UINT filled = 0;
    while (filled == 0) {
        UINT got = 0;
        if (m_nPending >= 0) {
            out[got++] = static_cast<unsigned char>(m_nPending);
            m_nPending = -1;
        }
        if (got < nCount) got += CFile::Read(out + got, nCount - got);
        if (got == 0) return 0;
        // A CR at the end of the chunk may begin a CR LF pair: look at the next byte.
        if (out[got - 1] == '\r') {
            unsigned char next = 0;
            if (CFile::Read(&next, 1) == 1) {
                if (next == '\n')
                    out[got - 1] = '\n';
                else
                    m_nPending = next;
            }
        }
        for (UINT i = 0; i < got; ++i) {
            const unsigned char c = out[i];
            if (c == 0x1A) {
                m_bEof = true;
                m_nPending = -1;
                return filled;
            }
            if (c == '\r' && i + 1 < got && out[i + 1] == '\n') continue;
            out[filled++] = c;
        }
    }
    return filled;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName.GetString());
    const auto* in = static_cast<const char*>(lpBuf);
    if (!m_bText) {
        m_write.append(in, nCount);
    } else {
        for (UINT i = 0; i < nCount; ++i) {
            if (in[i] == '\n') m_write.push_back('\r');
            m_write.push_back(in[i]);
        }
    }
    if (m_write.size() >= kWriteBuffer) FlushBuffer();
}

BOOL CStdioFile::ReadString(CStringW& rString) {
    std::string line;
    bool any = false;
    unsigned char c = 0;
    while (Read(&c, 1) == 1) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!any) return FALSE;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rString = cp932::ToWide(line.data(), static_cast<int>(line.size()));
    return TRUE;
}

void CStdioFile::WriteString(const char16_t* lpsz) {
    if (!lpsz) return;
    const CStringA bytes = cp932::ToNarrow(lpsz);
    Write(bytes.GetString(), static_cast<UINT>(bytes.GetLength()));
}
