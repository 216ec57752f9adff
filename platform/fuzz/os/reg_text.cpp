// Registry-export text of any bytes: what the settings store takes from it
// is written out as text that reads back to the same text, with no empty
// part in a key path (also in one written between quotes, with escapes).
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/os/settings.h"

using platform::os::SettingsStore;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The store's files go to a folder of the run's own, never the user's.
    char dir[] = "/tmp/kiv-fuzz-reg-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    const std::string base(dir);
    SettingsStore::Instance().SetFiles(base + "/user.reg", base + "/machine.reg");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SettingsStore& store = SettingsStore::Instance();
    store.Reload();
    if (!store.ImportText(SettingsStore::User, std::string(reinterpret_cast<const char*>(data), size))) return 0;
    const std::string out = store.ExportText(SettingsStore::User);
    for (size_t at = out.find("\n["); at != std::string::npos; at = out.find("\n[", at + 1)) {
        const std::string line = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
        if (line.back() != ']') std::abort();
        if (line[1] != '"') {
            if (line.find("\\\\") != std::string::npos || line[line.size() - 2] == '\\') std::abort();
            continue;
        }
        // Between quotes (a name a line cannot hold as it is) a separator is
        // an escaped backslash: none doubled, none at the end.
        if (line.size() < 4 || line[line.size() - 2] != '"' || line.find("\\\\\\\\") != std::string::npos ||
            line[line.size() - 3] == '\\')
            std::abort();
    }
    if (!store.ImportText(SettingsStore::User, out)) std::abort();
    if (store.ExportText(SettingsStore::User) != out) std::abort();
    return 0;
}
