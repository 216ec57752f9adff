// Opens arbitrary bytes as a viewer document (.kiv, or .kivc for the
// cabinet path, chosen by the first byte; the second answers the backup
// question), then shows every building of each estimation kind, which
// splits every face of the solids read into convex polygons and builds the
// grid lines, and reloads. A crash, a leak, a hang or an allocation beyond
// 256 MB is a fault; a document that cannot be read must leave no project.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "kivview/document/projectdoc.h"
#include "platform/os/uihook.h"

namespace {

struct Silent : platform::ui::Hooks {
    int answer = IDYES;
    int MessageBox(const CStringW&, const CStringW&, UINT flags) override
    {
        return (flags & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
    }
};

std::string Folder()
{
    static std::string folder = [] {
        static char name[] = "/tmp/kivview-fuzz-XXXXXX";
        if (!mkdtemp(name))
            return std::string("/tmp");
        std::atexit([] { rmdir(name); });
        return std::string(name);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<char*> args;
    static char limit[] = "-malloc_limit_mb=256";
    args.assign(*argv, *argv + *argc);
    args.push_back(limit);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static Silent silent;
    platform::ui::SetHooks(&silent);
    silent.answer = (data[1] & 1) ? IDNO : IDYES;
    const std::string path = Folder() + ((data[0] & 1) ? "/input.kivc" : "/input.kiv");
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 2, 1, size - 2, f);
        std::fclose(f);
    }
    CProjectDoc doc;
    doc.SetRandom({[](unsigned) {}, [n = 0]() mutable { return (n += 7919) & 0x7fff; }});
    const CStringW file = CStringW::FromUtf8(path.c_str());
    if (doc.OnOpenDocument(file)) {
        doc.SetPathName(file);
        const int n = std::min(doc.GetBufferCount(), 16);
        for (int i = 0; i < n; ++i)
            doc.ShowBuildingAt(i);
        doc.SetEstimationKind(1 - doc.GetEstimationKind());
        for (int i = 0; i < doc.m_aSpans.GetSize(); ++i)
            (void)doc.GetSpanColor(0, 0);
        doc.HideBuildingAt(0);
        if (data[1] & 2)
            doc.ReloadProject();
    } else if (doc.HasProject()) {
        __builtin_trap();
    }
    doc.OnCloseDocument();
    std::remove(path.c_str());
    platform::ui::SetHooks(nullptr);
    return 0;
}
