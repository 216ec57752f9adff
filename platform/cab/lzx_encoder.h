// LZX compression of a cabinet folder.
//
// The folder's bytes are cut into frames of 32,768 bytes (the last may be
// shorter); each frame becomes one data block. Every frame is one block of
// the LZX stream: a verbatim block (literals and LZ77 matches over the whole
// window, found through hash chains with one step of lazy evaluation, and
// the three repeated offsets) or, when that comes out longer, an
// uncompressed block. The bit stream is a sequence of 16-bit little-endian
// words, filled from the most significant bit, and re-aligned to a word at
// the end of every frame. The decoder keeps
// its window, repeated offsets and previous code lengths from frame to frame,
// so one encoder serves one folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::cab {

class LzxEncoder {
public:
    // windowBits: the window as a power of two, clamped to 15..21.
    // chainLimit: how many earlier positions the match finder tries.
    explicit LzxEncoder(int windowBits, int chainLimit = 32);

    // Compresses the next frame (at most 32,768 bytes; only the folder's
    // last frame may be shorter) and appends its bytes to out.
    void EncodeFrame(const uint8_t* data, size_t size, std::vector<uint8_t>& out);

    int WindowBits() const { return windowBits_; }
    // Position slots and main-tree symbols of the window size.
    static int SlotCount(int windowBits);

private:
    struct Item {
        uint16_t main;    // main-tree symbol
        uint16_t length;  // length-tree symbol, or kNone
        uint32_t extra;   // verbatim offset bits
        uint8_t extraBits;
    };
    static constexpr uint16_t kNone = 0xFFFF;

    void AppendFrame(const uint8_t* data, size_t size);
    void InsertUpTo(uint32_t pos);
    uint32_t MatchLength(uint32_t pos, uint32_t earlier, uint32_t maxLength) const;
    // The match chosen at pos: a repeated offset (rep 0-2) or a new offset.
    struct Match {
        uint32_t length = 0;  // 0: none, take a literal
        uint32_t offset = 0;
        int rep = -1;
    };
    Match FindMatch(uint32_t pos, uint32_t end, const uint32_t repeats[3]);
    void Parse(uint32_t start, uint32_t end, uint32_t repeats[3], std::vector<Item>& items);
    void WriteVerbatim(const std::vector<Item>& items, uint32_t size, std::vector<uint8_t>& out,
                       std::vector<uint8_t>& mainLengths, std::vector<uint8_t>& lengthLengths) const;
    void WriteUncompressed(const uint8_t* data, uint32_t size, std::vector<uint8_t>& out) const;
    const uint8_t* At(uint32_t pos) const { return buffer_.data() + (pos - bufferBase_); }

    int windowBits_;
    uint32_t windowSize_;
    int slots_;
    int mainSize_;
    int chainLimit_;

    std::vector<uint8_t> buffer_;  // the stream from bufferBase_ on (at least one window back)
    uint32_t bufferBase_ = 0;
    uint32_t position_ = 0;  // stream bytes encoded so far
    uint32_t inserted_ = 0;  // positions below this are in the hash chains
    std::vector<uint32_t> head_;  // hash -> latest position + 1 (0: none)
    std::vector<uint32_t> chain_;  // position within the window -> earlier position + 1

    uint32_t repeats_[3] = {1, 1, 1};
    std::vector<uint8_t> mainLengths_;    // the previous block's code lengths, which the
    std::vector<uint8_t> lengthLengths_;  // next block's lengths are sent against
    bool headerWritten_ = false;
};

}  // namespace platform::cab
