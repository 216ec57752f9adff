#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/os/settings.h"
#include "platform/os/uihook.h"
#include "morv/tests/readonlyfolder.h"
#include "platform/tests/os_testenv.h"

using platform::os::SettingsStore;

namespace {

std::vector<BYTE> Query(SettingsStore::Scope s, std::u16string_view path, std::u16string_view name,
                        DWORD* type = nullptr) {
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

// A Windows export (UTF-16) may hold a surrogate without its partner, in a
// name or in a string value. Both are kept exactly: the value as hex(1), the
// name with a \uXXXX escape (UTF-8, the form of the store's own file, has no
// way to write the unit itself).
TEST(SettingsStore, SurrogatesWithoutPartnerAreKept) {
    TempHome home;
    const std::u16string header = u"Windows Registry Editor Version 5.00\r\n\r\n";
    const std::u16string key = u"[HKEY_CURRENT_USER\\Software\\Morv]\r\n";
    const struct Case {
        const char* what;
        std::u16string lines, path, name;
        std::vector<BYTE> value;
    } cases[] = {
        {"high surrogate in a key name", u"[HKEY_CURRENT_USER\\Software\\M\xDADAv]\r\n\"A\"=dword:00000001\r\n",
         u"Software\\M\xDADAv", u"A", {1, 0, 0, 0}},
        {"low surrogate in a key name", key + u"[HKEY_CURRENT_USER\\Software\\\xDC01]\r\n\"A\"=dword:00000002\r\n",
         u"Software\\\xDC01", u"A", {2, 0, 0, 0}},
        {"high surrogate in a value name", key + u"\"Ma\xD800\"=hex:01,\\\r\n  02\r\n\"B\"=dword:00000001\r\n",
         u"Software\\Morv", u"Ma\xD800", {1, 2}},
        {"low surrogate in a value name", key + u"\"B\"=dword:00000001\r\n\"\xDFFFx\"=\"t\"\r\n", u"Software\\Morv",
         u"\xDFFFx", {'t', 0, 0, 0}},
        {"high surrogate in a string value", key + u"\"S\"=\"a\xDADA" u"b\"\r\n", u"Software\\Morv", u"S",
         {'a', 0, 0xDA, 0xDA, 'b', 0, 0, 0}},
        {"low surrogates in a string value", key + u"\"S\"=\"\xDC00\xDC00\"\r\n", u"Software\\Morv", u"S",
         {0, 0xDC, 0, 0xDC, 0, 0}},
        {"pair in a key and a value name",
         u"[HKEY_CURRENT_USER\\Software\\\xD83D\xDE00]\r\n\"\xD83D\xDE00\"=\"\xD83D\xDE00\"\r\n",
         u"Software\\\xD83D\xDE00", u"\xD83D\xDE00", {0x3D, 0xD8, 0x00, 0xDE, 0, 0}},
    };
    SettingsStore& store = SettingsStore::Instance();
    const std::string file = home.Path("config/morv/registry/user.reg");
    BYTE one[4] = {1, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read from an import ...
        store.Reload();
        std::u16string error = u"stale";
        ASSERT_TRUE(store.ImportText(SettingsStore::User, Utf16LeFile(header + c.lines), &error));
        EXPECT_TRUE(error.empty());
        DWORD type = 0;
        EXPECT_EQ(Query(SettingsStore::User, c.path.c_str(), c.name.c_str(), &type), c.value);
        const std::string out = store.ExportText(SettingsStore::User);
        ASSERT_TRUE(store.ImportText(SettingsStore::User, out));
        EXPECT_EQ(store.ExportText(SettingsStore::User), out);
        // ... and from the store's own file, which later flushes rewrite with
        // every name kept.
        ASSERT_TRUE(platform::os::WriteFileAtomically(file, Utf16LeFile(header + c.lines)));
        store.Reload();
        ASSERT_TRUE(store.SetValue(SettingsStore::User, u"Software\\T", u"V", REG_DWORD, one, 4));
        ASSERT_TRUE(store.Flush());
        store.Reload();
        EXPECT_EQ(Query(SettingsStore::User, c.path.c_str(), c.name.c_str()), c.value);
        EXPECT_EQ(Query(SettingsStore::User, u"Software\\T", u"V"), std::vector<BYTE>(one, one + 4));
    }

    // The registry calls take such names as Windows does.
    HKEY hkey = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\\xDADA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hkey,
                              nullptr),
              (LONG)ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(hkey, u"\xDC00", 0, REG_DWORD, one, 4), (LONG)ERROR_SUCCESS);
    RegCloseKey(hkey);
    ASSERT_TRUE(store.Flush());
    store.Reload();
    EXPECT_EQ(Query(SettingsStore::User, u"Software\\\xDADA", u"\xDC00"), std::vector<BYTE>(one, one + 4));
}

// Every name the store holds is written so that it reads back: a line break
// or a control character does not end the line nor start a key of its own.
TEST(SettingsStore, EveryNameReadsBack) {
    TempHome home;
    const struct Case {
        const char* what;
        std::u16string name;
    } cases[] = {
        {"line feed", u"a\nb"},
        {"a key's header after a line feed", u"x\n[HKEY_CURRENT_USER\\y]"},
        {"a value after a line feed", u"x\n\"z\"=dword:00000005"},
        {"carriage return", u"a\rb"},
        {"carriage return at the end", u"ab\r"},
        {"CR LF", u"a\r\n"},
        {"bracket", u"a]b"},
        {"bracket at the end", u"ab]"},
        {"brackets around", u"[y]"},
        {"quote and backslash", u"q\"\\\\"},
        {"text of an escape", u"\\u0041\\n"},
        {"NUL", std::u16string(u"a\0b", 3)},
        {"tab and DEL", u"\t\x7f"},
        {"half a pair", u"\xD800x"},
        {"a pair", u"\xD83D\xDE00"},
        {"a continued hex line", u"=hex\\"},
        {"comment and deletion marks", u";-@"},
    };
    SettingsStore& store = SettingsStore::Instance();
    const std::u16string parent = u"Software\\Morv";
    BYTE seven[4] = {7, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string path = parent + u"\\K" + c.name;
        ASSERT_TRUE(store.CreateKey(SettingsStore::User, path));
        ASSERT_TRUE(store.SetValue(SettingsStore::User, path, c.name, REG_DWORD, seven, 4));
        ASSERT_TRUE(store.SetValue(SettingsStore::User, parent, c.name, REG_SZ, seven, 2));
    }
    ASSERT_TRUE(store.Flush());
    const std::string file = home.Path("config/morv/registry/user.reg");
    for (int pass = 0; pass < 2; ++pass) {
        // Read back from the file, and then from the file that a second flush
        // wrote from what was read.
        store.Reload();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::u16string path = parent + u"\\K" + c.name;
            EXPECT_TRUE(store.KeyExists(SettingsStore::User, path));
            EXPECT_EQ(Query(SettingsStore::User, path, c.name), std::vector<BYTE>(seven, seven + 4));
            EXPECT_EQ(Query(SettingsStore::User, parent, c.name), std::vector<BYTE>(seven, seven + 2));
        }
        DWORD subKeys = 0, values = 0;
        ASSERT_TRUE(store.Counts(SettingsStore::User, parent, subKeys, values));
        EXPECT_EQ(subKeys, std::size(cases));
        EXPECT_EQ(values, std::size(cases));
        ASSERT_TRUE(store.Counts(SettingsStore::User, u"", subKeys, values));
        EXPECT_EQ(subKeys, 1u);  // no key of another name was made
        EXPECT_EQ(values, 0u);
        const std::string out = store.ExportText(SettingsStore::User);
        EXPECT_NE(out.find("[\"HKEY_CURRENT_USER\\\\Software\\\\Morv\\\\Ka\\u000ab\"]\n\"a\\u000ab\"=dword:00000007\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("[HKEY_CURRENT_USER\\Software\\Morv\\K[y]]\n\"[y]\"=dword:00000007\n"), std::string::npos)
            << out;
        BYTE one[4] = {1, 0, 0, 0};
        ASSERT_TRUE(store.SetValue(SettingsStore::User, u"Software\\T", u"V", REG_DWORD, one, 4));
        ASSERT_TRUE(store.Flush());
    }

    // Files that hold none of the new escapes read as they did: a backslash
    // takes the next character as it is.
    ASSERT_TRUE(platform::os::WriteFileAtomically(
        file, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\u0041\\x]\n"
              "\"\\\\u0041\"=\"\\u0041\"\n\"\\n\\u004\"=dword:00000001\n"));
    store.Reload();
    EXPECT_TRUE(store.KeyExists(SettingsStore::User, u"Software\\u0041\\x"));
    EXPECT_EQ(Query(SettingsStore::User, u"Software\\u0041\\x", u"\\u0041"),
              (std::vector<BYTE>{'u', 0, '0', 0, '0', 0, '4', 0, '1', 0, 0, 0}));
    EXPECT_EQ(Query(SettingsStore::User, u"Software\\u0041\\x", u"nu004"), (std::vector<BYTE>{1, 0, 0, 0}));
}

// A settings file that cannot be written: every flush fails and keeps the
// changes for the next one, and the user is told once, through the UI hook,
// until a flush has succeeded again.
TEST(SettingsStore, ChangesThatCannotBeSavedAreKeptAndToldOnce) {
    TempHome home;
    struct Recorder : platform::ui::Hooks {
        std::vector<std::pair<std::u16string, UINT>> shown;
        int MessageBox(const CStringW& text, const CStringW&, UINT flags) override {
            shown.emplace_back(std::u16string(text.View()), flags);
            return IDOK;
        }
    } hooks;
    platform::ui::Hooks* previous = platform::ui::SetHooks(&hooks);
    // The folder of the file is taken by a plain file.
    const std::string blocked = home.Path("blocked");
    const std::string file = blocked + "/user.reg";
    ASSERT_TRUE(platform::os::WriteFileAtomically(blocked, "x"));
    SettingsStore& store = SettingsStore::Instance();
    store.SetFiles(file, home.Path("machine.reg"));
    for (BYTE i = 0; i < 3; ++i) {
        BYTE v[4] = {i, 0, 0, 0};
        ASSERT_TRUE(store.SetValue(SettingsStore::User, u"Software\\Morv", QString::number(i).toStdU16String(),
                                   REG_DWORD, v, 4));
        EXPECT_FALSE(store.Flush());
    }
    // Nor do the registry calls give a key to write to.
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Morv", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              (LONG)ERROR_ACCESS_DENIED);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].first, SettingsStore::CannotSaveText(file));
    EXPECT_EQ(hooks.shown[0].first.rfind(SettingsStore::kCannotSave, 0), 0u);
    EXPECT_EQ(hooks.shown[0].second, MB_OK | MB_ICONWARNING);

    // Once the file can be written, the changes kept are.
    ASSERT_EQ(std::remove(blocked.c_str()), 0);
    EXPECT_TRUE(store.Flush());
    store.Reload();
    for (BYTE i = 0; i < 3; ++i)
        EXPECT_EQ(Query(SettingsStore::User, u"Software\\Morv", QString::number(i).toStdU16String().c_str()),
                  (std::vector<BYTE>{i, 0, 0, 0}));
    // A later failure is told again.
    ASSERT_TRUE(store.SetValue(SettingsStore::User, u"Software\\Morv", u"3", REG_DWORD, nullptr, 0));
    ASSERT_EQ(std::system(("rm -rf '" + blocked + "' && touch '" + blocked + "'").c_str()), 0);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(hooks.shown.size(), 2u);
    platform::ui::SetHooks(previous);

    // At exit there may be no one to show a message: the store's last flush
    // tells the standard error.
    EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "blocked/user.reg");
    store.Reload();
}

// Changing the files writes the old ones first. A value that another thread
// sets while that happens (here: while the user is told that the old file
// cannot be written) lands in the files that the store holds afterwards; it
// was set between the flush and the change and dropped with the old files.
TEST(SettingsStore, ValueSetWhileTheFilesChangeIsKept) {
    TempHome home;
    SettingsStore& store = SettingsStore::Instance();
    struct Writer : platform::ui::Hooks {
        int shown = 0;
        int MessageBox(const CStringW&, const CStringW&, UINT) override {
            ++shown;
            std::thread other([] {
                BYTE v[4] = {7, 0, 0, 0};
                SettingsStore::Instance().SetValue(SettingsStore::User, u"Software\\Morv", u"During", REG_DWORD, v, 4);
            });
            other.join();
            return IDOK;
        }
    } hooks;
    const std::string blocked = home.Path("blocked");
    ASSERT_TRUE(platform::os::WriteFileAtomically(blocked, "x"));
    store.SetFiles(blocked + "/user.reg", home.Path("machine.reg"));
    BYTE v[4] = {1, 0, 0, 0};
    ASSERT_TRUE(store.SetValue(SettingsStore::User, u"Software\\Morv", u"Before", REG_DWORD, v, 4));
    platform::ui::Hooks* previous = platform::ui::SetHooks(&hooks);
    const std::string next = home.Path("next.reg");
    store.SetFiles(next, home.Path("machine.reg"));
    platform::ui::SetHooks(previous);
    ASSERT_EQ(hooks.shown, 1);
    EXPECT_EQ(Query(SettingsStore::User, u"Software\\Morv", u"During"), (std::vector<BYTE>{7, 0, 0, 0}));
    ASSERT_TRUE(store.Flush());
    std::string text;
    ASSERT_TRUE(platform::os::ReadWholeFile(next, text));
    EXPECT_NE(text.find("\"During\"=dword:00000007"), std::string::npos) << text;
    store.SetFiles({}, {});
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
