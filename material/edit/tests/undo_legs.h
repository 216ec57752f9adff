// Undo, redo and undo again as a user gives them, each followed by the
// program's refresh; after each the test checks the model (told which leg
// it is and whether it undid).
#pragma once

#include <functional>

#include "material/edit/active.h"

namespace undolegs {

inline void UndoRedoUndo(SActive& active, const std::function<void()>& refresh,
                         const std::function<void(const char* leg, bool undo)>& check) {
    for (const char* leg : {"undo", "redo", "undo again"}) {
        const bool undo = leg[0] == 'u';
        if (undo)
            active.Undo();
        else
            active.Redo();
        refresh();
        check(leg, undo);
    }
}

}  // namespace undolegs
