// The leak check at exit of a sanitized program with many threads, each with
// a block of dynamic thread-local storage in a module loaded at run time (as
// Qt and Mesa give a program's threads). The program passes when the leak
// check finishes and finds no leak: the check must not die scanning the
// threads, and memory that a live thread holds through its thread-local
// storage is not leaked.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

std::atomic<int> held{0};

}  // namespace

int main() {
    void* module = dlopen(KIV_THREADTLS_MODULE, RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using Hold = void (*)();
    const auto hold = reinterpret_cast<Hold>(dlsym(module, "KivHoldInThreadLocal"));
    if (!hold) return 2;

    constexpr int kThreads = 256;
    for (int i = 0; i < kThreads; ++i) {
        std::thread([hold] {
            hold();
            ++held;
            for (;;) pause();  // alive until the process ends
        }).detach();
    }
    while (held < kThreads) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;  // the leak check runs at exit, with every thread still alive
}
