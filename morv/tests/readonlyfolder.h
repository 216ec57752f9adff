// Files and folders whose permissions hold while an object lives, also when
// the tests run as root.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// File permissions hold for the calling thread while the object lives: its
// capabilities that override them are set aside until the object goes.
class PermissionsEnforced {
public:
    PermissionsEnforced()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) == 0) {
            __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
            lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
            m_bLowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
        }
    }
    ~PermissionsEnforced()
    {
        if (m_bLowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_bLowered = false;
};

// A folder that cannot be written while the object lives: mode 0555, and
// file permissions enforced for the calling thread until the object goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : m_path(MadeReadOnly(std::move(path))) {}
    ~ReadOnlyFolder() { ::chmod(m_path.c_str(), 0755); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Whether a file really cannot be made in it (a probe is tried).
    bool IsReadOnly() const
    {
        const std::string probe = m_path + "/.probe";
        const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    // The names in the folder.
    int CountFiles() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_path))
            ++n;
        return n;
    }

private:
    static std::string MadeReadOnly(std::string path)
    {
        std::filesystem::create_directories(path);
        ::chmod(path.c_str(), 0555);
        return path;
    }

    std::string m_path;
    PermissionsEnforced m_enforced;
};
