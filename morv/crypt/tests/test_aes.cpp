// AES: the FIPS-197 examples, the round transformations, buffers with zero
// padding and progress messages, and agreement with OpenSSL on random data.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <random>
#include <vector>

#include "morv/crypt/aes.h"
#include "platform/os/message.h"

namespace {

std::vector<BYTE> Hex(const char* text) {
    std::vector<BYTE> out;
    for (const char* p = text; p[0] && p[1]; p += 2) {
        while (*p == ' ') ++p;
        out.push_back(static_cast<BYTE>(std::stoi(std::string(p, 2), nullptr, 16)));
    }
    return out;
}

std::vector<BYTE> Sequence(int n) {
    std::vector<BYTE> v(n);
    for (int i = 0; i < n; ++i) v[i] = static_cast<BYTE>(i);
    return v;
}

template <int N>
SAesKeyBase<N> Key(const std::vector<BYTE>& bytes) {
    return SAesKeyBase<N>(bytes.data());
}

// FIPS-197 Appendix C: the same plaintext under the three key sizes.
TEST(AesTest, FipsExampleVectorsBothWays) {
    const std::vector<BYTE> plain = Hex("00112233445566778899aabbccddeeff");
    struct Case {
        int nk;
        const char* cipher;
    } cases[] = {
        {4, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {6, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {8, "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nk);
        const std::vector<BYTE> key = Sequence(c.nk * 4);
        UINT w[60];
        morv::aes::ExpandKey(reinterpret_cast<const UINT*>(key.data()), c.nk, w);
        std::vector<BYTE> block = plain;
        morv::aes::EncryptBlock(w, morv::aes::Rounds(c.nk), block.data());
        EXPECT_EQ(block, Hex(c.cipher));
        morv::aes::DecryptBlock(w, morv::aes::Rounds(c.nk), block.data());
        EXPECT_EQ(block, plain);
    }

    // The same through the 256-bit key class.
    const SAesKeyBase<8> key = Key<8>(Sequence(32));
    BYTE out[16];
    EXPECT_EQ(key.Encryption(out, 16, plain.data(), 16), 16u);
    EXPECT_EQ(std::vector<BYTE>(out, out + 16), Hex("8ea2b7ca516745bfeafc49904b496089"));
    BYTE back[16];
    EXPECT_EQ(key.Decryption(back, 16, out, 16), 16u);
    EXPECT_EQ(std::vector<BYTE>(back, back + 16), plain);
}

// FIPS-197 Appendix A.3: words of the expanded 256-bit key (written there as
// big-endian words, here as the little-endian words of the same bytes).
TEST(AesTest, KeyExpansionOfTheAppendixKey) {
    const std::vector<BYTE> key =
        Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    UINT w[60];
    morv::aes::ExpandKey(reinterpret_cast<const UINT*>(key.data()), 8, w);
    auto word = [](const char* hex) {
        std::vector<BYTE> b = Hex(hex);
        return UINT(b[0]) | UINT(b[1]) << 8 | UINT(b[2]) << 16 | UINT(b[3]) << 24;
    };
    EXPECT_EQ(w[8], word("9ba35411"));
    EXPECT_EQ(w[12], word("a8b09c1a"));
    EXPECT_EQ(w[16], word("d59aecb8"));
    EXPECT_EQ(w[59], word("706c631e"));
    // The helpers of the schedule on the bytes in memory order.
    EXPECT_EQ(RotWord(0x04030201u), 0x01040302u);
    EXPECT_EQ(SubWord(0x53005300u), 0xED63ED63u);
}

// FIPS-197 Appendix B, round 1 of the AES-128 example, one step at a time.
TEST(AesTest, RoundTransformationsFollowTheAppendix) {
    const std::vector<BYTE> start = Hex("193de3bea0f4e22b9ac68d2ae9f84808");
    SAesData s(start.data(), 16);
    SAesData::SubBytes(&s);
    EXPECT_EQ(std::vector<BYTE>(s.m_data, s.m_data + 16), Hex("d42711aee0bf98f1b8b45de51e415230"));
    SAesData::ShiftRows(&s);
    EXPECT_EQ(std::vector<BYTE>(s.m_data, s.m_data + 16), Hex("d4bf5d30e0b452aeb84111f11e2798e5"));
    SAesData::MixColumns(&s);
    EXPECT_EQ(std::vector<BYTE>(s.m_data, s.m_data + 16), Hex("046681e5e0cb199a48f8d37a2806264c"));

    SAesData::InvMixColumns(&s);
    SAesData::InvShiftRows(&s);
    SAesData::InvSubBytes(&s);
    EXPECT_EQ(std::vector<BYTE>(s.m_data, s.m_data + 16), start);
}

TEST(AesTest, MultiplicationUsesTheLowFourBitsOnly) {
    EXPECT_EQ(Multiplication(0x57, 0x13), 0xF9u);  // 0x57 * 3
    EXPECT_EQ(Multiplication(0x57, 0x03), 0xF9u);
    EXPECT_EQ(Multiplication(0x57, 0x02), 0xAEu);
    EXPECT_EQ(Multiplication(0x57, 0x0E), 0x67u);  // needs reductions
    EXPECT_EQ(Multiplication(0x80, 0x02), 0x1Bu);
    EXPECT_EQ(Multiplication(0x57, 0), 0u);
}

TEST(AesTest, DataBlockCopiesAtMostSixteenBytesAndPadsWithZero) {
    const BYTE abc[] = {'a', 'b', 'c'};
    SAesData d(abc, 3);
    std::vector<BYTE> expected(16, 0);
    expected[0] = 'a';
    expected[1] = 'b';
    expected[2] = 'c';
    EXPECT_EQ(std::vector<BYTE>(d.m_data, d.m_data + 16), expected);

    const std::vector<BYTE> many = Sequence(40);
    SAesData full(many.data(), 40);
    EXPECT_EQ(std::vector<BYTE>(full.m_data, full.m_data + 16), Sequence(16));
    const UINT words[4] = {0x03020100, 0x07060504, 0x0B0A0908, 0x0F0E0D0C};
    SAesData fromWords(words);
    EXPECT_EQ(std::vector<BYTE>(fromWords.m_data, fromWords.m_data + 16), Sequence(16));
}

TEST(AesTest, BuffersArePaddedAndCutToTheOutputLength) {
    const SAesKeyBase<8> key = Key<8>(Sequence(32));
    const std::vector<BYTE> data = Sequence(17);

    EXPECT_EQ(key.Encryption(nullptr, 0, data.data(), 17), 32u);
    EXPECT_EQ(key.Decryption(nullptr, 0, data.data(), 17), 32u);
    std::vector<BYTE> cipher(32);
    EXPECT_EQ(key.Encryption(cipher.data(), 32, data.data(), 17), 32u);

    // The second block is the 17th byte followed by 15 zero bytes.
    std::vector<BYTE> second(16, 0);
    second[0] = 16;
    BYTE single[16];
    key.Encryption(single, 16, second.data(), 16);
    EXPECT_EQ(std::vector<BYTE>(cipher.begin() + 16, cipher.end()), std::vector<BYTE>(single, single + 16));

    std::vector<BYTE> back(17 + 8, 0xEE);
    EXPECT_EQ(key.Decryption(back.data(), 17, cipher.data(), 32), 32u);
    EXPECT_EQ(std::vector<BYTE>(back.begin(), back.begin() + 17), data);
    EXPECT_EQ(back[17], 0xEE) << "nothing written past the output length";

    // Empty input: size 0, nothing written.
    BYTE untouched = 0x5A;
    EXPECT_EQ(key.Encryption(&untouched, 1, data.data(), 0), 0u);
    EXPECT_EQ(untouched, 0x5A);
}

class ProgressWindow : public platform::os::Window {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_AES_PROGRESS) posts.emplace_back(wParam, lParam);
        return 0;
    }
    std::vector<std::pair<WPARAM, LPARAM>> posts;
};

TEST(AesTest, ProgressIsPostedEvery16384BytesAndAtTheEnd) {
    const SAesKeyBase<8> key = Key<8>(Sequence(32));
    std::vector<BYTE> data(40000, 7), out(40000);
    {
        ProgressWindow w;
        key.Encryption(out.data(), 40000, data.data(), 40000, w.Handle());
        std::vector<std::pair<WPARAM, LPARAM>> expected = {{0, 40000}, {16384, 40000}, {32768, 40000}, {40000, 40000}};
        EXPECT_EQ(w.posts, expected);
    }
    {
        ProgressWindow w;
        key.Decryption(out.data(), 40000, data.data(), 40000, w.Handle());
        EXPECT_EQ(w.posts.size(), 4u);
    }
    {
        // An empty input still reports its end once; measuring reports nothing.
        ProgressWindow w;
        key.Encryption(out.data(), 0, data.data(), 0, w.Handle());
        key.Encryption(nullptr, 0, data.data(), 100, w.Handle());
        std::vector<std::pair<WPARAM, LPARAM>> expected = {{0, 0}};
        EXPECT_EQ(w.posts, expected);
    }
}

// The same bytes as OpenSSL's AES-256-ECB without padding, for random keys
// and buffers, and the block function built from the transformations.
TEST(AesTest, AgreesWithOpenSslOnRandomKeysAndBlocks) {
    std::mt19937 rng(20260101);
    for (int round = 0; round < 50; ++round) {
        SAesKeyBase<8> key;
        for (UINT& w : key.m_key) w = rng();
        const int blocks = 1 + static_cast<int>(rng() % 64);
        std::vector<BYTE> data(blocks * 16);
        for (BYTE& b : data) b = static_cast<BYTE>(rng());

        std::vector<BYTE> ours(data.size());
        key.Encryption(ours.data(), static_cast<DWORD>(ours.size()), data.data(), static_cast<DWORD>(data.size()));

        std::vector<BYTE> theirs(data.size() + 16);
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.GetBytes(), nullptr), 1);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        int n = 0, m = 0;
        ASSERT_EQ(EVP_EncryptUpdate(ctx, theirs.data(), &n, data.data(), static_cast<int>(data.size())), 1);
        ASSERT_EQ(EVP_EncryptFinal_ex(ctx, theirs.data() + n, &m), 1);
        EVP_CIPHER_CTX_free(ctx);
        theirs.resize(n + m);
        ASSERT_EQ(ours, theirs) << "round " << round;

        std::vector<BYTE> back(data.size());
        key.Decryption(back.data(), static_cast<DWORD>(back.size()), ours.data(), static_cast<DWORD>(ours.size()));
        ASSERT_EQ(back, data);

        // The first block through the step-by-step transformations.
        UINT w[60];
        morv::aes::ExpandKey(key.m_key, 8, w);
        SAesData s(data.data(), 16);
        SAesData::AddRoundKey(&s, w);
        for (int r = 1; r < 14; ++r) {
            SAesData::SubBytes(&s);
            SAesData::ShiftRows(&s);
            SAesData::MixColumns(&s);
            SAesData::AddRoundKey(&s, w + 4 * r);
        }
        SAesData::SubBytes(&s);
        SAesData::ShiftRows(&s);
        SAesData::AddRoundKey(&s, w + 56);
        ASSERT_EQ(std::vector<BYTE>(s.m_data, s.m_data + 16), std::vector<BYTE>(ours.begin(), ours.begin() + 16));
    }
}

}  // namespace
