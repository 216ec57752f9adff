// Socket frames: header bytes of each mode, run-length code, the 16-bit
// limits, RSA frames, and damaged frames refused without reading past them.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "morv/crypt/tests/testkeys.h"
#include "morv/net/socketbuffer.h"

namespace {

using Bytes = std::vector<BYTE>;

struct FrameDeleter {
    void operator()(SocketBuffer* f) const { FreeSocketBuffer(f); }
};
using Frame = std::unique_ptr<SocketBuffer, FrameDeleter>;

Bytes BytesOf(const SocketBuffer* f) {
    const BYTE* p = reinterpret_cast<const BYTE*>(f);
    return Bytes(p, p + f->GetTotal());
}

Bytes Header(WORD total, WORD length, WORD mode) {
    return {BYTE(total), BYTE(total >> 8), BYTE(length), BYTE(length >> 8), BYTE(mode), BYTE(mode >> 8)};
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

SAesKeyBase<8> TestKey() {
    SAesKeyBase<8> key;
    for (int i = 0; i < 32; ++i) key.GetBytes()[i] = static_cast<BYTE>(0xA0 + i);
    return key;
}

Bytes Encrypted(const SAesKeyBase<8>& key, Bytes plain) {
    plain.resize(morv::aes::PaddedSize(static_cast<DWORD>(plain.size())), 0);
    Bytes out(plain.size());
    key.Encryption(out.data(), static_cast<DWORD>(out.size()), plain.data(), static_cast<DWORD>(plain.size()));
    return out;
}

Bytes Decoded(const SocketBuffer* f, const SAesKeyBase<8>* key) {
    Bytes out(f->GetLength() + 1, 0xEE);
    EXPECT_TRUE(DecodeSocketBuffer(f, out.data(), key));
    EXPECT_EQ(out.back(), 0xEE) << "written past the data length";
    out.pop_back();
    return out;
}

TEST(RunLengthTest, CodesAndDecodesTheExamples) {
    const Bytes nonZero129(129, 0x41);
    Bytes code129 = {0xFF};
    code129.insert(code129.end(), 128, 0x41);
    code129.push_back(0x80);
    code129.push_back(0x41);
    struct Case {
        Bytes data, code;
    } cases[] = {
        {{'a', 'b', 'c'}, {0x82, 0x61, 0x62, 0x63}},
        {Bytes(4, 0), {0x03}},
        {Bytes(1000, 0), {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x67}},
        {{0, 0, 0x41, 0}, {0x01, 0x80, 0x41, 0x00}},
        {nonZero129, code129},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.size());
        const int n = static_cast<int>(c.data.size());
        ASSERT_EQ(EncodeRunLength(nullptr, 0, c.data.data(), n), static_cast<int>(c.code.size()));
        Bytes code(c.code.size());
        EncodeRunLength(code.data(), static_cast<int>(code.size()), c.data.data(), n);
        EXPECT_EQ(code, c.code);
        Bytes back(c.data.size());
        EXPECT_EQ(DecodeRunLength(back.data(), n, code.data(), static_cast<int>(code.size())), n);
        EXPECT_EQ(back, c.data);
    }
}

TEST(RunLengthTest, StaysWithinBothBuffers) {
    // Encoding into a short buffer writes only what fits and still measures.
    const Bytes abc = {'a', 'b', 'c'};
    Bytes small(3, 0xEE);
    EXPECT_EQ(EncodeRunLength(small.data(), 2, abc.data(), 3), 4);
    EXPECT_EQ(small, (Bytes{0x82, 0x61, 0xEE}));

    // Decoding stops at outSize ...
    const Bytes zeros = {0x7F};
    Bytes out(10, 0xEE);
    EXPECT_EQ(DecodeRunLength(out.data(), 5, zeros.data(), 1), 5);
    EXPECT_EQ(out[5], 0xEE);
    // ... and a literal run that claims more bytes than the code holds
    // yields only what is there.
    const Bytes cut = {0x85, 1, 2};
    out.assign(10, 0xEE);
    EXPECT_EQ(DecodeRunLength(out.data(), 10, cut.data(), 3), 2);
    EXPECT_EQ(out[2], 0xEE);
}

TEST(SocketBufferTest, FrameBytesOfEachMode) {
    const SAesKeyBase<8> key = TestKey();
    const Bytes abc = {'a', 'b', 'c'};
    const Bytes zeros(1000, 0);
    const Bytes code = {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x67};
    Bytes seventeen(17);
    for (int i = 0; i < 17; ++i) seventeen[i] = static_cast<BYTE>(i + 1);
    const Bytes noZero(300, 0x55);

    struct Case {
        const char* name;
        Bytes data;
        BOOL compress;
        bool withKey;
        Bytes frame;
    } cases[] = {
        {"empty", {}, TRUE, false, Header(6, 0, 0)},
        {"empty with key", {}, FALSE, true, Header(6, 0, 2)},
        {"plain", abc, FALSE, false, Concat(Header(9, 3, 0), abc)},
        {"no gain from the code", abc, TRUE, false, Concat(Header(9, 3, 0), abc)},
        {"run-length", zeros, TRUE, false, Concat(Header(14, 1000, 1), code)},
        {"run-length no gain", noZero, TRUE, false, Concat(Header(306, 300, 0), noZero)},
        {"aes", seventeen, FALSE, true, Concat(Header(38, 17, 2), Encrypted(key, seventeen))},
        {"run-length and aes", zeros, TRUE, true, Concat(Header(22, 1000, 3), Encrypted(key, code))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f(BuildSocketBuffer(c.data.data(), static_cast<int>(c.data.size()), c.compress, c.withKey ? &key : nullptr));
        ASSERT_TRUE(f);
        EXPECT_EQ(BytesOf(f.get()), c.frame);
        EXPECT_EQ(Decoded(f.get(), c.withKey ? &key : nullptr), c.data);
    }
}

TEST(SocketBufferTest, SixteenBitLimits) {
    const SAesKeyBase<8> key = TestKey();
    const Bytes big(65536, 0x11);
    const Bytes zeros(65536, 0);
    struct Case {
        const Bytes* data;
        int length;
        BOOL compress;
        bool withKey;
        int total;  // 0: refused
    } cases[] = {
        {&big, 65529, FALSE, false, 65535},
        {&big, 65530, FALSE, false, 0},
        {&big, 65520, FALSE, true, 65526},
        {&big, 65521, FALSE, true, 0},
        {&zeros, 65535, TRUE, false, 6 + 512},  // the code is short enough
        {&zeros, 65535, TRUE, true, 6 + 512},
        {&zeros, 65536, TRUE, false, 0},        // more than the data length word holds
        {&big, -1, FALSE, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " compress " << c.compress << " key " << c.withKey);
        Frame f(BuildSocketBuffer(c.data->data(), c.length, c.compress, c.withKey ? &key : nullptr));
        if (c.total == 0) {
            EXPECT_FALSE(f);
            continue;
        }
        ASSERT_TRUE(f);
        EXPECT_EQ(f->GetTotal(), c.total);
        EXPECT_EQ(Decoded(f.get(), c.withKey ? &key : nullptr), Bytes(c.data->begin(), c.data->begin() + c.length));
    }
}

TEST(SocketBufferTest, RsaFramesCarry127BytesPerBlock) {
    const SRsaKeyBase<32> pub = testkeys::Public<32>(testkeys::kModulus1024);
    const SRsaKeyBase<32> priv = testkeys::Private<32>(testkeys::kModulus1024, testkeys::kPrivate1024);
    std::mt19937 rng(4);
    Bytes data(300);
    for (BYTE& b : data) b = static_cast<BYTE>(rng());

    Frame two(BuildRsaSocketBuffer(data.data(), 254, &pub));
    ASSERT_TRUE(two);
    const Bytes twoBytes = BytesOf(two.get());
    EXPECT_EQ(Bytes(twoBytes.begin(), twoBytes.begin() + 6), Header(262, 254, 4));
    Frame three(BuildRsaSocketBuffer(data.data(), 255, &pub));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->GetTotal(), 6 + 3 * 128);

    Bytes out(300, 0xEE);
    EXPECT_EQ(DecodeRsaSocketBuffer(three.get(), out.data(), 300, &priv), 255);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 255), Bytes(data.begin(), data.begin() + 255));
    EXPECT_EQ(out[255], 0xEE);
    // A smaller buffer gets the start of the data.
    out.assign(300, 0xEE);
    EXPECT_EQ(DecodeRsaSocketBuffer(three.get(), out.data(), 100, &priv), 100);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 100), Bytes(data.begin(), data.begin() + 100));
    EXPECT_EQ(out[100], 0xEE);

    // 511 blocks fit in a frame, 512 do not.
    const Bytes many(512 * 127, 0x42);
    Frame most(BuildRsaSocketBuffer(many.data(), 511 * 127, &pub));
    ASSERT_TRUE(most);
    EXPECT_EQ(most->GetTotal(), 6 + 511 * 128);
    EXPECT_FALSE(BuildRsaSocketBuffer(many.data(), 511 * 127 + 1, &pub));
    EXPECT_FALSE(BuildRsaSocketBuffer(many.data(), 10, nullptr));
}

// What a peer can send that the builder never makes.
TEST(SocketBufferTest, DamagedFramesAreRefused) {
    const SAesKeyBase<8> key = TestKey();
    BYTE out[64];
    struct Case {
        const char* name;
        Bytes frame;
        bool withKey;
        BOOL result;
    } cases[] = {
        {"total below the header", Concat(Header(5, 0, 0), {0}), false, FALSE},
        {"plain payload shorter than its data", Concat(Header(8, 4, 0), {1, 2}), false, FALSE},
        {"code gives too little", Concat(Header(7, 10, 1), {0x03}), false, FALSE},
        {"literal run cut by the end", Concat(Header(9, 5, 1), {0x84, 1, 2}), false, FALSE},
        {"aes without a key", Concat(Header(22, 3, 2), Bytes(16, 0)), false, FALSE},
        {"aes payload too short", Concat(Header(10, 16, 2), Bytes(4, 0)), true, FALSE},
        {"both without a key", Concat(Header(22, 3, 3), Bytes(16, 0)), false, FALSE},
        {"rsa mode here", Concat(Header(7, 1, 4), {1}), false, FALSE},
        {"unknown mode 9", Concat(Header(7, 1, 9), {1}), false, FALSE},
        {"unknown mode 15", Concat(Header(7, 1, 15), {1}), false, FALSE},
        {"high mode bits are ignored", Concat(Header(7, 1, 0x7F10), {1}), false, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeSocketBuffer(SocketBuffer::View(c.frame.data()), out, c.withKey ? &key : nullptr), c.result);
    }
}

TEST(SocketBufferTest, PeekFindsWholeFramesOnAStream) {
    const Bytes stream = Concat(Concat(Header(9, 3, 0), {'a', 'b', 'c'}), Header(6, 0, 0));
    EXPECT_EQ(PeekSocketBuffer(stream.data(), 5), 0);
    EXPECT_EQ(PeekSocketBuffer(stream.data(), 8), 0);
    EXPECT_EQ(PeekSocketBuffer(stream.data(), stream.size()), 9);
    EXPECT_EQ(PeekSocketBuffer(stream.data() + 9, 6), 6);
    const Bytes broken = Header(3, 0, 0);
    EXPECT_EQ(PeekSocketBuffer(broken.data(), broken.size()), -1);
}

// Build and decode give back the data for mixed content in every mode.
TEST(SocketBufferTest, RoundTripOfMixedData) {
    const SAesKeyBase<8> key = TestKey();
    std::mt19937 rng(99);
    for (int i = 0; i < 200; ++i) {
        Bytes data(rng() % 3000);
        for (size_t k = 0; k < data.size();) {
            const size_t run = 1 + rng() % 300;
            const bool zero = rng() % 2;
            for (size_t j = 0; j < run && k < data.size(); ++j, ++k) data[k] = zero ? 0 : static_cast<BYTE>(1 + rng() % 255);
        }
        for (const SAesKeyBase<8>* k : {static_cast<const SAesKeyBase<8>*>(nullptr), &key}) {
            for (BOOL compress : {FALSE, TRUE}) {
                Frame f(BuildSocketBuffer(data.data(), static_cast<int>(data.size()), compress, k));
                ASSERT_TRUE(f);
                ASSERT_EQ(Decoded(f.get(), k), data);
            }
        }
    }
}

}  // namespace
