/*
 * Finds or starts a Java VM at run time and calls static Java methods in it through JNI. One
 * process-wide state holds the VM; setJavaVM or createJavaVM has to fill it before any call can
 * work. Each call looks up its class and method through getStaticMethodInfo, which gets the
 * calling thread's environment from getEnv, then clears a thrown exception and releases its
 * references. Failures are logged and come back as false, null or an empty string. Without
 * HS_HAVE_JNI the same functions are stubs that run no Java.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/base/Log.h"

#if HS_HAVE_JNI

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>

namespace engine {

namespace {

// libjvm is opened only when a VM is wanted (tests and tools on the desktop),
// so the game itself never needs a Java runtime to start.
using GetCreatedJavaVMsFn = jint (*)(JavaVM**, jsize, jsize*);
using CreateJavaVMFn = jint (*)(JavaVM**, void**, void*);

struct JvmLibrary {
    GetCreatedJavaVMsFn getCreated = nullptr;
    CreateJavaVMFn create = nullptr;
    bool tried = false;
};

JvmLibrary& jvmLibrary() {
    static JvmLibrary lib;
    if (lib.tried) return lib;
    // Set before the attempt, so a failed load is logged once and not tried again, even if the
    // environment variable changes later.
    lib.tried = true;
    const char* env = std::getenv("HS_LIBJVM");
#ifdef HS_LIBJVM_PATH
    // A variable that is set but empty counts as not set.
    const char* path = env && *env ? env : HS_LIBJVM_PATH;
#else
    const char* path = env && *env ? env : "libjvm.so";
#endif
    // The handle is not closed, since the function pointers below point into the library.
    void* handle = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        logWarning(JavaBridge::kDefaultTag, "cannot load the Java runtime %s: %s", path, dlerror());
        return lib;
    }
    lib.getCreated = reinterpret_cast<GetCreatedJavaVMsFn>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
    lib.create = reinterpret_cast<CreateJavaVMFn>(dlsym(handle, "JNI_CreateJavaVM"));
    if (!lib.getCreated || !lib.create) {
        logWarning(JavaBridge::kDefaultTag, "%s does not export the JNI invocation functions", path);
        // Both or neither: createJavaVM checks only create before it calls getCreated.
        lib.getCreated = nullptr;
        lib.create = nullptr;
    }
    return lib;
}

struct VmState {
    JavaVM* vm = nullptr;
    // Lets destroyJavaVM tell a VM started here from one that was handed in or found running.
    bool created = false;  // started by this process through createJavaVM
};

VmState& state() {
    static VmState s;
    return s;
}

// Detaches, at thread exit, a thread that getEnv() attached: an attached
// thread that ends without detaching keeps the VM from shutting down.
struct AttachGuard {
    // Stays null on threads that were attached by someone else, which must not be detached here.
    JavaVM* vm = nullptr;
    ~AttachGuard() {
        // The comparison skips a VM that has since been destroyed or replaced.
        if (vm && vm == state().vm) vm->DetachCurrentThread();
    }
};
thread_local AttachGuard attachGuard;

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    // Most JNI functions must not be called while an exception is pending, so it is cleared before
    // the bridge goes on.
    env->ExceptionClear();
    return true;
}

}  // namespace

void JavaMethod::release() {
    // A thread attached from native code has no Java caller to return to, so local references
    // would pile up until it detaches. Both env and the reference belong to the thread that looked
    // the method up, so release() has to run there.
    if (env && classID) env->DeleteLocalRef(classID);
    classID = nullptr;
    methodID = nullptr;
}

bool JavaBridge::isBuiltIn() {
    return true;
}

JavaVM* JavaBridge::getJavaVM() {
    return state().vm;
}

void JavaBridge::setJavaVM(JavaVM* vm) {
    state().vm = vm;
    // The VM belongs to the caller, so destroyJavaVM will leave it running.
    state().created = false;
}

bool JavaBridge::createJavaVM(const std::vector<std::string>& classPath,
                              const std::vector<std::string>& options) {
    // With a VM already set, the class path and options are ignored and the call succeeds.
    if (state().vm) return true;
    JvmLibrary& lib = jvmLibrary();
    if (!lib.create) return false;
    JavaVM* running = nullptr;
    jsize count = 0;
    // A process can hold only one VM, so one that is already running is adopted, again without
    // applying the arguments.
    if (lib.getCreated(&running, 1, &count) == JNI_OK && count > 0) {
        setJavaVM(running);
        return true;
    }

    std::string path = "-Djava.class.path=";
    // The entries "a.jar" and "b.jar" give "-Djava.class.path=a.jar:b.jar".
    for (std::size_t i = 0; i < classPath.size(); ++i) path += (i ? ":" : "") + classPath[i];
    std::vector<std::string> texts = {path, "-Xrs"};  // leave SIGINT/SIGTERM to the host
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Points into the strings of texts, which must therefore not change or go away until
        // create has returned. That is why the caller's options were added first.
        vmOptions[i].optionString = const_cast<char*>(texts[i].c_str());
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint result = lib.create(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) {
        logWarning(kDefaultTag, "cannot create a Java VM (JNI error %d)", static_cast<int>(result));
        return false;
    }
    state().vm = vm;
    state().created = true;
    return true;
}

void JavaBridge::destroyJavaVM() {
    if (!state().vm || !state().created) return;
    attachGuard.vm = nullptr;  // DestroyJavaVM detaches the calling thread itself
    state().vm->DestroyJavaVM();
    // From here getJavaVM returns null and getEnv fails instead of using a dead VM.
    state() = VmState{};
}

JNIEnv* JavaBridge::getEnv(const char* tag) {
    JavaVM* vm = state().vm;
    if (!vm) {
        logDebug(tag, "Failed to get the JNI environment: no Java VM");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint result = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    // Threads that Java started, or that an earlier call attached, end here.
    if (result == JNI_OK) return env;
    if (result == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            logDebug(tag, "Failed to get the environment using AttachCurrentThread()");
            return nullptr;
        }
        // Arms the guard of this thread only. The thread stays attached until it exits, so later
        // calls on it take the short way above.
        attachGuard.vm = vm;
        return env;
    }
    if (result == JNI_EVERSION) logDebug(tag, "JNI interface version 1.4 not supported");
    logDebug(tag, "Failed to get the environment using GetEnv()");
    return nullptr;
}

bool JavaBridge::getStaticMethodInfo(JavaMethod& method, const char* classPath, const char* methodName,
                                     const char* signature, const char* tag) {
    // Emptied first so that a failed lookup leaves no stale class or method behind. After a
    // success the caller owns the class reference and has to call release().
    method = JavaMethod{};
    JNIEnv* env = getEnv(tag);
    if (!env) return false;
    jclass cls = env->FindClass(classPath);
    bool threw = clearException(env);  // NoClassDefFoundError comes with a null class
    if (!cls || threw) {
        logDebug(tag, "Failed to find class of %s", classPath);
        if (cls) env->DeleteLocalRef(cls);
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, methodName, signature);
    threw = clearException(env);  // NoSuchMethodError likewise
    if (!id || threw) {
        logDebug(tag, "Failed to find static method id of %s", methodName);
        env->DeleteLocalRef(cls);
        return false;
    }
    method.env = env;
    method.classID = cls;
    method.methodID = id;
    return true;
}

bool JavaBridge::callStaticVoidMethod(const char* classPath, const char* methodName, const char* tag) {
    JavaMethod method;
    // The signature "()V" stands for no arguments and no result; a Java method with another
    // signature is not found.
    if (!getStaticMethodInfo(method, classPath, methodName, "()V", tag)) return false;
    method.env->CallStaticVoidMethod(method.classID, method.methodID);
    bool threw = clearException(method.env);
    if (threw) logDebug(tag, "%s.%s threw a Java exception", classPath, methodName);
    method.release();
    return !threw;
}

bool JavaBridge::callStaticVoidMethodIntString(const char* classPath, const char* methodName, int number,
                                               const std::string& text, const char* tag) {
    JavaMethod method;
    // An int and then a String, returning nothing; the arguments of the call below must keep this
    // order.
    if (!getStaticMethodInfo(method, classPath, methodName, "(ILjava/lang/String;)V", tag)) return false;
    JNIEnv* env = method.env;
    jstring argument = env->NewStringUTF(text.c_str());
    if (!argument || clearException(env)) {
        logDebug(tag, "cannot pass \"%s\" to %s.%s", text.c_str(), classPath, methodName);
        if (argument) env->DeleteLocalRef(argument);
        method.release();
        return false;
    }
    env->CallStaticVoidMethod(method.classID, method.methodID, static_cast<jint>(number), argument);
    // Cleared before the result is reported, so the exception does not leak into the next JNI call
    // on this thread.
    const bool threw = clearException(env);
    if (threw) logDebug(tag, "%s.%s threw a Java exception", classPath, methodName);
    env->DeleteLocalRef(argument);
    method.release();
    return !threw;
}

std::string JavaBridge::callStaticStringMethod(const char* classPath, const char* methodName,
                                               const char* tag) {
    JavaMethod method;
    // A failed lookup, an exception, a null result and an empty Java string all give the caller
    // the same empty string.
    if (!getStaticMethodInfo(method, classPath, methodName, "()Ljava/lang/String;", tag)) return "";
    JNIEnv* env = method.env;
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(method.classID, method.methodID));
    std::string copy;
    if (clearException(env)) {
        logDebug(tag, "%s.%s threw a Java exception", classPath, methodName);
    } else if (text) {
        if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
            // Copied because the characters belong to the VM and are valid only until the release
            // on the next line.
            copy = chars;
            env->ReleaseStringUTFChars(text, chars);
        }
        clearException(env);  // out of memory while copying
    }
    if (text) env->DeleteLocalRef(text);
    method.release();
    return copy;
}

}  // namespace engine

#else  // built without a JDK: the bridge is present but inert

namespace engine {

namespace {

void notBuiltIn(const char* tag) {
    logDebug(tag, "the Java VM bridge is not built in (no JDK at build time)");
}

}  // namespace

void JavaMethod::release() {
    // No reference was ever taken in this build, so there is nothing to delete.
    classID = nullptr;
    methodID = nullptr;
}

bool JavaBridge::isBuiltIn() {
    return false;
}
JavaVM_* JavaBridge::getJavaVM() {
    return nullptr;
}
void JavaBridge::setJavaVM(JavaVM_*) {
    // The pointer is dropped, so getJavaVM keeps returning null.
    notBuiltIn(kDefaultTag);
}
bool JavaBridge::createJavaVM(const std::vector<std::string>&, const std::vector<std::string>&) {
    notBuiltIn(kDefaultTag);
    return false;
}
void JavaBridge::destroyJavaVM() {}
JNIEnv_* JavaBridge::getEnv(const char* tag) {
    notBuiltIn(tag);
    return nullptr;
}
bool JavaBridge::getStaticMethodInfo(JavaMethod& method, const char*, const char*, const char*,
                                     const char* tag) {
    // Empties the method as the JNI build does, so callers see the same null fields after a
    // failure.
    method = JavaMethod{};
    notBuiltIn(tag);
    return false;
}
bool JavaBridge::callStaticVoidMethod(const char*, const char*, const char* tag) {
    notBuiltIn(tag);
    return false;
}
bool JavaBridge::callStaticVoidMethodIntString(const char*, const char*, int, const std::string&,
                                               const char* tag) {
    notBuiltIn(tag);
    return false;
}
std::string JavaBridge::callStaticStringMethod(const char*, const char*, const char* tag) {
    notBuiltIn(tag);
    return "";
}

}  // namespace engine

#endif
