#include <gtest/gtest.h>

#include <cstring>

#include "morv/registry.h"
#include "platform/os/settings.h"
#include "platform/tests/os_testenv.h"

using platform::os::SettingsStore;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(key.Open(u"Kiv-List", u"Morv", HKEY_CURRENT_USER)); }

    // The raw value as the store holds it.
    static bool Raw(const char16_t* path, const char16_t* name, DWORD& type, std::vector<BYTE>& data) {
        return SettingsStore::Instance().QueryValue(SettingsStore::User, path, name, type, data);
    }
    static void PutRaw(const char16_t* path, const char16_t* name, DWORD type, std::vector<BYTE> data) {
        SettingsStore::Instance().SetValue(SettingsStore::User, path, name, type, data.data(),
                                           static_cast<DWORD>(data.size()));
    }
    static std::vector<BYTE> Dword(uint32_t v) {
        return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
    }

    TempHome home;
    SRegKey key;
    const char16_t* section = u"Software\\Morv\\Kiv-List\\Settings";
};

TEST_F(RegistryTest, PointIsOneBinaryValueAndReplacesTheOlderPair) {
    PutRaw(section, u"Pos_x", REG_DWORD, Dword(1));
    PutRaw(section, u"Pos_y", REG_DWORD, Dword(2));
    EXPECT_EQ(key.GetPoint(u"Settings", u"Pos", CPoint(0, 0)), CPoint(1, 2));  // older layout still read

    ASSERT_TRUE(key.WritePoint(u"Settings", u"Pos", CPoint(10, -20)));
    DWORD type = 0;
    std::vector<BYTE> d;
    ASSERT_TRUE(Raw(section, u"Pos", type, d));
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(d, (std::vector<BYTE>{0x0A, 0x00, 0x00, 0x00, 0xEC, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(key.IsExistKey(u"Settings", u"Pos_x"));
    EXPECT_FALSE(key.IsExistKey(u"Settings", u"Pos_y"));
    EXPECT_EQ(key.GetPoint(u"Settings", u"Pos", CPoint(0, 0)), CPoint(10, -20));

    // A value of the name with another size gives the default, not the older pair.
    PutRaw(section, u"Odd", REG_BINARY, {1, 2, 3});
    PutRaw(section, u"Odd_x", REG_DWORD, Dword(7));
    EXPECT_EQ(key.GetPoint(u"Settings", u"Odd", CPoint(5, 6)), CPoint(5, 6));
}

TEST_F(RegistryTest, RectangleOlderLayoutAndSixteenBytes) {
    PutRaw(section, u"Frame_Left", REG_DWORD, Dword(1));
    PutRaw(section, u"Frame_Top", REG_DWORD, Dword(2));
    PutRaw(section, u"Frame_Right", REG_DWORD, Dword(3));
    PutRaw(section, u"Frame_Bottom", REG_DWORD, Dword(4));
    EXPECT_EQ(key.GetRect(u"Settings", u"Frame", CRect()), CRect(1, 2, 3, 4));
    // Missing sides come from the default.
    EXPECT_EQ(key.GetRect(u"Settings", u"None", CRect(9, 8, 7, 6)), CRect(9, 8, 7, 6));

    ASSERT_TRUE(key.WriteRect(u"Settings", u"Frame", CRect(-1, 2, 300, 400)));
    for (const char16_t* n : {u"Frame_Left", u"Frame_Top", u"Frame_Right", u"Frame_Bottom"})
        EXPECT_FALSE(key.IsExistKey(u"Settings", n));
    DWORD type = 0;
    std::vector<BYTE> d;
    ASSERT_TRUE(Raw(section, u"Frame", type, d));
    EXPECT_EQ(d, (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0x2C, 1, 0, 0, 0x90, 1, 0, 0}));
    EXPECT_EQ(key.GetRect(u"Settings", u"Frame", CRect()), CRect(-1, 2, 300, 400));
}

TEST_F(RegistryTest, ReadersBranchOnTypeAndSize) {
    PutRaw(section, u"Text", REG_SZ, {'1', 0, ',', 0, '2', 0, '3', 0, '4', 0, '.', 0, '5', 0, 0, 0});
    PutRaw(section, u"Short", REG_BINARY, {1, 2, 3, 4});
    EXPECT_DOUBLE_EQ(key.GetDouble(u"Settings", u"Text", -1), 1234.5);
    EXPECT_DOUBLE_EQ(key.GetDouble(u"Settings", u"Short", -1), -1);
    EXPECT_EQ(key.GetInt(u"Settings", u"Text", 77u), 77u);  // REG_SZ through GetInt
    EXPECT_EQ(key.GetString(u"Settings", u"Short", u"dflt"), CString(u"dflt"));
    EXPECT_EQ(key.GetInt(u"Settings", u"Missing", 5u), 5u);

    ASSERT_TRUE(key.WriteDouble(u"Settings", u"D", 2.5));
    EXPECT_DOUBLE_EQ(key.GetDouble(u"Settings", u"D", 0), 2.5);
    ASSERT_TRUE(key.WriteInt(u"Settings", u"I", 0xFFFFFFFFu));
    EXPECT_EQ(key.GetInt(u"Settings", u"I", 0), 0xFFFFFFFFu);
    ASSERT_TRUE(key.WriteString(u"Settings", u"S", u"図面 \"x\"\\y"));
    EXPECT_EQ(key.GetString(u"Settings", u"S", u""), CString(u"図面 \"x\"\\y"));
    DWORD type = 0;
    std::vector<BYTE> d;
    ASSERT_TRUE(Raw(section, u"S", type, d));
    EXPECT_EQ(d.size(), (8u + 1u) * 2u);  // (length + 1) x 2

    BYTE buf[4] = {};
    EXPECT_EQ(key.GetBinary(u"Settings", u"Short", buf, 4), 4u);
    EXPECT_EQ(buf[3], 4);
    EXPECT_EQ(key.GetBinary(u"Settings", u"Short", buf, 3), 0u);  // larger than the buffer
    EXPECT_EQ(key.GetBinary(u"Settings", u"I", buf, 4), 0u);      // not binary
    EXPECT_TRUE(key.DeleteKey(u"Settings", u"I"));
    EXPECT_FALSE(key.DeleteKey(u"Settings", u"I"));
}

TEST_F(RegistryTest, ValuesSurviveInTheStoreFile) {
    ASSERT_TRUE(key.WriteInt(u"Option", u"Count", 10));
    ASSERT_TRUE(key.WritePoint(u"Option", u"Pos", CPoint(10, -20)));
    ASSERT_TRUE(key.WriteString(u"Option", u"Name", u"a\"b"));
    key.Close();
    std::string text;
    ASSERT_TRUE(platform::os::ReadWholeFile(home.Path("config/morv/registry/user.reg"), text));
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Morv\\Kiv-List\\Option]\n"
                        "\"Count\"=dword:0000000a\n"
                        "\"Pos\"=hex:0a,00,00,00,ec,ff,ff,ff\n"
                        "\"Name\"=\"a\\\"b\"\n"),
              std::string::npos)
        << text;

    SettingsStore::Instance().Reload();
    SRegKey again;
    ASSERT_TRUE(again.Open(u"kiv-list", u"MORV", HKEY_CURRENT_USER));  // names ignore case
    EXPECT_EQ(again.GetInt(u"option", u"count", 0), 10u);
    EXPECT_EQ(again.GetPoint(u"Option", u"Pos", CPoint()), CPoint(10, -20));
    EXPECT_EQ(again.GetString(u"Option", u"Name", u""), CString(u"a\"b"));
}

TEST_F(RegistryTest, WritesFailWhenTheStoreCannotBeWritten) {
    // The store's folder would have to be made below a plain file.
    ASSERT_TRUE(platform::os::WriteFileAtomically(home.Path("blocker"), "x"));
    SettingsStore::Instance().SetFiles(home.Path("blocker/registry/user.reg"), home.Path("machine.reg"));
    const BYTE bytes[3] = {1, 2, 3};
    EXPECT_FALSE(key.WriteString(u"Option", u"Name", u"lost"));
    EXPECT_FALSE(key.WriteBinary(u"Option", u"Data", bytes, 3));
    EXPECT_FALSE(key.WriteInt(u"Option", u"Count", 1));
    EXPECT_FALSE(key.WriteRect(u"Option", u"Frame", CRect(1, 2, 3, 4)));
    EXPECT_FALSE(SRegKey::WriteString(HKEY_CURRENT_USER, u"Software\\Morv\\Kiv-List\\Option\\Name", u"lost"));

    // A writable store takes the writes again.
    SettingsStore::Instance().SetFiles(home.Path("user.reg"), home.Path("machine.reg"));
    EXPECT_TRUE(key.WriteString(u"Option", u"Name", u"kept"));
    SettingsStore::Instance().Reload();
    EXPECT_EQ(key.GetString(u"Option", u"Name", u""), CString(u"kept"));
}

TEST_F(RegistryTest, ReopeningClosesThePreviousKeys) {
    size_t before = platform::os::OpenKeyHandles();
    ASSERT_TRUE(key.Open(u"Kiv-Viewer", u"Morv", HKEY_CURRENT_USER));
    ASSERT_TRUE(key.Open(u"Kiv-Viewer", u"Morv", HKEY_CURRENT_USER));
    EXPECT_EQ(platform::os::OpenKeyHandles(), before);
    key.WriteInt(u"Setting", u"A", 1);
    EXPECT_EQ(platform::os::OpenKeyHandles(), before);  // section keys closed after each access
    key.Close();
    EXPECT_FALSE(key.IsOpen());
    EXPECT_EQ(platform::os::OpenKeyHandles(), before - 1);
    EXPECT_EQ(key.GetInt(u"Setting", u"A", 3), 3u);  // closed: defaults only
    EXPECT_FALSE(key.WriteInt(u"Setting", u"A", 1));
    EXPECT_FALSE(key.Open(u"Kiv-Viewer", u"Morv", HKEY_CURRENT_USER, u"OTHERPC"));
    EXPECT_FALSE(key.IsOpen());
}

TEST_F(RegistryTest, FullPathFunctions) {
    EXPECT_TRUE(SRegKey::WriteString(HKEY_CURRENT_USER, u"Software\\Morv\\Kivsuite\\Settings\\CurrentFolder",
                                     u"/work/案件"));
    CString folder;
    EXPECT_TRUE(SRegKey::GetString(HKEY_CURRENT_USER, u"Software\\Morv\\Kivsuite\\Settings\\CurrentFolder", folder));
    EXPECT_EQ(folder, CString(u"/work/案件"));
    UINT v = 0;
    EXPECT_FALSE(SRegKey::GetInt(HKEY_CURRENT_USER, u"Software\\Morv\\Kivsuite\\Settings\\Nothing", v));
    EXPECT_TRUE(SRegKey::WriteInt(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Morv\\Kivsuite\\Settings\\Port", 8080));
    EXPECT_TRUE(SRegKey::GetInt(HKEY_LOCAL_MACHINE, u"Software\\Morv\\Kivsuite\\Settings\\Port", v));
    EXPECT_EQ(v, 8080u);
    EXPECT_TRUE(SRegKey::GetInt(HKEY_LOCAL_MACHINE, u"Software\\Morv\\Kivsuite\\Settings\\Port", v));
    BYTE b[2] = {5, 6};
    EXPECT_EQ(SRegKey::WriteBinary(HKEY_CURRENT_USER, u"Software\\Morv\\X\\Bin", b, 2), 1u);
    BYTE r[4] = {};
    EXPECT_EQ(SRegKey::GetBinary(HKEY_CURRENT_USER, u"Software\\Morv\\X\\Bin", r, 4), 2u);
    EXPECT_EQ(SRegKey::GetBinary(HKEY_CURRENT_USER, u"Software\\Morv\\Kivsuite\\Settings\\CurrentFolder", r, 4), 0u);
    EXPECT_TRUE(SRegKey::IsExistKey(HKEY_CURRENT_USER, u"Software\\Morv\\X"));
    EXPECT_TRUE(SRegKey::IsExistValue(HKEY_CURRENT_USER, u"Software\\Morv\\X", u"bin"));
    EXPECT_FALSE(SRegKey::IsExistValue(HKEY_CURRENT_USER, u"Software\\Morv\\X", u"other"));

    // Shell folders come from the XDG folders.
    CString appData, docs, common;
    const char16_t* shell = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    EXPECT_TRUE(SRegKey::GetString(HKEY_CURRENT_USER, CString(shell) + u"\\AppData", appData));
    EXPECT_EQ(appData, CString::FromUtf8(home.Path("data")));
    EXPECT_TRUE(SRegKey::GetString(HKEY_CURRENT_USER, CString(shell) + u"\\Personal", docs));
    EXPECT_EQ(docs, CString::FromUtf8(home.Path("Documents")));
    EXPECT_TRUE(SRegKey::GetString(HKEY_LOCAL_MACHINE, CString(shell) + u"\\Common AppData", common));
    EXPECT_EQ(common, CString::FromUtf8(home.Path("share")));
}

TEST_F(RegistryTest, EmptyKeyChainsDisappear) {
    ASSERT_TRUE(SRegKey::WriteInt(HKEY_CURRENT_USER, u"Software\\A\\Keep", 1));
    ASSERT_TRUE(SRegKey::WriteInt(HKEY_CURRENT_USER, u"Software\\A\\B\\C\\V", 1));
    ASSERT_TRUE(SRegKey::DeleteValue(HKEY_CURRENT_USER, u"Software\\A\\B\\C", u"V", false));
    EXPECT_TRUE(SRegKey::IsExistKey(HKEY_CURRENT_USER, u"Software\\A\\B\\C"));

    EXPECT_TRUE(SRegKey::RemoveEmptyKey(HKEY_CURRENT_USER, u"Software\\A\\B\\C"));
    EXPECT_FALSE(SRegKey::IsExistKey(HKEY_CURRENT_USER, u"Software\\A\\B\\C"));
    EXPECT_FALSE(SRegKey::IsExistKey(HKEY_CURRENT_USER, u"Software\\A\\B"));
    EXPECT_TRUE(SRegKey::IsExistValue(HKEY_CURRENT_USER, u"Software\\A", u"Keep"));
    EXPECT_FALSE(SRegKey::RemoveEmptyKey(HKEY_CURRENT_USER, u"Software\\A"));  // holds a value

    // A key with a subkey is not deleted; deleting the value with the flag removes the chain.
    ASSERT_TRUE(SRegKey::WriteInt(HKEY_CURRENT_USER, u"Software\\A\\P\\Q\\V", 1));
    EXPECT_FALSE(SRegKey::DeleteKey(HKEY_CURRENT_USER, u"Software\\A\\P", false));
    EXPECT_TRUE(SRegKey::DeleteValue(HKEY_CURRENT_USER, u"Software\\A\\P\\Q", u"V", true));
    EXPECT_FALSE(SRegKey::IsExistKey(HKEY_CURRENT_USER, u"Software\\A\\P"));
    ASSERT_TRUE(SRegKey::WriteInt(HKEY_CURRENT_USER, u"Software\\A\\R\\S\\V", 1));
    EXPECT_TRUE(SRegKey::DeleteKey(HKEY_CURRENT_USER, u"Software\\A\\R\\S", true));
    EXPECT_FALSE(SRegKey::IsExistKey(HKEY_CURRENT_USER, u"Software\\A\\R"));
    EXPECT_TRUE(SRegKey::IsExistKey(HKEY_CURRENT_USER, u"Software\\A"));
}

}  // namespace
