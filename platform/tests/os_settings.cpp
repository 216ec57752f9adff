#include <gtest/gtest.h>

#include <QString>

#include "platform/os/settings.h"
#include "morv/tests/readonlyfolder.h"
#include "platform/tests/os_testenv.h"

using platform::os::SettingsStore;

namespace {

std::vector<BYTE> Query(SettingsStore::Scope s, const char16_t* path, const char16_t* name, DWORD* type = nullptr) {
    DWORD t = 0;
    std::vector<BYTE> d;
    if (!SettingsStore::Instance().QueryValue(s, path, name, t, d)) return {0xEE};
    if (type) *type = t;
    return d;
}

std::string Utf16LeFile(const std::u16string& text) {
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xff);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

TEST(SettingsStore, ReadsAWindowsExport) {
    TempHome home;
    // As exported on Windows: UTF-16LE with a byte-order mark, CR LF, wrapped hex lines.
    std::u16string text =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\Software\\Morv\\Kiv-Viewer\\PaneBayState]\r\n"
        u"\"Main\"=hex:01,00,00,00,02,00,00,00,03,00,00,00,04,00,00,00,01,00,00,00,10,\\\r\n"
        u"  11,12,13,14,15,16,17,18,19,1a,1b,1c,1d,1e,1f\r\n"
        u"\"Count\"=dword:0000ffff\r\n"
        u"\"Path\"=\"C:\\\\Work\\\\\\\"q\\\"\"\r\n"
        u"@=\"default\"\r\n"
        u"\"Exp\"=hex(2):25,00,41,00,00,00\r\n"
        u"\"Ctl\"=hex(1):41,00,09,00,42,00,00,00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\Software\\Morv\\Empty]\r\n";
    ASSERT_TRUE(platform::os::WriteFileAtomically(home.Path("config/morv/registry/user.reg"), Utf16LeFile(text)));
    SettingsStore::Instance().Reload();
    const char16_t* key = u"Software\\Morv\\Kiv-Viewer\\PaneBayState";
    DWORD type = 0;
    auto state = Query(SettingsStore::User, key, u"main", &type);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(state.size(), 36u);
    EXPECT_EQ(state[0], 1);
    EXPECT_EQ(state[35], 0x1f);
    EXPECT_EQ(Query(SettingsStore::User, key, u"Count", &type), (std::vector<BYTE>{0xff, 0xff, 0, 0}));
    EXPECT_EQ(type, REG_DWORD);
    auto path = Query(SettingsStore::User, key, u"Path", &type);
    EXPECT_EQ(type, REG_SZ);
    std::u16string p;
    for (size_t i = 0; i + 1 < path.size(); i += 2) p += char16_t(path[i] | path[i + 1] << 8);
    EXPECT_EQ(p, std::u16string(u"C:\\Work\\\"q\"\0", 12));
    EXPECT_EQ(Query(SettingsStore::User, key, u"", &type).size(), 16u);  // the default value
    EXPECT_EQ(Query(SettingsStore::User, key, u"Exp", &type), (std::vector<BYTE>{0x25, 0, 0x41, 0, 0, 0}));
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_TRUE(SettingsStore::Instance().KeyExists(SettingsStore::User, u"software\\morv\\empty"));

    // Written back: types kept, control characters as hex(1), the empty key kept.
    std::string out = SettingsStore::Instance().ExportText(SettingsStore::User);
    EXPECT_NE(out.find("\"Exp\"=hex(2):25,00,41,00,00,00\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Ctl\"=hex(1):41,00,09,00,42,00,00,00\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Path\"=\"C:\\\\Work\\\\\\\"q\\\"\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("@=\"default\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[HKEY_CURRENT_USER\\Software\\Morv\\Empty]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Main\"=hex:01,00,00,00,02,00,00,00,03,00,00,00,04,00,00,00,01,00,00,00,10,11,\\\n  12,"),
              std::string::npos)
        << out;
    SettingsStore::Instance().Reload();
    SettingsStore::Instance().ImportText(SettingsStore::User, out);
    EXPECT_EQ(SettingsStore::Instance().ExportText(SettingsStore::User), out);
}

// U+FEFF is a character like any other inside key and value names; only
// before the header is it a byte-order mark.
TEST(SettingsStore, ByteOrderMarkInsideNamesIsKept) {
    TempHome home;
    const std::u16string text =
        u"\uFEFF\uFEFFWindows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\\uFEFF\\Software]\r\n"
        u"\"\uFEFFName\"=dword:00000001\r\n"
        u"[HKEY_CURRENT_USER\\\uFEFFTop]\r\n";
    const std::string utf8 = QString::fromStdU16String(text).toStdString();
    for (const std::string& file : {Utf16LeFile(text), "\xEF\xBB\xBF" + utf8}) {
        SettingsStore& store = SettingsStore::Instance();
        store.Reload();
        ASSERT_TRUE(store.ImportText(SettingsStore::User, file));
        EXPECT_TRUE(store.KeyExists(SettingsStore::User, u"\uFEFF\\software"));
        EXPECT_FALSE(store.KeyExists(SettingsStore::User, u"Software"));
        EXPECT_EQ(Query(SettingsStore::User, u"\uFEFF\\Software", u"\uFEFFname"), (std::vector<BYTE>{1, 0, 0, 0}));
        EXPECT_EQ(Query(SettingsStore::User, u"\uFEFF\\Software", u"Name"), std::vector<BYTE>{0xEE});
        DWORD subKeys = 0, values = 0;
        ASSERT_TRUE(store.Counts(SettingsStore::User, u"", subKeys, values));
        EXPECT_EQ(subKeys, 2u);  // "\uFEFF" and "\uFEFFTop"
        const std::string out = store.ExportText(SettingsStore::User);
        EXPECT_EQ(out.find("\\\\"), std::string::npos) << out;  // no empty part
        EXPECT_NE(out.find("[HKEY_CURRENT_USER\\\xEF\xBB\xBF\\Software]\n\"\xEF\xBB\xBFName\"=dword:00000001\n"),
                  std::string::npos)
            << out;
        ASSERT_TRUE(store.ImportText(SettingsStore::User, out));
        EXPECT_EQ(store.ExportText(SettingsStore::User), out);
    }
}

// A Windows export (UTF-16) may hold a surrogate without its partner. In a
// string value it is kept exactly (written back as hex(1)); UTF-8, the form of
// the store's own file, has no way to write one in a key or value name, so
// such text is refused with the line it is on, rather than read and written
// back with other names.
TEST(SettingsStore, SurrogatesWithoutPartnerAreKeptOrRefused) {
    TempHome home;
    const std::u16string header = u"Windows Registry Editor Version 5.00\r\n\r\n";
    const std::u16string key = u"[HKEY_CURRENT_USER\\Software\\Morv]\r\n";
    const struct Case {
        const char* what;
        std::u16string lines;
        const char16_t* error;  // null: read, and the string value below kept
        std::u16string path = {}, name = {}, value = {};
    } cases[] = {
        {"high surrogate in a key name", u"[HKEY_CURRENT_USER\\Software\\M\xDADAv]\r\n\"A\"=dword:00000001\r\n",
         u"3 行目: キーの名前に対のないサロゲート (U+DADA) があります。"},
        {"low surrogate in a key name", key + u"[HKEY_CURRENT_USER\\Software\\\xDC01]\r\n",
         u"4 行目: キーの名前に対のないサロゲート (U+DC01) があります。"},
        {"high surrogate in a value name", key + u"\"Ma\xD800\"=hex:01,\\\r\n  02\r\n\"B\"=dword:00000001\r\n",
         u"4 行目: 値の名前に対のないサロゲート (U+D800) があります。"},
        {"low surrogate in a value name", key + u"\"B\"=dword:00000001\r\n\"\xDFFFx\"=\"t\"\r\n",
         u"5 行目: 値の名前に対のないサロゲート (U+DFFF) があります。"},
        {"high surrogate in a string value", key + u"\"S\"=\"a\xDADA" u"b\"\r\n", nullptr, u"Software\\Morv", u"S",
         u"a\xDADA" u"b"},
        {"low surrogates in a string value", key + u"\"S\"=\"\xDC00\xDC00\"\r\n", nullptr, u"Software\\Morv", u"S",
         u"\xDC00\xDC00"},
        {"pair in a key and a value name",
         u"[HKEY_CURRENT_USER\\Software\\\xD83D\xDE00]\r\n\"\xD83D\xDE00\"=\"\xD83D\xDE00\"\r\n", nullptr,
         u"Software\\\xD83D\xDE00", u"\xD83D\xDE00", u"\xD83D\xDE00"},
    };
    SettingsStore& store = SettingsStore::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.Reload();
        ASSERT_TRUE(store.ImportText(SettingsStore::User,
                                     "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Before]\n"));
        const std::string before = store.ExportText(SettingsStore::User);
        std::u16string error = u"stale";
        const bool read = store.ImportText(SettingsStore::User, Utf16LeFile(header + c.lines), &error);
        if (c.error) {
            EXPECT_FALSE(read);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << QString::fromStdU16String(error).toStdString();
            EXPECT_EQ(store.ExportText(SettingsStore::User), before);  // the settings as they were
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_TRUE(error.empty());
        // What was read is written and read back to the same settings.
        const std::string out = store.ExportText(SettingsStore::User);
        ASSERT_TRUE(store.ImportText(SettingsStore::User, out));
        EXPECT_EQ(store.ExportText(SettingsStore::User), out);
        DWORD type = 0;
        const std::vector<BYTE> value = Query(SettingsStore::User, c.path.c_str(), c.name.c_str(), &type);
        std::u16string got;
        for (size_t i = 0; i + 1 < value.size(); i += 2) got += char16_t(value[i] | value[i + 1] << 8);
        EXPECT_EQ(got, c.value + u'\0') << out;
        EXPECT_EQ(type, REG_SZ);
    }

    // Nor do the registry calls take such a name ...
    HKEY hkey = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\\xDADA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hkey,
                              nullptr),
              (LONG)ERROR_INVALID_PARAMETER);
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\T", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hkey, nullptr),
        (LONG)ERROR_SUCCESS);
    BYTE one[4] = {1, 0, 0, 0};
    EXPECT_EQ(RegSetValueExW(hkey, u"\xDC00", 0, REG_DWORD, one, 4), (LONG)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(hkey, u"V", 0, REG_DWORD, one, 4), (LONG)ERROR_SUCCESS);
    RegCloseKey(hkey);
    // ... and a store file that holds one is read whole and never rewritten
    // with other names.
    const std::string file = home.Path("config/morv/registry/user.reg");
    const std::string windows = Utf16LeFile(header + cases[0].lines);
    ASSERT_TRUE(platform::os::WriteFileAtomically(file, windows));
    store.Reload();
    EXPECT_EQ(Query(SettingsStore::User, u"Software\\M\xDADAv", u"A"), (std::vector<BYTE>{1, 0, 0, 0}));
    store.SetValue(SettingsStore::User, u"Software\\T", u"V", REG_DWORD, one, 4);
    EXPECT_FALSE(store.Flush());
    std::string after;
    ASSERT_TRUE(platform::os::ReadWholeFile(file, after));
    EXPECT_EQ(after, windows);
    store.Reload();
}

TEST(SettingsStore, FlushKeepsOtherWritersValues) {
    TempHome home;
    auto& store = SettingsStore::Instance();
    BYTE one[4] = {1, 0, 0, 0}, two[4] = {2, 0, 0, 0};
    store.SetValue(SettingsStore::User, u"Software\\Morv\\Kiv-List\\Setting", u"Mine", REG_DWORD, one, 4);
    store.SetValue(SettingsStore::User, u"Software\\Morv\\Kiv-List\\Setting", u"Both", REG_DWORD, one, 4);
    // Meanwhile another program wrote its own values to the file.
    ASSERT_TRUE(platform::os::WriteFileAtomically(home.Path("config/morv/registry/user.reg"),
                                                  "Windows Registry Editor Version 5.00\n\n"
                                                  "[HKEY_CURRENT_USER\\Software\\Morv\\Kiv-Viewer\\Option]\n"
                                                  "\"Theirs\"=dword:00000002\n\n"
                                                  "[HKEY_CURRENT_USER\\Software\\Morv\\Kiv-List\\Setting]\n"
                                                  "\"Both\"=dword:00000002\n"));
    ASSERT_TRUE(store.Flush());
    store.Reload();
    EXPECT_EQ(Query(SettingsStore::User, u"Software\\Morv\\Kiv-Viewer\\Option", u"Theirs"),
              std::vector<BYTE>(two, two + 4));
    EXPECT_EQ(Query(SettingsStore::User, u"Software\\Morv\\Kiv-List\\Setting", u"Mine"),
              std::vector<BYTE>(one, one + 4));
    // The last writer wins per value.
    EXPECT_EQ(Query(SettingsStore::User, u"Software\\Morv\\Kiv-List\\Setting", u"Both"),
              std::vector<BYTE>(one, one + 4));
}

TEST(SettingsStore, MachineScopeNeedsAWritableFolder) {
    TempHome home;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Morv", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              (LONG)ERROR_SUCCESS);
    BYTE v[4] = {1, 2, 3, 4};
    EXPECT_EQ(RegSetValueExW(key, u"A", 0, REG_BINARY, v, 4), (LONG)ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_TRUE(SettingsStore::Instance().Flush());
    std::string text;
    ASSERT_TRUE(platform::os::ReadWholeFile(home.Path("machine/machine.reg"), text));
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morv]\n\"A\"=hex:01,02,03,04\n"), std::string::npos) << text;

    // A folder this user cannot write (its permissions enforced also when
    // the tests run as root): no key is created.
    {
        ReadOnlyFolder locked(home.Path("locked"));
        setenv("MORV_MACHINE_REGISTRY_DIR", locked.Path().c_str(), 1);
        SettingsStore::Instance().SetFiles({}, {});
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Morv", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  (LONG)ERROR_ACCESS_DENIED);
    }
}

TEST(SettingsStore, QueryValueBufferRules) {
    TempHome home;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\T", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              (LONG)ERROR_SUCCESS);
    BYTE v[6] = {1, 2, 3, 4, 5, 6};
    RegSetValueExW(key, u"V", 0, REG_BINARY, v, 6);
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, &type, nullptr, &size), (LONG)ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    BYTE buf[6] = {};
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, &type, buf, &size), (LONG)ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegQueryValueExW(key, u"W", nullptr, &type, buf, &size), (LONG)ERROR_FILE_NOT_FOUND);
    DWORD subKeys = 9, values = 9;
    EXPECT_EQ(platform::os::RegKeyCounts(key, &subKeys, &values), (LONG)ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 1u);
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\T", 0, KEY_READ, &readOnly), (LONG)ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(readOnly, u"V", 0, REG_BINARY, v, 6), (LONG)ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);
    RegCloseKey(key);
    EXPECT_EQ(RegCloseKey(key), (LONG)ERROR_INVALID_HANDLE);  // a stale handle is recognised
    EXPECT_EQ(RegSetValueExW(key, u"V", 0, REG_BINARY, v, 6), (LONG)ERROR_INVALID_HANDLE);
}

}  // namespace
