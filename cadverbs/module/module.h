// The command module: registers the three isolate commands with a host.
//
// A host loads the module, asks for its module object with
// odrxCreateModuleObject and starts it with initApp; uninitApp removes the
// commands again and the host's final release deletes the object.
#pragma once

#include "cadverbs/isolate/isolate.h"

#include <string>

namespace cadverbs {

class CadverbsModule {
public:
    explicit CadverbsModule(void* instance) : m_instance(instance) {}

    // Loads the host's dimension-block module (reported by the linker when it
    // fails) and registers HideObjects, IsolateObjects and UnIsolateObjects.
    void initApp(ModuleHost& host);
    // Removes the three commands by group and name.
    void uninitApp(ModuleHost& host);

    // The full path of the loaded module file.
    std::u16string moduleName() const;
    // The handle the module was created around.
    void* sysData() const { return m_instance; }

    void addRef() { ++m_refs; }
    // The last release deletes the module object and forgets it.
    void release();

    HideObjectsCommand& hideCommand() { return m_hide; }
    IsolateObjectsCommand& isolateCommand() { return m_isolate; }
    UnIsolateObjectsCommand& unIsolateCommand() { return m_unIsolate; }

private:
    HideObjectsCommand m_hide;
    IsolateObjectsCommand m_isolate;
    UnIsolateObjectsCommand m_unIsolate;
    void* m_instance;
    int m_refs = 0;
};

} // namespace cadverbs

// The names a host's module linker looks up.
extern "C" {
// On the first call creates the module object around *instance and clears
// *instance; every call returns that object.
cadverbs::CadverbsModule* odrxCreateModuleObject(void** instance);
// The host interface version the module was built for: 25, 12, 0, 0.
void odrxGetAPIVersion(int* major, int* minor, int* build, int* revision);
}
