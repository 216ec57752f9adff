// The in-place text editor that an element opens over one of its texts
// (SelectText with a view). The library shows no widget itself: the
// program (or a test) installs the hook that opens the editor.
#pragma once

#include <functional>

#include "platform/core/types.h"

class SMaterial;
class SView;

namespace kit {

using TextEditorHook = std::function<void(const SView& view, SMaterial* element, DWORD textID)>;

void SetTextEditorHook(TextEditorHook hook);
// Calls the hook when one is installed.
void OpenTextEditor(const SView& view, SMaterial* element, DWORD textID);

}  // namespace kit
