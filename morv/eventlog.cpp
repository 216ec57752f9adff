#include "morv/eventlog.h"

#include <cstring>

#include "platform/os/uihook.h"

namespace {

CString SourceOrDefault(const char16_t* source) {
    return source && *source ? CString(source) : platform::os::ApplicationName();
}

CString ServerOrDefault(const char16_t* server) {
    return server && *server ? CString(server) : CString(platform::os::ComputerName());
}

}  // namespace

SEventLog::SEventLog() : m_nMode(modeClosed), m_hLog(nullptr), m_nRecords(0) {}

SEventLog::~SEventLog() {
    if (m_hLog) Close();
}

bool SEventLog::Open(int mode, const char16_t* source, const char16_t* server) {
    if (m_hLog) {
        ReportEventW(source, server, EVENTLOG_ERROR_TYPE, 0, 0,
                     u"既にオープン済みのイベントログハンドラに対しては、新規イベントログのオープンを許可していません。");
        return false;
    }
    if (mode == modeWrite) {
        m_source = SourceOrDefault(source);
        m_server = ServerOrDefault(server);
        m_hLog = this;
        m_nMode = modeWrite;
        return true;
    }
    if (mode != modeRead) return false;
    std::vector<platform::os::EventRecord> records;
    if (!platform::os::CurrentEventSink().ReadAll(records)) {
        CString text = CString(u"Morv Libraryのイベントログ読み込みを読み込んでいる") + SourceOrDefault(source) +
                       u"の処理中での" + ServerOrDefault(server) + u"のイベントログの取得に失敗しました。";
        ReportEventW(source, server, EVENTLOG_ERROR_TYPE, 0, 0, text);
        return false;
    }
    m_records = std::move(records);
    m_nRecords = static_cast<int>(m_records.size());
    m_source = SourceOrDefault(source);
    m_server = ServerOrDefault(server);
    m_hLog = this;
    m_nMode = modeRead;
    return true;
}

void SEventLog::Close() {
    m_records.clear();
    m_nRecords = 0;
    m_nMode = modeClosed;
    m_hLog = nullptr;
}

bool SEventLog::ReadEventLogW(int index, COleDateTime* generated, COleDateTime* written, WORD* type, WORD* category,
                              DWORD* eventId, CString* source, CStringArray* strings, CLongBinary* data) {
    if (m_nMode != modeRead || index < 0 || index >= m_nRecords) return false;
    const platform::os::EventRecord& r = m_records[static_cast<size_t>(index)];
    if (generated) *generated = COleDateTime(static_cast<int64_t>(r.timeGenerated));
    if (written) *written = COleDateTime(static_cast<int64_t>(r.timeWritten));
    if (type) *type = r.type;
    if (category) *category = r.category;
    if (eventId) *eventId = r.eventId;
    if (source) *source = CString(std::u16string_view(r.source));
    if (strings) {
        strings->SetSize(static_cast<INT_PTR>(r.strings.size()));
        for (size_t i = 0; i < r.strings.size(); ++i)
            strings->SetAt(static_cast<INT_PTR>(i), CString(std::u16string_view(r.strings[i])));
    }
    if (data) {
        const size_t n = r.data.size();
        if (!data->m_hData || GlobalSize(data->m_hData) < n) {
            HGLOBAL block = data->m_hData ? GlobalReAlloc(data->m_hData, n, GMEM_MOVEABLE)
                                          : GlobalAlloc(GMEM_MOVEABLE, n);
            if (!block) return false;
            data->m_hData = block;
        }
        // The length always tells how many of the block's bytes are this record's.
        data->m_dwDataLength = n;
        if (n) {
            void* p = GlobalLock(data->m_hData);
            if (!p) return false;
            std::memcpy(p, r.data.data(), n);
            GlobalUnlock(data->m_hData);
        }
    }
    return true;
}

static bool WriteEntry(const CString& source, const CString& server, WORD type, WORD category, DWORD eventId,
                       const CStringArray* strings, CLongBinary* data) {
    platform::os::EventRecord r;
    r.source = std::u16string(source.View());
    r.computer = std::u16string(server.View());
    r.type = type;
    r.category = category;
    r.eventId = eventId;
    if (strings)
        for (INT_PTR i = 0; i < strings->GetSize(); ++i) r.strings.emplace_back(strings->GetAt(i).View());
    if (data && data->m_hData && data->m_dwDataLength) {
        if (const void* p = GlobalLock(data->m_hData)) {
            size_t n = std::min(data->m_dwDataLength, GlobalSize(data->m_hData));
            r.data.assign(static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
            GlobalUnlock(data->m_hData);
        }
    }
    return platform::os::CurrentEventSink().Write(std::move(r));
}

bool SEventLog::ReportEventW(WORD type, WORD category, DWORD eventId, const CStringArray* strings, CLongBinary* data) {
    if (m_nMode != modeWrite) return false;
    return WriteEntry(m_source, m_server, type, category, eventId, strings, data);
}

bool SEventLog::ReportEventW(const char16_t* source, const char16_t* server, WORD type, WORD category, DWORD eventId,
                             const CStringArray* strings, CLongBinary* data) {
    SEventLog log;
    if (!log.Open(modeWrite, source, server)) return false;
    return log.ReportEventW(type, category, eventId, strings, data);
}

bool SEventLog::ReportEventW(const char16_t* source, const char16_t* server, WORD type, WORD category, DWORD eventId,
                             const char16_t* text) {
    CStringArray strings;
    strings.Add(CString(text ? text : u""));
    return ReportEventW(source, server, type, category, eventId, &strings, nullptr);
}

bool SEventLog::ReportError(const char16_t* source, const char16_t* server, WORD type, WORD category, DWORD errorCode,
                            const char16_t* text) {
    CString msg;
    msg.Format(u"%s\r\n%s", text ? text : u"", GetErrorMessage(errorCode).GetString());
    return ReportEventW(source, server, type, category, errorCode, msg);
}

bool SEventLog::ReportException(const char16_t* source, const char16_t* server, WORD type, WORD category,
                                const CException* e, const char16_t* text) {
    char16_t buf[1024] = {};
    if (e) e->GetErrorMessage(buf, 1024);
    CString msg;
    msg.Format(u"%s\r\n%s", text ? text : u"", buf);
    return ReportEventW(source, server, type, category, 0, msg);
}

CString SEventLog::GetErrorMessage(DWORD errorCode) {
    CString text(std::u16string_view(platform::os::SystemErrorText(errorCode)));
    return text.Left(260);
}

CString SEventLog::GetLogTypeText(WORD type) {
    switch (type) {
    case EVENTLOG_ERROR_TYPE: return u"エラー";
    case EVENTLOG_WARNING_TYPE: return u"警告";
    case EVENTLOG_INFORMATION_TYPE: return u"情報";
    case EVENTLOG_AUDIT_SUCCESS: return u"成功";
    case EVENTLOG_AUDIT_FAILURE: return u"失敗";
    default: return CString();
    }
}
