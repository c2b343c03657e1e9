// The GL driver leaves rasteriser threads running at exit, each holding dynamic
// TLS blocks from a library loaded at run time. The sanitizers' leak check at
// exit stops and scans those threads; a runtime that misreads one of their
// blocks crashes there, after every test passed. This suite recreates that
// state with enough threads that some blocks land at the offsets that used to
// crash it, and leaves them running: the process must still exit cleanly.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>

namespace {

using TouchFn = char* (*)();
TouchFn touch = nullptr;
constexpr int kThreads = 300;
std::atomic<int> threadsWithBlocks{0};

void* holdBlockUntilExit(void*) {
    touch();
    threadsWithBlocks.fetch_add(1);
    for (;;) pause();
}

TEST(ExitWithDriverThreads, LiveThreadsWithDynamicTlsAtExit) {
    void* module = dlopen(HS_DYNAMIC_TLS_MODULE, RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    touch = reinterpret_cast<TouchFn>(dlsym(module, "hs_touch_dynamic_tls"));
    ASSERT_NE(touch, nullptr);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    for (int i = 0; i < kThreads; ++i) {
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, &attributes, holdBlockUntilExit, nullptr), 0);
    }
    pthread_attr_destroy(&attributes);
    // Every thread has its block before the process starts to exit.
    while (threadsWithBlocks.load() < kThreads) sched_yield();
}

}  // namespace
