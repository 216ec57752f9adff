// Parses arbitrary bytes as an XML text (as UTF-16 units and as code page 932
// text), writes what was read and reads that back. Read pairs that are made
// keys of their own, and read nodes that are then changed, must write the
// same text as before; an element is then read over from a text that is
// overwritten right after.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "morv/xml.h"

namespace {

// Asks every pair of every element for its key, as a caller walking the tree
// would, and renames every other element to its own name.
void TouchAll(SXmlElement& element, int& count)
{
    const SXmlStringMap& pairs = element.GetPairs();
    for (int i = 0; i < pairs.GetSize(); ++i)
        if (pairs[i].GetKey().View() != pairs.KeyAt(i))
            std::abort();
    if (++count % 2 == 0)
        element.SetName(element.GetName().GetString());
    for (int i = 0; i < element.GetChildCount(); ++i)
        if (auto* child = dynamic_cast<SXmlElement*>(element[i]))
            TouchAll(*child, count);
}

} // namespace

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
        int count = 0;
        TouchAll(doc, count);
        if (CStringW(doc) != text)
            std::abort();

        // An element of the document read over from a text of its own.
        if (doc.GetChildCount() > 0)
            if (auto* element = dynamic_cast<SXmlElement*>(doc[0])) {
                std::vector<char16_t> again_units(units);
                size_t pos = 0;
                element->ReadData(again_units.data() + again_units.size() / 2, pos);
                again_units.assign(again_units.size(), u'#');
                CStringW written;
                doc.WriteData(written);
            }
    }
    const CStringW narrow(reinterpret_cast<const char*>(data), static_cast<int>(size));
    doc.ReadData(narrow.GetString());
    CStringW written;
    doc.WriteData(written);
    return 0;
}
