// RSA keys: block geometry, cipher blocks against independent values, the
// stored form, key generation and file encryption.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "morv/crypt/rsakey.h"
#include "morv/crypt/tests/testkeys.h"
#include "platform/core/file.h"
#include "platform/os/message.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes Hex(const char* text) {
    Bytes out;
    for (const char* p = text; p[0] && p[1]; p += 2) out.push_back(static_cast<BYTE>(std::stoi(std::string(p, 2), nullptr, 16)));
    return out;
}

Bytes Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes v(n);
    for (BYTE& b : v) b = static_cast<BYTE>(rng());
    return v;
}

const SRsaKeyBase<4> kPublic = testkeys::Public<4>(testkeys::kModulus125);
const SRsaKeyBase<4> kPrivate = testkeys::Private<4>(testkeys::kModulus125, testkeys::kPrivate125);

TEST(RsaKeyTest, BlockGeometryOfA125BitModulus) {
    EXPECT_EQ(kPublic.GetPlainBlockSize(), 15);
    EXPECT_EQ(kPublic.Encryption(nullptr, 0, nullptr, 30), 32u);
    EXPECT_EQ(kPublic.Encryption(nullptr, 0, nullptr, 31), 48u);
    EXPECT_EQ(kPublic.Decryption(nullptr, 0, nullptr, 48), 45u);
    EXPECT_EQ(kPublic.Decryption(nullptr, 0, nullptr, 47), 45u);

    const Bytes data = Random(31, 1);
    Bytes cipher(48, 0xEE);
    EXPECT_EQ(kPublic.Encryption(cipher.data(), 48, data.data(), 31), 48u);
    Bytes plain(45, 0xEE);
    EXPECT_EQ(kPrivate.Decryption(plain.data(), 45, cipher.data(), 48), 45u);
    Bytes expected = data;
    expected.resize(45, 0);  // the zero padding of the last slice comes back
    EXPECT_EQ(plain, expected);

    // An empty input only measures, and writes nothing.
    BYTE untouched = 0x5A;
    EXPECT_EQ(kPublic.Encryption(&untouched, 1, data.data(), 0), 0u);
    EXPECT_EQ(untouched, 0x5A);
}

// Cipher blocks are m^e mod n of the little-endian slice (values from Python).
TEST(RsaKeyTest, CipherBlocksMatchIndependentValues) {
    Bytes slice(15);
    for (int i = 0; i < 15; ++i) slice[i] = static_cast<BYTE>(i + 1);
    Bytes cipher(16);
    kPublic.Encryption(cipher.data(), 16, slice.data(), 15);
    EXPECT_EQ(cipher, Hex("5d382a9a3487ae9fbd1aff95b625b207"));

    const BYTE one = 0xAB;
    kPublic.Encryption(cipher.data(), 16, &one, 1);
    EXPECT_EQ(cipher, Hex("e3e91a366fef3d665282859041dfc311"));
}

TEST(RsaKeyTest, EitherExponentDecryptsWhatTheOtherEncrypted) {
    const Bytes data = Random(200, 2);
    for (const auto& [enc, dec] : {std::pair{kPublic, kPrivate}, std::pair{kPrivate, kPublic}}) {
        const DWORD size = enc.Encryption(nullptr, 0, data.data(), 200);
        Bytes cipher(size);
        enc.Encryption(cipher.data(), size, data.data(), 200);
        Bytes plain(dec.Decryption(nullptr, 0, cipher.data(), size));
        dec.Decryption(plain.data(), static_cast<DWORD>(plain.size()), cipher.data(), size);
        plain.resize(200);
        EXPECT_EQ(plain, data);
    }

    // The 1024-bit key of the socket frames: 127 bytes per block.
    const SRsaKeyBase<32> pub = testkeys::Public<32>(testkeys::kModulus1024);
    const SRsaKeyBase<32> priv = testkeys::Private<32>(testkeys::kModulus1024, testkeys::kPrivate1024);
    EXPECT_EQ(pub.GetPlainBlockSize(), 127);
    const Bytes big = Random(254, 3);
    Bytes cipher(pub.Encryption(nullptr, 0, big.data(), 254));
    ASSERT_EQ(cipher.size(), 256u);
    pub.Encryption(cipher.data(), 256, big.data(), 254);
    Bytes plain(254);
    EXPECT_EQ(priv.Decryption(plain.data(), 254, cipher.data(), 256), 254u);
    EXPECT_EQ(plain, big);
}

// Outside what callers may ask, the key stays within its buffers.
TEST(RsaKeyTest, SmallModulusShortCapacityAndPartialBlocksAreSafe) {
    const SRsaKeyBase<4> tiny(SHugeUint<4>(200), SHugeUint<4>(3));  // below 2^8: B = 0
    BYTE out[64] = {};
    const BYTE in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(tiny.Encryption(out, 64, in, 8), 0u);

    Bytes room(20, 0xEE);
    kPublic.Encryption(room.data(), 20, in, 8);  // one 16-byte block fits, 4 bytes of the next
    EXPECT_EQ(room.size(), 20u);

    Bytes plain(30, 0xEE);
    const Bytes cipher = Random(20, 4);  // one whole block and 4 stray bytes
    kPrivate.Decryption(plain.data(), 30, cipher.data(), 20);
    EXPECT_EQ(plain[15], 0xEE) << "the partial block is not decrypted";
}

TEST(RsaKeyTest, StoredFormIsModulusThenExponent) {
    const Bytes golden = Hex(
        "3f2bebe8ec111bd26a265befee42c61d"   // modulus, little-endian
        "01000100000000000000000000000000");  // exponent 65537
    Bytes stored(32);
    EXPECT_EQ(kPublic.WriteData(stored.data(), 32), 32);
    EXPECT_EQ(stored, golden);
    EXPECT_EQ(kPublic.WriteData(nullptr, 0), 32);

    Bytes eight(8);
    EXPECT_EQ(kPublic.WriteData(eight.data(), 8), 32);
    EXPECT_EQ(eight, Bytes(golden.begin(), golden.begin() + 8));

    SRsaKeyBase<4> read;
    EXPECT_EQ(read.ReadData(golden.data(), 32), 32);
    EXPECT_EQ(read.m_modulus, kPublic.m_modulus);
    EXPECT_EQ(read.m_exponent, kPublic.m_exponent);
    // A shorter buffer leaves the rest of the key as it was.
    SRsaKeyBase<4> partial = kPrivate;
    partial.ReadData(golden.data(), 16);
    EXPECT_EQ(partial.m_modulus, kPublic.m_modulus);
    EXPECT_EQ(partial.m_exponent, kPrivate.m_exponent);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        kPublic.WriteData(ar);
    }
    ASSERT_EQ(file.GetLength(), 32u);
    EXPECT_EQ(Bytes(file.GetData(), file.GetData() + 32), golden);
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    SRsaKeyBase<4> back;
    back.ReadData(in);
    EXPECT_EQ(back.m_modulus, kPublic.m_modulus);
    EXPECT_EQ(back.m_exponent, kPublic.m_exponent);

    // A truncated stream raises the archive's end-of-file.
    CMemFile shortFile;
    shortFile.Write(golden.data(), 20);
    shortFile.SeekToBegin();
    CArchive shortAr(&shortFile, CArchive::load);
    try {
        back.ReadData(shortAr);
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(RsaKeyTest, GeneratedKeysWork) {
    for (int round = 0; round < 3; ++round) {
        SRsaKey a, b;
        ASSERT_TRUE(SRsaKey::CreateRsaKey(a, b));
        EXPECT_EQ(a.m_modulus, b.m_modulus);
        EXPECT_GE(a.m_modulus.GetBitCount(), 125);
        EXPECT_NE(a.m_exponent, b.m_exponent);
        const Bytes data = Random(100, 10 + round);
        Bytes cipher(b.Encryption(nullptr, 0, data.data(), 100));
        b.Encryption(cipher.data(), static_cast<DWORD>(cipher.size()), data.data(), 100);
        Bytes plain(a.Decryption(nullptr, 0, cipher.data(), static_cast<DWORD>(cipher.size())));
        a.Decryption(plain.data(), static_cast<DWORD>(plain.size()), cipher.data(), static_cast<DWORD>(cipher.size()));
        plain.resize(100);
        EXPECT_EQ(plain, data);
    }
}

class ProgressWindow : public platform::os::Window {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_RSA_PROGRESS) posts.emplace_back(wParam, lParam);
        return 0;
    }
    std::vector<std::pair<WPARAM, LPARAM>> posts;
};

class RsaFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("h52rsa" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    CStringW Path(const char* name) const { return CStringW::FromUtf8((dir_ / name).string()); }
    void Put(const char* name, const Bytes& data) const {
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    }
    Bytes Get(const char* name) const {
        std::ifstream f(dir_ / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }
    std::filesystem::path dir_;
};

TEST_F(RsaFileTest, FilesRoundTripWithThePaddingOfTheLastSlice) {
    const SRsaKey pub(kPublic), priv(kPrivate);
    // Sizes around the 4096-byte buffers of both directions.
    for (size_t size : {size_t(0), size_t(1), size_t(15), size_t(4096), size_t(10000)}) {
        SCOPED_TRACE(size);
        const Bytes data = Random(size, static_cast<unsigned>(size));
        Put("plain", data);
        ProgressWindow w;
        ASSERT_TRUE(pub.EncryptionFile(Path("plain"), Path("cipher"), w.Handle()));
        const Bytes cipher = Get("cipher");
        ASSERT_EQ(cipher.size(), (size + 14) / 15 * 16);
        ASSERT_FALSE(w.posts.empty());
        EXPECT_EQ(w.posts.back(), std::make_pair(WPARAM(size), LPARAM(size)));
        if (size >= 15) {
            // Each block is the block encryption of its slice.
            Bytes first(16);
            pub.Encryption(first.data(), 16, data.data(), 15);
            EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 16), first);
        }

        ASSERT_TRUE(priv.DecryptionFile(Path("cipher"), Path("back"), nullptr));
        Bytes expected = data;
        expected.resize((size + 14) / 15 * 15, 0);
        EXPECT_EQ(Get("back"), expected);
    }
}

TEST_F(RsaFileTest, DamagedAndMissingFiles) {
    const SRsaKey priv(kPrivate);
    EXPECT_FALSE(priv.EncryptionFile(Path("missing"), Path("out"), nullptr));
    EXPECT_FALSE(priv.DecryptionFile(Path("missing"), Path("out"), nullptr));
    Put("plain", Random(10, 1));
    EXPECT_FALSE(priv.EncryptionFile(Path("plain"), Path("no/such/folder/out"), nullptr));

    // A length that is not a multiple of 16: end-of-file naming the source,
    // and nothing written (the first block's output was still buffered).
    Put("twenty", Random(20, 2));
    try {
        priv.DecryptionFile(Path("twenty"), Path("out"), nullptr);
        ADD_FAILURE() << "no exception";
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        EXPECT_EQ(e.m_lOsError, -1);
        EXPECT_EQ(e.m_strFileName, Path("twenty"));
    }
    EXPECT_TRUE(Get("out").empty());
}

}  // namespace
