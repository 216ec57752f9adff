// Helpers of the cabinet tests: a scratch folder (TMPDIR and HOME point into
// it), file bytes, test data and the outside cabinet tools as oracles.
#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace cabtest {

class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/kiv-cab-test-XXXXXX";
        const char* made = mkdtemp(tmpl);
        root_ = made ? made : "/tmp";
        std::filesystem::create_directories(root_ + "/tmp");
        setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
        setenv("HOME", root_.c_str(), 1);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::string& Root() const { return root_; }
    std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
    std::u16string Path16(const std::string& rel) const {
        const std::string p = Path(rel);
        return std::u16string(p.begin(), p.end());  // the scratch paths are ASCII
    }
    // Names of the files left in the temporary folder.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(root_ + "/tmp"))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string root_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

// Long runs, a repeated record with small changes and repeats far apart:
// what an archive of many similar objects looks like to the compressor.
inline std::vector<uint8_t> RepetitiveBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v;
    v.reserve(n);
    const std::string record = "SObject\x01\x02\x03 element floor term \x00\x00\x80\x3f";
    while (v.size() < n) {
        switch (rng() % 4) {
        case 0: v.insert(v.end(), 200 + rng() % 3000, static_cast<uint8_t>(rng() % 3)); break;
        case 1:
            for (int i = 0; i < 40; ++i) {
                v.insert(v.end(), record.begin(), record.end());
                v.push_back(static_cast<uint8_t>(i));
            }
            break;
        case 2:
            if (v.size() > 100000) {
                const size_t from = rng() % (v.size() - 60000);
                const std::vector<uint8_t> copy(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from) + 50000);
                v.insert(v.end(), copy.begin(), copy.end());
            }
            break;
        default:
            for (int i = 0; i < 64; ++i) v.push_back(static_cast<uint8_t>(rng()));
        }
    }
    v.resize(n);
    return v;
}

// Runs a shell command; its exit status (-1 when it could not run).
inline int Run(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool HaveTool(const std::string& name) { return Run("command -v " + name) == 0; }

}  // namespace cabtest
