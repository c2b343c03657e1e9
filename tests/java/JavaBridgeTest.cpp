// The Java VM bridge against a real VM started in this process, with the
// probe class on its class path (tests/platform/java).
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>

#include "engine/platform/JavaBridge.h"
#include "support/LogCapture.h"

// The VM relies on its own SIGSEGV handling (implicit null checks, stack
// guards) and keeps allocations for its lifetime: let it have both.
extern "C" const char* hs_sanitizer_extra_options() {
    // Sanitizer options are separated by colons: the first keeps the sanitizer from installing its
    // own SIGSEGV handler, the second lets the VM install one.
    return "handle_segv=0:allow_user_segv_handler=1";
}

namespace {

using engine::JavaBridge;
// Written with slashes because JNI's FindClass takes that form; a dotted name would not be found.
constexpr const char* kProbe = "hstest/BridgeProbe";

// Runs first in the process (suites run in order of definition).
TEST(JavaBridgeWithoutVm, CallsLogAndDoNothing) {
    // Holds only while no VM has been created, so this suite must stay above the fixture below,
    // whose set-up starts one.
    ASSERT_EQ(JavaBridge::getJavaVM(), nullptr);
    testsupport::LogCapture log;
    EXPECT_EQ(JavaBridge::getEnv("AdsProbe"), nullptr);
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod(kProbe, "ping", "AdsProbe"));
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kProbe, "language"), "");
    ASSERT_FALSE(log.lines().empty());
    // The capture opens before getEnv(), so the first line comes from that call and must carry the
    // tag it was given.
    EXPECT_EQ(log.lines()[0].tag, "AdsProbe");
    EXPECT_NE(log.lines()[0].message.find("no Java VM"), std::string::npos);
}

// One VM serves the whole suite, so the probe's static state carries over from test to test. Tests
// therefore compare its counters with a value read at their own start.
class JavaBridgeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(JavaBridge::createJavaVM({HS_JAVA_PROBE_CLASSES})); }
    static void TearDownTestSuite() { JavaBridge::destroyJavaVM(); }

    // Reads the probe's static int field directly through JNI, independent of the bridge's call
    // helpers. The local reference is deleted by hand because this native code never returns to
    // Java, which would otherwise free it.
    static jint probeCalls() {
        JNIEnv* env = JavaBridge::getEnv();
        jclass cls = env->FindClass(kProbe);
        jint calls = env->GetStaticIntField(cls, env->GetStaticFieldID(cls, "calls", "I"));
        env->DeleteLocalRef(cls);
        return calls;
    }
    // ExceptionCheck only looks; it does not clear the exception.
    static bool exceptionPending() { return JavaBridge::getEnv()->ExceptionCheck(); }
};

TEST_F(JavaBridgeTest, CallsStaticMethodsOfAClassOnTheClassPath) {
    ASSERT_NE(JavaBridge::getJavaVM(), nullptr);
    jint before = probeCalls();
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kProbe, "ping"));
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kProbe, "ping"));
    EXPECT_EQ(probeCalls(), before + 2);

    EXPECT_EQ(JavaBridge::callStaticStringMethod(kProbe, "language"), "ca");
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kProbe, "nothing"), "");

    engine::JavaMethod method;
    ASSERT_TRUE(JavaBridge::getStaticMethodInfo(method, kProbe, "ping", "()V"));
    EXPECT_EQ(method.env, JavaBridge::getEnv());
    EXPECT_NE(method.classID, nullptr);
    EXPECT_NE(method.methodID, nullptr);
    // Comes last, after the checks that read the filled-in fields.
    method.release();
}

TEST_F(JavaBridgeTest, FailedLookupsLogClearTheErrorAndChangeNothing) {
    struct Case {
        const char* cls;
        const char* method;
        const char* expectedLine;
    };
    // The cases fail at successive points: class lookup, method name, method signature, and the
    // call itself. "language" does exist, but the void call asks for a different signature.
    const Case cases[] = {
        {"com/example/NoSuchActivity", "showAds", "Failed to find class of com/example/NoSuchActivity"},
        {kProbe, "showAds", "Failed to find static method id of showAds"},
        {kProbe, "language", "Failed to find static method id of language"},  // not "()V"
        {kProbe, "fail", "threw a Java exception"},
    };
    jint before = probeCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method);
        testsupport::LogCapture log;
        EXPECT_FALSE(JavaBridge::callStaticVoidMethod(c.cls, c.method, "AdsProbe"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].tag, "AdsProbe");
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Debug);
        EXPECT_NE(log.lines()[0].message.find(c.expectedLine), std::string::npos) << log.lines()[0].message;
        EXPECT_FALSE(exceptionPending()) << "a Java exception was left pending";
    }
    EXPECT_EQ(probeCalls(), before);
    EXPECT_EQ(JavaBridge::callStaticStringMethod("com/example/NoSuchActivity", "language"), "");
    // A failed call must not spoil the next one: JNI forbids most calls while an exception is
    // pending.
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod(kProbe, "ping")) << "the bridge is unusable after a failure";
}

TEST_F(JavaBridgeTest, OtherThreadsAreAttachedAndDetachedAgain) {
    const std::string threadsBefore = JavaBridge::callStaticStringMethod(kProbe, "threadCount");
    jint before = probeCalls();
    bool called = false;
    std::string threadsInside;
    std::thread worker([&] {
        called = JavaBridge::callStaticVoidMethod(kProbe, "ping");
        threadsInside = JavaBridge::callStaticStringMethod(kProbe, "threadCount");
    });
    // The worker writes the captured locals by reference, so they may be read only after join(),
    // which also waits for the thread's end.
    worker.join();
    EXPECT_TRUE(called);
    EXPECT_EQ(probeCalls(), before + 1);
    // With 5 threads before, the worker must see 6, itself included, and the count afterwards must
    // be 5 again.
    EXPECT_EQ(std::stoi(threadsInside), std::stoi(threadsBefore) + 1);
    EXPECT_EQ(JavaBridge::callStaticStringMethod(kProbe, "threadCount"), threadsBefore)
        << "the worker thread is still attached after it ended";
}

}  // namespace
