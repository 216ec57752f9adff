#include "cadverbs/module/module.h"

#include <gtest/gtest.h>

using namespace cadverbs;

namespace {

struct RecordingHost : ModuleLinker, CommandStack {
    std::vector<std::pair<std::u16string, bool>> loads;
    std::vector<Command*> added;
    std::vector<std::pair<std::u16string, std::u16string>> removed;
    void loadModule(const std::u16string& name, bool silent) override { loads.emplace_back(name, silent); }
    void addCommand(Command* c) override { added.push_back(c); }
    void removeCmd(const std::u16string& g, const std::u16string& n) override { removed.emplace_back(g, n); }
};

} // namespace

TEST(CadverbsModule, CreatesOneObjectRegistersAndRemovesTheCommands)
{
    int handleValue = 0;
    void* handle = &handleValue;
    CadverbsModule* m = odrxCreateModuleObject(&handle);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(m->sysData(), &handleValue);
    void* again = &handleValue;
    EXPECT_EQ(odrxCreateModuleObject(&again), m);
    EXPECT_EQ(again, &handleValue); // later calls leave the caller's handle alone

    RecordingHost host;
    ModuleHost services{host, host};
    m->initApp(services);
    ASSERT_EQ(host.loads.size(), 1u);
    EXPECT_EQ(host.loads[0].first, u"RecomputeDimBlock");
    EXPECT_FALSE(host.loads[0].second);
    ASSERT_EQ(host.added.size(), 3u);
    const char16_t* names[] = {u"HideObjects", u"IsolateObjects", u"UnIsolateObjects"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.added[i]->groupName(), u"Isolate");
        EXPECT_EQ(host.added[i]->globalName(), names[i]);
    }
    m->uninitApp(services);
    ASSERT_EQ(host.removed.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(host.removed[i], std::make_pair(std::u16string(u"Isolate"), std::u16string(names[i])));

    EXPECT_NE(m->moduleName().find(u"cadverbs"), std::u16string::npos);

    m->addRef();
    m->release(); // the final release deletes the object and forgets it
    void* next = nullptr;
    CadverbsModule* fresh = odrxCreateModuleObject(&next);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->sysData(), nullptr);
    fresh->addRef();
    fresh->release();
}

TEST(CadverbsModule, ReportsTheHostVersionItWasBuiltFor)
{
    int v[4] = {-1, -1, -1, -1};
    odrxGetAPIVersion(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[0], 25);
    EXPECT_EQ(v[1], 12);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 0);
}
