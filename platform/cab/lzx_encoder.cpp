#include "platform/cab/lzx_encoder.h"

#include <algorithm>
#include <cstring>
#include <queue>
#include <utility>

namespace platform::cab {

namespace {

constexpr int kMinMatch = 2;
constexpr int kMaxMatch = 257;
constexpr int kLiterals = 256;
constexpr int kPretreeSize = 20;
constexpr int kLengthTreeSize = 249;
constexpr int kMaxSlots = 50;
constexpr int kHashBits = 16;
constexpr int kBlockVerbatim = 1;
constexpr int kBlockUncompressed = 3;
constexpr uint32_t kFrameSize = 32768;

// Offset slots: the first offset and the number of verbatim bits of each.
struct SlotTable {
    uint32_t base[kMaxSlots + 1];
    uint8_t bits[kMaxSlots + 1];
    SlotTable() {
        uint32_t b = 0;
        for (int i = 0; i <= kMaxSlots; ++i) {
            bits[i] = static_cast<uint8_t>(i < 4 ? 0 : std::min((i - 2) / 2, 17));
            base[i] = b;
            b += 1u << bits[i];
        }
    }
    int SlotOf(uint32_t formatted) const {
        return static_cast<int>(std::upper_bound(base, base + kMaxSlots + 1, formatted) - base) - 1;
    }
};
const SlotTable kSlots;

// Bits into 16-bit little-endian words, most significant bit first.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t value, int bits) {
        if (bits > 16) {
            Put(value >> 16, bits - 16);
            value &= 0xFFFF;
            bits = 16;
        }
        acc_ = (acc_ << bits) | (value & ((1u << bits) - 1));
        count_ += bits;
        while (count_ >= 16) {
            count_ -= 16;
            const uint32_t word = acc_ >> count_;
            out_.push_back(static_cast<uint8_t>(word));
            out_.push_back(static_cast<uint8_t>(word >> 8));
        }
        acc_ &= (1u << count_) - 1;
    }
    // Pads with zero bits to the next word boundary.
    void Align() {
        if (count_ > 0) Put(0, 16 - count_);
    }
    int Pending() const { return count_; }

private:
    std::vector<uint8_t>& out_;
    uint32_t acc_ = 0;
    int count_ = 0;
};

// Huffman code lengths no longer than limit. At least two symbols get a
// code, so that every code is complete (decoders refuse incomplete ones).
void BuildLengths(const uint32_t* freq, int n, int limit, uint8_t* lengths) {
    std::vector<uint32_t> f(freq, freq + n);
    int used = static_cast<int>(std::count_if(f.begin(), f.end(), [](uint32_t v) { return v != 0; }));
    for (int i = 0; i < n && used < 2; ++i)
        if (f[i] == 0) {
            f[i] = 1;
            ++used;
        }
    std::vector<int> parent(2 * static_cast<size_t>(n));
    for (;;) {
        using Node = std::pair<uint64_t, int>;
        std::priority_queue<Node, std::vector<Node>, std::greater<Node>> queue;
        for (int i = 0; i < n; ++i)
            if (f[i]) queue.emplace(f[i], i);
        int next = n;
        while (queue.size() > 1) {
            Node a = queue.top();
            queue.pop();
            Node b = queue.top();
            queue.pop();
            parent[static_cast<size_t>(a.second)] = next;
            parent[static_cast<size_t>(b.second)] = next;
            queue.emplace(a.first + b.first, next++);
        }
        const int root = next - 1;
        // Parents are numbered after their children: depths from the root down.
        std::vector<int> depth(static_cast<size_t>(next), 0);
        for (int node = root - 1; node >= n; --node) depth[static_cast<size_t>(node)] = depth[static_cast<size_t>(parent[static_cast<size_t>(node)])] + 1;
        int longest = 0;
        for (int i = 0; i < n; ++i) {
            const int d = f[i] ? depth[static_cast<size_t>(parent[static_cast<size_t>(i)])] + 1 : 0;
            lengths[i] = static_cast<uint8_t>(d);
            longest = std::max(longest, d);
        }
        if (longest <= limit) return;
        // Flatten the distribution and try again.
        for (auto& v : f)
            if (v) v = (v >> 1) | 1;
    }
}

// Canonical codes: shorter codes first, equal lengths in symbol order.
void BuildCodes(const uint8_t* lengths, int n, uint16_t* codes) {
    int count[17] = {};
    for (int i = 0; i < n; ++i) ++count[lengths[i]];
    count[0] = 0;
    uint32_t next[17] = {};
    uint32_t code = 0;
    for (int bits = 1; bits <= 16; ++bits) {
        code = (code + static_cast<uint32_t>(count[bits - 1])) << 1;
        next[bits] = code;
    }
    for (int i = 0; i < n; ++i)
        codes[i] = lengths[i] ? static_cast<uint16_t>(next[lengths[i]]++) : 0;
}

// Sends lengths[first, last) through a pre-tree, as changes against the
// previous block's lengths, with runs of zeros in short form.
void WriteLengths(BitWriter& bits, const uint8_t* lengths, const uint8_t* previous, int first, int last) {
    struct Sym {
        uint8_t symbol;
        uint8_t extraBits;
        uint8_t extra;
    };
    std::vector<Sym> syms;
    for (int i = first; i < last;) {
        if (lengths[i] == 0) {
            int run = 1;
            while (i + run < last && lengths[i + run] == 0) ++run;
            if (run >= 4) {
                while (run >= 20) {
                    const int k = std::min(run, 51);
                    syms.push_back({18, 5, static_cast<uint8_t>(k - 20)});
                    i += k;
                    run -= k;
                }
                if (run >= 4) {
                    syms.push_back({17, 4, static_cast<uint8_t>(run - 4)});
                    i += run;
                }
                continue;
            }
        }
        syms.push_back({static_cast<uint8_t>((previous[i] + 17 - lengths[i]) % 17), 0, 0});
        ++i;
    }
    uint32_t freq[kPretreeSize] = {};
    for (const Sym& s : syms) ++freq[s.symbol];
    uint8_t preLengths[kPretreeSize];
    uint16_t preCodes[kPretreeSize];
    BuildLengths(freq, kPretreeSize, 15, preLengths);
    BuildCodes(preLengths, kPretreeSize, preCodes);
    for (uint8_t l : preLengths) bits.Put(l, 4);
    for (const Sym& s : syms) {
        bits.Put(preCodes[s.symbol], preLengths[s.symbol]);
        if (s.extraBits) bits.Put(s.extra, s.extraBits);
    }
}

uint32_t Hash3(const uint8_t* p) {
    const uint32_t v = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

int LzxEncoder::SlotCount(int windowBits) {
    static const int kSlotCounts[] = {30, 32, 34, 36, 38, 42, 50};
    return kSlotCounts[std::clamp(windowBits, 15, 21) - 15];
}

LzxEncoder::LzxEncoder(int windowBits, int chainLimit)
    : windowBits_(std::clamp(windowBits, 15, 21)),
      windowSize_(1u << windowBits_),
      slots_(SlotCount(windowBits_)),
      mainSize_(kLiterals + 8 * slots_),
      chainLimit_(std::max(chainLimit, 1)),
      head_(size_t{1} << kHashBits, 0),
      chain_(windowSize_, 0),
      mainLengths_(static_cast<size_t>(mainSize_), 0),
      lengthLengths_(kLengthTreeSize, 0) {}

void LzxEncoder::AppendFrame(const uint8_t* data, size_t size) {
    // Keep one window of history; drop the rest now and then.
    if (buffer_.size() + size > 2 * static_cast<size_t>(windowSize_) + kFrameSize) {
        const size_t drop = buffer_.size() - windowSize_;
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(drop));
        bufferBase_ += static_cast<uint32_t>(drop);
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

void LzxEncoder::InsertUpTo(uint32_t pos) {
    const uint32_t end = bufferBase_ + static_cast<uint32_t>(buffer_.size());
    for (; inserted_ < pos && inserted_ + 2 < end; ++inserted_) {
        const uint32_t h = Hash3(At(inserted_));
        chain_[inserted_ & (windowSize_ - 1)] = head_[h];
        head_[h] = inserted_ + 1;
    }
}

uint32_t LzxEncoder::MatchLength(uint32_t pos, uint32_t earlier, uint32_t maxLength) const {
    const uint8_t* a = At(pos);
    const uint8_t* b = At(earlier);
    uint32_t n = 0;
    while (n + 8 <= maxLength) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + static_cast<uint32_t>(__builtin_ctzll(x ^ y) / 8);
        n += 8;
    }
    while (n < maxLength && a[n] == b[n]) ++n;
    return n;
}

LzxEncoder::Match LzxEncoder::FindMatch(uint32_t pos, uint32_t end, const uint32_t repeats[3]) {
    InsertUpTo(pos);
    Match best;
    const uint32_t maxLength = std::min<uint32_t>(kMaxMatch, end - pos);
    if (maxLength < kMinMatch) return best;
    const uint32_t maxOffset = std::min(pos, windowSize_ - 3);
    uint32_t repLength = 0;
    int rep = -1;
    for (int i = 0; i < 3; ++i) {
        if (repeats[i] > maxOffset) continue;
        const uint32_t l = MatchLength(pos, pos - repeats[i], maxLength);
        if (l > repLength) {
            repLength = l;
            rep = i;
        }
    }
    uint32_t length = 0, offset = 0;
    if (maxLength >= 3 && repLength < maxLength) {
        uint32_t candidate = head_[Hash3(At(pos))];
        for (int tries = chainLimit_; candidate && tries > 0; --tries) {
            const uint32_t earlier = candidate - 1;
            const uint32_t distance = pos - earlier;
            if (earlier >= pos || distance > maxOffset) break;
            if (At(earlier)[length] == At(pos)[length]) {
                const uint32_t l = MatchLength(pos, earlier, maxLength);
                if (l > length) {
                    length = l;
                    offset = distance;
                    if (l == maxLength) break;
                }
            }
            const uint32_t next = chain_[earlier & (windowSize_ - 1)];
            if (next == 0 || next - 1 >= earlier) break;
            candidate = next;
        }
        // A short match far back costs more than its literals.
        if (length == 3 && offset > 0x4000) length = 0;
    }
    // A repeated offset costs no offset bits: it wins unless clearly shorter.
    if (rep >= 0 && repLength >= kMinMatch && repLength + 1 >= length) {
        best.length = repLength;
        best.rep = rep;
        best.offset = repeats[rep];
    } else if (length >= 3) {
        best.length = length;
        best.offset = offset;
        for (int i = 0; i < 3; ++i)
            if (offset == repeats[i]) {
                best.rep = i;
                break;
            }
    }
    return best;
}

void LzxEncoder::Parse(uint32_t start, uint32_t end, uint32_t repeats[3], std::vector<Item>& items) {
    items.clear();
    // Lazy matching: a match is put off by one byte when the next position
    // starts a longer one.
    constexpr uint32_t kGoodEnough = 48;
    Match match = FindMatch(start, end, repeats);
    for (uint32_t pos = start; pos < end;) {
        if (match.length > 0 && match.length < kGoodEnough && pos + 1 < end) {
            const Match next = FindMatch(pos + 1, end, repeats);
            const uint32_t bonus = match.rep >= 0 && next.rep < 0 ? 1 : 0;
            if (next.length > match.length + bonus) {
                items.push_back({*At(pos), kNone, 0, 0});
                ++pos;
                match = next;
                continue;
            }
        }
        if (match.length == 0) {
            items.push_back({*At(pos), kNone, 0, 0});
            ++pos;
            match = pos < end ? FindMatch(pos, end, repeats) : Match{};
            continue;
        }
        Item item{};
        int slot = match.rep;
        if (slot == 1) std::swap(repeats[0], repeats[1]);
        if (slot == 2) std::swap(repeats[0], repeats[2]);
        if (slot < 0) {
            const uint32_t formatted = match.offset + 2;
            slot = kSlots.SlotOf(formatted);
            item.extra = formatted - kSlots.base[slot];
            item.extraBits = kSlots.bits[slot];
            repeats[2] = repeats[1];
            repeats[1] = repeats[0];
            repeats[0] = match.offset;
        }
        item.main = static_cast<uint16_t>(kLiterals + slot * 8 + std::min<uint32_t>(match.length - 2, 7));
        item.length = match.length - 2 >= 7 ? static_cast<uint16_t>(match.length - 9) : kNone;
        items.push_back(item);
        pos += match.length;
        match = pos < end ? FindMatch(pos, end, repeats) : Match{};
    }
}

void LzxEncoder::WriteVerbatim(const std::vector<Item>& items, uint32_t size, std::vector<uint8_t>& out,
                               std::vector<uint8_t>& mainLengths, std::vector<uint8_t>& lengthLengths) const {
    std::vector<uint32_t> mainFreq(static_cast<size_t>(mainSize_), 0);
    std::vector<uint32_t> lengthFreq(kLengthTreeSize, 0);
    for (const Item& item : items) {
        ++mainFreq[item.main];
        if (item.length != kNone) ++lengthFreq[item.length];
    }
    mainLengths.assign(static_cast<size_t>(mainSize_), 0);
    lengthLengths.assign(kLengthTreeSize, 0);
    BuildLengths(mainFreq.data(), mainSize_, 16, mainLengths.data());
    BuildLengths(lengthFreq.data(), kLengthTreeSize, 16, lengthLengths.data());
    std::vector<uint16_t> mainCodes(static_cast<size_t>(mainSize_));
    std::vector<uint16_t> lengthCodes(kLengthTreeSize);
    BuildCodes(mainLengths.data(), mainSize_, mainCodes.data());
    BuildCodes(lengthLengths.data(), kLengthTreeSize, lengthCodes.data());

    BitWriter bits(out);
    if (!headerWritten_) bits.Put(0, 1);  // no E8 call translation
    bits.Put(kBlockVerbatim, 3);
    bits.Put(size >> 8, 16);
    bits.Put(size & 0xFF, 8);
    WriteLengths(bits, mainLengths.data(), mainLengths_.data(), 0, kLiterals);
    WriteLengths(bits, mainLengths.data(), mainLengths_.data(), kLiterals, mainSize_);
    WriteLengths(bits, lengthLengths.data(), lengthLengths_.data(), 0, kLengthTreeSize);
    for (const Item& item : items) {
        bits.Put(mainCodes[item.main], mainLengths[item.main]);
        if (item.length != kNone) bits.Put(lengthCodes[item.length], lengthLengths[item.length]);
        if (item.extraBits) bits.Put(item.extra, item.extraBits);
    }
    bits.Align();
}

void LzxEncoder::WriteUncompressed(const uint8_t* data, uint32_t size, std::vector<uint8_t>& out) const {
    BitWriter bits(out);
    if (!headerWritten_) bits.Put(0, 1);
    bits.Put(kBlockUncompressed, 3);
    bits.Put(size >> 8, 16);
    bits.Put(size & 0xFF, 8);
    // The decoder skips to the next word boundary, a whole word when it is on one.
    if (bits.Pending() == 0)
        bits.Put(0, 16);
    else
        bits.Align();
    for (uint32_t r : repeats_)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(r >> (8 * i)));
    out.insert(out.end(), data, data + size);
    if (size & 1) out.push_back(0);
}

void LzxEncoder::EncodeFrame(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    if (size == 0) return;
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(size, kFrameSize));
    AppendFrame(data, n);
    uint32_t repeats[3] = {repeats_[0], repeats_[1], repeats_[2]};
    std::vector<Item> items;
    Parse(position_, position_ + n, repeats, items);
    position_ += n;

    std::vector<uint8_t> verbatim, mainLengths, lengthLengths;
    verbatim.reserve(n + 64);
    WriteVerbatim(items, n, verbatim, mainLengths, lengthLengths);
    // Header bits, the pad to the word and the three stored offsets.
    const size_t uncompressedSize = 4 + 12 + n + (n & 1);
    if (verbatim.size() <= uncompressedSize) {
        out.insert(out.end(), verbatim.begin(), verbatim.end());
        std::copy(repeats, repeats + 3, repeats_);
        mainLengths_ = std::move(mainLengths);
        lengthLengths_ = std::move(lengthLengths);
    } else {
        WriteUncompressed(data, n, out);
    }
    headerWritten_ = true;
}

}  // namespace platform::cab
