// The service manager's side of a service host, on systemd.
//
// Installing writes a unit file (the executable's path quoted, no password
// anywhere) to the unit folder: $MORV_SYSTEMD_UNIT_DIR when set (tests and
// staging), else /etc/systemd/system for root and
// ${XDG_CONFIG_HOME}/systemd/user otherwise. A running host keeps its state
// in <runtime folder>/morv-services/<name>.status ("pid state controls"), so
// that it can be queried and controlled; control requests arrive as signals:
//   SIGTERM, SIGINT stop (1) · SIGUSR1 pause (2) · SIGUSR2 continue (3) ·
//   SIGHUP interrogate (4) · SIGPWR shutdown (5) · SIGRTMIN+n user control 128+n.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/os/winerror.h"

namespace platform::os {

struct ServiceUnit {
    std::u16string name;
    std::u16string description;
    std::string executable;
    std::u16string account;                    // empty: the system account
    std::vector<std::u16string> dependencies;  // other services to start first
    DWORD startType = 2;                       // 2 automatic, 3 on demand, 4 disabled
};

std::string ServiceUnitFolder();
// Whether the unit folder is systemd's own (then systemctl is told of changes).
bool UsingSystemdFolder();
// True for names systemd accepts as unit names.
bool ValidServiceName(std::u16string_view name);

// The unit file's text; false when a field cannot be written safely (an
// invalid name or account, a control character).
bool UnitFileText(const ServiceUnit& unit, std::string& text);
bool InstallUnit(const ServiceUnit& unit, DWORD* error);
bool RemoveUnit(std::u16string_view name, DWORD* error);
bool UnitInstalled(std::u16string_view name);
bool ReadUnit(std::u16string_view name, ServiceUnit& unit);

struct ServiceState {
    int pid = 0;
    DWORD state = 0;
    DWORD controls = 0;
};
bool WriteServiceState(std::u16string_view name, const ServiceState& s);
void ClearServiceState(std::u16string_view name);
// The state of a running host; false when none runs (or the file is stale).
bool ReadServiceState(std::u16string_view name, ServiceState& s);

// Starts an installed service: through systemctl for systemd's folder, else
// by starting its executable as the manager would.
bool StartUnit(std::u16string_view name, DWORD* error);
// Sends a control request (1 stop, 2 pause, 3 continue, 4 interrogate, 5
// shutdown, 128-143 user) to the running host.
bool ControlUnit(std::u16string_view name, DWORD control, DWORD* error);

// True when this process was started by the service manager.
bool StartedByServiceManager();
// Tells systemd (when it started us) about our state: "READY=1", "STOPPING=1"...
void NotifyServiceManager(const std::string& text);

// Receives the control requests on a thread of its own. Blocks the control
// signals in the calling thread first (call it before other threads start).
class ServiceControlThread {
public:
    explicit ServiceControlThread(std::function<void(DWORD control)> handler);
    ~ServiceControlThread();
    ServiceControlThread(const ServiceControlThread&) = delete;
    ServiceControlThread& operator=(const ServiceControlThread&) = delete;
    bool Running() const { return running_; }

private:
    struct Impl;
    Impl* impl_;
    bool running_ = false;
};

}  // namespace platform::os
