// The saved window state: its 36 bytes written by hand, the round trip through
// the settings (also after the store is read again from its file) and values
// of another size that leave a state as it was.
#include <gtest/gtest.h>

#include <vector>

#include "morv/registry.h"
#include "panebay/state/windowstate.h"
#include "platform/os/settings.h"
#include "platform/tests/os_testenv.h"

using platform::os::SettingsStore;
using namespace panebay;

namespace {

PaneBayWindowState Sample()
{
    PaneBayWindowState s;
    s.rect = RECT{10, -20, 810, 620};
    s.maximized = 1;
    s.id = GUID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    return s;
}

const std::vector<BYTE> kSampleBytes = {
    0x0A, 0x00, 0x00, 0x00, 0xEC, 0xFF, 0xFF, 0xFF, 0x2A, 0x03, 0x00, 0x00, 0x6C, 0x02, 0x00, 0x00,  // rectangle
    0x01, 0x00, 0x00, 0x00,                                                                          // maximised
    0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE, 1, 2, 3, 4, 5, 6, 7, 8,                          // GUID
};

bool SameState(const PaneBayWindowState& a, const PaneBayWindowState& b)
{
    return a.rect.left == b.rect.left && a.rect.top == b.rect.top &&
           a.rect.right == b.rect.right && a.rect.bottom == b.rect.bottom &&
           a.maximized == b.maximized && a.id == b.id;
}

}  // namespace

TEST(WindowState, EmptyAndItsBytes)
{
    const PaneBayWindowState empty;
    EXPECT_TRUE(IsEmptyState(empty));
    std::vector<BYTE> bytes(36, 0xCC);
    StateToBytes(empty, bytes.data());
    EXPECT_EQ(bytes, std::vector<BYTE>(36, 0));

    const PaneBayWindowState sample = Sample();
    EXPECT_FALSE(IsEmptyState(sample));
    StateToBytes(sample, bytes.data());
    EXPECT_EQ(bytes, kSampleBytes);

    PaneBayWindowState back;
    ASSERT_TRUE(StateFromBytes(back, kSampleBytes.data(), kSampleBytes.size()));
    EXPECT_TRUE(SameState(back, sample));
}

TEST(WindowState, WrongSizesChangeNothing)
{
    for (size_t size : {0u, 35u, 37u}) {
        std::vector<BYTE> bytes(size, 0x11);
        PaneBayWindowState s = Sample();
        EXPECT_FALSE(StateFromBytes(s, bytes.data(), bytes.size())) << size;
        EXPECT_TRUE(SameState(s, Sample())) << size;
    }
    PaneBayWindowState s;
    EXPECT_FALSE(StateFromBytes(s, nullptr, 36));
}

TEST(WindowState, RoundTripThroughTheSettings)
{
    TempHome home;
    const char16_t* path = u"Software\\Morv\\Kiv-List\\PaneBayState";
    {
        SRegKey key;
        ASSERT_TRUE(key.Open(u"Kiv-List", u"Morv", HKEY_CURRENT_USER));
        ASSERT_TRUE(WriteWindowState(key, u"MoldView", Sample()));
        ASSERT_TRUE(WriteWindowState(key, u"ConcreteView", PaneBayWindowState()));
    }
    ASSERT_TRUE(SettingsStore::Instance().Flush());
    SettingsStore::Instance().Reload();

    DWORD type = 0;
    std::vector<BYTE> raw;
    ASSERT_TRUE(SettingsStore::Instance().QueryValue(SettingsStore::User, path, u"MoldView", type, raw));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(raw, kSampleBytes);

    SRegKey key;
    ASSERT_TRUE(key.Open(u"Kiv-List", u"Morv", HKEY_CURRENT_USER));
    PaneBayWindowState mold, concrete = Sample(), missing = Sample();
    EXPECT_TRUE(ReadWindowState(key, u"MoldView", mold));
    EXPECT_TRUE(SameState(mold, Sample()));
    EXPECT_TRUE(ReadWindowState(key, u"ConcreteView", concrete));
    EXPECT_TRUE(IsEmptyState(concrete));
    // A missing value leaves the state as constructed by its owner.
    EXPECT_FALSE(ReadWindowState(key, u"EntityView", missing));
    EXPECT_TRUE(SameState(missing, Sample()));

    // A value of another size or type is not a state.
    const std::vector<std::pair<DWORD, std::vector<BYTE>>> damaged = {
        {REG_BINARY, std::vector<BYTE>(20, 7)},
        {REG_BINARY, std::vector<BYTE>(40, 7)},
        {REG_DWORD, {1, 0, 0, 0}},
    };
    for (const auto& [t, bytes] : damaged) {
        SettingsStore::Instance().SetValue(SettingsStore::User, path, u"EarthWorkView", t, bytes.data(),
                                           static_cast<DWORD>(bytes.size()));
        PaneBayWindowState s = Sample();
        EXPECT_FALSE(ReadWindowState(key, u"EarthWorkView", s)) << bytes.size();
        EXPECT_TRUE(SameState(s, Sample()));
    }
}
