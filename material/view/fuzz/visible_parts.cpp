// The visible-parts setting text comes from the settings store: any text of
// any length is read without harm, and the table it gives writes a setting
// text of the fixed length that reads back to the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "material/view/view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Short inputs are stretched to the setting's length so that the reading
    // path is reached, not only the fall-back to the defaults.
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (!text.empty() && size % 3 == 0) text.resize(SVisibleParts::kSettingLength, text.back());
    SVisibleParts parts;
    parts.Setup(CString(text.data(), static_cast<int>(text.size())));
    const CString setting = parts.GetSetting();
    if (setting.GetLength() != SVisibleParts::kSettingLength) abort();
    for (int mode = -1; mode <= SVisibleParts::kModes + 1; ++mode)
        for (int code = -1; code <= SVisibleParts::kCodes; ++code) parts.GetVisible(mode, code);
    SVisibleParts again;
    again.Setup(setting);
    if (again.GetSetting() != setting) abort();
    return 0;
}
