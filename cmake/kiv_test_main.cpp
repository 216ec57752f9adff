// The main of every test program. A program holds the tests of a folder's
// files; --kiv_test_file=<source file> runs those of that file only (each
// file is a CTest test of its own), and fails when the file has none.
// Without it every test of the program runs. A --gtest_filter given as well
// narrows the file's tests.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define KIV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIV_TEST_ASAN 1
#endif
#endif
#ifdef KIV_TEST_ASAN
#include <dlfcn.h>
#endif

namespace {

#ifdef KIV_TEST_ASAN
// Mesa unloads its software rasteriser when the last OpenGL context of the
// display goes, and the screen and context state it kept (reachable from the
// driver's own data until then) is reported as leaked by a module that no
// longer has a name, so no suppression can match it. Loaded here first and
// never unloaded, the driver keeps its memory reachable and its name.
void KeepOpenGLDriverLoaded() {
    const char* dirs = std::getenv("LIBGL_DRIVERS_PATH");
    std::string driver = std::string(dirs && *dirs ? dirs : KIV_DRI_DIR);
    driver = driver.substr(0, driver.find(':')) + "/swrast_dri.so";
    for (const char* name : {"libGLX_mesa.so.0", driver.c_str()})
        dlopen(name, RTLD_LAZY | RTLD_NODELETE);  // absent: nothing to keep
}
#endif

// GoogleTest's filter patterns: '*' any text, '?' one character.
bool Glob(const char* p, const char* s) {
    if (*p == '\0') return *s == '\0';
    if (*p == '*') return Glob(p + 1, s) || (*s != '\0' && Glob(p, s + 1));
    return *s != '\0' && (*p == '?' || *p == *s) && Glob(p + 1, s + 1);
}

// Whether name matches one of the ':'-separated patterns.
bool MatchesAny(const std::string& patterns, const std::string& name) {
    std::string::size_type from = 0;
    while (true) {
        const std::string::size_type to = patterns.find(':', from);
        const std::string one = patterns.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (!one.empty() && Glob(one.c_str(), name.c_str())) return true;
        if (to == std::string::npos) return false;
        from = to + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef KIV_TEST_ASAN
    KeepOpenGLDriverLoaded();
#endif
    testing::InitGoogleTest(&argc, argv);
    std::string file;
    for (int i = 1; i < argc; ++i) {
        static const char kFlag[] = "--kiv_test_file=";
        if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0) file = argv[i] + sizeof kFlag - 1;
    }
    if (file.empty()) return RUN_ALL_TESTS();

    const std::string given = GTEST_FLAG_GET(filter);
    const std::string::size_type minus = given.find('-');
    const std::string positive = minus == std::string::npos ? given : given.substr(0, minus);
    const std::string negative = minus == std::string::npos ? "" : given.substr(minus + 1);

    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    std::string filter;
    bool any = false;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            if (file != info.file()) continue;
            any = true;
            const std::string name = std::string(suite.name()) + '.' + info.name();
            if (!MatchesAny(positive.empty() ? "*" : positive, name) || MatchesAny(negative, name)) continue;
            if (!filter.empty()) filter += ':';
            filter += name;
        }
    }
    if (!any) {
        std::fprintf(stderr, "no tests from %s in this program\n", file.c_str());
        return 1;
    }
    // Nothing left after the given filter: a pattern no test has.
    GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);
    return RUN_ALL_TESTS();
}
