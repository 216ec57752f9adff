// A temporary home for tests of the OS services: HOME and the XDG folders
// point into a fresh folder, so nothing touches the real home.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/os/settings.h"

class TempHome {
public:
    TempHome() {
        char tmpl[] = "/tmp/kiv-os-test-XXXXXX";
        const char* made = mkdtemp(tmpl);
        root_ = made ? made : "/tmp";
        setenv("HOME", root_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root_ + "/share:/usr/share").c_str(), 1);
        setenv("MORV_MACHINE_REGISTRY_DIR", (root_ + "/machine").c_str(), 1);
        std::filesystem::create_directories(root_ + "/run");
        std::filesystem::permissions(root_ + "/run", std::filesystem::perms::owner_all);
        platform::os::SettingsStore::Instance().SetFiles({}, {});
    }
    ~TempHome() {
        platform::os::SettingsStore::Instance().Reload();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::string& Root() const { return root_; }
    std::string Path(const std::string& rel) const { return root_ + "/" + rel; }

private:
    std::string root_;
};
