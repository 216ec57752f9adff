// A module loaded at run time whose thread-local block is small, so that each
// thread's block is a small malloc chunk of its own (some of them fall 16
// bytes past a page boundary).
#include <cstdlib>

// Visible outside, so that the compiler keeps it though nothing here reads it.
extern "C" __attribute__((visibility("default"))) thread_local void* kiv_held_in_thread[2];
thread_local void* kiv_held_in_thread[2];

// Gives the calling thread a heap block reachable only through the module's
// thread-local storage.
extern "C" __attribute__((visibility("default"))) void KivHoldInThreadLocal() {
    kiv_held_in_thread[0] = std::malloc(40);
}
