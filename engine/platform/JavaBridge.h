// JavaBridge: the way from native code to the application's Java side. On a
// phone the activity hands its VM over (setJavaVM from JNI_OnLoad); on the
// desktop a tool or a test can start one in-process (createJavaVM).
//
// Contracts:
// - getEnv() gives the calling thread's JNI environment, attaching the thread
//   when it is not attached yet; a thread attached here is detached again when
//   it ends.
// - Every failed step logs one line with the caller's tag at debug level and
//   makes the call do nothing: no VM, a thread that cannot be attached, a
//   missing class ("Failed to find class of <path>") or method ("Failed to find
//   static method id of <name>"). A Java exception raised by a lookup or a
//   call is logged and cleared, so later JNI calls stay valid.
// - Class paths use slashes ("org/example/Activity").
// - Built without a JDK, every call logs that the bridge is not built in and
//   does nothing.
// - A process can create one VM in its lifetime (a JVM limitation).
// - JNI types are declared here without jni.h; they are the same types.
#pragma once

#include <string>
#include <vector>

struct JavaVM_;
struct JNIEnv_;
class _jclass;
struct _jmethodID;

namespace engine {

// A static method found by getStaticMethodInfo: valid on this thread until
// release() (which drops the local class reference).
struct JavaMethod {
    JNIEnv_* env = nullptr;
    _jclass* classID = nullptr;
    _jmethodID* methodID = nullptr;

    void release();
};

class JavaBridge {
  public:
    static constexpr const char* kDefaultTag = "JavaBridge";

    // True when the engine was built with a JDK.
    static bool isBuiltIn();

    static JavaVM_* getJavaVM();
    static void setJavaVM(JavaVM_* vm);
    // Starts a VM in this process with the given class path (adopts the VM
    // that already runs, if any). Options are passed to the VM as they are.
    static bool createJavaVM(const std::vector<std::string>& classPath,
                             const std::vector<std::string>& options = {});
    // Destroys the VM createJavaVM started (a VM handed over is left alone).
    static void destroyJavaVM();

    // The environment of the calling thread (JNI 1.4), or null with a log line.
    static JNIEnv_* getEnv(const char* tag = kDefaultTag);

    static bool getStaticMethodInfo(JavaMethod& method, const char* classPath, const char* methodName,
                                    const char* signature, const char* tag = kDefaultTag);

    // Calls a static method without arguments; false when it could not be called.
    static bool callStaticVoidMethod(const char* classPath, const char* methodName,
                                     const char* tag = kDefaultTag);
    // Calls a static "(ILjava/lang/String;)V" method with a number and a
    // text (modified UTF-8, as JNI takes it); false when it could not be called.
    static bool callStaticVoidMethodIntString(const char* classPath, const char* methodName, int number,
                                              const std::string& text, const char* tag = kDefaultTag);
    // Calls a static "()Ljava/lang/String;" method and copies its result; ""
    // when it could not be called or returned null.
    static std::string callStaticStringMethod(const char* classPath, const char* methodName,
                                              const char* tag = kDefaultTag);
};

}  // namespace engine
