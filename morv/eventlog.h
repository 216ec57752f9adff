// SEventLog: the system's error log. Entries go to the event-log sink of the
// platform layer (the system log and the application log file); reading
// gives the Application log back newest first.
#pragma once

#include <vector>

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"
#include "platform/core/exceptions.h"
#include "platform/db/longbinary.h"
#include "platform/os/eventlog.h"

class SEventLog {
public:
    enum { modeClosed = 0, modeRead = 1, modeWrite = 2 };

    SEventLog();
    ~SEventLog();
    SEventLog(const SEventLog&) = delete;
    SEventLog& operator=(const SEventLog&) = delete;

    // Mode 1 reads a snapshot of the Application log; mode 2 registers the
    // source for writing. A null source is the application's name, a null
    // server this computer.
    bool Open(int mode, const char16_t* source = nullptr, const char16_t* server = nullptr);
    void Close();
    bool IsOpen() const { return m_hLog != nullptr; }
    int GetMode() const { return m_nMode; }
    int GetRecordSize() const { return m_nRecords; }

    // Record `index` (0 = newest) of the snapshot; every out-argument may be null.
    bool ReadEventLogW(int index, COleDateTime* generated, COleDateTime* written, WORD* type, WORD* category,
                       DWORD* eventId, CString* source, CStringArray* strings, CLongBinary* data);
    // Writes one entry through the registered source (mode 2).
    bool ReportEventW(WORD type, WORD category, DWORD eventId, const CStringArray* strings, CLongBinary* data);

    static bool ReportEventW(const char16_t* source, const char16_t* server, WORD type, WORD category, DWORD eventId,
                             const CStringArray* strings, CLongBinary* data);
    // One entry whose only string is `text`.
    static bool ReportEventW(const char16_t* source, const char16_t* server, WORD type, WORD category, DWORD eventId,
                             const char16_t* text);
    // "text\r\n<system text of the code>", with the code as event ID.
    static bool ReportError(const char16_t* source, const char16_t* server, WORD type, WORD category, DWORD errorCode,
                            const char16_t* text);
    // "text\r\n<the exception's message>", event ID 0.
    static bool ReportException(const char16_t* source, const char16_t* server, WORD type, WORD category,
                                const CException* e, const char16_t* text);
    // The system's message text of an error code (at most 260 characters).
    static CString GetErrorMessage(DWORD errorCode);
    static CString GetLogTypeText(WORD type);

private:
    int m_nMode;
    void* m_hLog;
    std::vector<platform::os::EventRecord> m_records;
    int m_nRecords;
    CString m_source;
    CString m_server;
};
