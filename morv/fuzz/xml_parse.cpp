// Parses arbitrary bytes as an XML text (as UTF-16 units and as code page 932
// text), writes what was read and reads that back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "morv/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<char16_t> units(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));

    SXmlData doc;
    if (doc.ReadData(units.data())) {
        const CStringW text(doc);
        SXmlData again;
        again.ReadData(text.GetString());
    }
    const CStringW narrow(reinterpret_cast<const char*>(data), static_cast<int>(size));
    doc.ReadData(narrow.GetString());
    CStringW written;
    doc.WriteData(written);
    return 0;
}
