// Parsing and writing a large document, beside pugixml on the same text.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <sstream>
#include <string>

#include "morv/xml.h"

namespace {

// About 50 MB of UTF-16 text: records with attributes, text and comments.
const std::u16string& Document()
{
    static const std::u16string text = [] {
        std::u16string t = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<items>\n";
        for (int i = 0; t.size() < 25u * 1024 * 1024; ++i) {
            const std::string n = std::to_string(i);
            const std::u16string id(n.begin(), n.end());
            t += u"\t<item id=\"" + id + u"\" kind=\"column\">\n\t\t<name>柱 C" + id +
                 u"</name>\n\t\t<!-- generated -->\n\t\t<size w=\"600\" h=\"600\" />\n\t</item>\n";
        }
        return t + u"</items>\n";
    }();
    return text;
}

const std::string& DocumentUtf8()
{
    static const std::string text = CStringW(Document()).ToUtf8();
    return text;
}

void BM_ParseOwn(benchmark::State& state)
{
    const std::u16string& text = Document();
    for (auto _ : state) {
        SXmlData doc;
        benchmark::DoNotOptimize(doc.ReadData(text.c_str()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}

void BM_WriteOwn(benchmark::State& state)
{
    SXmlData doc;
    doc.ReadData(Document().c_str());
    int64_t bytes = 0;
    for (auto _ : state) {
        CStringW out;
        doc.WriteData(out);
        bytes += out.GetLength() * 2;
    }
    state.SetBytesProcessed(bytes);
}

void BM_ParsePugixml(benchmark::State& state)
{
    const std::string& text = DocumentUtf8();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WritePugixml(benchmark::State& state)
{
    pugi::xml_document doc;
    doc.load_buffer(DocumentUtf8().data(), DocumentUtf8().size());
    int64_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        doc.save(out);
        bytes += static_cast<int64_t>(out.tellp());
    }
    state.SetBytesProcessed(bytes);
}

} // namespace

BENCHMARK(BM_ParseOwn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParsePugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOwn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePugixml)->Unit(benchmark::kMillisecond);
