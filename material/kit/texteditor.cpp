#include "material/kit/texteditor.h"

#include <utility>

namespace kit {

namespace {
TextEditorHook& Hook() {
    static TextEditorHook hook;
    return hook;
}
}  // namespace

void SetTextEditorHook(TextEditorHook hook) { Hook() = std::move(hook); }

void OpenTextEditor(const SView& view, SMaterial* element, DWORD textID) {
    if (Hook()) Hook()(view, element, textID);
}

}  // namespace kit
