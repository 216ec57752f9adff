// Editing sessions chosen by the input (material/edit/fuzz/edit_session.h)
// on a building of a project: after every command the model is whole and
// the project saved as a document and opened again shows the same elements
// and hosts, lists and statements (tests/edit_project.h). A fault aborts
// with the session's trace.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "jobbook/project/tests/edit_project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024) return 0;  // a session runs 80 commands at the most
    editproject::EditProject p;
    const std::string fault = p.Run(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
