// Compressing a project archive: our LZX encoder (window 2^21, as .kivc
// files are written) beside MSZIP (zlib level 6) on the same bytes. The
// counters give the compressed size as a share of the input ("compressed_share") and
// the input bytes per second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/cab/lzx_encoder.h"
#include "platform/core/archive.h"
#include "platform/core/cp932.h"
#include "platform/core/file.h"
#include "platform/core/object.h"

#include <zlib.h>

namespace {

// A solid-like record: IDs, a name, bounds and a point list.
class CBenchSolid : public CObject {
    DECLARE_SERIAL(CBenchSolid)
public:
    int m_element = 0, m_floor = 0, m_kind = 0;
    CStringW m_name;
    std::vector<double> m_points;
    void Serialize(CArchive& ar) override {
        if (!ar.IsStoring()) return;
        ar << m_element << m_floor << m_kind << m_name;
        ar.WriteCount(m_points.size());
        for (double v : m_points) ar << v;
    }
};
IMPLEMENT_SERIAL(CBenchSolid, CObject, 1)

// About 1.5 MB of archive: a few thousand objects with names, IDs and coordinates.
const std::vector<uint8_t>& ProjectBytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::mt19937 rng(42);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            const char16_t* kinds[] = {u"柱", u"大梁", u"小梁", u"スラブ", u"壁", u"基礎"};
            // Distinct objects: the archive writes a second mention of one as a reference.
            std::vector<CBenchSolid> solids(6000);
            for (int i = 0; i < 6000; ++i) {
                CBenchSolid& solid = solids[static_cast<size_t>(i)];
                solid.m_element = i;
                solid.m_floor = i / 600 + 1;
                solid.m_kind = i % 6;
                solid.m_name.Format(u"%s %dF-%c%d", kinds[i % 6], solid.m_floor, u'A' + i % 8, i % 13);
                const double x = 6000.0 * (i % 8), y = 7200.0 * (i % 13), z = 3500.0 * solid.m_floor;
                for (int p = 0; p < 8; ++p) {
                    solid.m_points.push_back(x + (p & 1 ? 600 : 0) + (rng() % 3 == 0 ? 0.5 * (rng() % 100) : 0));
                    solid.m_points.push_back(y + (p & 2 ? 600 : 0));
                    solid.m_points.push_back(z - (p & 4 ? 3500 - 150.0 * (i % 3) : 0));
                }
                ar << &solid;
                ar << static_cast<double>(rng() % 100000) / 7.0 << CStringW(u"型枠 ") + solid.m_name;
            }
            ar.Close();
        }
        const BYTE* data = file.GetData();
        return std::vector<uint8_t>(data, data + file.GetLength());
    }();
    return bytes;
}

void Report(benchmark::State& state, size_t in, size_t out) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in));
    state.counters["compressed_share"] = static_cast<double>(out) / static_cast<double>(in);
    state.counters["input_MB"] = static_cast<double>(in) / (1024.0 * 1024.0);
}

void BM_Lzx(benchmark::State& state) {
    const std::vector<uint8_t>& in = ProjectBytes();
    size_t outSize = 0;
    for (auto _ : state) {
        platform::cab::LzxEncoder lzx(21, static_cast<int>(state.range(0)));
        std::vector<uint8_t> out;
        out.reserve(in.size());
        for (size_t at = 0; at < in.size(); at += 32768)
            lzx.EncodeFrame(in.data() + at, std::min<size_t>(32768, in.size() - at), out);
        outSize = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, in.size(), outSize);
}
BENCHMARK(BM_Lzx)->Arg(8)->Arg(32)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// MSZIP as the cabinet writes it: a raw deflate stream per 32 KiB block
// with the previous block as its dictionary.
void BM_MszipZlib6(benchmark::State& state) {
    const std::vector<uint8_t>& in = ProjectBytes();
    size_t outSize = 0;
    for (auto _ : state) {
        z_stream z{};
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::vector<uint8_t> block(deflateBound(&z, 32768) + 2);
        size_t total = 0;
        for (size_t at = 0; at < in.size(); at += 32768) {
            const size_t n = std::min<size_t>(32768, in.size() - at);
            deflateReset(&z);
            if (at) deflateSetDictionary(&z, in.data() + at - 32768, 32768);
            z.next_in = const_cast<Bytef*>(in.data() + at);
            z.avail_in = static_cast<uInt>(n);
            z.next_out = block.data();
            z.avail_out = static_cast<uInt>(block.size());
            deflate(&z, Z_FINISH);
            total += 2 + (block.size() - z.avail_out);
        }
        deflateEnd(&z);
        outSize = total;
        benchmark::DoNotOptimize(total);
    }
    Report(state, in.size(), outSize);
}
BENCHMARK(BM_MszipZlib6)->Unit(benchmark::kMillisecond);

}  // namespace
