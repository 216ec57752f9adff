// Helpers of the DXF tests: files in a private temporary folder, written and
// read back as bytes.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/dxffile.h"
#include "drawkit/dxf/dxftext.h"
#include "platform/core/cstring.h"

namespace dxftest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kivdxf-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline CString Wide(const std::string& utf8) { return CString::FromUtf8(utf8.c_str()); }

// Runs a Python script of the test data with the system's Python and the
// arguments given (quoted by the caller): its standard output and error, and
// its exit status in `status` (77: a module it needs is missing; 127: no
// /usr/bin/python3).
inline std::string RunPython(const std::string& script, const std::string& args, int* status) {
    const std::string command = "/usr/bin/python3 '" + script + "' " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int rc = pclose(pipe);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// Reads the drawing of the file at `path` into `data`; every message the
// reader shows is a test failure. `version` receives the version read.
inline bool ReadDrawing(SDxfData& data, const std::string& path, int* version = nullptr) {
    SDxfFile file;
    file.SetShowInterface(false);
    if (!file.Open(Wide(path), CFile::modeRead | CFile::typeBinary)) return false;
    const bool ok = data.ReadDxf(file);
    for (int i = 0; i < file.m_messages.GetSize(); ++i) ADD_FAILURE() << file.m_messages[i].ToUtf8();
    if (version) *version = file.GetVersion();
    return ok;
}

inline void PutBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string GetBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder for one test and a file in it.
class Files {
public:
    // Opens `file` for reading over `bytes` (binary mode unless text is asked for).
    void OpenRead(SDxfFile& file, const std::string& bytes, bool text = false) {
        const std::string path = dir_.File("in.dxf");
        PutBytes(path, bytes);
        ASSERT_TRUE(file.Open(Wide(path), CFile::modeRead | (text ? CFile::typeText : CFile::typeBinary)));
    }
    // The bytes that `write` puts into a file opened for writing.
    std::string Written(SDxfFile& file, const std::function<void(SDxfFile&)>& write, bool text = false) {
        const std::string path = dir_.File("out.dxf");
        EXPECT_TRUE(file.Open(Wide(path),
                              CFile::modeCreate | CFile::modeWrite | (text ? CFile::typeText : CFile::typeBinary)));
        write(file);
        file.Close();
        return GetBytes(path);
    }
    std::string Written(int version, const std::function<void(SDxfFile&)>& write, bool text = false) {
        SDxfFile file(version);
        return Written(file, write, text);
    }

private:
    TempDir dir_;
};

// Reads `entity` from the groups that follow its group 0.
inline void ReadEntity(SDxfObject& entity, const std::string& bytes) {
    Files files;
    SDxfFile file;
    files.OpenRead(file, bytes);
    EXPECT_TRUE(entity.ReadDxf(file));
}

// Reads the drawing of `bytes` into `data`; every message the reader shows
// is a test failure.
inline bool ReadBytes(SDxfData& data, const std::string& bytes) {
    Files files;
    SDxfFile file;
    file.SetShowInterface(false);
    files.OpenRead(file, bytes);
    const bool ok = data.ReadDxf(file);
    for (int i = 0; i < file.m_messages.GetSize(); ++i) ADD_FAILURE() << file.m_messages[i].ToUtf8();
    return ok;
}

// Reads a drawing whose ENTITIES section holds `entities` (the pairs of
// its entities, each from its group 0) into `data`, as ReadBytes.
inline bool ReadEntities(SDxfData& data, const std::string& entities) {
    return ReadBytes(data, " 0\nSECTION\n 2\nENTITIES\n" + entities + " 0\nENDSEC\n 0\nEOF\n");
}

// The bytes `data` writes in `version`.
inline std::string WrittenDrawing(SDxfData& data, int version) {
    Files files;
    return files.Written(version, [&](SDxfFile& f) { EXPECT_TRUE(data.WriteDxf(f)); });
}

// Writes `data` in `version` to `path`.
inline bool WriteDrawing(SDxfData& data, const std::string& path, int version) {
    SDxfFile file(version);
    if (!file.Open(Wide(path), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
    const bool ok = data.WriteDxf(file);
    file.Close();
    return ok;
}

// Pairs as text: " 0\nLINE\n" ... from a list of code, value.
inline std::string Pairs(std::initializer_list<std::pair<int, const char*>> pairs) {
    std::string s;
    for (const auto& p : pairs) s += " " + std::to_string(p.first) + "\n" + p.second + "\n";
    return s;
}

// The same text with every line feed made CR LF.
inline std::string WithCrLf(const std::string& lf) {
    std::string s;
    for (char c : lf) {
        if (c == '\n') s += '\r';
        s += c;
    }
    return s;
}

// The groups of an entity as written, without its group 0 and ended by one,
// ready for the entity's own reader.
inline std::string GroupsAfterName(const std::string& written) {
    const size_t name = written.find('\n', written.find('\n') + 1);
    return (name == std::string::npos ? std::string() : written.substr(name + 1)) + " 0\nEOF\n";
}

// The message of an SDxfException raised by `f` (empty when none is raised).
inline std::string ErrorOf(const std::function<void()>& f, int* line = nullptr) {
    try {
        f();
    } catch (SDxfException& e) {
        if (line) *line = e.GetLine();
        return e.GetError().ToUtf8();
    }
    return {};
}

// The corners of the place a text covers seen from above, with the width
// the writer estimates (half the height a character): its box about the
// alignment point, mirrored as its flags say, turned by its angle.
inline std::vector<GPoint2d> TextRegion(const SDxfText& t) {
    const double h = t.GetHeight(), w = h * 0.5 * t.GetRatio() * t.GetText().GetLength();
    double x0 = 0.0, y0 = 0.0;
    switch (t.GetBase() & 0xFF) {
    case 1: x0 = -w / 2; break;
    case 2: x0 = -w; break;
    case 4: x0 = -w / 2, y0 = -h / 2; break;
    default: break;
    }
    switch (t.GetBase() >> 8) {
    case 1: y0 = h / 4; break;
    case 2: y0 = -h / 2; break;
    case 3: y0 = -h; break;
    default: break;
    }
    const double sx = t.IsBackward() ? -1.0 : 1.0, sy = t.IsUpsideDown() ? -1.0 : 1.0;
    const double a = t.GetAngle().GetRadian();
    std::vector<GPoint2d> corners;
    for (double x : {x0, x0 + w})
        for (double y : {y0, y0 + h}) {
            const double u = x * sx, v = y * sy;
            corners.emplace_back(t.GetPosition().x + u * std::cos(a) - v * std::sin(a),
                                 t.GetPosition().y + u * std::sin(a) + v * std::cos(a));
        }
    return corners;
}

// Whether two lists of corners hold the same points, in any order.
inline ::testing::AssertionResult SameCorners(std::vector<GPoint2d> a, std::vector<GPoint2d> b) {
    auto text = [](const std::vector<GPoint2d>& v) {
        std::ostringstream s;
        for (const GPoint2d& p : v) s << " (" << p.x << ", " << p.y << ")";
        return s.str();
    };
    auto order = [](std::vector<GPoint2d>& v) {
        std::sort(v.begin(), v.end(), [](const GPoint2d& p, const GPoint2d& q) {
            return std::fabs(p.x - q.x) > 1e-6 ? p.x < q.x : p.y < q.y;
        });
    };
    order(a);
    order(b);
    for (size_t i = 0; i < a.size() && a.size() == b.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-6 || std::fabs(a[i].y - b[i].y) > 1e-6)
            return ::testing::AssertionFailure() << text(a) << " against" << text(b);
    if (a.size() != b.size()) return ::testing::AssertionFailure() << text(a) << " against" << text(b);
    return ::testing::AssertionSuccess();
}

}  // namespace dxftest
