// Editing sessions chosen by the input (see edit_session.h): after every
// command the model must be whole and the building saved and reopened must
// show the same; undo and redo must give back what the user had. A fault
// aborts with the session's trace.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "material/edit/fuzz/edit_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024) return 0;  // a session runs 80 commands at the most
    SList list;
    SMaterials ms;
    ms.Setup(&list);
    editsession::Session session(list, ms);
    editsession::Input in(data, size);
    const std::string fault =
        session.Run(in, [&](const modelsnapshot::Snapshot& now) {
            return editsession::SaveAndReopen(list, session.Stored(), now);
        });
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n%s\n", fault.c_str(), session.Trace().c_str());
        std::abort();
    }
    return 0;
}
