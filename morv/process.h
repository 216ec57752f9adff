// Processes, the shell, DDE, version records, fonts and elapsed time.
#pragma once

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CWinApp;
struct LOGFONTW;

// The fixed part of a version record.
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;  // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// Starts `program` in `folder` with `arguments` (split as a command line).
// When exitCode or output is given, waits for the end: output receives the
// raw bytes of the child's standard output and error (size in bytes), and on
// a failure to start the system's text of the error and a line feed (size in
// characters). True when the process was created.
bool CreateProcessW(const char16_t* program, const char16_t* arguments, const char16_t* folder, DWORD* exitCode,
                    void (*output)(const char16_t* data, DWORD size));

// Opens `file` (document, URL or program) with `parameter` as its one
// argument; the working folder is `folder`, else the folder of `parameter`.
// False with the shell's result as the thread's last error when it is below 32.
bool ShellExecuteW(HWND owner, const char16_t* verb, const char16_t* file, const char16_t* parameter,
                   const char16_t* folder);

// DDE has no counterpart here: logs why and returns 0.
int DdeExecute(const char16_t* service, const char16_t* topic, const char16_t* command);
// Nothing to register without DDE.
void EnableShellOpen(CWinApp* app);

// The version record of our own programs (path null or one of ours); false
// for other files, which carry no version record here.
bool GetFileVersionInfoW(const char16_t* path, VS_FIXEDFILEINFO* info);

// Appends the machine's font family names, except vertical variants (names
// beginning with '@'); returns the list's count, 0 when there are none. The
// filter is not applied: every family is listed.
int GetFontList(CStringList& names, LOGFONTW* filter);

// Elapsed seconds between two clock() ticks.
class SStopWatch {
public:
    SStopWatch() : m_start(0), m_end(0) {}
    void Start();
    double End();
    operator double() const;

private:
    int32_t m_start;
    int32_t m_end;
};

// A deadline on the clock() ticks, which wrap past 2^31.
class SWaitTimer {
public:
    SWaitTimer(UINT seconds = 0, UINT milliseconds = 0) { Reset(seconds, milliseconds); }
    void Reset(UINT seconds, UINT milliseconds);
    bool IsTimeOut() const;

private:
    int32_t m_start;
    int32_t m_deadline;
};
