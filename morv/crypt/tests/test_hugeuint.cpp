// Fixed-width unsigned integers: wrapping arithmetic, long division, and the
// number theory of key generation, checked against values computed
// independently (Python's integers) and against algebraic identities.
#include <gtest/gtest.h>

#include <random>

#include "morv/crypt/tests/hexnumber.h"
#include "morv/crypt/hugeuint.h"

namespace {

using U4 = SHugeUint<4>;
using U8 = SHugeUint<8>;
using U32 = SHugeUint<32>;

const char* const kA = "e149bd090df5324544b06badfa7576c5";
const char* const kB = "1e8338ed48b9c4f771";
const char* const kM = "7413ced25efb4f12f114c653dae986e7";

TEST(HugeUintTest, AdditionAndSubtractionWrapAtTheWidth) {
    U4 ones;
    for (UINT& w : ones.m_n) w = 0xFFFFFFFFu;
    EXPECT_TRUE((ones + UINT(1)).IsZero());
    EXPECT_TRUE((ones + U4(1)).IsZero());
    EXPECT_EQ(U4() - UINT(1), ones);
    U4 z;
    --z;
    EXPECT_EQ(z, ones);

    // Carries and borrows run through every word.
    U4 v = FromHex<4>("ffffffffffffffff");
    v += UINT(1);
    EXPECT_EQ(v, FromHex<4>("10000000000000000"));
    v -= UINT(1);
    EXPECT_EQ(v, FromHex<4>("ffffffffffffffff"));

    // A negative int is added as its magnitude.
    U4 w(10);
    w -= -5;
    EXPECT_EQ(w, UINT(15));
    w -= 20;
    EXPECT_EQ(w, ones - UINT(4));
}

TEST(HugeUintTest, ProductsAgainstIndependentValues) {
    const U4 a = FromHex<4>(kA), b = FromHex<4>(kB);
    EXPECT_EQ(ToHex(a * b), "476f3eacdcb34518af0cd19e2f457ff5");  // truncated to 128 bits
    EXPECT_EQ(ToHex(a.MultiplyWide(b)), "1ada1efbbde31596c4476f3eacdcb34518af0cd19e2f457ff5");
    EXPECT_EQ(ToHex(a.Square()), "c642b387454957227679ec24da504e01de04c326e65aa8689ff4d6208b2c3399");
    U4 c = a;
    c *= b;
    EXPECT_EQ(c, a * b);
}

TEST(HugeUintTest, DivisionAgainstIndependentValues) {
    const U4 a = FromHex<4>(kA), b = FromHex<4>(kB), m = FromHex<4>(kM);
    EXPECT_EQ(ToHex(a / b), "76229840c2e6877");
    EXPECT_EQ(ToHex(a % b), "1f39b4725d912893e");
    EXPECT_EQ(a / m, UINT(1));
    EXPECT_EQ(ToHex(a % m), "6d35ee36aef9e332539ba55a1f8befde");
    EXPECT_EQ(a / U4(7), FromHex<4>("202f1b014b23072e7786eacfb610c7d3"));
    EXPECT_EQ(a % U4(7), UINT(0));

    // A zero divisor changes neither dividend nor quotient.
    U4 rest = a, q(99);
    U4::Divide(rest, U4(), &q);
    EXPECT_EQ(rest, a);
    EXPECT_EQ(q, UINT(99));
    // A smaller dividend is its own remainder, the quotient cleared.
    rest = b;
    U4::Divide(rest, a, &q);
    EXPECT_EQ(rest, b);
    EXPECT_TRUE(q.IsZero());
}

// q * b + r = a and r < b for many random operand shapes, including the
// divisors that make the quotient estimate too large.
TEST(HugeUintTest, DivisionIdentityOnRandomOperands) {
    std::mt19937 rng(52);
    for (int i = 0; i < 20000; ++i) {
        U8 a, b;
        const int aw = 1 + static_cast<int>(rng() % 8), bw = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < aw; ++k) a.m_n[k] = rng();
        for (int k = 0; k < bw; ++k) b.m_n[k] = rng();
        if (rng() % 4 == 0) b.m_n[bw - 1] = 0x80000000u | (rng() & 0xFF);  // normalised top digit
        if (rng() % 4 == 0) a.m_n[aw - 1] = 0xFFFFFFFFu;
        if (b.IsZero()) continue;
        U8 rest = a, q;
        U8::Divide(rest, b, &q);
        ASSERT_LT(rest, b);
        ASSERT_EQ(q * b + rest, a) << ToHex(a) << " / " << ToHex(b);
        ASSERT_EQ(a.Square(), a.MultiplyWide(a));
    }
}

TEST(HugeUintTest, ComparisonsWithWordsLookAtTheHigherWords) {
    U4 big;
    big.m_n[2] = 1;
    EXPECT_FALSE(big == UINT(0));
    EXPECT_FALSE(big < UINT(5));
    EXPECT_FALSE(big <= UINT(0xFFFFFFFF));
    EXPECT_TRUE(big > UINT(0xFFFFFFFF));
    EXPECT_TRUE(U4(5) == UINT(5));
    EXPECT_TRUE(U4(5) < UINT(6));
    EXPECT_TRUE(U4(5) <= UINT(5));
    EXPECT_FALSE(U4(5) > UINT(5));
    EXPECT_TRUE(big > U4(0xFFFFFFFF));
    EXPECT_TRUE(big >= big);
    EXPECT_FALSE(U4(3) >= U4(4));
}

TEST(HugeUintTest, BitsAndConstruction) {
    EXPECT_EQ(U4().GetBitCount(), 0);
    EXPECT_EQ(U4(1).GetBitCount(), 1);
    U4 top;
    top.m_n[3] = 0x80000000u;
    EXPECT_EQ(top.GetBitCount(), 128);
    U4 odd(5);
    EXPECT_EQ(odd.ShiftRight(), 1u);
    EXPECT_EQ(odd, UINT(2));
    EXPECT_EQ(top.ShiftRight(), 0u);
    EXPECT_EQ(top.GetBitCount(), 127);

    const BYTE bytes[] = {1, 2, 3, 4, 5};
    U4 fromBytes(bytes, 5);
    EXPECT_EQ(fromBytes.m_n[0], 0x04030201u);
    EXPECT_EQ(fromBytes.m_n[1], 5u);
    EXPECT_EQ(fromBytes.m_n[2], 0u);
    const U8 wide(FromHex<4>(kA));
    EXPECT_EQ(ToHex(wide), kA);
    EXPECT_EQ(U4::Low(wide), FromHex<4>(kA));
}

TEST(HugeUintTest, PowerModAgainstIndependentValues) {
    U4 v = FromHex<4>(kA), e = FromHex<4>("28bde8ff23e8c5ffeb53825f08b7c285");
    U4::PowerMod(v, e, FromHex<4>(kM));
    EXPECT_EQ(ToHex(v), "11a2335662d0e1928e67580ceb21a69d");
    EXPECT_TRUE(e.IsZero()) << "the exponent is consumed";

    U32 big = FromHex<32>(
        "6d39bb36b7345fc6a814947190045b26cff833e26c60a103b288e39fc99439722f3c8d3c527891ac17bbef0c47aeea6c2dfd948d"
        "b41c6ef487b4e748ab7a0f1c853b8d7e65a25d08246cdcf521b0c1ce8b3036385db13f1de1aa46f2e4778083abd23827651fc92e"
        "936bf8f41750424cf29ae75860d26ec9e52c69bf9e685f66");
    U32 bigE = FromHex<32>(
        "c7cee675b64906cebe8befc52b4993cd8c423d0b1291cb186de31dce91d7ec6f8e0ab1993339caf94e9d763e37d392eb9972acd0"
        "a175376520e8794d165145682e15db35c318bd571f90b4dbb928ba7c2beaede2223df60574e95b1c7b5c95cb8795220eb8820395"
        "a7a59d30345016620118db4b33ad5ef50748d9bb994de263");
    const U32 bigM = FromHex<32>(
        "e603f569089eb497db810d0c1f7125f36a7f07487fc4b748c73434d07d124938463ca801a0053f793b0a57de7b5b02ae2b9862d7"
        "28b4711e11c2214e3cbc19ac02d7a7da701cd368631e7da68b4c750b08c0f3a4004a1edea17bd6ac708783d55899f364f71af8d7"
        "2ee2d18cd49f93bd69b906e3cc798bc1fea9e9fffb7e85ed");
    U32::PowerMod(big, bigE, bigM);
    EXPECT_EQ(ToHex(big),
              "3ccb27cfc5662976d64357471fdc148e7ae63e571e3da7e1d6b987838b61348cb713a763ae67eb54150746951ac67f5b1a556b"
              "da415aa773a38c6a8d231d83b33e34fe677c10d9bcf9ce36b49666ea79b9258fecc5a9dedf397bd2e2730304ff7259410c97bc"
              "be63c2362614a5d0e342125da45253191b9e8cb942aed17ea643");

    // Zero stays zero; exponent zero gives one.
    U4 zero, anyExp(12345);
    U4::PowerMod(zero, anyExp, U4(97));
    EXPECT_TRUE(zero.IsZero());
    U4 x(5), none;
    U4::PowerMod(x, none, U4(97));
    EXPECT_EQ(x, UINT(1));
}

TEST(HugeUintTest, GcdLcmAndInverse) {
    const U4 a = FromHex<4>(kA), b = FromHex<4>(kB), m = FromHex<4>(kM);
    EXPECT_EQ(U4::Gcd(a, b), UINT(7));
    const U4 u = FromHex<4>("3aa70000000000"), v = FromHex<4>("f1b800000000");
    EXPECT_EQ(ToHex(U4::Gcd(u, v)), "e3800000000");
    EXPECT_EQ(ToHex(U4::Lcm(u, v)), "3e5170000000000");

    EXPECT_EQ(ToHex(U4::InverseMod(a, m)), "7ac2b6e4017a235e40879ab1d830956");
    const U4 lambda = FromHex<4>("7ffffffffffffffffffffffffffffffe");  // 2^127 - 2
    EXPECT_EQ(ToHex(U4::InverseMod(U4(65537), lambda)), "5555aaaa5555aaaa5555aaaa5555aaa9");
    // No inverse when the numbers share a factor.
    EXPECT_TRUE(U4::InverseMod(U4(6), U4(9)).IsZero());
    EXPECT_EQ(U4::InverseMod(U4(3), U4(7)), UINT(5));
}

TEST(HugeUintTest, PrimeTestOnKnownNumbers) {
    struct Case {
        const char* hex;
        bool prime;
    } cases[] = {
        {"1fffffffffffffff", true},                  // 2^61 - 1
        {"1ffffffffffffffffffffff", true},           // 2^89 - 1
        {"7ffffffffffffffffffffffffff", true},       // 2^107 - 1
        {"7fffffffffffffffffffffffffffffff", true},  // 2^127 - 1
        {"7ffffffffffffffff", false},                // 2^67 - 1 = 193707721 * 761838257287
        {"231", false},                              // 561, a Carmichael number
        {"1a5", true},                               // 421
        {"2", true},
        {"3", true},
        {"64", false},
        {"1", false},
        {"0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(U4::IsPrime(FromHex<4>(c.hex), 10), c.prime);
    }
    // The product of two Mersenne primes, in a wider number.
    const U8 product = FromHex<4>("1fffffffffffffff").MultiplyWide(FromHex<4>("1ffffffffffffffffffffff"));
    EXPECT_FALSE(U8::IsPrime(product, 10));
    // With no rounds an odd number counts as prime.
    EXPECT_TRUE(U4::IsPrime(U4(561), 0));
}

TEST(HugeUintTest, RandomNumbersAndPrimesStayInTheirRange) {
    for (int bits : {1, 7, 8, 9, 63, 64, 100, 128, 200}) {
        for (int i = 0; i < 20; ++i) {
            const U4 r = U4::CreateRandom(bits);
            ASSERT_LE(r.GetBitCount(), std::min(bits, 128)) << bits;
        }
    }
    // 2^-50 chance of a false failure: some draw of 64 bits reaches bit 63.
    bool top = false;
    for (int i = 0; i < 50 && !top; ++i) top = U4::CreateRandom(64).GetBitCount() == 64;
    EXPECT_TRUE(top);

    const U4 p = U4::CreatePrime(64, 10);
    EXPECT_GE(p.GetBitCount(), 32);
    EXPECT_LE(p.GetBitCount(), 64);
    EXPECT_TRUE(U4::IsPrime(p, 20));
}

}  // namespace
