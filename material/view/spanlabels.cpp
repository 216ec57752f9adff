#include "material/view/spanlabels.h"

#include <atomic>

namespace {
std::atomic<SpanPicker> g_picker{nullptr};
}  // namespace

void SetSpanPicker(SpanPicker picker) { g_picker.store(picker); }

void OpenSpanPicker(const SView& view, SMaterial& span, DWORD textID) {
    if (SpanPicker picker = g_picker.load()) picker(view, span, textID);
}
