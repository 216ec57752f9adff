// The event-log sink: where the system's error log goes.
//
// The default sink writes every entry to the system log (ident = source) and
// appends it with all its fields to
//   ${XDG_STATE_HOME:-~/.local/state}/morv/eventlog/Application.log
// (one JSON object per line, at most 1 MiB, with one rotated file .1), which
// ReadAll gives back newest first. Tests install a MemoryEventSink.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/types.h"

#define EVENTLOG_SUCCESS 0x0000
#define EVENTLOG_ERROR_TYPE 0x0001
#define EVENTLOG_WARNING_TYPE 0x0002
#define EVENTLOG_INFORMATION_TYPE 0x0004
#define EVENTLOG_AUDIT_SUCCESS 0x0008
#define EVENTLOG_AUDIT_FAILURE 0x0010

namespace platform::os {

struct EventRecord {
    DWORD recordNumber = 0;
    int64_t timeGenerated = 0;  // seconds since 1970-01-01 UTC
    int64_t timeWritten = 0;
    WORD type = EVENTLOG_ERROR_TYPE;
    WORD category = 0;
    DWORD eventId = 0;
    std::u16string source;
    std::u16string computer;
    std::vector<std::u16string> strings;
    std::vector<BYTE> data;
};

class EventSink {
public:
    virtual ~EventSink() = default;
    // Stores one entry; the sink fills the record number and the written time.
    virtual bool Write(EventRecord record) = 0;
    // Every entry of the log, newest first.
    virtual bool ReadAll(std::vector<EventRecord>& newestFirst) = 0;
};

// Entries kept in memory (tests).
class MemoryEventSink : public EventSink {
public:
    bool Write(EventRecord record) override;
    bool ReadAll(std::vector<EventRecord>& newestFirst) override;
    std::vector<EventRecord> Records();  // oldest first
    void Clear();

private:
    std::mutex mutex_;
    std::vector<EventRecord> records_;
};

// The system log plus the application log file.
class FileEventSink : public EventSink {
public:
    // An empty file name means the XDG state folder's Application.log.
    explicit FileEventSink(std::string file = {}, bool useSyslog = true);
    bool Write(EventRecord record) override;
    bool ReadAll(std::vector<EventRecord>& newestFirst) override;
    std::string File() const;

    static constexpr size_t kMaxBytes = 1 << 20;

private:
    std::string file_;
    bool syslog_;
};

// The sink in use (the file sink unless one was installed). Installing null
// restores the default. The caller keeps ownership of an installed sink.
EventSink& CurrentEventSink();
void SetEventSink(EventSink* sink);

// The system's message text of a Win32 or WinSock error code, ending in
// "\r\n"; empty for a code without a text.
std::u16string SystemErrorText(DWORD code);

// This computer's name: the host name's first label in upper case, at most
// 15 characters.
std::u16string ComputerName();

}  // namespace platform::os

// The computer name into buffer (*size characters with the terminator); on
// success *size is its length. A buffer too small gives FALSE with
// ERROR_BUFFER_OVERFLOW and the size needed (terminator included) in *size.
BOOL GetComputerNameW(char16_t* buffer, DWORD* size);
