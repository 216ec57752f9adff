// Opens arbitrary bytes as a cabinet: lists it, opens its first member and
// extracts everything into a scratch folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "morv/cabinet.h"

namespace {

struct Scratch {
    std::string root;
    Scratch() {
        char tmpl[] = "/tmp/kiv-fuzz-cab-XXXXXX";
        root = mkdtemp(tmpl) ? tmpl : "/tmp";
        std::filesystem::create_directories(root + "/tmp");
        setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    }
    std::u16string Path16(const std::string& rel) const {
        const std::string p = root + "/" + rel;
        return std::u16string(p.begin(), p.end());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    const std::string in = scratch.root + "/in.cab";
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch.root + "/out", ec);
    std::filesystem::create_directories(scratch.root + "/out", ec);

    SCabinet cab;
    if (cab.Open(scratch.Path16("in.cab").c_str(), SCabinet::ModeExtract)) {
        SArray<CStringW> names;
        if (cab.GetFileNameList(names, nullptr) && names.GetSize() > 0) {
            if (CFile* file = cab.OpenFile(names[0].GetString(), nullptr)) {
                char buffer[4096];
                while (file->Read(buffer, sizeof buffer) > 0) {
                }
            }
        }
        cab.Decompression(scratch.Path16("out").c_str(), nullptr);
        cab.Close();
    }
    (void)cab.GetErrorText();
    return 0;
}
