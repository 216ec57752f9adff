#include "cadverbs/module/module.h"

#include <dlfcn.h>

#include <mutex>

namespace cadverbs {
namespace {

std::mutex g_moduleLock;
CadverbsModule* g_module = nullptr;

} // namespace

void CadverbsModule::initApp(ModuleHost& host)
{
    host.linker.loadModule(u"RecomputeDimBlock", false);
    host.commands.addCommand(&m_hide);
    host.commands.addCommand(&m_isolate);
    host.commands.addCommand(&m_unIsolate);
}

void CadverbsModule::uninitApp(ModuleHost& host)
{
    host.commands.removeCmd(kIsolateGroup, u"HideObjects");
    host.commands.removeCmd(kIsolateGroup, u"IsolateObjects");
    host.commands.removeCmd(kIsolateGroup, u"UnIsolateObjects");
}

std::u16string CadverbsModule::moduleName() const
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&odrxCreateModuleObject), &info) || !info.dli_fname)
        return {};
    const std::string path = info.dli_fname; // file names are UTF-8 here; the path is ASCII in practice
    std::u16string out;
    for (unsigned char c : path)
        out.push_back(c);
    return out;
}

void CadverbsModule::release()
{
    std::lock_guard<std::mutex> lock(g_moduleLock);
    if (--m_refs > 0)
        return;
    if (g_module == this)
        g_module = nullptr;
    delete this;
}

} // namespace cadverbs

extern "C" cadverbs::CadverbsModule* odrxCreateModuleObject(void** instance)
{
    std::lock_guard<std::mutex> lock(cadverbs::g_moduleLock);
    if (!cadverbs::g_module) {
        cadverbs::g_module = new cadverbs::CadverbsModule(instance ? *instance : nullptr);
        if (instance)
            *instance = nullptr;
    }
    return cadverbs::g_module;
}

extern "C" void odrxGetAPIVersion(int* major, int* minor, int* build, int* revision)
{
    if (major)
        *major = 25;
    if (minor)
        *minor = 12;
    if (build)
        *build = 0;
    if (revision)
        *revision = 0;
}
