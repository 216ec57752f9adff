// Parsing and writing a large document, beside pugixml on the same text;
// then the shapes that must stay linear: deep nesting written out and tags
// with very many attributes read in (each fitted to its growth order).
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <climits>
#include <sstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "morv/xml.h"
#include "platform/bench/ratio.h"

namespace {

// Memory a parser frees stays with the process, so that every repetition
// reads into memory the process already touched. Otherwise the large blocks
// both parsers take go back to the system after each document, and the
// page faults of touching them afresh (very costly in a virtual machine, and
// varying tenfold from run to run) outweigh the parsing being compared.
#if defined(__GLIBC__)
const bool g_keepFreedMemory = [] {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    return true;
}();
#endif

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

std::u16string Number(int i)
{
    const std::string n = std::to_string(i);
    return std::u16string(n.begin(), n.end());
}

// A chain of elements `depth` deep.
std::u16string Nested(int depth)
{
    std::u16string t = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    for (int i = 0; i < depth; ++i)
        t += u"<e n=\"" + Number(i) + u"\">";
    t += u"bottom";
    for (int i = 0; i < depth; ++i)
        t += u"</e>";
    return t;
}

// One tag with `count` attributes.
std::u16string ManyAttributes(int count)
{
    std::u16string t = u"<?xml version=\"1.0\"?>\n<r";
    for (int i = 0; i < count; ++i)
        t += u" a" + Number(i) + u"=\"" + Number(i) + u"\"";
    return t + u"/>";
}

// The written text grows with the square of the depth (one tab per level on
// each line), so the growth is fitted against the characters written.
void BM_WriteDeepOwn(benchmark::State& state)
{
    SXmlData doc;
    doc.ReadData(Nested(static_cast<int>(state.range(0))).c_str());
    int64_t written = 0;
    for (auto _ : state) {
        CStringW out;
        doc.WriteData(out);
        written = out.GetLength();
    }
    state.SetComplexityN(written);
}

void BM_WriteDeepPugixml(benchmark::State& state)
{
    const std::string text = CStringW(Nested(static_cast<int>(state.range(0))).c_str()).ToUtf8();
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    for (auto _ : state) {
        std::ostringstream out;
        doc.save(out);
        benchmark::DoNotOptimize(out.tellp());
    }
}

void BM_ReadAttributesOwn(benchmark::State& state)
{
    const std::u16string text = ManyAttributes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SXmlData doc;
        benchmark::DoNotOptimize(doc.ReadData(text.c_str()));
    }
    state.SetComplexityN(state.range(0));
}

void BM_ReadAttributesPugixml(benchmark::State& state)
{
    const std::string text = CStringW(ManyAttributes(static_cast<int>(state.range(0))).c_str()).ToUtf8();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
}

} // namespace

BENCHMARK(BM_ParseOwn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParsePugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOwn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDeepOwn)->Arg(125)->Arg(250)->Arg(500)->Arg(999)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_WriteDeepPugixml)->Arg(999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAttributesOwn)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadAttributesPugixml)->Arg(20000)->Unit(benchmark::kMillisecond);

KIV_BENCHMARK_RATIO_MAIN({"BM_ParseOwn", "BM_ParsePugixml"}, {"BM_WriteOwn", "BM_WritePugixml"},
                         {"BM_WriteDeepOwn/999", "BM_WriteDeepPugixml/999"},
                         {"BM_ReadAttributesOwn/20000", "BM_ReadAttributesPugixml/20000"})
