#include "object/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

struct RestoreTolerance : ::testing::Test {
    ~RestoreTolerance() override { SetZERO(); }
};

TEST_F(RestoreTolerance, DefaultsAndBoundariesIncluded)
{
    EXPECT_DOUBLE_EQ(ZERO, 0.0001);
    EXPECT_DOUBLE_EQ(ZERO2, 1e-8);
    EXPECT_TRUE(IsZERO(0.0001));
    EXPECT_TRUE(IsZERO(-0.0001));
    EXPECT_FALSE(IsZERO(0.00011));
    EXPECT_TRUE(NotZERO(-0.00011));
    EXPECT_FALSE(NotZERO(0.0001));
    EXPECT_TRUE(IsZERO2(1e-8));
    EXPECT_FALSE(IsZERO2(1.1e-8));
    EXPECT_TRUE(NotZERO2(-1.1e-8));
}

TEST_F(RestoreTolerance, SetZeroChangesBothAndResetRestores)
{
    SetZERO(0.01);
    EXPECT_TRUE(IsZERO(0.01));
    EXPECT_TRUE(IsZERO(-0.01));
    EXPECT_TRUE(IsZERO2(0.0001));
    EXPECT_FALSE(IsZERO2(0.00011));
    SetZERO();
    EXPECT_EQ(ZERO, 0.0001);
    EXPECT_EQ(ZERO2, 1e-8);
}

TEST(Tolerance, NanIsNeitherZeroNorNonZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(IsZERO(nan));
    EXPECT_FALSE(NotZERO(nan));
    EXPECT_FALSE(IsZERO2(nan));
    EXPECT_FALSE(NotZERO2(nan));
}

TEST(CompareDouble, ThreeWay)
{
    const double a = 1.5, b = 1.5, one = 1, two = 2;
    EXPECT_EQ(CompareDouble(&a, &b), 0);
    EXPECT_EQ(CompareDouble(&two, &one), 1);
    EXPECT_EQ(CompareDouble(&one, &two), -1);
}

// A NaN first gives -1 as before; the reverse gives 1 and two NaNs are equal,
// so qsort sees an antisymmetric order and puts NaNs first.
TEST(CompareDouble, NanOrderIsConsistent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), one = 1;
    EXPECT_EQ(CompareDouble(&nan, &one), -1);
    EXPECT_EQ(CompareDouble(&one, &nan), 1);
    EXPECT_EQ(CompareDouble(&nan, &nan), 0);

    std::vector<double> v{3, nan, -1, nan, 2};
    std::qsort(v.data(), v.size(), sizeof(double), CompareDouble);
    EXPECT_TRUE(std::isnan(v[0]));
    EXPECT_TRUE(std::isnan(v[1]));
    EXPECT_EQ(v[2], -1);
    EXPECT_EQ(v[3], 2);
    EXPECT_EQ(v[4], 3);
}

} // namespace
