// SService: runs a program as a service of the system's service manager or
// as an ordinary program, and installs, removes, starts, stops and queries
// it. Every state change and failure goes to the event log.
//
// On this platform the manager is systemd (see platform/os/service.h):
// installing writes a unit file, the running host publishes its state, and
// stop, pause, continue, interrogate and shutdown arrive as signals on a
// control thread, which hands them to the main thread through posted
// messages and a pause flag.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"
#include "platform/core/types.h"

#define SERVICE_WIN32_OWN_PROCESS 0x00000010u
#define SERVICE_INTERACTIVE_PROCESS 0x00000100u
#define SERVICE_AUTO_START 0x00000002u
#define SERVICE_DEMAND_START 0x00000003u
#define SERVICE_DISABLED 0x00000004u

#define SERVICE_STOPPED 1u
#define SERVICE_START_PENDING 2u
#define SERVICE_STOP_PENDING 3u
#define SERVICE_RUNNING 4u
#define SERVICE_CONTINUE_PENDING 5u
#define SERVICE_PAUSE_PENDING 6u
#define SERVICE_PAUSED 7u

#define SERVICE_ACCEPT_STOP 0x1u
#define SERVICE_ACCEPT_PAUSE_CONTINUE 0x2u
#define SERVICE_ACCEPT_SHUTDOWN 0x4u

#define SERVICE_CONTROL_STOP 1u
#define SERVICE_CONTROL_PAUSE 2u
#define SERVICE_CONTROL_CONTINUE 3u
#define SERVICE_CONTROL_INTERROGATE 4u
#define SERVICE_CONTROL_SHUTDOWN 5u

struct SERVICE_STATUS {
    DWORD dwServiceType;
    DWORD dwCurrentState;
    DWORD dwControlsAccepted;
    DWORD dwWin32ExitCode;
    DWORD dwServiceSpecificExitCode;
    DWORD dwCheckPoint;
    DWORD dwWaitHint;
};

// The configuration of an installed service (in memory only).
struct QUERY_SERVICE_CONFIGW {
    DWORD dwServiceType = 0;
    DWORD dwStartType = 0;
    DWORD dwErrorControl = 1;
    CStringW binaryPathName;
    CStringW loadOrderGroup;
    DWORD dwTagId = 0;
    CStringW dependencies;  // names separated by '\n'
    CStringW serviceStartName;
    CStringW displayName;
};

namespace platform::os {
class ServiceControlThread;
}

class SService {
public:
    // The process's service: becomes GetService(). dependencies is a list of
    // zero-terminated names ended by an empty one.
    SService(DWORD startType = SERVICE_AUTO_START, BOOL interactive = FALSE, const char16_t* description = nullptr,
             const char16_t* dependencies = u"RPCSS\0");
    // A controller of an existing service.
    SService(const char16_t* serviceName, const char16_t* machineName);
    virtual ~SService();
    SService(const SService&) = delete;
    SService& operator=(const SService&) = delete;

    // Loads the application title (string resource 0xE000) as the name when none is set.
    bool Initialize(HINSTANCE instance);

    // The account's password is not kept: the unit runs as that account.
    bool Install(DWORD serviceType, DWORD startType, const char16_t* account, const char16_t* password,
                 const char16_t* dependencies);
    bool Install(const char16_t* account, const char16_t* password);
    bool Install();
    bool UnInstall();
    bool IsInstalled();

    static bool StartServiceW(const char16_t* name, const char16_t* machine = nullptr);
    bool StartServiceW();
    static bool StopService(const char16_t* name, const char16_t* machine = nullptr);
    bool StopService();
    static bool GetServiceStatus(SERVICE_STATUS* status, const char16_t* name, const char16_t* machine = nullptr);
    static DWORD GetServiceState(const char16_t* name, const char16_t* machine = nullptr);

    SERVICE_STATUS* GetCurrentStatus();
    DWORD GetCurrentState();
    DWORD GetCurrentControlsAccepted();
    bool IsRunning() { return GetCurrentState() == SERVICE_RUNNING; }
    const QUERY_SERVICE_CONFIGW* GetCurrentConfig();
    bool GetCurrentConfig(DWORD& startType, CStringW& account, bool& interactive);

    // Report a state (needs to run as a service).
    bool SetServiceStatus(DWORD state);
    bool ModifyControlsAccepted(DWORD remove, DWORD add);

    const char16_t* GetDescription() const { return m_description.IsEmpty() ? nullptr : m_description.GetString(); }
    const CStringW& GetServiceName() const { return m_name; }
    HWND GetMainWindow() const { return m_mainWnd; }
    bool IsPaused() const;

    static SService* GetService();
    static bool IsService();

    static void LogEvent(const char16_t* text, WORD type, WORD category = 0, DWORD eventId = 0);
    static void LogError(DWORD errorCode, const char16_t* label, const char16_t* message,
                         const char16_t* service = nullptr, const char16_t* computer = nullptr);
    static void LogException(const CException* e, const char16_t* label, const char16_t* message,
                             const char16_t* service = nullptr, const char16_t* computer = nullptr);

    // As a service when asked to and started by the service manager (0 when
    // it ends); else Run directly (-1 when it raised).
    int Start(bool asService);
    // The control handler: 1 stop, 2 pause, 3 continue, 4 interrogate, 5 shutdown.
    static void ControlHandler(DWORD control);

protected:
    virtual void OnStopService();
    virtual void OnPauseService();
    virtual void OnContinueService();
    virtual void OnShutdownService();
    virtual void OnInterrogate() {}
    // The main loop: dispatches the thread's messages until WM_CLOSE reaches
    // the main window or WM_QUIT arrives; holds still while paused.
    virtual int Run();
    // Blocks the calling thread while the service is paused.
    void WaitWhilePaused();

private:
    void ServiceMainBody();
    void SetPaused(bool paused);
    bool ReportState(DWORD state, const char16_t* warningLabel);

    DWORD m_startType;
    DWORD m_serviceType;
    CStringW m_name;
    CStringW m_machine;
    CStringW m_description;
    CStringW m_dependencies;  // names separated by '\n'
    HINSTANCE m_instance = nullptr;
    bool m_statusHandle = false;
    std::unique_ptr<SERVICE_STATUS> m_status;
    std::unique_ptr<QUERY_SERVICE_CONFIGW> m_config;
    HWND m_mainWnd = nullptr;
    DWORD m_mainThread = 0;

    mutable std::mutex m_stateMutex;
    std::condition_variable m_stateChanged;
    bool m_paused = false;
    bool m_runEnded = false;
};

// The program's entry: the command line (without the program) chooses
// install [user=... pass=...], remove/uninstall, start, stop, run, or, with
// nothing, running as a service. Returns the process exit code.
int ServiceMain(HINSTANCE instance, HINSTANCE previous, const char16_t* commandLine, int showCommand);

// Writes a desktop shortcut file: false when its folder does not exist or
// the file cannot be written.
bool CreateShortcut(const char16_t* shortcutPath, const char16_t* targetPath, const char16_t* description,
                    const char16_t* arguments, const char16_t* workingFolder, const char16_t* iconPath, int iconIndex,
                    int showCommand);
